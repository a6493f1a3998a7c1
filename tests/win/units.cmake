# The Label and HyperLinker unit types, on the screen. They move the pointer,
# read pixels from the screen and change a system colour (for the whole Wine
# prefix): nothing else may run beside them in their prefix and on their
# screen, a screen lane.
add_wine_test(label_paint_test SOURCES label_paint_test.cpp LIBS test_support program_template
    SCREEN_LANE paint TIMEOUT 300)
add_wine_test(hyperlinker_box_test SOURCES hyperlinker_box_test.cpp LIBS test_support program_template
    SCREEN_LANE paint TIMEOUT 300)
