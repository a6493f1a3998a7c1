// The program's tick handlers on the program's own window definition, in
// process: OnTimer1Tick and OnTimer2Tick are the program's, wrapped to
// record what they did; the created event runs a no-op, so nothing is
// navigated. Checked: the colours that the ticks leave in the units, tick
// after tick, against the generator's table; a tick of 时钟2 through the
// runtime's dispatch; ticks while events are held back; no nesting; nothing
// after the window has begun to go.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/format/hyperlinker_settings.h"
#include "support/format/label_settings.h"
#include "support/format/timer_settings.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/tick_colours.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;
using viewer::kHyperLinker1;
using viewer::kLabel1;
using viewer::kLabel2;
using viewer::kTimer1;
using viewer::kTimer2;

constexpr UINT_PTR kSystemTimerId = 1000;  // each Timer unit's system timer


std::uint32_t StoredColour(rt::UnitId id, int property) { return UnitOf(id).ReadOwnProperty(property, -1).low; }

// ---- what the handlers did ------------------------------------------------

struct HandlerLog {
    int timer1Runs = 0;
    int timer2Runs = 0;
    int depth = 0;
    bool nested = false;
    std::vector<TickColours> colours;  // after each run of OnTimer1Tick, what the three units hold
    std::vector<ULONGLONG> timer1Times;
    // Set by the hook below once the window has received WM_DESTROY.
    bool windowGoing = false;
    int runsOnceGoing = 0;
};
HandlerLog handlerLog;

// Slows the next runs of 时钟1's handler so that further ticks fall due while
// it runs, and lets a tick of 时钟2 fall due in it too: if anything the
// handler calls handled pending messages, the handlers would nest.
int slowTicksLeft = 0;
constexpr DWORD kSlowTickMs = 650;

// Runs `body` as a handler's run, noting whether it began inside another;
// once the window is going it runs nothing (it would write to destroyed
// units) and the attempt is counted instead.
template <class Body>
void Recorded(Body body) {
    if (handlerLog.windowGoing) {
        ++handlerLog.runsOnceGoing;
        return;
    }
    if (handlerLog.depth > 0) handlerLog.nested = true;
    ++handlerLog.depth;
    body();
    --handlerLog.depth;
}

void CreatedNoOp() {}

void Timer1Tick() {
    Recorded([] {
        if (slowTicksLeft > 0) {
            --slowTicksLeft;
            PostMessageW(UnitOf(kTimer2).hwnd(), WM_TIMER, kSystemTimerId, 0);
            Sleep(kSlowTickMs);
        }
        viewer::OnTimer1Tick();
        ++handlerLog.timer1Runs;
        handlerLog.timer1Times.push_back(GetTickCount64());
        handlerLog.colours.push_back({StoredColour(kLabel1, core::kLabelTextColor),
                                      StoredColour(kLabel2, core::kLabelTextColor),
                                      StoredColour(kHyperLinker1, core::kHyperLinkerNormalTextColor)});
    });
}

void Timer2Tick() {
    Recorded([] {
        viewer::OnTimer2Tick();
        ++handlerLog.timer2Runs;
    });
}

HHOOK callHook = nullptr;
LRESULT CALLBACK WatchDestroy(int code, WPARAM wParam, LPARAM lParam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_DESTROY && core::Runtime::Get().FindWindow(kStartupWindow) &&
        call->hwnd == Window().hwnd())
        handlerLog.windowGoing = true;
    return CallNextHookEx(callHook, code, wParam, lParam);
}

void CALLBACK QuitLoop(HWND, UINT, UINT_PTR, DWORD) { PostQuitMessage(99); }

bool PumpUntilTimer1Runs(int runs, DWORD milliseconds) {
    return PumpUntil([runs] { return handlerLog.timer1Runs >= runs; }, milliseconds);
}

// Every run of OnTimer1Tick so far, in order, left the colours of the next
// tick of the table: no tick drew anything without writing, none was made up.
void ExpectColoursFollowTheTable() {
    const std::vector<TickColours> expected = ExpectedTickColours(static_cast<int>(handlerLog.colours.size()));
    for (std::size_t k = 0; k < handlerLog.colours.size(); ++k) {
        SCOPED_TRACE("tick " + std::to_string(k + 1));
        EXPECT_EQ(handlerLog.colours[k].label1, expected[k].label1);
        EXPECT_EQ(handlerLog.colours[k].label2, expected[k].label2);
        EXPECT_EQ(handlerLog.colours[k].hyperLinker1, expected[k].hyperLinker1);
    }
}

// The tests share one run, in this order; the last one closes the window.
class ProgramTicks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const HandlerTable handlers = {{&CreatedNoOp, nullptr}, {&Timer1Tick, nullptr}, {&Timer2Tick, nullptr}};
        callHook = SetWindowsHookExW(WH_CALLWNDPROC, &WatchDestroy, nullptr, GetCurrentThreadId());
        StartAndLoad(ImageWith(handlers));
    }
    static void TearDownTestSuite() {
        EndRun();
        UnhookWindowsHookEx(callHook);
    }
    void TearDown() override {
        EXPECT_FALSE(handlerLog.nested) << "a handler ran inside another";
        ExpectColoursFollowTheTable();
    }
};

TEST_F(ProgramTicks, TheTimersKeepTheProgramsIntervals) {
    EXPECT_EQ(UnitOf(kTimer1).ReadOwnProperty(core::kTimerInterval, -1).low, 500u);
    EXPECT_EQ(UnitOf(kTimer2).ReadOwnProperty(core::kTimerInterval, -1).low, 60000u);
}

TEST_F(ProgramTicks, FirstTicksWriteTheGeneratorsColoursEveryHalfSecond) {
    constexpr int kTicks = 8;
    ASSERT_TRUE(PumpUntilTimer1Runs(kTicks, kTicks * 500 + 3000)) << handlerLog.timer1Runs << " ticks";
    ASSERT_GE(handlerLog.colours.size(), static_cast<std::size_t>(kTicks));
    ExpectColoursFollowTheTable();
    // The ticks come about 500 ms apart.
    const std::vector<ULONGLONG>& times = handlerLog.timer1Times;
    const double spacing = static_cast<double>(times[kTicks - 1] - times[1]) / (kTicks - 2);
    EXPECT_GT(spacing, 400.0);
    EXPECT_LT(spacing, 650.0);
    EXPECT_EQ(handlerLog.timer2Runs, 0) << "时钟2 ticks once a minute";
}

TEST_F(ProgramTicks, ATickOfTimer2ThroughTheDispatchHidesLabel1) {
    core::Unit& label1 = UnitOf(kLabel1);
    rt::WriteUnitProperty(kStartupWindow, kLabel1, rt::kPropVisible, rt::kWholeValue, 1, 0);
    ASSERT_TRUE(GetWindowLongW(label1.hwnd(), GWL_STYLE) & WS_VISIBLE);
    ASSERT_TRUE(label1.settings().flags & core::kFlagVisible);
    const int before = handlerLog.timer2Runs;
    core::Runtime::Get().RaiseEvent(kStartupWindow, kTimer2, rt::kEventTimerTick, nullptr, 0);
    EXPECT_EQ(handlerLog.timer2Runs, before + 1);
    EXPECT_FALSE(GetWindowLongW(label1.hwnd(), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(label1.settings().flags & core::kFlagVisible);
    // Again, on a label that is already hidden: it stays hidden.
    core::Runtime::Get().RaiseEvent(kStartupWindow, kTimer2, rt::kEventTimerTick, nullptr, 0);
    EXPECT_EQ(handlerLog.timer2Runs, before + 2);
    EXPECT_FALSE(IsWindowVisible(label1.hwnd()));
    EXPECT_TRUE(label1.HasLiveWindow());
}

TEST_F(ProgramTicks, TicksWhileEventsAreHeldBackAreLostNotMadeUp) {
    const int timer1Before = handlerLog.timer1Runs;
    const int timer2Before = handlerLog.timer2Runs;
    {
        core::EventHold hold(core::Runtime::Get());
        core::Runtime::Get().RaiseEvent(kStartupWindow, kTimer1, rt::kEventTimerTick, nullptr, 0);
        core::Runtime::Get().RaiseEvent(kStartupWindow, kTimer2, rt::kEventTimerTick, nullptr, 0);
        PumpMessages(2100);  // four ticks of 时钟1 fall due and are handled with no handler
        EXPECT_EQ(handlerLog.timer1Runs, timer1Before);
        EXPECT_EQ(handlerLog.timer2Runs, timer2Before);
    }
    // The timer keeps running: its next tick comes within an interval, and
    // the following second brings the usual two ticks, not the lost ones too.
    const ULONGLONG released = GetTickCount64();
    ASSERT_TRUE(PumpUntilTimer1Runs(timer1Before + 1, 1500));
    EXPECT_LT(handlerLog.timer1Times.back() - released, 700u);
    const int firstAfter = handlerLog.timer1Runs;
    PumpMessages(1000);
    EXPECT_GE(handlerLog.timer1Runs - firstAfter, 1);
    EXPECT_LE(handlerLog.timer1Runs - firstAfter, 3);
    EXPECT_EQ(handlerLog.timer2Runs, timer2Before);
}

TEST_F(ProgramTicks, HandlersRunOneAfterTheOtherNeverNested) {
    // Each run of OnTimer1Tick now lasts longer than the interval, and a tick
    // of 时钟2 falls due inside it: both must wait for the loop.
    const int timer1Before = handlerLog.timer1Runs;
    const int timer2Before = handlerLog.timer2Runs;
    constexpr int kSlowRuns = 4;
    slowTicksLeft = kSlowRuns;
    EXPECT_TRUE(PumpUntilTimer1Runs(timer1Before + kSlowRuns + 2, 10000));
    EXPECT_EQ(slowTicksLeft, 0);
    EXPECT_EQ(handlerLog.timer2Runs - timer2Before, kSlowRuns) << "the ticks of 时钟2 run after 时钟1's";
    EXPECT_FALSE(handlerLog.nested);
}

TEST_F(ProgramTicks, NoHandlerRunsOnceTheWindowIsClosed) {
    ASSERT_TRUE(PumpUntilTimer1Runs(handlerLog.timer1Runs + 1, 2000));
    // The loop ends with the window; a quit message of our own after 10 s keeps a broken close from hanging.
    const UINT_PTR watchdog = SetTimer(nullptr, 0, 10000, &QuitLoop);
    PostMessageW(Window().hwnd(), WM_CLOSE, 0, 0);
    core::Runtime::Get().RunMessageLoop();
    KillTimer(nullptr, watchdog);
    EXPECT_TRUE(handlerLog.windowGoing);
    EXPECT_FALSE(Window().IsAlive());
    const int timer1After = handlerLog.timer1Runs;
    PumpMessages(1500);  // three intervals of 时钟1
    EXPECT_EQ(handlerLog.runsOnceGoing, 0) << "a tick handler ran after the window had begun to go";
    EXPECT_EQ(handlerLog.timer1Runs, timer1After);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
