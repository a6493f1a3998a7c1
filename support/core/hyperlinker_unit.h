#pragma once
// The `HyperLinker` unit type: a child window that draws a one-line caption
// in the colour of its state (pointer over it, visited, normal), shows the
// pointing hand, and opens its address with the system shell when clicked.
// It never takes the keyboard focus.

#include <windows.h>

#include <memory>

#include "../format/hyperlinker_settings.h"
#include "unit.h"

namespace core {

class HyperLinkerUnit : public Unit {
public:
    HyperLinkerUnit(LoadedWindow& window, const UnitDefinition& definition, HyperLinkerSettings settings);

    bool CreateUnitWindow(HWND parent, DWORD style) override;
    void WriteOwnProperty(int index, int subIndex, PropertyValue value) override;
    PropertyValue ReadOwnProperty(int index, int subIndex) override;
    bool TakesFocus() const override { return false; }

    const HyperLinkerSettings& own() const { return own_; }
    bool pointerOver() const { return pointerOver_; }
    bool visited() const { return visited_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    void OnMouseMove(LPARAM lParam);
    void OnLeftButtonDown();
    COLORREF StateTextColor() const;

    HyperLinkerSettings own_;
    bool pointerOver_ = false;
    bool visited_ = false;
    Bytes readBuffer_;  // the byte set that the last read of Font handed out
};

}  // namespace core
