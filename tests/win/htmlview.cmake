# The HTML browser box support library: the HtmlViewer unit and its hosted
# web-browser control, in process against a local HTTP server.
# It looks at the keyboard focus: in a screen lane.
add_wine_test(htmlview_unit_test SOURCES htmlview_unit_test.cpp LIBS test_support program_template htmlview
    SCREEN_LANE focus TIMEOUT 300)

# The real program on a system without the web-browser control: Wine's
# ieframe.dll is switched off for the test and the processes it starts.
add_wine_test(htmlview_unavailable_test SOURCES htmlview_unavailable_test.cpp LIBS test_support TIMEOUT 180
    ENVIRONMENT "WINEDLLOVERRIDES=ieframe=d")
uses_program_builds(htmlview_unavailable_test)
