# The Label and HyperLinker unit types, on the screen. They move the pointer,
# read pixels from the screen and change a system colour: nothing else may
# run beside them.
add_wine_test(label_paint_test SOURCES label_paint_test.cpp LIBS test_support program_template RUN_SERIAL TIMEOUT 300)
add_wine_test(hyperlinker_box_test SOURCES hyperlinker_box_test.cpp LIBS test_support program_template RUN_SERIAL TIMEOUT 300)
