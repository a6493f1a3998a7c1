// The real program on a system where the web-browser control cannot be
// created. Wine's ieframe.dll serves CLSID_WebBrowser; with it switched off
// (WINEDLLOVERRIDES=ieframe=d) CoCreateInstance fails with E_ACCESSDENIED,
// the browser box is not made and the start-up window fails to load.
//
// Wine takes WINEDLLOVERRIDES from the Unix environment a process starts
// with and drops it from a Windows environment block handed to
// CreateProcess, so the override is set for this test process (CTest does)
// and its children inherit it.

#include <gtest/gtest.h>

#include <exdisp.h>
#include <objbase.h>

#include <string_view>

#include "tests/win/support/child_process.h"
#include "tests/win/support/windows_probe.h"

namespace {

using namespace testing_support;

constexpr DWORD kStartWaitMs = 30000;
constexpr DWORD kEndWaitMs = 10000;

// Whether the web-browser control can be created in this process.
bool BrowserControlCreatable() {
    const HRESULT initialised = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    IUnknown* control = nullptr;
    const HRESULT result = CoCreateInstance(CLSID_WebBrowser, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                            reinterpret_cast<void**>(&control));
    if (control != nullptr) control->Release();
    if (SUCCEEDED(initialised)) CoUninitialize();
    return SUCCEEDED(result);
}

// Child role: exit 0 when the control can be created, 1 when not.
int ProbeControl() { return BrowserControlCreatable() ? 0 : 1; }

TEST(BrowserControlUnavailable, OverrideStopsTheControlHereAndInChildren) {
    ASSERT_FALSE(BrowserControlCreatable()) << "run with WINEDLLOVERRIDES=ieframe=d in the environment";
    ChildProcess probe(OwnExecutable(), L"--probe-control");
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.Wait(kStartWaitMs));
    EXPECT_EQ(probe.ExitCode(), 1);
}

TEST(BrowserControlUnavailable, ProgramFailsToLoadItsWindowAndEndsWithMinusOne) {
    ChildProcess program(WinePath(QUORVANE_LOCAL_EXE));
    ASSERT_TRUE(program.started());
    ErrorBox box = WaitForErrorBox(program.id(), kStartWaitMs);
    ASSERT_NE(box.hwnd, nullptr) << "no error box";
    // The box has its caption before its icon is set; it is complete once shown.
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(box.hwnd) != FALSE; }, kStartWaitMs));
    box = WaitForErrorBox(program.id(), kStartWaitMs);
    EXPECT_NE(box.text.find(Wide("运行时出错!")), std::wstring::npos);
    EXPECT_NE(box.text.find(Wide("载入启动窗口失败")), std::wstring::npos);
    EXPECT_EQ(box.buttonCount, 1);
    // The box waits for the user: the process is still there until OK is pressed.
    EXPECT_FALSE(program.Wait(500));
    DismissErrorBox(box);
    ASSERT_TRUE(program.Wait(kEndWaitMs));
    EXPECT_EQ(program.ExitCode(), -1);
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--probe-control") return ProbeControl();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
