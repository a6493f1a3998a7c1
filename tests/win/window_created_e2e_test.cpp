// The real program (the test build whose home page is on this machine) on a
// Wine screen of 1024 x 768 or 1920 x 1080, as QUORVANE_SCREEN says: once its
// window is shown, it has the screen's size less 100 pixels each way at 50,
// 50, the browser box fills the client area above a 50-pixel strip, and the
// home page has been asked for. Then a close ends it with exit code 0.

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/htmlview/htmlviewer_unit.h"
#include "tests/win/support/child_process.h"
#include "tests/win/support/http_server.h"
#include "tests/win/support/windows_probe.h"

namespace {

using namespace testing_support;

// The window's outer rectangle for each screen: left, top, right, bottom.
const std::map<std::string, std::vector<LONG>> kOuterRectangle = {
    {"1024x768", {50, 50, 974, 718}},    // 924 x 668
    {"1920x1080", {50, 50, 1870, 1030}}, // 1820 x 980
};

std::vector<LONG> Edges(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The program window's browser box: its one visible child that takes the focus.
HWND BrowserBox(HWND window) {
    HWND found = nullptr;
    for (HWND h = GetWindow(window, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        const LONG style = GetWindowLongW(h, GWL_STYLE);
        if ((style & WS_VISIBLE) && (style & WS_TABSTOP)) {
            EXPECT_EQ(found, nullptr) << "more than one visible tab-stop child";
            found = h;
        }
    }
    return found;
}

TEST(WindowCreated, FitsTheWindowAndTheBoxToTheScreenAndAsksForTheHomePage) {
    const char* asked = std::getenv("QUORVANE_SCREEN");
    ASSERT_NE(asked, nullptr) << "run through CTest: it sets QUORVANE_SCREEN";
    const std::string screen =
        std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" + std::to_string(GetSystemMetrics(SM_CYSCREEN));
    ASSERT_EQ(screen, std::string(asked)) << "the screen is not the one asked for";
    ASSERT_EQ(kOuterRectangle.count(screen), 1u) << "no expected rectangle for " << screen;

    HttpServer server(QUORVANE_LOCAL_PORT);
    ASSERT_TRUE(server.listening()) << "port " << QUORVANE_LOCAL_PORT << " is taken";
    ChildProcess program(WinePath(QUORVANE_LOCAL_EXE));
    ASSERT_TRUE(program.started());
    HWND window = WaitForTopLevelWindow(Wide("Quorvane电视直播"), program.id(), 60000);
    ASSERT_NE(window, nullptr) << "no window captioned Quorvane电视直播";
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 20000)) << "the window is not shown";

    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(Edges(outer), kOuterRectangle.at(screen));

    RECT client{};
    GetClientRect(window, &client);
    HWND box = BrowserBox(window);
    ASSERT_NE(box, nullptr) << "no browser box";
    EXPECT_EQ(ClassName(box), htmlview::HtmlViewerUnit::kClassName);
    RECT boxRect{};
    GetWindowRect(box, &boxRect);
    MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&boxRect), 2);
    EXPECT_EQ(Edges(boxRect), (std::vector<LONG>{0, 0, client.right, client.bottom - 50}))
        << "client area " << client.right << " x " << client.bottom;

    ASSERT_TRUE(server.WaitForRequests(1, 30000)) << "the home page was not asked for";
    EXPECT_EQ(server.RequestLines().front().rfind("GET / HTTP/1.", 0), 0u) << server.RequestLines().front();

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.Wait(30000)) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace
