#pragma once
// The `Label` unit type: a child window that paints itself: a gradient
// border, a background (picture, gradient or solid colour) and its caption.
// It takes no input and never the keyboard focus.
//
// Also here, shared with the hyperlink box: the frame styles of a
// BorderStyle, fonts made from a font record, byte-set values for reads.

#include <windows.h>

#include <memory>

#include "font_record.h"
#include "label_settings.h"
#include "unit.h"

namespace core {

class LabelUnit : public Unit {
public:
    LabelUnit(LoadedWindow& window, const UnitDefinition& definition, LabelSettings settings);

    static std::unique_ptr<Unit> Make(LoadedWindow& window, const UnitDefinition& definition);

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

// The styles that a BorderStyle choice adds to a unit's window: 1 sunken edge,
// 2 raised frame, 3 thin sunken edge, 4 sunken edge and raised frame, 5 a
// one-pixel line; 0 and the label's self-drawn 6 add none.
struct FrameStyles {
    DWORD style = 0;
    DWORD exStyle = 0;
};
FrameStyles FrameStylesFor(std::int32_t borderStyle);
// Replaces a live window's frame styles with those of `borderStyle`.
void ApplyFrameStyles(HWND hwnd, std::int32_t borderStyle);

// A font made from a font record (face name in GBK); none when the system
// makes none.
UniqueFont CreateRecordFont(const FontRecord& font);

// The window text of `hwnd`.
std::wstring WindowTextOf(HWND hwnd);

}  // namespace core
