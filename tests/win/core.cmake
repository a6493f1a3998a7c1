# The runtime core: window build, dispatch, common properties, lifecycle.
add_wine_test(window_build_test SOURCES window_build_test.cpp LIBS test_support program_template)
add_wine_test(runtime_lifecycle_test SOURCES runtime_lifecycle_test.cpp LIBS test_support program_template TIMEOUT 900)
add_wine_test(window_settings_test SOURCES window_settings_test.cpp LIBS test_support program_template)
