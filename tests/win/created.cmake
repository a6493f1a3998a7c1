# The window-created handler: fitting the window and the browser box to the
# screen, starting the page, the screen and client-size commands and the
# notification-area icon.

# created_test_on_screen(<test name> <target> <WxH> [<extra ENVIRONMENT entries>...])
# registers another run of an add_wine_test executable, on a private screen of
# that size.
function(created_test_on_screen test target screen)
    add_test(NAME ${test} COMMAND ${target})
    wine_test_environment(${test} "QUORVANE_SCREEN=${screen}" "DISPLAY=" ${ARGN})
endfunction()

# The handler alone, against a recording stand-in for the runtime: the ten
# steps, their arguments and the size arithmetic. Linking viewer_program only
# for its handlers and tray picture: this test's own runtime functions take the
# place of the real ones.
add_wine_test(window_created_handler_test
    SOURCES window_created_handler_test.cpp ${PROJECT_SOURCE_DIR}/viewer/constants.cpp
    LIBS viewer_program)
target_compile_definitions(window_created_handler_test PRIVATE VIEWER_HOME_URL="${CREATED_HOME_URL}")

# The program's real handler in the real runtime, in process, on screens of
# several sizes (less than 100 pixels high or wide among them). The runs share
# the home page's port.
add_wine_test(window_created_test
    SOURCES window_created_test.cpp ${PROJECT_SOURCE_DIR}/viewer/constants.cpp
    LIBS viewer_program test_support program_template
    ENVIRONMENT "QUORVANE_SCREEN=1024x768;DISPLAY="
    TIMEOUT 600)
target_compile_definitions(window_created_test PRIVATE
    VIEWER_HOME_URL="${CREATED_HOME_URL}" CREATED_HOME_PORT=${CREATED_HOME_PORT})
created_test_on_screen(window_created_test_short_screen window_created_test 640x90)
created_test_on_screen(window_created_test_narrow_screen window_created_test 90x600)
set_tests_properties(window_created_test window_created_test_short_screen window_created_test_narrow_screen
    PROPERTIES RESOURCE_LOCK created_home_port_${CREATED_HOME_PORT} TIMEOUT 600)

# The screen and client-size commands, and the fatal errors of the commands
# and writes that name no live window (each in a child process).
add_wine_test(window_created_commands_test
    SOURCES window_created_commands_test.cpp
    LIBS test_support program_template
    SCREEN_LANE error_boxes  # the error boxes are read from the screen
    TIMEOUT 600)

# SetTrayIcon, in process, watching what reaches Shell_NotifyIcon.
embed_file(OUTPUT_VAR created_window_icon_cpp FILE ${PROJECT_SOURCE_DIR}/viewer/assets/window.ico
    SYMBOL created_window_icon)
add_wine_test(tray_icon_test
    SOURCES tray_icon_test.cpp ${created_window_icon_cpp} ${PROJECT_SOURCE_DIR}/viewer/constants.cpp
    LIBS viewer_program test_support program_template
    TIMEOUT 600)
target_compile_definitions(tray_icon_test PRIVATE VIEWER_HOME_URL="${CREATED_HOME_URL}")

# The real program end to end, on Wine screens of 1024 x 768 and 1920 x 1080
# that it has to itself (the 1024 x 768 one in a lane: the runs above share
# that size). It serves its home page on the fixed local port: one run at a time.
add_wine_test(window_created_e2e_test
    SOURCES window_created_e2e_test.cpp
    LIBS test_support
    ENVIRONMENT "QUORVANE_SCREEN=1024x768;DISPLAY="
    SCREEN_LANE program
    TIMEOUT 600)
uses_program_builds(window_created_e2e_test)
created_test_on_screen(window_created_e2e_test_1920x1080 window_created_e2e_test 1920x1080)
uses_local_port(window_created_e2e_test_1920x1080)
set_tests_properties(window_created_e2e_test_1920x1080 PROPERTIES TIMEOUT 600)
