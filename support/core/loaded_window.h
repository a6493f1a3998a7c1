#pragma once
// A window built from its definition: the window's own unit and the other
// units, kept in template order.

#include <windows.h>

#include <memory>
#include <vector>

#include "../format/window_definition.h"
#include "runtime_services.h"
#include "unit.h"

namespace core {

class WindowUnit;

class LoadedWindow {
public:
    // `runtime` serves the window and its units for the window's whole life.
    LoadedWindow(const WindowDefinition& definition, RuntimeServices& runtime);
    ~LoadedWindow();
    LoadedWindow(const LoadedWindow&) = delete;
    LoadedWindow& operator=(const LoadedWindow&) = delete;

    // Builds the window and its units, raises its created event and shows
    // it. Any failure to make the window or a unit is fatal.
    void Build();

    rt::WindowId id() const { return definition_.windowId; }
    RuntimeServices& runtime() const { return runtime_; }
    bool IsAlive() const;
    HWND hwnd() const;
    WindowUnit* windowUnit() const;
    // Unit id 0 stands for the window's own unit.
    Unit* FindUnit(rt::UnitId id) const;
    const std::vector<std::unique_ptr<Unit>>& units() const { return units_; }

    // Common properties 0 to 7.
    void WriteCommonProperty(Unit& unit, int index, PropertyValue value);

    // Keyboard focus: the shown, enabled tab-stop units whose type takes the
    // focus, by tab-order value (later in template order first among equals).
    std::vector<Unit*> FocusCandidates() const;
    Unit* NextFocusCandidate(HWND from) const;
    // Destroys the system window if it still exists.
    void Destroy();

private:
    [[noreturn]] void FailBuild() const;
    // Units on a page of their container other than the first stay hidden.
    bool IsOnHiddenPage(const Unit& unit) const;
    HWND ContainerWindow(const Unit& unit) const;

    WindowDefinition definition_;
    RuntimeServices& runtime_;
    std::vector<std::unique_ptr<Unit>> units_;  // template order; units_[0] is the window's own unit
};

}  // namespace core
