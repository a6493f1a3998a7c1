# The runtime core: window build, dispatch, common properties, lifecycle.
# They look at the keyboard focus or read the screen (the fatal-error boxes): each in a
# screen lane.
add_wine_test(window_build_test SOURCES window_build_test.cpp LIBS test_support program_template
    SCREEN_LANE focus)
add_wine_test(runtime_lifecycle_test SOURCES runtime_lifecycle_test.cpp LIBS test_support program_template
    SCREEN_LANE error_boxes TIMEOUT 900)
add_wine_test(window_settings_test SOURCES window_settings_test.cpp LIBS test_support program_template
    SCREEN_LANE focus)
