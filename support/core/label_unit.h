#pragma once
// The `Label` unit type: a child window that paints itself: a gradient
// border, a background (picture, gradient or solid colour) and its caption.
// It takes no input and never the keyboard focus.

#include <windows.h>

#include <memory>

#include "../format/font_record.h"
#include "../format/label_settings.h"
#include "unit.h"

namespace core {

class LabelUnit : public Unit {
public:
    LabelUnit(LoadedWindow& window, const UnitDefinition& definition, LabelSettings settings);

    bool CreateUnitWindow(HWND parent, DWORD style) override;
    void WriteOwnProperty(int index, int subIndex, PropertyValue value) override;
    PropertyValue ReadOwnProperty(int index, int subIndex) override;
    bool TakesFocus() const override { return false; }

    const LabelSettings& own() const { return own_; }

protected:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void OnPaint();
    bool HasGradientBorder() const;
    void DrawGradientBorder(HDC dc, const RECT& client) const;
    bool DrawBackPicture(HDC dc, const RECT& area) const;
    bool DrawGradientBack(HDC dc, const RECT& area) const;
    void DrawCaption(HDC dc, const RECT& area) const;

    LabelSettings own_;
    Bytes readBuffer_;  // the byte set that the last read of Font or BackPicture handed out
};

}  // namespace core
