#include "unit.h"

#include <cstring>
#include <optional>

#include "../format/byte_set.h"
#include "../format/cursor_file.h"
#include "loaded_window.h"

namespace core {

Bytes ByteSetOf(PropertyValue value) {
    // A bare pointer: its length word is all there is to bound it by.
    const auto* record = reinterpret_cast<const std::uint8_t*>(static_cast<std::uintptr_t>(value.low));
    if (record == nullptr) return {};
    std::uint32_t length = 0;
    std::memcpy(&length, record + kByteSetLengthAt, sizeof length);
    return Bytes(record + kByteSetHeaderSize, record + kByteSetHeaderSize + length);
}

PropertyValue ByteSetValue(const Bytes& bytes, Bytes& holder) {
    holder = WriteByteSet(bytes);
    return {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(holder.data())), 0};
}

Unit::Unit(LoadedWindow& window, const UnitDefinition& definition) : window_(window), settings_(definition) {}

Unit::~Unit() {
    // The system window goes with its parent; a unit destroyed first takes its window along.
    if (hwnd_ != nullptr && IsWindow(hwnd_)) {
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        DestroyWindow(hwnd_);
    }
}

void Unit::WriteOwnProperty(int /*index*/, int /*subIndex*/, PropertyValue /*value*/) {}

PropertyValue Unit::ReadOwnProperty(int /*index*/, int /*subIndex*/) { return {}; }

void Unit::ShowFromWrite() { ShowWindow(hwnd_, SW_SHOW); }

rt::EventResult Unit::RaiseEvent(int eventIndex, const rt::ArgumentRecord* args, int count) {
    return window_.runtime().RaiseEvent(window_.id(), id(), eventIndex, args, count);
}

void Unit::ApplyMousePointer() {
    ownedCursor_.reset();
    sharedCursor_ = nullptr;
    const Bytes& data = settings_.mousePointer;
    if (data.size() == 4) {
        std::uint32_t code = 0;
        std::memcpy(&code, data.data(), sizeof code);
        // Pointer codes name the system's standard pointers; 0 sets none.
        static const LPCWSTR kStandard[] = {nullptr,     IDC_ARROW,    IDC_CROSS,  IDC_IBEAM,  IDC_ICON,
                                            IDC_SIZE,    IDC_SIZENESW, IDC_SIZENS, IDC_SIZENWSE, IDC_SIZEWE,
                                            IDC_UPARROW, IDC_WAIT,     IDC_NO,     IDC_APPSTARTING, IDC_HELP,
                                            IDC_SIZEALL, IDC_HAND};
        if (code < sizeof kStandard / sizeof kStandard[0] && kStandard[code] != nullptr)
            sharedCursor_ = LoadCursorW(nullptr, kStandard[code]);
    } else if (const std::optional<CursorImage> image = ReadCursorImage(data)) {
        // Cursor-file data: the first image, its hot spot before its bitmap.
        Bytes resource = image->Resource();
        ownedCursor_.reset(reinterpret_cast<HCURSOR>(CreateIconFromResourceEx(
            resource.data(), static_cast<DWORD>(resource.size()), FALSE, 0x00030000, 0, 0, LR_DEFAULTCOLOR)));
    }
    // Only a window on the screen can be under the pointer: while a window is
    // built its units are hidden, and the pointer is not asked for at all.
    if (hwnd_ == nullptr || !IsWindowVisible(hwnd_)) return;
    POINT p{};
    GetCursorPos(&p);
    if (WindowFromPoint(p) != hwnd_) return;
    if (HasMousePointer()) {
        SetCursor(ownedCursor_ ? ownedCursor_.get() : sharedCursor_);
    } else {
        // No pointer of its own: the shape the unit's type shows, asked for as a move would ask.
        const LRESULT hit = SendMessageW(hwnd_, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
        SendMessageW(hwnd_, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd_), MAKELPARAM(hit, WM_MOUSEMOVE));
    }
}

HWND Unit::CreateOwnedWindow(DWORD exStyle, const wchar_t* className, const std::wstring& text, DWORD style,
                             int left, int top, int width, int height, HWND parent) {
    return CreateWindowExW(exStyle, className, text.c_str(), style, left, top, width, height, parent, nullptr,
                           GetModuleHandleW(nullptr), this);
}

void Unit::RegisterUnitClass(const wchar_t* className, UINT classStyle, HCURSOR cursor, HBRUSH background) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    // A class found under the name may be another's (a system class such as
    // "Button"): the runtime's windows need the runtime's procedure, and a
    // class of this module's own wins over it when windows are made.
    if (GetClassInfoExW(instance, className, &wc) && wc.lpfnWndProc == &Unit::WindowProc) return;
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = classStyle;
    wc.lpfnWndProc = &Unit::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = cursor;
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    RegisterClassExW(&wc);
}

LRESULT Unit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) { return Default(message, wParam, lParam); }

LRESULT CALLBACK Unit::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* unit = static_cast<Unit*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(unit));
        unit->hwnd_ = hwnd;
    }
    auto* unit = reinterpret_cast<Unit*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (unit == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_SETCURSOR && reinterpret_cast<HWND>(wParam) == hwnd && LOWORD(lParam) == HTCLIENT &&
        unit->HasMousePointer()) {
        SetCursor(unit->ownedCursor_ ? unit->ownedCursor_.get() : unit->sharedCursor_);
        return TRUE;
    }
    const LRESULT result = unit->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        unit->hwnd_ = nullptr;
        unit->OnSystemWindowGone();
    }
    return result;
}

}  // namespace core
