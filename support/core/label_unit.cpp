/*
 * Keeps a label's look in one settings record and draws the window from it. A property write
 * changes the record and marks the window, and the next WM_PAINT draws everything again; no brush,
 * font or decoded picture is kept between paints. OnPaint works from the outside in: border, then
 * the background within it, then the caption on top. The caption is held twice, in the record for
 * reads and as the window's text for drawing, so a write has to set both.
 */
#include "label_unit.h"

#include <ole2.h>
#include <olectl.h>
#include <wrl/client.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "gbk.h"
#include "unit_paint.h"

namespace core {
namespace {

constexpr wchar_t kLabelClass[] = L"QuorvaneLabel";
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr int kHimetricPerInch = 2540;

// A hidden window keeps no update region, and is painted whole when it is
// shown: marking it would be a round trip to the window system for nothing.
void Invalidate(HWND hwnd) {
    if (IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

// The colours of a gradient that are not "no colour", first to last.
std::vector<COLORREF> GradientStops(std::uint32_t first, std::uint32_t second, std::uint32_t third) {
    // Skipped colours close up: red, no colour, blue gives two stops and a direct blend from red
    // to blue. The result may hold fewer than two stops, which the drawing code cannot use, so
    // callers check the size first.
    std::vector<COLORREF> stops;
    for (std::uint32_t c : {first, second, third})
        if (c != kNoColor) stops.push_back(static_cast<COLORREF>(c));
    return stops;
}

// The colour at `t` (0 to 1) of a gradient through evenly spaced stops.
COLORREF ColorAt(const std::vector<COLORREF>& stops, double t) {
    // Needs at least two stops, since size() - 2 below would wrap round with fewer. With three
    // stops and t = 0.75 the position is 1.5: i is 1, f is 0.5, and the result lies halfway
    // between the second and third colours.
    const double position = std::clamp(t, 0.0, 1.0) * static_cast<double>(stops.size() - 1);
    // The cap keeps i + 1 inside the vector at t = 1: with three stops the position is 2, i stays
    // 1 and f becomes 1, which gives exactly the last colour.
    const std::size_t i = std::min(static_cast<std::size_t>(position), stops.size() - 2);
    const double f = position - static_cast<double>(i);
    // The added 0.5 rounds to the nearest value, as the cast cuts off the fraction: halfway from 0
    // to 255 is 127.5 and becomes 128. The blend is never negative, so cutting off is the same as
    // rounding down.
    auto mix = [f](int a, int b) { return static_cast<int>(a + (b - a) * f + 0.5); };
    const COLORREF a = stops[i];
    const COLORREF b = stops[i + 1];
    return RGB(mix(GetRValue(a), GetRValue(b)), mix(GetGValue(a), GetGValue(b)), mix(GetBValue(a), GetBValue(b)));
}

// Gradient vertices carry 16 bits a channel with the 8-bit value in the high byte, so 255 becomes
// 0xFF00. Without the shift all colours would come out nearly black.
TRIVERTEX Vertex(LONG x, LONG y, COLORREF c) {
    TRIVERTEX v{};
    v.x = x;
    v.y = y;
    v.Red = static_cast<COLOR16>(GetRValue(c) << 8);
    v.Green = static_cast<COLOR16>(GetGValue(c) << 8);
    v.Blue = static_cast<COLOR16>(GetBValue(c) << 8);
    return v;
}

// Gradients are filled by gdi32's GdiGradientFill, which msimg32's GradientFill
// only forwards to: the program then loads one library fewer at start.

// Bands along one axis, one band between each two neighbouring stops.
void FillLinearGradient(HDC dc, const RECT& area, const std::vector<COLORREF>& stops, bool vertical) {
    const int bands = static_cast<int>(stops.size()) - 1;
    const LONG length = vertical ? area.bottom - area.top : area.right - area.left;
    for (int i = 0; i < bands; ++i) {
        // Both edges are worked out from the full length, multiplying before dividing, so that
        // neighbouring bands share an edge and rounding leaves no gap. A length of 101 in two
        // bands gives the edges 0, 50 and 101.
        const LONG from = (vertical ? area.top : area.left) + length * i / bands;
        const LONG to = (vertical ? area.top : area.left) + length * (i + 1) / bands;
        // Two opposite corners describe a band. Across the gradient they span the whole area;
        // along it they stand at the band's own edges and carry its two colours.
        TRIVERTEX v[2] = {vertical ? Vertex(area.left, from, stops[i]) : Vertex(from, area.top, stops[i]),
                          vertical ? Vertex(area.right, to, stops[i + 1]) : Vertex(to, area.bottom, stops[i + 1])};
        GRADIENT_RECT piece{0, 1};
        GdiGradientFill(dc, v, 2, &piece, 1, vertical ? GRADIENT_FILL_RECT_V : GRADIENT_FILL_RECT_H);
    }
}

// A gradient from one corner to the opposite one. The colour depends on the
// distance along the diagonal only, so the two corners off the diagonal share
// the middle colour, and the two triangles either side of the line between
// them are each linear in that distance.
void FillDiagonalGradient(HDC dc, const RECT& area, const std::vector<COLORREF>& stops, bool fromTopLeft) {
    const COLORREF start = ColorAt(stops, 0.0);
    // With three stops this is the second colour, so each triangle covers one of the two blends.
    // With two stops it is their average, and the whole diagonal is a single blend.
    const COLORREF middle = ColorAt(stops, 0.5);
    const COLORREF end = ColorAt(stops, 1.0);
    TRIVERTEX v[4];
    if (fromTopLeft) {
        v[0] = Vertex(area.left, area.top, start);
        v[1] = Vertex(area.right, area.top, middle);
        v[2] = Vertex(area.left, area.bottom, middle);
        v[3] = Vertex(area.right, area.bottom, end);
    } else {
        v[0] = Vertex(area.right, area.top, start);
        v[1] = Vertex(area.left, area.top, middle);
        v[2] = Vertex(area.right, area.bottom, middle);
        v[3] = Vertex(area.left, area.bottom, end);
    }
    // The triangles share the edge between vertices 1 and 2, the two corners in the middle colour.
    // The order in which the vertices are filled above must keep those two off the diagonal.
    GRADIENT_TRIANGLE halves[2] = {{0, 1, 2}, {1, 2, 3}};
    GdiGradientFill(dc, v, 4, halves, 2, GRADIENT_FILL_TRIANGLE);
}

using PicturePtr = Microsoft::WRL::ComPtr<IPicture>;

// Picture data (BMP, ICO and what else the system's picture loader reads),
// or none.
PicturePtr LoadPicture(const Bytes& data) {
    // A stream over global memory needs a movable block, hence the lock around the copy. The
    // caller has already ruled out empty data.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, data.size());
    if (memory == nullptr) return {};
    if (void* p = GlobalLock(memory)) {
        std::memcpy(p, data.data(), data.size());
        GlobalUnlock(memory);
    }
    Microsoft::WRL::ComPtr<IStream> stream;
    // TRUE hands the block to the stream, which frees it on its last release. Only when no stream
    // was made does the block still belong to this function and have to be freed here.
    if (FAILED(CreateStreamOnHGlobal(memory, TRUE, &stream))) {
        GlobalFree(memory);
        return {};
    }
    PicturePtr picture;
    if (FAILED(OleLoadPicture(stream.Get(), static_cast<LONG>(data.size()), FALSE, IID_IPicture,
                              reinterpret_cast<void**>(picture.GetAddressOf()))))
        return {};
    return picture;
}

}  // namespace

LabelUnit::LabelUnit(LoadedWindow& window, const UnitDefinition& definition, LabelSettings settings)
    : Unit(window, definition), own_(std::move(settings)) {
    // The alignments index fixed tables in DrawCaption with no check there, so they must be in
    // range before the first paint.
    own_.Normalise();
}

// The two redraw styles make any change of size repaint the whole client area. Gradients, centred
// pictures and aligned text all depend on the size, so repainting only the newly uncovered strip
// would leave stale parts.
bool LabelUnit::CreateUnitWindow(HWND parent, DWORD style) {
    // No background brush: nothing but the repaint below draws the client area.
    RegisterUnitClass(kLabelClass, CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW), nullptr);
    const UnitDefinition& place = settings();
    const FrameStyles frame = FrameStylesFor(own_.borderStyle);
    // The caption is stored as GBK bytes and becomes the window's text here, which is where
    // DrawCaption looks for it.
    return CreateOwnedWindow(frame.exStyle, kLabelClass, GbkToWide(own_.caption), style | frame.style, place.left,
                             place.top, place.width, place.height, parent) != nullptr;
}

// Cases that end in break go on to the repaint at the bottom; those that return change nothing
// visible, or do not know the index. Choices and the border width are limited before they are
// stored, because the drawing code relies on their ranges, while colours are stored as they come.
void LabelUnit::WriteOwnProperty(int index, int /*subIndex*/, PropertyValue value) {
    const auto integer = static_cast<std::int32_t>(value.low);
    switch (index) {
    case kLabelCaption:
        own_.caption = TextOf(value);
        // DrawCaption draws the window's text, so changing the record alone would leave the old
        // caption on screen.
        SetWindowTextW(hwnd(), GbkToWide(own_.caption).c_str());
        break;
    case kLabelTextEffect: own_.textEffect = ClampChoice(integer, 0, kLabelTextEffectHighest); break;
    case kLabelBorderStyle:
        own_.borderStyle = ClampChoice(integer, 0, kLabelBorderStyleHighest);
        // The border style also decides the window's frame styles, which a repaint of the client
        // area alone would not change.
        ApplyFrameStyles(hwnd(), own_.borderStyle);
        break;
    case kLabelGradientBorderWidth: own_.gradientBorderWidth = LimitGradientBorderWidth(integer); break;
    case kLabelGradientBorderColor1: own_.gradientBorderColor1 = value.low; break;
    case kLabelGradientBorderColor2: own_.gradientBorderColor2 = value.low; break;
    case kLabelGradientBorderColor3: own_.gradientBorderColor3 = value.low; break;
    // The bytes are parsed anew at each paint, so there is no made font to replace here.
    case kLabelFont: own_.font = ByteSetOf(value); break;
    case kLabelTextColor: own_.textColor = value.low; break;
    case kLabelBackColor: own_.backColor = value.low; break;
    case kLabelBackPicture: own_.backPicture = ByteSetOf(value); break;
    case kLabelBackPictureLayout:
        own_.backPictureLayout = ClampChoice(integer, 0, kLabelBackPictureLayoutHighest);
        break;
    case kLabelGradientBackStyle:
        own_.gradientBackStyle = ClampChoice(integer, 0, kLabelGradientBackStyleHighest);
        break;
    case kLabelGradientBackColor1: own_.gradientBackColor1 = value.low; break;
    case kLabelGradientBackColor2: own_.gradientBackColor2 = value.low; break;
    case kLabelGradientBackColor3: own_.gradientBackColor3 = value.low; break;
    case kLabelHorizontalAlign: own_.horizontalAlign = ClampChoice(integer, 0, kLabelAlignHighest); break;
    case kLabelWordWrap: own_.wordWrap = value.low != 0; break;
    case kLabelVerticalAlign: own_.verticalAlign = ClampChoice(integer, 0, kLabelAlignHighest); break;
    // The data binding is kept as set; no unit of this runtime supplies records.
    case kLabelDataSource: own_.dataSource = TextOf(value); return;
    case kLabelDataColumn: own_.dataColumn = TextOf(value); return;
    default: return;
    }
    // Marked for repainting, not erased; drawn when the thread next handles the paint message.
    Invalidate(hwnd());
}

// Answers from the record, so a value that was limited when written reads back as limited.
PropertyValue LabelUnit::ReadOwnProperty(int index, int /*subIndex*/) {
    switch (index) {
    case kLabelCaption: return TextValue(own_.caption);
    case kLabelTextEffect: return IntegerValue(own_.textEffect);
    case kLabelBorderStyle: return IntegerValue(own_.borderStyle);
    case kLabelGradientBorderWidth: return IntegerValue(own_.gradientBorderWidth);
    case kLabelGradientBorderColor1: return {own_.gradientBorderColor1, 0};
    case kLabelGradientBorderColor2: return {own_.gradientBorderColor2, 0};
    case kLabelGradientBorderColor3: return {own_.gradientBorderColor3, 0};
    // Font and BackPicture share one read buffer, so reading either replaces what the last read of
    // the other handed out.
    case kLabelFont: return ByteSetValue(own_.font, readBuffer_);
    case kLabelTextColor: return {own_.textColor, 0};
    case kLabelBackColor: return {own_.backColor, 0};
    case kLabelBackPicture: return ByteSetValue(own_.backPicture, readBuffer_);
    case kLabelBackPictureLayout: return IntegerValue(own_.backPictureLayout);
    case kLabelGradientBackStyle: return IntegerValue(own_.gradientBackStyle);
    case kLabelGradientBackColor1: return {own_.gradientBackColor1, 0};
    case kLabelGradientBackColor2: return {own_.gradientBackColor2, 0};
    case kLabelGradientBackColor3: return {own_.gradientBackColor3, 0};
    case kLabelHorizontalAlign: return IntegerValue(own_.horizontalAlign);
    case kLabelWordWrap: return IntegerValue(own_.wordWrap ? 1 : 0);
    case kLabelVerticalAlign: return IntegerValue(own_.verticalAlign);
    case kLabelDataSource: return TextValue(own_.dataSource);
    case kLabelDataColumn: return TextValue(own_.dataColumn);
    default: return {};
    }
}

LRESULT LabelUnit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

// OnPaint asks this before it draws the border or shrinks the area, so a gradient border with no
// width or fewer than two colours takes no room at all.
bool LabelUnit::HasGradientBorder() const {
    return own_.borderStyle == kLabelBorderGradient && own_.gradientBorderWidth > 0 &&
           GradientStops(own_.gradientBorderColor1, own_.gradientBorderColor2, own_.gradientBorderColor3).size() >= 2;
}

void LabelUnit::OnPaint() {
    PaintScope paint(hwnd());
    const RECT& dirty = paint.area();
    if (IsRectEmpty(&dirty)) return;
    HDC dc = paint.dc();

    RECT area{};
    GetClientRect(hwnd(), &area);
    if (HasGradientBorder()) {
        // Drawn before the clip is narrowed, which would cut the rings off. The area then shrinks
        // by the border's width, so that the background and caption do not cover it.
        DrawGradientBorder(dc, area);
        InflateRect(&area, -own_.gradientBorderWidth, -own_.gradientBorderWidth);
    }
    RECT inside{};
    // Empty when only the border needed painting, or when the border leaves no room: a client
    // height of 20 with a border of 12 puts the top at 12 and the bottom at 8.
    if (!IntersectRect(&inside, &area, &dirty)) return;
    // This clip is what keeps tiles, oversized pictures and the caption off the border; the
    // caption is drawn with DT_NOCLIP and does not stop at its rectangle by itself.
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);

    // The first background that can be drawn wins: picture, then gradient, then solid colour. Both
    // functions return false before drawing anything, so the next choice starts on an untouched
    // area.
    if (!DrawBackPicture(dc, area) && !DrawGradientBack(dc, area)) {
        UniqueBrush brush(CreateSolidBrush(BackgroundColor(own_.backColor)));
        FillRect(dc, &area, brush.get());
    }
    DrawCaption(dc, area);
}

// Rings of one pixel from the outer edge inwards, shaded through the colours.
void LabelUnit::DrawGradientBorder(HDC dc, const RECT& client) const {
    const std::vector<COLORREF> stops =
        GradientStops(own_.gradientBorderColor1, own_.gradientBorderColor2, own_.gradientBorderColor3);
    const int width = own_.gradientBorderWidth;
    RECT ring = client;
    // The second and third conditions end the loop once the rings meet in the middle, for a border
    // wider than half the client area.
    for (int i = 0; i < width && ring.left < ring.right && ring.top < ring.bottom; ++i) {
        // Dividing by width - 1 gives the innermost ring the last colour: a width of 5 yields 0,
        // 0.25, 0.5, 0.75 and 1. A width of 1 would divide by zero, so it takes the first colour.
        const double t = width > 1 ? static_cast<double>(i) / (width - 1) : 0.0;
        UniqueBrush brush(CreateSolidBrush(ColorAt(stops, t)));
        FrameRect(dc, &ring, brush.get());
        InflateRect(&ring, -1, -1);
    }
}

// Draws the background picture as its layout says; false when there is none
// (or its data make no picture). What a picture at the corner or centred
// leaves uncovered is filled with the background colour.
bool LabelUnit::DrawBackPicture(HDC dc, const RECT& area) const {
    if (own_.backPicture.empty()) return false;
    PicturePtr picture = LoadPicture(own_.backPicture);
    if (!picture) return false;
    OLE_XSIZE_HIMETRIC hmWidth = 0;
    OLE_YSIZE_HIMETRIC hmHeight = 0;
    picture->get_Width(&hmWidth);
    picture->get_Height(&hmHeight);
    // Picture sizes come in hundredths of a millimetre, 2540 to the inch. At 96 dots per inch a
    // width of 847 becomes 32 pixels.
    const int width = MulDiv(hmWidth, GetDeviceCaps(dc, LOGPIXELSX), kHimetricPerInch);
    const int height = MulDiv(hmHeight, GetDeviceCaps(dc, LOGPIXELSY), kHimetricPerInch);
    // Besides having nothing to show, a zero size would keep the tiling loops below from ever
    // advancing.
    if (width <= 0 || height <= 0) return false;
    auto render = [&](int x, int y, int cx, int cy) {
        // The picture's own vertical axis points up, so the source starts at its full height and
        // runs by a negative height. With plain values the image would be upside down.
        picture->Render(dc, x, y, cx, cy, 0, hmHeight, hmWidth, -hmHeight, nullptr);
    };

    if (own_.backPictureLayout == kPictureTiled) {
        // Tiling starts at the area's corner, not at the dirty part, so the pattern stays in place
        // across partial repaints. The last row and column may run past the area, where the clip
        // cuts them.
        for (LONG y = area.top; y < area.bottom; y += height)
            for (LONG x = area.left; x < area.right; x += width) render(x, y, width, height);
        return true;
    }

    // Any layout other than tiled or centred keeps this place: the top-left corner at natural
    // size, cut off by the clip when too large.
    RECT placed{area.left, area.top, area.left + width, area.top + height};
    if (own_.backPictureLayout == kPictureCentred) {
        const int areaWidth = area.right - area.left;
        const int areaHeight = area.bottom - area.top;
        int cx = width;
        int cy = height;
        // A picture of 200 by 100 in an area of 100 by 80 is scaled by the smaller of 0.5 and 0.8,
        // giving 100 by 50, and then sits 15 pixels below the top. Smaller pictures are not
        // enlarged.
        if (cx > areaWidth || cy > areaHeight) {
            // Shrunk in proportion until it fits.
            const double scale = std::min(static_cast<double>(areaWidth) / cx, static_cast<double>(areaHeight) / cy);
            // The lower limit of 1 keeps a very long, thin picture from shrinking to nothing on
            // its short side.
            cx = std::max(1, static_cast<int>(cx * scale));
            cy = std::max(1, static_cast<int>(cy * scale));
        }
        placed.left = area.left + (areaWidth - cx) / 2;
        placed.top = area.top + (areaHeight - cy) / 2;
        placed.right = placed.left + cx;
        placed.bottom = placed.top + cy;
    }
    render(placed.left, placed.top, placed.right - placed.left, placed.bottom - placed.top);

    const int saved = SaveDC(dc);
    // Taking the picture's rectangle out of the clip lets one fill cover all that surrounds it.
    // The saved state must come back afterwards, or the caption could not be drawn over the
    // picture.
    ExcludeClipRect(dc, placed.left, placed.top, placed.right, placed.bottom);
    UniqueBrush brush(CreateSolidBrush(BackgroundColor(own_.backColor)));
    FillRect(dc, &area, brush.get());
    RestoreDC(dc, saved);
    return true;
}

// Styles 1 to 4 run from the first colour to the last: 1 top to bottom, 2 left
// to right, 3 top-left to bottom-right, 4 top-right to bottom-left; 5 to 8
// are the same directions reversed.
bool LabelUnit::DrawGradientBack(HDC dc, const RECT& area) const {
    const std::int32_t style = own_.gradientBackStyle;
    if (style < 1 || style > kLabelGradientBackStyleHighest) return false;
    std::vector<COLORREF> stops = GradientStops(own_.gradientBackColor1, own_.gradientBackColor2, own_.gradientBackColor3);
    if (stops.size() < 2) return false;
    constexpr std::int32_t kReversedFrom = 5;
    // Reversing the stops lets four drawing cases serve eight styles: style 7 becomes case 3 with
    // the last colour at the top left.
    if (style >= kReversedFrom) std::reverse(stops.begin(), stops.end());
    switch (style >= kReversedFrom ? style - 4 : style) {
    case 1: FillLinearGradient(dc, area, stops, true); break;
    case 2: FillLinearGradient(dc, area, stops, false); break;
    case 3: FillDiagonalGradient(dc, area, stops, true); break;
    default: FillDiagonalGradient(dc, area, stops, false); break;
    }
    return true;
}

void LabelUnit::DrawCaption(HDC dc, const RECT& area) const {
    const std::wstring caption = WindowTextOf(hwnd());
    if (caption.empty()) return;

    // The record's character set, precisions, quality and pitch take no part
    // in drawing.
    UniqueFont made;
    if (std::optional<FontRecord> record = ReadFontRecord(own_.font)) {
        record->charSet = DEFAULT_CHARSET;
        record->outPrecision = 0;
        record->clipPrecision = 0;
        record->quality = PROOF_QUALITY;
        record->pitchAndFamily = 0;
        made = CreateRecordFont(*record);
    }
    // Without a readable record or a made font the system's stock font is used, which needs no
    // deleting. The made font is declared before the selection, so it is destroyed after it and is
    // not deleted while selected.
    HGDIOBJ font = made ? static_cast<HGDIOBJ>(made.get()) : GetStockObject(DEFAULT_GUI_FONT);
    SelectedObject selected(dc, font);
    SetBkMode(dc, TRANSPARENT);

    // Indexed directly by the stored alignments, so kLabelAlignHighest must not go beyond these
    // three entries.
    static constexpr UINT kHorizontal[] = {DT_LEFT, DT_CENTER, DT_RIGHT};
    static constexpr UINT kVertical[] = {DT_TOP, DT_VCENTER, DT_BOTTOM};
    UINT flags = DT_NOCLIP | kHorizontal[own_.horizontalAlign];
    // DrawTextW places text vertically only when it is a single line, so verticalAlign has no say
    // once the caption wraps.
    flags |= own_.wordWrap ? (DT_WORDBREAK | DT_VCENTER) : (DT_SINGLELINE | kVertical[own_.verticalAlign]);

    // The whole rectangle moves by the offset, so both passes of an effect wrap and align alike
    // and their letters match.
    auto draw = [&](COLORREF color, int offset) {
        RECT r = area;
        OffsetRect(&r, offset, offset);
        SetTextColor(dc, color);
        DrawTextW(dc, caption.c_str(), -1, &r, flags);
    };
    const auto textColor = static_cast<COLORREF>(own_.textColor);
    // The pass in the text colour comes last, so it covers the other one where they overlap.
    // Sunken text itself moves by one pixel and leaves the white behind at the original place; the
    // other effects move only the copy beneath.
    switch (own_.textEffect) {
    case kTextEffectRaised:
        draw(kWhite, 1);
        draw(textColor, 0);
        break;
    case kTextEffectSunken:
        draw(kWhite, 0);
        draw(textColor, 1);
        break;
    case kTextEffectShadow:
        draw(kBlack, 2);
        draw(textColor, 0);
        break;
    default:
        draw(textColor, 0);
        break;
    }
}

}  // namespace core
