// The real program, end to end: the hyperlink box's caption, read from the
// screen twice a second and more, takes the colours of 时钟1's ticks one
// after the other, in the generator's order from the first tick on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tests/win/support/child_process.h"
#include "tests/win/support/screen_capture.h"
#include "tests/win/support/tick_colours.h"
#include "tests/win/support/windows_probe.h"

namespace {

using namespace testing_support;

constexpr RECT kHyperLinkerPlace{408, 592, 408 + 208, 592 + 24};  // in the window's client area
constexpr DWORD kWatchMs = 5000;
constexpr DWORD kSampleEveryMs = 25;

std::string Hex(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
    return text;
}

// The shown child window of `window` at `place` in its client area.
HWND ChildAt(HWND window, const RECT& place) {
    for (HWND h = GetWindow(window, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(h, &r);
        MapWindowPoints(HWND_DESKTOP, window, reinterpret_cast<POINT*>(&r), 2);
        if (IsWindowVisible(h) && EqualRect(&r, &place)) return h;
    }
    return nullptr;
}

// The colour that most pixels of the capture have, leaving out `background`
// (the caption's strokes: its anti-aliased edges each have colours of their
// own); CLR_INVALID when there are none.
COLORREF DominantColourOtherThan(const Capture& capture, COLORREF background) {
    std::map<COLORREF, int> counts;
    for (int y = 0; y < capture.height(); ++y)
        for (int x = 0; x < capture.width(); ++x)
            if (const COLORREF c = capture.At(x, y); c != background) ++counts[c];
    COLORREF best = CLR_INVALID;
    int bestCount = 0;
    for (const auto& [colour, count] : counts)
        if (count > bestCount) {
            best = colour;
            bestCount = count;
        }
    return best;
}

TEST(TimerOnScreen, TheHyperlinkCaptionShowsEachTicksThirdColourInTurn) {
    // No home page is served: the caption's colours do not depend on it (the
    // browser box draws nothing under Wine either way), and a server would
    // leave the shared local port in TIME_WAIT for the next test.
    SetCursorPos(0, 0);  // the pointer over the box would give its pointer-over colour

    ChildProcess program(WinePath(QUORVANE_LOCAL_EXE));
    ASSERT_TRUE(program.started());
    HWND window = WaitForTopLevelWindow(Wide("Quorvane电视直播"), program.id(), 30000);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, 10000));
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_GE(client.bottom, kHyperLinkerPlace.bottom) << "the screen is too small for the box to show";
    HWND box = nullptr;
    ASSERT_TRUE(PumpUntil([&] { return (box = ChildAt(window, kHyperLinkerPlace)) != nullptr; }, 10000));

    // Each change of the dominant colour, in order.
    const COLORREF background = GetSysColor(COLOR_BTNFACE);
    std::vector<COLORREF> shown;
    const ULONGLONG end = GetTickCount64() + kWatchMs;
    while (GetTickCount64() < end) {
        const COLORREF c = DominantColourOtherThan(Capture::OfClient(box), background);
        if (c != CLR_INVALID && (shown.empty() || shown.back() != c)) shown.push_back(c);
        PumpMessages(kSampleEveryMs);
    }

    std::string seen;
    for (COLORREF c : shown) seen += Hex(c) + " ";
    std::printf("caption colours shown (0x00BBGGRR), in turn: %s\n", seen.c_str());

    // What the screen showed before the box's first paint is left out; then
    // the caption may show its designed blue until the first tick, and from
    // there on each tick's third colour, from the first tick on.
    const std::vector<TickColours> ticks = ExpectedTickColours(static_cast<int>(shown.size()));
    constexpr COLORREF kDesignedBlue = RGB(0, 0, 255);
    const auto painted = std::find_if(shown.begin(), shown.end(),
                                      [&](COLORREF c) { return c == kDesignedBlue || c == ticks[0].hyperLinker1; });
    ASSERT_NE(painted, shown.end()) << "neither the designed blue nor the first tick's colour was shown";
    std::vector<COLORREF> fromFirstPaint(painted, shown.end());
    if (fromFirstPaint.front() == kDesignedBlue) fromFirstPaint.erase(fromFirstPaint.begin());
    ASSERT_GE(fromFirstPaint.size(), static_cast<std::size_t>(kWatchMs / 500 - 3)) << "too few colour changes";
    for (std::size_t k = 0; k < fromFirstPaint.size(); ++k)
        EXPECT_EQ(Hex(fromFirstPaint[k]), Hex(ticks[k].hyperLinker1)) << "tick " << k + 1;

    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(program.Wait(20000));
    EXPECT_EQ(program.ExitCode(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
