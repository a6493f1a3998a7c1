// The life of a run, each in a child process of its own (this executable
// started again in a child role): fatal errors and their box, the exit
// routines, the quit message and its code.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "support/format/template_codec.h"
#include "support/format/htmlviewer_settings.h"
#include "tests/win/support/child_process.h"
#include "tests/win/support/child_roles.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;

// ---- child side ---------------------------------------------------------

const HandlerTable kQuietHandlers = {{&NoOp, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}};

// Appends a line to the file named by QUORVANE_TEST_MARKER.
void MarkExitRoutine() {
    wchar_t path[MAX_PATH] = {};
    // Without the variable nothing is recorded. Append mode makes each run add one line, so the
    // parent can count runs by counting lines.
    if (GetEnvironmentVariableW(L"QUORVANE_TEST_MARKER", path, MAX_PATH) == 0) return;
    if (FILE* f = _wfopen(path, L"a")) {
        std::fputs("exit routine\n", f);
        std::fclose(f);
    }
}

// Reads the program's template afresh, swaps one record and writes it back, so the rest of the
// template keeps its content. unitIndex is a position in the first window's unit list, not a unit
// id, and must lie inside that list.
std::vector<std::uint8_t> WithUnitSettings(std::size_t unitIndex, const core::Bytes& settings) {
    const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(bytes.data(), bytes.size());
    program.windows[0].units[unitIndex].settings = settings;
    return core::WriteTemplate(program);
}

// The unit's record with its version raised by one.
std::vector<std::uint8_t> WithVersionAboveItsOwn(std::size_t unitIndex) {
    const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(bytes.data(), bytes.size());
    core::Bytes record = program.windows[0].units[unitIndex].settings;
    if (record.empty()) {  // the browser box's empty record: write a complete one of a later version
        record = core::WriteSettingsRecord(htmlview::HtmlViewerSettings{}, htmlview::HtmlViewerSettings::kVersion + 1);
    } else {
        // The version is raised through the record's first byte, so the window record's version 7
        // becomes 8 and the other fields stay as they were.
        ++record[0];
    }
    return WithUnitSettings(unitIndex, record);
}

// The program's template with units linked: each pair's first unit to its second.
std::vector<std::uint8_t> WithLinks(const std::vector<std::pair<rt::UnitId, rt::UnitId>>& links) {
    const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(bytes.data(), bytes.size());
    // Units are matched by id within the first window. A pair whose first id matches no unit
    // changes nothing, and if two pairs name the same first unit, the later one wins.
    for (const auto& [from, to] : links)
        for (core::UnitDefinition& unit : program.windows[0].units)
            if (unit.unitId == from) unit.linkedUnit = to;
    return core::WriteTemplate(program);
}

// Another thread posts the UI thread a quit message with code 7.
DWORD WINAPI PostQuitFromElsewhere(LPVOID uiThread) {
    // The delay gives the UI thread time to get into its message loop, so that the quit message
    // reaches a loop already running.
    Sleep(500);
    // The thread id travels inside the pointer-sized thread parameter and is narrowed back here.
    // The 7 is the message's wParam, which the parent expects to see as the process exit code.
    PostThreadMessageW(static_cast<DWORD>(reinterpret_cast<UINT_PTR>(uiThread)), WM_QUIT, 7, 0);
    return 0;
}

// The loop has to return before the exit step is taken; the step's result becomes the child's exit
// code, 0 after a close and 7 after the posted quit.
int RunLoopAndExit() {
    core::Runtime::Get().RunMessageLoop();
    return core::Runtime::Get().ExitStep();
}

// Plays one role and returns the child's exit code. In the fatal roles the runtime is expected to
// end the process inside one of the calls, so control should not come back from it.
int RunChild(const std::string& role) {
    core::Runtime& runtime = core::Runtime::Get();
    // Static, so the bytes handed to ImageWith stay in place until the process ends and not just
    // until start returns.
    static std::vector<std::uint8_t> bytes;
    auto start = [&](const std::vector<std::uint8_t>& templateBytes) {
        bytes = templateBytes;
        runtime.Start(ImageWith(kQuietHandlers, bytes));
        runtime.RegisterExitRoutine(&MarkExitRoutine);
    };

    if (role == "damaged-template") {
        // Half a template must already fail inside start, since this role makes no further call.
        std::vector<std::uint8_t> cut = ProgramTemplateBytes();
        cut.resize(cut.size() / 2);
        start(cut);
    } else if (role == "unknown-window") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(0x52010099);
    } else if (role.rfind("version-", 0) == 0) {
        // The prefix "version-" is 8 characters long, so "version-3" yields "3" and unit index 3,
        // the label.
        start(WithVersionAboveItsOwn(std::stoul(role.substr(8))));
        runtime.LoadStartupWindow(kStartupWindow);
    } else if (role == "cut-record") {
        // 标签2's record, cut inside its fields.
        const std::vector<std::uint8_t> own = ProgramTemplateBytes();
        // The settings are copied into label within this statement, before the temporary template
        // they come from is destroyed.
        core::Bytes label = core::ReadTemplate(own.data(), own.size())->windows[0].units[3].settings;
        label.resize(label.size() / 2);
        start(WithUnitSettings(3, label));
        runtime.LoadStartupWindow(kStartupWindow);
    } else if (role == "event-unknown-unit") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(kStartupWindow);
        // The window is loaded and its id is right, so the unit id is the one thing that can be
        // unknown. The next role turns this round, with a valid unit id in an unknown window.
        runtime.RaiseEvent(kStartupWindow, 0x16019999, 0, nullptr, 0);
    } else if (role == "event-unknown-window") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(kStartupWindow);
        runtime.RaiseEvent(0x52019999, rt::kWindowUnitId, 0, nullptr, 0);
    } else if (role == "write-not-loaded") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(kStartupWindow);
        rt::WriteUnitProperty(0x52019999, rt::kWindowUnitId, rt::kPropWidth, rt::kWholeValue, 10, 0);
    } else if (role == "quit-from-thread") {
        start(ProgramTemplateBytes());
        runtime.RegisterExitRoutine(&MarkExitRoutine);  // a second time: still once in the list
        runtime.LoadStartupWindow(kStartupWindow);
        const DWORD uiThread = runtime.uiThread();
        HANDLE poster = CreateThread(nullptr, 0, &PostQuitFromElsewhere,
                                     reinterpret_cast<LPVOID>(static_cast<UINT_PTR>(uiThread)), 0, nullptr);
        const int code = RunLoopAndExit();
        // The loop ends on the quit message, so the poster has already done its work; the wait
        // lets the thread finish before its handle is closed.
        WaitForSingleObject(poster, INFINITE);
        CloseHandle(poster);
        return code;
    } else if (role == "close") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(kStartupWindow);
        // Posted before the loop starts, so the message waits in the queue and is handled once the
        // loop runs.
        PostMessageW(runtime.FindWindow(kStartupWindow)->hwnd(), WM_CLOSE, 0, 0);
        return RunLoopAndExit();
    } else if (role == "no-window-alive") {
        start(ProgramTemplateBytes());
        runtime.LoadStartupWindow(kStartupWindow);
        DestroyWindow(runtime.FindWindow(kStartupWindow)->hwnd());  // before the loop: posts nothing
        const ULONGLONG before = GetTickCount64();
        runtime.RunMessageLoop();
        const ULONGLONG took = GetTickCount64() - before;
        MSG quit{};
        // PM_NOREMOVE looks for a quit message without taking it. The look comes before ExitStep,
        // so it shows the state the loop left behind.
        const bool quitPosted = PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE) != FALSE;
        runtime.ExitStep();
        // 40 needs both a prompt return and an empty quit slot: 15 ms with no quit message gives
        // 40, while 1200 ms, or a quit message left waiting, gives 41. Neither value is used by
        // another role.
        return took < 1000 && !quitPosted ? 40 : 41;
    } else if (role == "link-self" || role == "link-ring") {
        // Links that come back round (标签1 to itself, or 标签1 and 标签2 to each
        // other), then an event of 标签1, whose lookup follows them.
        using viewer::kLabel1;
        using viewer::kLabel2;
        start(role == "link-self" ? WithLinks({{kLabel1, kLabel1}})
                                  : WithLinks({{kLabel1, kLabel2}, {kLabel2, kLabel1}}));
        runtime.LoadStartupWindow(kStartupWindow);
        // The expected message is the one for a failed window load, so in a passing run the load
        // ends the process first. This event is reached only if the load lets the ring through,
        // and then its lookup has to cope with it.
        runtime.RaiseEvent(kStartupWindow, kLabel1, 0, nullptr, 0);
    }
    return 99;  // unknown role: a fatal role that returns has failed
}

// ---- parent side --------------------------------------------------------

std::wstring MarkerPath(const std::string& role) {
    // The role and the parent's process id in the name keep tests and simultaneous runs apart. A
    // leftover file is deleted because the child appends, and old lines would be counted as new
    // runs. GetTempPathW's result ends in a backslash, so the name can follow directly.
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    std::wstring path = std::wstring(folder) + L"quorvane-marker-" + Wide(role.c_str()) + L"-" +
                        std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(path.c_str());
    return path;
}

int MarkerLines(const std::wstring& path) {
    // A file that does not exist counts as 0 lines, which is what a child that ran no exit routine
    // leaves. The marker line is far shorter than the 64-character buffer, so one fgets call reads
    // one line.
    int lines = 0;
    if (FILE* f = _wfopen(path.c_str(), L"r")) {
        char line[64];
        while (std::fgets(line, sizeof line, f)) ++lines;
        std::fclose(f);
    }
    return lines;
}

// Instantiated twice below, once for general runtime failures and once for units linked in a ring.
class FatalErrors : public ::testing::TestWithParam<FatalCase> {};

TEST_P(FatalErrors, ShowTheBoxDropTheExitRoutinesAndEndWithMinusOne) {
    const FatalCase& c = GetParam();
    const std::wstring marker = MarkerPath(c.role);
    // The marker path reaches the child as an environment entry, and the file is read after the
    // fatal end has been checked.
    ExpectFatalEnd(c, {L"QUORVANE_TEST_MARKER=" + marker});
    EXPECT_EQ(MarkerLines(marker), 0) << "exit routines must not run after a fatal error";
    DeleteFileW(marker.c_str());
}

// Records of a later version or cut short are expected to give the same message as an unknown
// window: whatever keeps the window from being read is reported as a failed load.
INSTANTIATE_TEST_SUITE_P(
    Runtime, FatalErrors,
    ::testing::Values(FatalCase{"damaged-template", "载入窗口模板数据段出错!"},
                      FatalCase{"unknown-window", "载入启动窗口失败"},
                      FatalCase{"version-0", "载入启动窗口失败"},  // window record, version 7
                      FatalCase{"version-1", "载入启动窗口失败"},  // Timer, version 2
                      FatalCase{"version-2", "载入启动窗口失败"},  // HyperLinker, version 2
                      FatalCase{"version-3", "载入启动窗口失败"},  // Label, version 3
                      FatalCase{"version-6", "载入启动窗口失败"},  // HtmlViewer, version 2
                      FatalCase{"cut-record", "载入启动窗口失败"},
                      FatalCase{"event-unknown-unit", "未找到引发事件的窗口组件"},
                      FatalCase{"event-unknown-window", "未找到引发事件的窗口"},
                      FatalCase{"write-not-loaded", "未载入欲访问窗口组件所在的窗口"}),
    [](const auto& info) { return RoleTestName(info.param.role); });

// One role that ends without an error, with the exit code and the number of marker lines the
// parent expects from it.
struct EndCase {
    std::string role;
    int exitCode;
    int exitRoutineRuns;
};

class NormalEnd : public ::testing::TestWithParam<EndCase> {};

TEST_P(NormalEnd, EndsWithTheQuitCodeAndRunsTheExitRoutineOnce) {
    const EndCase& c = GetParam();
    const std::wstring marker = MarkerPath(c.role);
    ChildProcess child(OwnExecutable(), Wide(("--child=" + c.role).c_str()), {L"QUORVANE_TEST_MARKER=" + marker});
    ASSERT_TRUE(child.started());
    // An ASSERT, because the exit code and the marker file are final only once the child has
    // ended.
    ASSERT_TRUE(child.Wait(30000));
    EXPECT_EQ(child.ExitCode(), c.exitCode);
    EXPECT_EQ(MarkerLines(marker), c.exitRoutineRuns);
    DeleteFileW(marker.c_str());
}

// The 40 is RunChild's own verdict on the empty loop, not a code carried by a quit message.
INSTANTIATE_TEST_SUITE_P(Runtime, NormalEnd,
                         ::testing::Values(EndCase{"close", 0, 1},
                                           EndCase{"quit-from-thread", 7, 1},  // registered twice, runs once
                                           EndCase{"no-window-alive", 40, 1}),
                         [](const auto& info) { return RoleTestName(info.param.role); });

// Links that come back round make a window that cannot be read.
INSTANTIATE_TEST_SUITE_P(LinkedUnits, FatalErrors,
                         ::testing::Values(FatalCase{"link-self", "载入启动窗口失败"},
                                           FatalCase{"link-ring", "载入启动窗口失败"}),
                         [](const auto& info) { return RoleTestName(info.param.role); });

}  // namespace

// One executable serves both sides: the parent tests start it again with --child= and a role, and
// RunChild plays that role.
int main(int argc, char** argv) { return RunTestsOrChildRole(argc, argv, &RunChild); }
