// The real program as a user meets it: started as its own process, its window
// looked at from outside, keys and a close sent to it, its exit code taken.

#include <gtest/gtest.h>

#include "tests/win/support/child_process.h"
#include "tests/win/support/http_server.h"
#include "tests/win/support/windows_probe.h"

namespace {

using namespace testing_support;

// Both tests that start the program look for this caption: the intact program must show it, the
// damaged one must not.
const std::wstring kCaption = Wide("Quorvane电视直播");

// Walks the direct children from the top of the stacking order down, so a child's place in the
// vector is its z-order, which the layout checks index by. A parent without children gives an
// empty vector.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) children.push_back(h);
    return children;
}

// GetWindowRect answers in screen coordinates; mapping the rectangle as two points moves both
// corners into the parent's client area. With a client origin at 53, 80, a child whose screen
// corner is 461, 672 comes out at 408, 592.
RECT RectInClient(HWND child, HWND parent) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

class Program : public ::testing::Test {
protected:
    // A failed ASSERT in SetUp keeps the test body from running, so no program is started without
    // the server that is to receive its page request.
    void SetUp() override { ASSERT_TRUE(server_.listening()) << "port " << QUORVANE_LOCAL_PORT << " is taken"; }

    HttpServer server_{QUORVANE_LOCAL_PORT};
};

TEST_F(Program, OpensItsWindowLoadsThePageKeepsOpenOnEscAndEndsWithZero) {
    ChildProcess program(WinePath(QUORVANE_LOCAL_EXE));
    ASSERT_TRUE(program.started());
    HWND window = WaitForTopLevelWindow(kCaption, program.id(), 30000);
    ASSERT_NE(window, nullptr) << "no window captioned Quorvane电视直播";
    // The outcome is not checked here; a window that stays hidden fails the WS_VISIBLE comparison
    // below.
    PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 10000);

    // Place and size: at 50, 50, the screen less 100 pixels each way.
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    RECT outer{};
    GetWindowRect(window, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, screenWidth - 100);
    EXPECT_EQ(outer.bottom - outer.top, screenHeight - 100);

    // A fixed frame with caption bar, system menu and minimise button; no maximise button; no owner.
    const LONG style = GetWindowLongW(window, GWL_STYLE);
    // WS_MAXIMIZEBOX and WS_THICKFRAME stand in the mask but not in the expected value, so they
    // must be clear. Bits outside the mask are ignored.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_VISIBLE),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE);
    EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
    // (Its icons are another process's handles, which mean nothing here; the in-process build test looks at them.)

    // Six units; the browser box, 标签2 and the hyperlink box shown, in their places.
    const std::vector<HWND> children = Children(window);
    ASSERT_EQ(children.size(), 6u);
    std::vector<RECT> shown;
    for (HWND child : children)
        if (IsWindowVisible(child)) shown.push_back(RectInClient(child, window));
    // An ASSERT, because the three indexes below would otherwise run past the end.
    ASSERT_EQ(shown.size(), 3u);  // stacking order from the top: hyperlink box, 标签2, browser box
    RECT client{};
    GetClientRect(window, &client);
    const RECT link = shown[0];
    const RECT label = shown[1];
    const RECT browser = shown[2];
    EXPECT_EQ((std::vector<LONG>{link.left, link.top, link.right - link.left, link.bottom - link.top}),
              (std::vector<LONG>{408, 592, 208, 24}));
    EXPECT_EQ((std::vector<LONG>{label.left, label.top, label.right - label.left, label.bottom - label.top}),
              (std::vector<LONG>{0, 592, 360, 40}));
    // Full client width, with 50 pixels left free below: a client height of 900 gives 850, while a
    // height of 30 gives 0 rather than -20.
    EXPECT_EQ((std::vector<LONG>{browser.left, browser.top, browser.right - browser.left, browser.bottom - browser.top}),
              (std::vector<LONG>{0, 0, client.right, std::max<LONG>(client.bottom - 50, 0)}));

    // The home page is asked for.
    ASSERT_TRUE(server_.WaitForRequests(1, 20000));
    EXPECT_EQ(server_.RequestLines().front().rfind("GET / HTTP/1.", 0), 0u) << server_.RequestLines().front();

    // Esc, pressed where the focus is, closes nothing.
    GUITHREADINFO gui{};
    // GetGUIThreadInfo fails unless cbSize is set first. It is used because GetFocus sees the
    // focus of the calling thread's own queue, not that of another process.
    gui.cbSize = sizeof gui;
    GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &gui);
    HWND focus = gui.hwndFocus != nullptr ? gui.hwndFocus : window;
    EXPECT_TRUE(focus == window || IsChild(window, focus));
    // Posted rather than sent, so the keys pass through the program's message loop, where a
    // dialog-style handling of Esc would act.
    PostMessageW(focus, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(focus, WM_KEYUP, VK_ESCAPE, 0xC0010001);
    // An effect that should not happen cannot be waited for, so the program gets a fixed 1.5
    // seconds in which a wrong close would show.
    PumpMessages(1500);
    EXPECT_TRUE(IsWindow(window));
    EXPECT_TRUE(program.Running());

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(program.Wait(20000)) << "the program did not end after WM_CLOSE";
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST_F(Program, WithADamagedTemplateShowsTheErrorBoxAndEndsWithMinusOne) {
    ChildProcess program(WinePath(QUORVANE_DAMAGED_EXE));
    ASSERT_TRUE(program.started());
    const ErrorBox box = WaitForErrorBox(program.id(), 30000);
    ASSERT_NE(box.hwnd, nullptr);
    EXPECT_EQ(box.text, Wide("运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n"));
    // Looked for while the box is still open, before dismissing it lets the process go on to its
    // end.
    EXPECT_EQ(WaitForTopLevelWindow(kCaption, program.id(), 0), nullptr);
    DismissErrorBox(box);
    ASSERT_TRUE(program.Wait(20000));
    EXPECT_EQ(program.ExitCode(), -1);
}

TEST(ProgramFile, CarriesVersionOneZeroZeroZeroInTheChineseStringBlock) {
    const std::wstring exe = WinePath(QUORVANE_LOCAL_EXE);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(exe.c_str(), &ignored);
    ASSERT_GT(size, 0u);
    std::vector<unsigned char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(exe.c_str(), 0, size, data.data()));

    // VerQueryValueW hands back pointers into data, so the buffer must outlive fixed, translation
    // and text.
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor, so 0x00010000 is 1.0; the zero
    // LS half adds the last .0.0.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0u);

    WORD* translation = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                               &length));
    ASSERT_GE(length, 4u);
    // 0x0804 is Simplified Chinese and 0x04B0 is code page 1200, Unicode. Put together in hex they
    // form the block name 080404B0 queried below.
    EXPECT_EQ(translation[0], 0x0804);
    EXPECT_EQ(translation[1], 0x04B0);

    wchar_t* text = nullptr;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404B0\\FileVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, L"1.0.0.0");
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\080404B0\\ProductVersion",
                               reinterpret_cast<void**>(&text), &length));
    EXPECT_STREQ(text, L"1.0.0.0");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
