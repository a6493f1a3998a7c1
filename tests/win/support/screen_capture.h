#pragma once
// Reading what a window shows: its client area as the screen holds it, a log
// of the paint messages that reach a window, and moving and clicking the
// mouse the way the user does (through the system's input queue).

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace testing_support {

// The pixels of a rectangle of a window's client area, read from the screen.
class Capture {
public:
    // `area` in the client coordinates of `hwnd`; the whole client area when null.
    static Capture OfClient(HWND hwnd, const RECT* area = nullptr);

    int width() const { return width_; }
    int height() const { return height_; }
    // The colour at (x, y) of the captured rectangle, as a COLORREF (0x00BBGGRR).
    COLORREF At(int x, int y) const;
    // How many pixels within `r` (captured coordinates; the whole capture when null) have `color`.
    int Count(COLORREF color, const RECT* r = nullptr) const;
    // The smallest rectangle holding every pixel whose colour is not
    // `background` (empty when there is none).
    RECT BoundsOfOtherThan(COLORREF background) const;
    // The smallest rectangle holding every pixel of `color`.
    RECT BoundsOf(COLORREF color) const;
    // The mean colour of the pixels that differ most from `background` (by
    // at least three quarters of the largest difference): the colour of a
    // caption's ink, however the system smooths its edges. `background`
    // itself when every pixel is background.
    COLORREF StrongestInk(COLORREF background) const;
    // Pixels within `r` whose every channel is at least `lowest` (light) or at most `highest` (dark).
    int CountLight(int lowest, const RECT* r = nullptr) const;
    int CountDark(int highest, const RECT* r = nullptr) const;

private:
    template <class Predicate>
    int CountWhere(const RECT* r, Predicate matches) const;

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> pixels_;  // top-down rows of 0x00RRGGBB
};

// Whether the caption ink in `shot` (its strongest ink) is of `color` on
// `background`: smoothing blends the two, so the ink must lie in the
// direction of `color` as seen from the background, and at least a third of
// the way there.
::testing::AssertionResult InkOf(const Capture& shot, COLORREF background, COLORREF color);

// True when each channel of `a` and `b` is within `tolerance`.
bool CloseTo(COLORREF a, COLORREF b, int tolerance);

// Records the paint and erase messages (and whatever else is asked for) that
// reach one window, by subclassing it for the log's lifetime.
class MessageLog {
public:
    MessageLog(HWND hwnd, std::vector<UINT> watched);
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    ~MessageLog();

    int CountOf(UINT message) const;
    void Clear() { seen_.clear(); }

private:
    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND hwnd_;
    WNDPROC original_ = nullptr;
    std::vector<UINT> watched_;
    std::vector<UINT> seen_;
};

// Moves the pointer to a point on the screen as the user would (SendInput,
// absolute), so the system reports the movement to the window under it.
void MovePointerTo(POINT screen);
// The centre of a window's client area on the screen.
POINT ClientCentreOnScreen(HWND hwnd);
// A press and release of the left button where the pointer is.
void ClickLeftButton();
// The cursor the system shows now.
HCURSOR ShownCursor();

// Sets one system colour for the holder's lifetime, and puts it back after.
class SystemColorChange {
public:
    SystemColorChange(int index, COLORREF color);
    SystemColorChange(const SystemColorChange&) = delete;
    SystemColorChange& operator=(const SystemColorChange&) = delete;
    ~SystemColorChange();

private:
    int index_;
    COLORREF previous_;
};

// Takes all but `headroom` of the process's GDI handles for its lifetime, so
// that code which leaks a drawing object at each of many repaints runs out of
// them (the count of GDI objects cannot be asked for under Wine).
class GdiHandleSqueeze {
public:
    explicit GdiHandleSqueeze(int headroom);
    GdiHandleSqueeze(const GdiHandleSqueeze&) = delete;
    GdiHandleSqueeze& operator=(const GdiHandleSqueeze&) = delete;
    ~GdiHandleSqueeze();

    // How many handles were taken.
    int taken() const { return static_cast<int>(held_.size()); }
    // Whether `count` further objects can still be made (they are made and deleted again).
    bool CanMake(int count) const;

private:
    std::vector<HGDIOBJ> held_;
};

// Has a window and all its children repainted now, as after a change of the system's colours.
void RepaintAll(HWND hwnd);

}  // namespace testing_support
