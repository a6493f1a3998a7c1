# The real program, end to end. Test builds of it:
#   quorvane_local    the program with its home page on a local HTTP server (QUORVANE_LOCAL_URL)
#   quorvane_damaged  the program with a window template cut short (it must fail to start)
viewer_executable(quorvane_local URL "${QUORVANE_LOCAL_URL}" TEMPLATE_SOURCE ${program_template_cpp})
add_subdirectory(damaged)

# All runs of the program share the local port: one at a time (uses_program_builds).
# It reads the error box from the screen: in a screen lane.
add_wine_test(program_e2e_test SOURCES program_e2e_test.cpp LIBS test_support version
    SCREEN_LANE program TIMEOUT 600)
uses_program_builds(program_e2e_test)
