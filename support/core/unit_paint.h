#pragma once
// What the self-drawn units (label and hyperlink box) share in making and
// painting their windows: the frame styles of a BorderStyle, fonts made from
// a font record, and the window's text.

#include <windows.h>

#include <cstdint>
#include <string>

#include "../format/font_record.h"
#include "win_handles.h"

namespace core {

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
