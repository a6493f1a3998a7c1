#pragma once
// The `Timer` unit type: a system timer owned by the unit's own hidden child
// window; every tick is the unit's event 0. Never shown.

#include <windows.h>

#include <memory>

#include "../format/timer_settings.h"
#include "unit.h"

namespace core {

class TimerUnit : public Unit {
public:
    // The id of the system timer of every Timer unit.
    static constexpr UINT_PTR kTimerId = 1000;

    TimerUnit(LoadedWindow& window, const UnitDefinition& definition, TimerSettings settings);

    bool CreateUnitWindow(HWND parent, DWORD style) override;
    void WriteOwnProperty(int index, int subIndex, PropertyValue value) override;
    PropertyValue ReadOwnProperty(int index, int subIndex) override;
    bool NeverShown() const override { return true; }
    bool TakesFocus() const override { return false; }
    void ShowFromWrite() override {}

    std::int32_t interval() const { return own_.interval; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Restart();

    TimerSettings own_;
};

}  // namespace core
