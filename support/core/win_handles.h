/*
 * Ties Windows handles to C++ scopes. UniqueHandle is the single owner of a handle and leaves the
 * way of closing it to a traits type; the scope classes undo a selection or end a paint in their
 * destructors. Locals are destroyed in reverse order, so a GDI object's owner must be declared
 * before the SelectedObject that uses it: the object is then deselected before it is deleted.
 */
#pragma once
// RAII owners for the Windows objects the runtime makes.

#include <windows.h>

#include <utility>

namespace core {

template <class Handle, class Traits>
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(Handle h) : handle_(h) {}
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
    // other.release() runs before reset closes anything, so assigning a handle to itself empties
    // it, closes nothing and stores it again.
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        reset(other.release());
        return *this;
    }
    ~UniqueHandle() { reset(); }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != nullptr; }
    Handle release() { return std::exchange(handle_, nullptr); }
    // The old handle is closed first, so `h` must not be the one already held.
    void reset(Handle h = nullptr) {
        if (handle_ != nullptr) Traits::Close(handle_);
        handle_ = h;
    }

private:
    Handle handle_ = nullptr;
};

struct WindowTraits {
    static void Close(HWND h) {
        // The window may already be gone, for example destroyed along with its parent.
        if (IsWindow(h)) DestroyWindow(h);
    }
};
struct IconTraits {
    static void Close(HICON h) { DestroyIcon(h); }
};
struct CursorTraits {
    static void Close(HCURSOR h) { DestroyCursor(h); }
};
struct GdiTraits {
    static void Close(HGDIOBJ h) { DeleteObject(h); }
};

using UniqueWindow = UniqueHandle<HWND, WindowTraits>;
using UniqueIcon = UniqueHandle<HICON, IconTraits>;
using UniqueCursor = UniqueHandle<HCURSOR, CursorTraits>;
template <class T>
using UniqueGdi = UniqueHandle<T, GdiTraits>;
using UniqueBrush = UniqueGdi<HBRUSH>;
using UniqueFont = UniqueGdi<HFONT>;

// Selects an object into a device context for the owner's lifetime.
class SelectedObject {
public:
    SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
    SelectedObject(const SelectedObject&) = delete;
    SelectedObject& operator=(const SelectedObject&) = delete;
    ~SelectedObject() { SelectObject(dc_, previous_); }

private:
    HDC dc_;
    HGDIOBJ previous_;
};

// BeginPaint / EndPaint.
class PaintScope {
public:
    // BeginPaint also marks the update region as valid, so this belongs in WM_PAINT handling only.
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd) { dc_ = BeginPaint(hwnd, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { EndPaint(hwnd_, &ps_); }

    HDC dc() const { return dc_; }
    const RECT& area() const { return ps_.rcPaint; }

private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC dc_;
};

}  // namespace core
