#include "hyperlinker_unit.h"

#include <shellapi.h>
#include <windowsx.h>

#include "gbk.h"
#include "unit_paint.h"

namespace core {
namespace {

constexpr wchar_t kHyperLinkerClass[] = L"QuorvaneHyperLinker";
// One line, centred both ways, not clipped, an ampersand drawn as it is.
constexpr UINT kCaptionFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOCLIP | DT_NOPREFIX;
static_assert(kCaptionFormat == 0x925);

// A hidden window keeps no update region, and is painted whole when it is
// shown: marking it would be a round trip to the window system for nothing.
void Invalidate(HWND hwnd) {
    if (IsWindowVisible(hwnd)) InvalidateRect(hwnd, nullptr, FALSE);
}

}  // namespace

HyperLinkerUnit::HyperLinkerUnit(LoadedWindow& window, const UnitDefinition& definition,
                                 HyperLinkerSettings settings)
    : Unit(window, definition), own_(std::move(settings)) {
    own_.Normalise();
    // The default pointer-over colour is the system's highlight colour when the box is made.
    if (own_.hoverTextColor == kHoverColorFromSystem) own_.hoverTextColor = GetSysColor(COLOR_HIGHLIGHT);
}

bool HyperLinkerUnit::CreateUnitWindow(HWND parent, DWORD style) {
    // The pointing hand over the box, unless its MousePointer gives another;
    // no background brush: only the repaint draws the client area.
    RegisterUnitClass(kHyperLinkerClass, CS_DBLCLKS, LoadCursorW(nullptr, IDC_HAND), nullptr);
    const UnitDefinition& place = settings();
    if (CreateOwnedWindow(0, kHyperLinkerClass, GbkToWide(own_.caption), style, place.left, place.top, place.width,
                          place.height, parent) == nullptr)
        return false;
    ApplyFrameStyles(hwnd(), own_.borderStyle);
    return true;
}

void HyperLinkerUnit::WriteOwnProperty(int index, int /*subIndex*/, PropertyValue value) {
    const auto integer = static_cast<std::int32_t>(value.low);
    switch (index) {
    case kHyperLinkerCaption:
        own_.caption = TextOf(value);
        SetWindowTextW(hwnd(), GbkToWide(own_.caption).c_str());
        break;
    case kHyperLinkerLinkType: own_.linkType = ClampChoice(integer, 0, kHyperLinkerLinkTypeHighest); break;
    case kHyperLinkerEmailAddress: own_.emailAddress = TextOf(value); break;
    case kHyperLinkerWebAddress: own_.webAddress = TextOf(value); break;
    case kHyperLinkerNormalTextColor: own_.normalTextColor = value.low; break;
    case kHyperLinkerVisitedTextColor: own_.visitedTextColor = value.low; break;
    case kHyperLinkerHoverTextColor: own_.hoverTextColor = value.low; break;
    case kHyperLinkerBackColor: own_.backColor = value.low; break;
    case kHyperLinkerBorderStyle:
        own_.borderStyle = ClampChoice(integer, 0, kHyperLinkerBorderStyleHighest);
        ApplyFrameStyles(hwnd(), own_.borderStyle);
        break;
    case kHyperLinkerFont: own_.font = ByteSetOf(value); break;
    default: return;
    }
    // Even an unchanged value is repainted, on the thread's next paint message, without erasing.
    Invalidate(hwnd());
}

PropertyValue HyperLinkerUnit::ReadOwnProperty(int index, int /*subIndex*/) {
    switch (index) {
    case kHyperLinkerCaption: return TextValue(own_.caption);
    case kHyperLinkerLinkType: return IntegerValue(own_.linkType);
    case kHyperLinkerEmailAddress: return TextValue(own_.emailAddress);
    case kHyperLinkerWebAddress: return TextValue(own_.webAddress);
    case kHyperLinkerNormalTextColor: return {own_.normalTextColor, 0};
    case kHyperLinkerVisitedTextColor: return {own_.visitedTextColor, 0};
    case kHyperLinkerHoverTextColor: return {own_.hoverTextColor, 0};
    case kHyperLinkerBackColor: return {own_.backColor, 0};
    case kHyperLinkerBorderStyle: return IntegerValue(own_.borderStyle);
    case kHyperLinkerFont: return ByteSetValue(own_.font, readBuffer_);
    default: return {};
    }
}

LRESULT HyperLinkerUnit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(lParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown();
        return 0;
    default:
        return Default(message, wParam, lParam);
    }
}

// Pointer over the box first, then visited, else normal.
COLORREF HyperLinkerUnit::StateTextColor() const {
    if (pointerOver_) return own_.hoverTextColor;
    if (visited_) return own_.visitedTextColor;
    return own_.normalTextColor;
}

void HyperLinkerUnit::OnPaint() {
    PaintScope paint(hwnd());
    const RECT& dirty = paint.area();
    if (IsRectEmpty(&dirty)) return;
    HDC dc = paint.dc();

    const COLORREF back = BackgroundColor(own_.backColor);
    UniqueBrush brush(CreateSolidBrush(back));
    FillRect(dc, &dirty, brush.get());

    std::wstring text = WindowTextOf(hwnd());
    if (text.empty()) text = GbkToWide(own_.linkType != kLinkEmail ? own_.webAddress : own_.emailAddress);

    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, StateTextColor());
    UniqueFont made;
    if (std::optional<FontRecord> record = ReadFontRecord(own_.font)) made = CreateRecordFont(*record);
    SelectedObject selected(dc, made ? static_cast<HGDIOBJ>(made.get()) : GetStockObject(DEFAULT_GUI_FONT));
    RECT client{};
    GetClientRect(hwnd(), &client);
    DrawTextW(dc, text.c_str(), -1, &client, kCaptionFormat);
}

// While the box holds the mouse capture it is told of movements outside it too.
void HyperLinkerUnit::OnMouseMove(LPARAM lParam) {
    if (!pointerOver_) {
        pointerOver_ = true;
        Invalidate(hwnd());
        SetCapture(hwnd());
        return;
    }
    const POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    RECT client{};
    GetClientRect(hwnd(), &client);
    if (!PtInRect(&client, at)) {
        pointerOver_ = false;
        ReleaseCapture();
        Invalidate(hwnd());
    } else if (GetCapture() != hwnd()) {
        SetCapture(hwnd());
    }
}

// The press opens the address; the release plays no part, and the box takes
// no focus from it.
void HyperLinkerUnit::OnLeftButtonDown() {
    const std::string address = own_.LinkAddress();
    bool opened = false;
    if (!address.empty()) {
        const HINSTANCE result =
            ShellExecuteW(hwnd(), L"open", GbkToWide(address).c_str(), nullptr, nullptr, SW_SHOW);
        opened = reinterpret_cast<INT_PTR>(result) > 32;
    }
    visited_ = opened;
    if (opened) Invalidate(hwnd());
}

}  // namespace core
