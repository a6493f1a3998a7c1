# The runtime core: window build, dispatch, common properties, lifecycle.
# Tests that look at the keyboard focus or read the screen run alone: another
# test's window on the shared screen would take the activation or cover what is read.
add_wine_test(window_build_test SOURCES window_build_test.cpp LIBS test_support program_template RUN_SERIAL)
add_wine_test(runtime_lifecycle_test SOURCES runtime_lifecycle_test.cpp LIBS test_support program_template
    RUN_SERIAL TIMEOUT 900)
add_wine_test(window_settings_test SOURCES window_settings_test.cpp LIBS test_support program_template RUN_SERIAL)
