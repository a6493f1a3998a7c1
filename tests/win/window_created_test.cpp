// The program's own OnWindowCreated in the real runtime, in process, on the
// program's template: what its writes do to the window and the browser box,
// in which order, when the client size is measured, and where the page
// request goes. The created event runs a probe that watches the window and
// the box (a WH_CALLWNDPROC hook) while it calls the program's handler. The
// test runs on screens of 1024 x 768, 640 x 90 and 90 x 600 (created.cmake).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/core/window_unit.h"
#include "support/htmlview/htmlviewer_unit.h"
#include "tests/win/support/http_server.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/constants.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;
using viewer::kHtmlViewer1;

constexpr int kDesignedBoxHeight = 288;  // the browser box's height in its definition

core::Unit& Box() { return *Window().FindUnit(kHtmlViewer1); }
const std::string& BoxUrl() { return static_cast<htmlview::HtmlViewerUnit&>(Box()).own().url; }

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }
SIZE ClientSize(HWND h) {
    RECT r{};
    GetClientRect(h, &r);
    return {r.right - r.left, r.bottom - r.top};
}
RECT RectIn(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// ---- the probe --------------------------------------------------------------

// A size change asked of the window or the box while the handler ran, as the
// window procedure received it (WM_WINDOWPOSCHANGING, before the system's
// own limits), with what else held at that moment.
struct SizeRequest {
    bool toWindow = false;  // else to the box
    int cx = 0;
    int cy = 0;
    SIZE windowClient{};
    bool eventsHeld = false;
    std::string boxUrl;
};

struct Probe {
    HWND window = nullptr;
    HWND box = nullptr;
    SIZE outerBefore{};     // the window's outer size before the handler
    int frameHeight = 0;    // outer height less client height
    std::vector<SizeRequest> requests;
    bool markerStillQueued = false;
    std::string urlWhenDone;
    bool trayShownWhenDone = true;
    // When not negative, the window's outer height is held at this much more
    // than its frame, whatever the handler asks for.
    int forcedClientHeight = -1;
};
Probe probe;

constexpr UINT kMarker = WM_APP + 17;
HHOOK hook = nullptr;
WNDPROC windowProcedure = nullptr;

LRESULT CALLBACK WatchSizes(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_WINDOWPOSCHANGING &&
        (message->hwnd == probe.window || message->hwnd == probe.box)) {
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(message->lParam);
        if (!(pos->flags & SWP_NOSIZE))
            probe.requests.push_back({message->hwnd == probe.window, pos->cx, pos->cy, ClientSize(probe.window),
                                      core::Runtime::Get().EventsHeld(), BoxUrl()});
    }
    return CallNextHookEx(hook, code, wParam, lParam);
}

// The window's procedure for the cases that hold its client height.
LRESULT CALLBACK HoldClientHeight(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_WINDOWPOSCHANGING) {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        if (!(pos->flags & SWP_NOSIZE)) pos->cy = probe.frameHeight + probe.forcedClientHeight;
    }
    return CallWindowProcW(windowProcedure, hwnd, message, wParam, lParam);
}

void ProbeTheProgramsHandler() {
    probe.window = Window().hwnd();
    probe.box = Box().hwnd();
    RECT outer{};
    GetWindowRect(probe.window, &outer);
    probe.outerBefore = {outer.right - outer.left, outer.bottom - outer.top};
    probe.frameHeight = probe.outerBefore.cy - ClientSize(probe.window).cy;
    if (probe.forcedClientHeight >= 0)
        windowProcedure = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(probe.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&HoldClientHeight)));

    // A message waiting in the queue: nothing the handler does may take it out.
    PostThreadMessageW(GetCurrentThreadId(), kMarker, 0, 0);
    hook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchSizes, nullptr, GetCurrentThreadId());
    viewer::OnWindowCreated();
    UnhookWindowsHookEx(hook);
    MSG marker{};
    probe.markerStillQueued = PeekMessageW(&marker, nullptr, kMarker, kMarker, PM_REMOVE) != FALSE;

    probe.urlWhenDone = BoxUrl();
    probe.trayShownWhenDone = Window().windowUnit()->trayIcon().shown();
    if (windowProcedure != nullptr) {
        SetWindowLongPtrW(probe.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProcedure));
        windowProcedure = nullptr;
    }
}

void NoTick() {}
const HandlerTable kHandlers = {{&ProbeTheProgramsHandler, nullptr}, {&NoTick, nullptr}, {&NoTick, nullptr}};

// One run: the window built (the probe runs in its created event), then the
// test looks at it, then the run ends.
class Run : public ::testing::Test {
protected:
    void Load(int forcedClientHeight = -1) {
        probe = Probe{};
        probe.forcedClientHeight = forcedClientHeight;
        StartAndLoad(ImageWith(kHandlers));
        loaded_ = true;
    }
    void TearDown() override {
        if (loaded_) EndRun();
    }

private:
    bool loaded_ = false;
};

// ---- the screen -------------------------------------------------------------

TEST(Screen, IsTheOneThisRunAsksFor) {
    const char* asked = std::getenv("QUORVANE_SCREEN");
    ASSERT_NE(asked, nullptr) << "run through CTest: it sets QUORVANE_SCREEN";
    const SIZE screen = ScreenSize();
    EXPECT_EQ(std::to_string(screen.cx) + "x" + std::to_string(screen.cy), std::string(asked));
}

// ---- order and measuring ----------------------------------------------------

TEST_F(Run, WritesWindowHeightThenWidthThenBoxWidthThenHeightMeasuringAfterBothWindowWrites) {
    Load();
    const SIZE screen = ScreenSize();
    const SIZE client = ClientSize(probe.window);  // as it is when the handler is done
    const int screenLessHeight = std::max<int>(screen.cy - 100, 0);
    const int screenLessWidth = std::max<int>(screen.cx - 100, 0);

    ASSERT_EQ(probe.requests.size(), 4u);
    const SizeRequest& height = probe.requests[0];
    const SizeRequest& width = probe.requests[1];
    const SizeRequest& boxWidth = probe.requests[2];
    const SizeRequest& boxHeight = probe.requests[3];

    // 1: the window's height, at the width it has (its designed 412, unless the screen is too narrow for that).
    EXPECT_TRUE(height.toWindow);
    EXPECT_EQ(height.cx, probe.outerBefore.cx);
    if (screen.cx >= 500) {
        EXPECT_EQ(probe.outerBefore.cx, 412);
    }
    EXPECT_EQ(height.cy, screenLessHeight);
    // 2: the window's width, at the height it now has.
    EXPECT_TRUE(width.toWindow);
    EXPECT_EQ(width.cx, screenLessWidth);
    EXPECT_EQ(width.windowClient.cy, client.cy) << "the height write is complete before the width write";
    // 3, 4: the box's width, then its height, both from the client size after both window writes.
    EXPECT_FALSE(boxWidth.toWindow);
    EXPECT_EQ(boxWidth.windowClient.cx, client.cx);
    EXPECT_EQ(boxWidth.windowClient.cy, client.cy);
    EXPECT_EQ(boxWidth.cx, client.cx);
    EXPECT_EQ(boxWidth.cy, kDesignedBoxHeight);
    EXPECT_FALSE(boxHeight.toWindow);
    EXPECT_EQ(boxHeight.cx, client.cx);
    EXPECT_EQ(boxHeight.cy, std::max<int>(client.cy - 50, 0));

    // 5: the address, after the sizes, before the handler returns.
    for (const SizeRequest& r : probe.requests) {
        EXPECT_EQ(r.boxUrl, "") << "the address is written last";
        EXPECT_FALSE(r.eventsHeld);
    }
    EXPECT_EQ(probe.urlWhenDone, std::string(VIEWER_HOME_URL));

    EXPECT_TRUE(probe.markerStillQueued) << "the handler must not handle pending messages";
    EXPECT_FALSE(probe.trayShownWhenDone) << "the GIF picture makes no notification-area icon";
    EXPECT_FALSE(Window().windowUnit()->trayIcon().shown());
}

// ---- what the window and the box end with ----------------------------------

TEST_F(Run, WindowIsTheScreenLess100AtItsPlaceAndTheBoxFillsTheClientAboveTheStrip) {
    Load();
    const SIZE screen = ScreenSize();
    const core::UnitDefinition& stored = Window().windowUnit()->settings();
    EXPECT_EQ(stored.width, std::max<int>(screen.cx - 100, 0));
    EXPECT_EQ(stored.height, std::max<int>(screen.cy - 100, 0));

    RECT outer{};
    GetWindowRect(probe.window, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    if (screen.cx >= 400 && screen.cy >= 300) {  // a size the system takes as asked
        EXPECT_EQ(outer.right, screen.cx - 50);
        EXPECT_EQ(outer.bottom, screen.cy - 50);
    }
    // The client area shrinks with the outer size: the frame is the same.
    const SIZE client = ClientSize(probe.window);
    EXPECT_EQ((outer.bottom - outer.top) - client.cy, probe.frameHeight);

    const RECT box = RectIn(probe.box, probe.window);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.right, client.cx) << "the box reaches the client area's right edge";
    EXPECT_EQ(box.bottom - box.top, std::max<int>(client.cy - 50, 0));
    EXPECT_EQ(Box().settings().width, client.cx);
    EXPECT_EQ(Box().settings().height, std::max<int>(client.cy - 50, 0));

    // The browser control covers the box exactly.
    HWND control = static_cast<htmlview::HtmlViewerUnit&>(Box()).controlWindow();
    ASSERT_NE(control, nullptr);
    const RECT covered = RectIn(control, probe.box);
    const SIZE boxClient = ClientSize(probe.box);
    EXPECT_EQ((std::vector<LONG>{covered.left, covered.top, covered.right, covered.bottom}),
              (std::vector<LONG>{0, 0, boxClient.cx, boxClient.cy}));
}

TEST_F(Run, ScreenLessThan100HighOrWideStoresZeroAndAsksTheSystemForZero) {
    const SIZE screen = ScreenSize();
    if (screen.cx >= 100 && screen.cy >= 100) GTEST_SKIP() << "for the runs on a screen less than 100 pixels";
    Load();
    ASSERT_EQ(probe.requests.size(), 4u);
    const core::UnitDefinition& stored = Window().windowUnit()->settings();
    if (screen.cy < 100) {
        EXPECT_EQ(stored.height, 0);
        EXPECT_EQ(probe.requests[0].cy, 0);
    }
    if (screen.cx < 100) {
        EXPECT_EQ(stored.width, 0);
        EXPECT_EQ(probe.requests[1].cx, 0);
    }
}

// ---- client areas near and below the strip ----------------------------------

class HeldClient : public Run, public ::testing::WithParamInterface<int> {};

TEST_P(HeldClient, BoxHeightIsTheClientHeightLess50AndNeverBelowZero) {
    const int clientHeight = GetParam();
    if (ScreenSize().cy < 300) GTEST_SKIP() << "the system keeps a window within the screen's height";
    Load(clientHeight);
    ASSERT_EQ(ClientSize(probe.window).cy, clientHeight) << "the window's client height was not held";
    const int expected = std::max(clientHeight - 50, 0);
    EXPECT_EQ(Box().settings().height, expected);
    const RECT box = RectIn(probe.box, probe.window);
    EXPECT_EQ(box.bottom - box.top, expected);
    EXPECT_EQ(box.right, ClientSize(probe.window).cx);
}

INSTANTIATE_TEST_SUITE_P(Client, HeldClient, ::testing::Values(120, 51, 50, 49, 10),
                         [](const auto& info) { return "client_" + std::to_string(info.param) + "_high"; });

// ---- the page ---------------------------------------------------------------

TEST_F(Run, PageRequestReachesTheHomeAddress) {
    HttpServer server(CREATED_HOME_PORT);
    ASSERT_TRUE(server.listening()) << "port " << CREATED_HOME_PORT << " is taken";
    Load();
    ASSERT_TRUE(server.WaitForRequests(1, 30000)) << "no request reached " << VIEWER_HOME_URL;
    EXPECT_EQ(server.RequestLines().front().rfind("GET / HTTP/1.", 0), 0u) << server.RequestLines().front();
}

}  // namespace
