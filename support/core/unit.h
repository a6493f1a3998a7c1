#pragma once
// A unit of a loaded window: its stored common settings, its live system
// window, and the hooks through which its type applies its own settings.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../../runtime/runtime.h"
#include "../format/settings_record.h"
#include "../format/window_definition.h"
#include "win_handles.h"

namespace core {

class LoadedWindow;

// The 64-bit value of a property write or read.
struct PropertyValue {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
};

// A text value is a pointer to NUL-terminated GBK text in the low half; the
// runtime reads no text as empty.
inline const char* TextOf(PropertyValue value) {
    const char* text = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(value.low));
    return text != nullptr ? text : "";
}
// A byte set is a pointer to {DWORD 1, DWORD length, bytes}; none is empty.
Bytes ByteSetOf(PropertyValue value);
inline PropertyValue IntegerValue(std::int32_t v) { return {static_cast<std::uint32_t>(v), 0}; }
// A background colour of a unit's own, or for "no colour" the system's
// button face, looked up at the moment (so a repaint follows the system).
inline COLORREF BackgroundColor(std::uint32_t backColor) {
    return backColor == kNoColor ? GetSysColor(COLOR_BTNFACE) : static_cast<COLORREF>(backColor);
}
// A logical read: 1 for true, 0 for false.
inline PropertyValue BooleanValue(bool v) { return IntegerValue(v ? 1 : 0); }
// A text value pointing at `text`, valid while `text` is unchanged.
inline PropertyValue TextValue(const std::string& text) {
    return {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.c_str())), 0};
}
// A byte-set value {DWORD 1, DWORD length, bytes} of `bytes`, kept in
// `holder` until the next read.
PropertyValue ByteSetValue(const Bytes& bytes, Bytes& holder);

class Unit {
public:
    Unit(LoadedWindow& window, const UnitDefinition& definition);
    virtual ~Unit();
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;

    // Makes the unit's system window, not visible. `parent` is the window's
    // system window (null for the window's own unit); `style` holds
    // WS_CHILD | WS_CLIPSIBLINGS and the styles of the unit's flags. The
    // unit's stored place and size are in `definition()`.
    virtual bool CreateUnitWindow(HWND parent, DWORD style) = 0;

    // Own properties, index 8 on. Called only while the unit has a window.
    virtual void WriteOwnProperty(int index, int subIndex, PropertyValue value);
    virtual PropertyValue ReadOwnProperty(int index, int subIndex);

    // A Timer is never shown, whatever its visible flag says.
    virtual bool NeverShown() const { return false; }
    // Labels, hyperlink boxes and timers never take the keyboard focus.
    virtual bool TakesFocus() const { return true; }
    // Gives the unit the first look at a keyboard message (WM_KEYFIRST to
    // WM_KEYLAST) meant for its window or a window within it; true when the
    // unit has handled it.
    virtual bool PreTranslateMessage(MSG& /*message*/) { return false; }
    // The common `visible` true: by default SW_SHOW.
    virtual void ShowFromWrite();

    HWND hwnd() const { return hwnd_; }
    bool HasLiveWindow() const { return hwnd_ != nullptr && IsWindow(hwnd_); }
    rt::UnitId id() const { return settings_.unitId; }
    rt::UnitDataType dataType() const { return settings_.dataType; }
    LoadedWindow& window() const { return window_; }

    // Stored common settings (they start as the definition's).
    const UnitDefinition& settings() const { return settings_; }
    UnitDefinition& mutableSettings() { return settings_; }

    // Raises one of this unit's events through the runtime's dispatch.
    rt::EventResult RaiseEvent(int eventIndex, const rt::ArgumentRecord* args = nullptr, int count = 0);

    // The mouse pointer made from the `MousePointer` setting; none for code 0.
    // A unit under the pointer shows the new shape at once.
    void ApplyMousePointer();

    // Registers (once) a window class whose procedure routes to the unit
    // that created the window (HandleMessage).
    static void RegisterUnitClass(const wchar_t* className, UINT classStyle, HCURSOR cursor, HBRUSH background);

protected:
    // Creates the unit's system window with this object as its owner: the
    // class's window procedure must be Unit::WindowProc.
    HWND CreateOwnedWindow(DWORD exStyle, const wchar_t* className, const std::wstring& text, DWORD style,
                           int left, int top, int width, int height, HWND parent);
    // The unit's own message handling; DefWindowProcW by default.
    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Default(UINT message, WPARAM wParam, LPARAM lParam) {
        return DefWindowProcW(hwnd_, message, wParam, lParam);
    }
    // Called once the unit's system window has been destroyed.
    virtual void OnSystemWindowGone() {}
    bool HasMousePointer() const { return static_cast<bool>(ownedCursor_) || sharedCursor_ != nullptr; }

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    LoadedWindow& window_;
    UnitDefinition settings_;
    HWND hwnd_ = nullptr;
    UniqueCursor ownedCursor_;
    HCURSOR sharedCursor_ = nullptr;
};

// Makes a unit of one type from its definition; null when the type refuses
// the unit's settings record.
using UnitFactory = std::unique_ptr<Unit> (*)(LoadedWindow& window, const UnitDefinition& definition);

// A type's own settings record read over the type's defaults.
template <class Settings>
std::optional<Settings> ReadOwnSettings(const Bytes& record) {
    return ReadSettingsRecord<Settings>(record);
}

// The factory of every unit type: reads the unit's settings record with the
// type's reader and makes the unit from the settings; null when the reader
// refuses the record.
template <class UnitType, class Settings,
          std::optional<Settings> (*ReadSettings)(const Bytes&) = &ReadOwnSettings<Settings>>
std::unique_ptr<Unit> MakeUnit(LoadedWindow& window, const UnitDefinition& definition) {
    std::optional<Settings> settings = ReadSettings(definition.settings);
    if (!settings) return nullptr;
    return std::make_unique<UnitType>(window, definition, std::move(*settings));
}

}  // namespace core
