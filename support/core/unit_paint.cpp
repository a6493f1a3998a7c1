/*
 * Turns stored BorderStyle codes and font records into window styles and GDI fonts, and reads a
 * window's text back. ApplyFrameStyles takes the wanted bits from FrameStylesFor, swaps them into
 * a live window and makes the system recompute the frame. The functions keep no state between
 * calls.
 */
#include "unit_paint.h"

#include "../format/label_settings.h"
#include "gbk.h"

namespace core {

FrameStyles FrameStylesFor(std::int32_t borderStyle) {
    switch (borderStyle) {
    case kLabelBorderSunken: return {0, WS_EX_CLIENTEDGE};
    case kLabelBorderRaised: return {0, WS_EX_DLGMODALFRAME};
    case kLabelBorderThinSunken: return {0, WS_EX_STATICEDGE};
    case kLabelBorderSunkenRaised: return {0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME};
    case kLabelBorderLine: return {WS_BORDER, 0};
    default: return {};
    }
}

void ApplyFrameStyles(HWND hwnd, std::int32_t borderStyle) {
    // The masks must cover each bit FrameStylesFor can return, or a change of border would leave
    // the old one behind: going from sunken to line clears WS_EX_CLIENTEDGE and sets WS_BORDER.
    constexpr DWORD kStyleBits = WS_BORDER;
    constexpr DWORD kExStyleBits = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;
    const FrameStyles frame = FrameStylesFor(borderStyle);
    const DWORD style = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE));
    const DWORD newStyle = (style & ~kStyleBits) | frame.style;
    const DWORD newExStyle = (exStyle & ~kExStyleBits) | frame.exStyle;
    if (newStyle == style && newExStyle == exStyle) return;
    SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>(newStyle));
    SetWindowLongW(hwnd, GWL_EXSTYLE, static_cast<LONG>(newExStyle));
    // Windows caches frame data, so SWP_FRAMECHANGED is needed for the new styles to take effect.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

UniqueFont CreateRecordFont(const FontRecord& font) {
    LOGFONTW lf{};
    lf.lfHeight = font.height;
    lf.lfWidth = font.width;
    lf.lfEscapement = font.escapement;
    lf.lfOrientation = font.orientation;
    lf.lfWeight = font.weight;
    lf.lfItalic = font.italic;
    lf.lfUnderline = font.underline;
    lf.lfStrikeOut = font.strikeOut;
    lf.lfCharSet = font.charSet;
    lf.lfOutPrecision = font.outPrecision;
    lf.lfClipPrecision = font.clipPrecision;
    lf.lfQuality = font.quality;
    lf.lfPitchAndFamily = font.pitchAndFamily;
    const std::wstring face = GbkToWide(font.faceName);
    // copy writes no terminator; stopping at 31 characters keeps the last zero of the cleared lf
    // in place.
    face.copy(lf.lfFaceName, LF_FACESIZE - 1);
    return UniqueFont(CreateFontIndirectW(&lf));
}

std::wstring WindowTextOf(HWND hwnd) {
    const int length = GetWindowTextLengthW(hwnd);
    if (length <= 0) return {};
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // The reported length may exceed the real text, so the buffer shrinks to the count actually
    // copied, which also drops the terminator's slot.
    text.resize(static_cast<std::size_t>(GetWindowTextW(hwnd, text.data(), length + 1)));
    return text;
}

}  // namespace core
