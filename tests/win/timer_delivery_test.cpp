// How a Timer unit delivers its ticks, on small window templates of the
// test's own (the program's window with a timer or two), in process: the C
// run-time library's generator that RandomInRange draws from, ticks that fall
// due while the window is built or while its created event runs, the
// system timer's id, and the interval (0 never ticks).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/format/template_codec.h"
#include "support/format/timer_settings.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/tick_colours.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;

constexpr rt::UnitId kTimer = viewer::kTimer1;
constexpr rt::UnitId kLabel = viewer::kLabel1;
// The system timer that a Timer unit runs on its own window.
constexpr UINT_PTR kSystemTimerId = 1000;

// ---- what happened during a run ------------------------------------------

struct RunLog {
    DWORD createdSleepMs = 0;     // how long the created event's handler takes
    bool createdReturned = false;
    ULONGLONG createdReturnedAt = 0;
    int ticks = 0;
    int ticksBeforeCreatedReturned = 0;
    std::vector<ULONGLONG> tickTimes;
    bool quitOnFirstTick = false;
    // Timer messages of the system timer 1000 taken from the queue (seen by
    // a WH_GETMESSAGE hook), and when.
    std::vector<ULONGLONG> timerMessageTimes;
    std::vector<bool> timerMessageBeforeCreated;
    // The build is held up once the timer's window has been made.
    DWORD buildDelayMs = 0;
    bool buildDelayed = false;
};
RunLog runLog;

void OnCreated() {
    Sleep(runLog.createdSleepMs);
    runLog.createdReturned = true;
    runLog.createdReturnedAt = GetTickCount64();
}

void OnTick() {
    ++runLog.ticks;
    if (!runLog.createdReturned) ++runLog.ticksBeforeCreatedReturned;
    runLog.tickTimes.push_back(GetTickCount64());
    if (runLog.quitOnFirstTick && runLog.ticks == 1) PostQuitMessage(0);
}

HHOOK getMessageHook = nullptr;
LRESULT CALLBACK WatchTimerMessages(int code, WPARAM wParam, LPARAM lParam) {
    const auto* message = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && wParam == PM_REMOVE && message->message == WM_TIMER &&
        message->wParam == kSystemTimerId) {
        runLog.timerMessageTimes.push_back(GetTickCount64());
        runLog.timerMessageBeforeCreated.push_back(!runLog.createdReturned);
    }
    return CallNextHookEx(getMessageHook, code, wParam, lParam);
}

HHOOK cbtHook = nullptr;
LRESULT CALLBACK DelayBuildAfterTheTimer(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND && runLog.buildDelayMs > 0 && !runLog.buildDelayed) {
        core::LoadedWindow* window = core::Runtime::Get().FindWindow(kStartupWindow);
        core::Unit* timer = window != nullptr ? window->FindUnit(kTimer) : nullptr;
        if (timer != nullptr && timer->hwnd() != nullptr) {  // the timer runs: the next unit is slow to come
            runLog.buildDelayed = true;
            Sleep(runLog.buildDelayMs);
        }
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

void CALLBACK QuitLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(98); }

// The runtime's message loop until a handler ends it, or `milliseconds` pass.
void RunLoopFor(DWORD milliseconds) {
    const UINT_PTR watchdog = SetTimer(nullptr, 0, milliseconds, &QuitLoop);
    core::Runtime::Get().RunMessageLoop();
    KillTimer(nullptr, watchdog);
}

// ---- templates -------------------------------------------------------------

const core::ProgramTemplate& ProgramDefinition() {
    static const core::ProgramTemplate program = [] {
        const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
        return *core::ReadTemplate(bytes.data(), bytes.size());
    }();
    return program;
}

core::UnitDefinition TimerUnit(std::int32_t interval, std::uint32_t flags = 0) {
    core::UnitDefinition timer = ProgramDefinition().windows[0].units[4];  // 时钟1
    timer.unitId = kTimer;
    timer.flags = flags;
    core::TimerSettings settings;
    settings.interval = interval;
    timer.settings = core::WriteSettingsRecord(settings);
    timer.bindings = {{rt::kEventTimerTick, 2}};
    return timer;
}

core::UnitDefinition LabelUnit() {
    core::UnitDefinition label = ProgramDefinition().windows[0].units[5];  // 标签1
    label.unitId = kLabel;
    return label;
}

// The program's window (its created event bound to handler 1) with `units`.
std::vector<std::uint8_t> TemplateWith(const std::vector<core::UnitDefinition>& units) {
    core::ProgramTemplate program = ProgramDefinition();
    core::WindowDefinition& window = program.windows[0];
    window.units.resize(1);
    window.units.insert(window.units.end(), units.begin(), units.end());
    return core::WriteTemplate(program);
}

class TimerDelivery : public ::testing::Test {
protected:
    void SetUp() override {
        runLog = RunLog{};
        getMessageHook = SetWindowsHookExW(WH_GETMESSAGE, &WatchTimerMessages, nullptr, GetCurrentThreadId());
        cbtHook = SetWindowsHookExW(WH_CBT, &DelayBuildAfterTheTimer, nullptr, GetCurrentThreadId());
    }
    void TearDown() override {
        EndRun();
        UnhookWindowsHookEx(cbtHook);
        UnhookWindowsHookEx(getMessageHook);
    }
    core::LoadedWindow& Load(const std::vector<core::UnitDefinition>& units) {
        templateBytes_ = TemplateWith(units);
        static const HandlerTable handlers = {{&OnCreated, nullptr}, {&OnTick, nullptr}};
        return StartAndLoad(ImageWith(handlers, templateBytes_));
    }
    static HWND TimerWindow(core::LoadedWindow& window) { return window.FindUnit(kTimer)->hwnd(); }
    static std::int32_t Interval(core::LoadedWindow& window) {
        return static_cast<std::int32_t>(window.FindUnit(kTimer)->ReadOwnProperty(core::kTimerInterval, -1).low);
    }

private:
    std::vector<std::uint8_t> templateBytes_;
};

// Runs first: nothing in this process has drawn from the generator yet.
TEST(RunTimeLibraryGenerator, UnseededItIsTheRecurrenceFromStateOne) {
    EXPECT_EQ(std::rand(), 41);
    EXPECT_EQ(std::rand(), 18467);
    EXPECT_EQ(std::rand(), 6334);
    CrtGenerator recurrence;
    for (int i = 0; i < 3; ++i) recurrence.Next();
    for (int i = 0; i < 10000; ++i) ASSERT_EQ(static_cast<std::uint32_t>(std::rand()), recurrence.Next()) << i;
}

TEST_F(TimerDelivery, ATickDueBeforeTheBuildsLastPassIsLost) {
    // The label is made after the timer (units are made last first) and takes
    // a little longer than an interval: the first tick falls due inside the
    // build, the second well after it.
    constexpr std::int32_t kInterval = 200;
    runLog.buildDelayMs = 220;
    runLog.quitOnFirstTick = true;
    Load({LabelUnit(), TimerUnit(kInterval)});
    ASSERT_TRUE(runLog.buildDelayed);
    ASSERT_TRUE(runLog.createdReturned);
    RunLoopFor(3000);
    ASSERT_EQ(runLog.ticks, 1);
    EXPECT_EQ(runLog.ticksBeforeCreatedReturned, 0);
    // The runtime took the due tick from the queue during the build and ran nothing for it...
    ASSERT_FALSE(runLog.timerMessageTimes.empty());
    EXPECT_TRUE(runLog.timerMessageBeforeCreated.front()) << "no timer message was taken during the build";
    // ...and the first tick that runs is the timer's next one, not the lost one made up at once.
    const ULONGLONG lostAt = runLog.timerMessageTimes.front();
    EXPECT_GE(runLog.tickTimes.front() - lostAt, static_cast<ULONGLONG>(kInterval / 2));
    EXPECT_GE(runLog.tickTimes.front() - runLog.createdReturnedAt, 80u);
}

struct CreatedEventCase {
    std::int32_t interval;
    DWORD createdSleepMs;  // past the first tick's time
};

class TicksWhileTheCreatedEventRuns : public TimerDelivery, public ::testing::WithParamInterface<CreatedEventCase> {};

TEST_P(TicksWhileTheCreatedEventRuns, AreDeliveredByTheLoopAtOnce) {
    runLog.createdSleepMs = GetParam().createdSleepMs;
    runLog.quitOnFirstTick = true;
    Load({LabelUnit(), TimerUnit(GetParam().interval)});
    ASSERT_TRUE(runLog.createdReturned);
    EXPECT_EQ(runLog.ticks, 0) << "no tick runs before the loop";
    RunLoopFor(3000);
    ASSERT_EQ(runLog.ticks, 1);
    EXPECT_EQ(runLog.ticksBeforeCreatedReturned, 0);
    // The tick that fell due inside the handler is the loop's first: at once, not an interval on.
    EXPECT_LT(runLog.tickTimes.front() - runLog.createdReturnedAt, 150u);
}

// A 1-ms timer falls due again and again while the window is built: the
// build's last pass over the queue still comes to an end.
INSTANTIATE_TEST_SUITE_P(Timers, TicksWhileTheCreatedEventRuns,
                         ::testing::Values(CreatedEventCase{400, 500}, CreatedEventCase{1, 30}),
                         [](const auto& info) { return "Interval" + std::to_string(info.param.interval); });

TEST_F(TimerDelivery, ATimerWithIntervalZeroNeverTicksAndIsNeverShown) {
    core::LoadedWindow& window = Load({TimerUnit(0, core::kFlagVisible)});
    EXPECT_EQ(Interval(window), 0);
    PumpMessages(1200);
    EXPECT_EQ(runLog.ticks, 0);
    EXPECT_TRUE(runLog.timerMessageTimes.empty());
    EXPECT_FALSE(GetWindowLongW(TimerWindow(window), GWL_STYLE) & WS_VISIBLE);
    EXPECT_TRUE(IsWindowVisible(window.hwnd()));
}

TEST_F(TimerDelivery, TheSystemTimerIsNumber1000OfTheUnitsOwnWindow) {
    core::LoadedWindow& window = Load({TimerUnit(50)});
    ASSERT_TRUE(PumpUntil([] { return runLog.ticks >= 3; }, 3000));
    EXPECT_TRUE(KillTimer(TimerWindow(window), kSystemTimerId));
    for (MSG m{}; PeekMessageW(&m, TimerWindow(window), WM_TIMER, WM_TIMER, PM_REMOVE);) {
    }
    const int ticks = runLog.ticks;
    PumpMessages(500);
    EXPECT_EQ(runLog.ticks, ticks) << "ticks go on without system timer 1000";
    const DWORD style = static_cast<DWORD>(GetWindowLongW(TimerWindow(window), GWL_STYLE));
    EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE), static_cast<DWORD>(WS_CHILD));
    EXPECT_EQ(GetParent(TimerWindow(window)), window.hwnd());
}

TEST_F(TimerDelivery, WritingTheIntervalStopsAndRestartsTheTicks) {
    core::LoadedWindow& window = Load({TimerUnit(50)});
    ASSERT_TRUE(PumpUntil([] { return runLog.ticks >= 2; }, 3000));
    rt::WriteUnitProperty(kStartupWindow, kTimer, core::kTimerInterval, rt::kWholeValue, 0, 0);
    EXPECT_EQ(Interval(window), 0);
    PumpMessages(50);  // a tick taken before the write may still be on its way
    const int stopped = runLog.ticks;
    PumpMessages(600);
    EXPECT_EQ(runLog.ticks, stopped) << "interval 0 never ticks";
    rt::WriteUnitProperty(kStartupWindow, kTimer, core::kTimerInterval, rt::kWholeValue, 40, 0);
    EXPECT_EQ(Interval(window), 40);
    EXPECT_TRUE(PumpUntil([&] { return runLog.ticks >= stopped + 3; }, 3000));
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
