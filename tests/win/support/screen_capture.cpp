/*
 * Gives tests the means to see and drive windows as a user would. A Capture copies screen pixels
 * once and answers questions about colours and bounds from that copy, so later repainting does not
 * affect it. The other helpers record messages through a replaced window procedure, send mouse
 * input, or change system colours and GDI handle use for as long as an object lives. Those objects
 * undo their change on destruction, so their scope decides how long it lasts.
 */
#include "screen_capture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace testing_support {

// The area is in client coordinates, and null means the whole client area. Pixels come from the
// screen and not from the window, so anything that covers the window is captured too.
Capture Capture::OfClient(HWND hwnd, const RECT* area) {
    RECT r{};
    if (area != nullptr) {
        r = *area;
    } else {
        GetClientRect(hwnd, &r);
    }
    POINT origin{r.left, r.top};
    ClientToScreen(hwnd, &origin);

    Capture capture;
    capture.width_ = r.right - r.left;
    capture.height_ = r.bottom - r.top;
    // An empty area gives a capture without pixels: At returns CLR_INVALID and the counts are 0.
    if (capture.width_ <= 0 || capture.height_ <= 0) return capture;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = capture.width_;
    info.bmiHeader.biHeight = -capture.height_;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, capture.width_, capture.height_, screen, origin.x, origin.y, SRCCOPY);
    // GDI may batch drawing calls, so the copy must be flushed before the bitmap's memory is read
    // directly.
    GdiFlush();
    const auto* p = static_cast<const std::uint32_t*>(bits);
    // Rows of 32-bit pixels have no padding, so width times height values lie in one run. They are
    // copied here because deleting the bitmap frees that memory.
    capture.pixels_.assign(p, p + static_cast<std::size_t>(capture.width_) * capture.height_);
    // A bitmap still selected into a device context cannot be deleted, so the previous one goes
    // back first.
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return capture;
}

COLORREF Capture::At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
    // The bitmap stores 0x00RRGGBB while COLORREF is 0x00BBGGRR, so the channels are swapped:
    // 0x00FF8000 becomes RGB(255, 128, 0), which is 0x000080FF. The mask drops the unused top
    // byte.
    const std::uint32_t v = pixels_[static_cast<std::size_t>(y) * width_ + x] & 0x00FFFFFF;
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}

// Counts matching pixels in the rectangle, or in the whole capture when it is null. The rectangle
// is clipped to the capture, so parts outside add nothing and the predicate does not see
// CLR_INVALID.
template <class Predicate>
int Capture::CountWhere(const RECT* r, Predicate matches) const {
    const RECT all{0, 0, width_, height_};
    const RECT& in = r != nullptr ? *r : all;
    int count = 0;
    for (int y = std::max<LONG>(in.top, 0); y < std::min<LONG>(in.bottom, height_); ++y)
        for (int x = std::max<LONG>(in.left, 0); x < std::min<LONG>(in.right, width_); ++x)
            if (matches(At(x, y))) ++count;
    return count;
}

int Capture::Count(COLORREF color, const RECT* r) const {
    return CountWhere(r, [color](COLORREF c) { return c == color; });
}

RECT Capture::BoundsOfOtherThan(COLORREF background) const {
    // Starts inside out so that the first hit sets all four sides. Right and bottom are exclusive:
    // a lone pixel at (3, 4) gives {3, 4, 4, 5}. With no hit, left stays at or above right and the
    // result is an empty rectangle.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) != background) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds.left < bounds.right ? bounds : RECT{};
}

RECT Capture::BoundsOf(COLORREF color) const {
    // Same inside-out start and exclusive right and bottom as in BoundsOfOtherThan.
    RECT bounds{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x)
            if (At(x, y) == color) {
                bounds.left = std::min<LONG>(bounds.left, x);
                bounds.top = std::min<LONG>(bounds.top, y);
                bounds.right = std::max<LONG>(bounds.right, x + 1);
                bounds.bottom = std::max<LONG>(bounds.bottom, y + 1);
            }
    return bounds.left < bounds.right ? bounds : RECT{};
}

namespace {
// Sum of the three channel differences, from 0 for equal colours to 765 between black and white.
int Difference(COLORREF a, COLORREF b) {
    return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
           std::abs(GetBValue(a) - GetBValue(b));
}
}  // namespace

// Estimates the colour that text or lines were drawn in, despite smoothed edges. The first pass
// finds the largest difference from the background, and the second averages the pixels that reach
// at least three quarters of it. With a largest difference of 400, a pixel at 300 counts and one
// at 299 does not.
COLORREF Capture::StrongestInk(COLORREF background) const {
    int largest = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) largest = std::max(largest, Difference(At(x, y), background));
    // Covers a blank or empty capture. Past this point the pixel with the largest difference
    // passes the filter below, so n is at least 1 when it divides.
    if (largest == 0) return background;
    long r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const COLORREF c = At(x, y);
            if (Difference(c, background) * 4 < largest * 3) continue;
            r += GetRValue(c);
            g += GetGValue(c);
            b += GetBValue(c);
            ++n;
        }
    return RGB(r / n, g / n, b / n);
}

int Capture::CountLight(int lowest, const RECT* r) const {
    return CountWhere(r, [lowest](COLORREF c) {
        return GetRValue(c) >= lowest && GetGValue(c) >= lowest && GetBValue(c) >= lowest;
    });
}

int Capture::CountDark(int highest, const RECT* r) const {
    return CountWhere(r, [highest](COLORREF c) {
        return GetRValue(c) <= highest && GetGValue(c) <= highest && GetBValue(c) <= highest;
    });
}

::testing::AssertionResult InkOf(const Capture& shot, COLORREF background, COLORREF color) {
    // Compares two directions from the background in RGB space, one to the ink found and one to
    // the expected colour. Smoothing pulls thin strokes towards the background, which shortens the
    // first but hardly turns it. For black on white, ink 808080 has a cosine of 1 and a reach of
    // 127/255, about 0.5, so it passes.
    const COLORREF ink = shot.StrongestInk(background);
    const double d[3] = {double(GetRValue(ink)) - GetRValue(background), double(GetGValue(ink)) - GetGValue(background),
                         double(GetBValue(ink)) - GetBValue(background)};
    const double t[3] = {double(GetRValue(color)) - GetRValue(background),
                         double(GetGValue(color)) - GetGValue(background),
                         double(GetBValue(color)) - GetBValue(background)};
    const double dd = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    const double tt = std::sqrt(t[0] * t[0] + t[1] * t[1] + t[2] * t[2]);
    // If the ink or the expected colour equals the background there is no direction to compare.
    // The cosine is then 0, which avoids dividing by zero and fails the check.
    const double cosine = dd > 0 && tt > 0 ? (d[0] * t[0] + d[1] * t[1] + d[2] * t[2]) / (dd * tt) : 0.0;
    constexpr double kSameDirection = 0.97;
    constexpr double kLeastReach = 1.0 / 3.0;
    if (cosine >= kSameDirection && dd >= kLeastReach * tt) return ::testing::AssertionSuccess();
    char text[160];
    std::snprintf(text, sizeof text, "ink %06lX on %06lX is not of %06lX (direction %.3f, reach %.2f)",
                  static_cast<unsigned long>(ink), static_cast<unsigned long>(background),
                  static_cast<unsigned long>(color), cosine, dd / tt);
    return ::testing::AssertionFailure() << text;
}

bool CloseTo(COLORREF a, COLORREF b, int tolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance && std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

namespace {
// The log of each subclassed window (one thread, a handful of windows).
std::map<HWND, MessageLog*>& Logs() {
    static std::map<HWND, MessageLog*> logs;
    return logs;
}
}  // namespace

MessageLog::MessageLog(HWND hwnd, std::vector<UINT> watched) : hwnd_(hwnd), watched_(std::move(watched)) {
    // Registered before the procedure is replaced, so Procedure finds the log from its first
    // message on. The map holds one entry per window, so a window can have one log at a time.
    Logs()[hwnd] = this;
    original_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&MessageLog::Procedure)));
}

MessageLog::~MessageLog() {
    // The window may have been destroyed before the log, and then there is no procedure to put
    // back. The map entry goes either way, as it points to this object.
    if (IsWindow(hwnd_)) SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    Logs().erase(hwnd_);
}

int MessageLog::CountOf(UINT message) const {
    return static_cast<int>(std::count(seen_.begin(), seen_.end(), message));
}

LRESULT CALLBACK MessageLog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto it = Logs().find(hwnd);
    if (it == Logs().end()) return DefWindowProcW(hwnd, message, wParam, lParam);
    MessageLog* log = it->second;
    if (std::find(log->watched_.begin(), log->watched_.end(), message) != log->watched_.end())
        log->seen_.push_back(message);
    // The message is recorded before it is passed on, so messages sent while it is handled are
    // listed after it. CallWindowProcW is required because the saved value may be a special handle
    // and not a plain function address.
    return CallWindowProcW(log->original_, hwnd, message, wParam, lParam);
}

void MovePointerTo(POINT screen) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute coordinates run from 0 to 65535 across the primary screen.
    const int cx = GetSystemMetrics(SM_CXSCREEN);
    const int cy = GetSystemMetrics(SM_CYSCREEN);
    // Adding half the width rounds to the nearest unit: x = 960 on a 1920-pixel screen gives
    // 32768. The LL constant makes the product 64-bit, since a 32-bit one would overflow from x =
    // 32768 on.
    input.mi.dx = static_cast<LONG>((screen.x * 65536LL + cx / 2) / cx);
    input.mi.dy = static_cast<LONG>((screen.y * 65536LL + cy / 2) / cy);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

POINT ClientCentreOnScreen(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    POINT p{(r.right - r.left) / 2, (r.bottom - r.top) / 2};
    ClientToScreen(hwnd, &p);
    return p;
}

void ClickLeftButton() {
    // Press and release go in one SendInput call, so no other input can come between them. The
    // click lands wherever the pointer is, so move it first.
    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof inputs[0]);
}

HCURSOR ShownCursor() {
    CURSORINFO info{};
    info.cbSize = sizeof info;
    // GetCursorInfo needs cbSize set. It reports the cursor of the whole desktop, where GetCursor
    // would report this thread's.
    return GetCursorInfo(&info) ? info.hCursor : nullptr;
}

// The old colour is read in the initializer list, before the body replaces it. The change applies
// to the whole desktop, not just this process, until the destructor puts the old colour back.
SystemColorChange::SystemColorChange(int index, COLORREF color) : index_(index), previous_(GetSysColor(index)) {
    SetSysColors(1, &index_, &color);
}

SystemColorChange::~SystemColorChange() { SetSysColors(1, &index_, &previous_); }

// Creates brushes until the system refuses one, then frees as many as the headroom asks for, so
// about that many GDI objects can still be made. The cap of 131072 ends the loop if no refusal
// comes.
GdiHandleSqueeze::GdiHandleSqueeze(int headroom) {
    constexpr int kMost = 1 << 17;
    while (static_cast<int>(held_.size()) < kMost) {
        HGDIOBJ brush = CreateSolidBrush(RGB(1, 2, 3));
        if (brush == nullptr) break;
        held_.push_back(brush);
    }
    for (int i = 0; i < headroom && !held_.empty(); ++i) {
        DeleteObject(held_.back());
        held_.pop_back();
    }
}

GdiHandleSqueeze::~GdiHandleSqueeze() {
    for (HGDIOBJ object : held_) DeleteObject(object);
}

// Tries to make the given number of brushes and frees those it made, even after a refusal, so the
// test leaves the handle use as it found it.
bool GdiHandleSqueeze::CanMake(int count) const {
    std::vector<HGDIOBJ> made;
    for (int i = 0; i < count; ++i) {
        HGDIOBJ brush = CreateSolidBrush(RGB(3, 2, 1));
        if (brush == nullptr) break;
        made.push_back(brush);
    }
    const bool all = static_cast<int>(made.size()) == count;
    for (HGDIOBJ object : made) DeleteObject(object);
    return all;
}

void RepaintAll(HWND hwnd) {
    // RDW_UPDATENOW has the window and its children painted before the call returns, so a capture
    // taken next can show the result.
    RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace testing_support
