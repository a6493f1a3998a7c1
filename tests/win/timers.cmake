# The timers and their tick handlers.

# The program's own tick handlers on the program's window definition, in
# process. The created event runs a no-op of the test's own, so the home page
# address (the program's constants come with viewer/constants.cpp) is never used.
add_wine_test(timer_handlers_test
    SOURCES timer_handlers_test.cpp ${PROJECT_SOURCE_DIR}/viewer/constants.cpp
    LIBS viewer_program test_support program_template
    TIMEOUT 300)
target_compile_definitions(timer_handlers_test PRIVATE VIEWER_HOME_URL="http://127.0.0.1:1/")

# Tick delivery on small templates of the test's own: during the build, during
# the created event, the system timer's id, the interval; and the C run-time
# library's generator.
add_wine_test(timer_delivery_test
    SOURCES timer_delivery_test.cpp
    LIBS test_support program_template
    TIMEOUT 300)

# The real program on a screen of 1280 x 1024: the hyperlink box's caption
# colour, read from the screen. It must have the pointer and the screen to
# itself (a screen lane), and the program's home page is on the local port the
# other runs of the program share.
add_wine_test(timer_screen_test
    SOURCES timer_screen_test.cpp
    LIBS test_support
    ENVIRONMENT "QUORVANE_SCREEN=1280x1024;DISPLAY="
    SCREEN_LANE program
    TIMEOUT 300)
uses_program_builds(timer_screen_test)
