/*
 * Runs a program's top-level window from its stored settings. CreateUnitWindow turns own_ into
 * styles, makes the window, then corrects its frame and size before adding icons, shape and
 * topmost state; ShowAsSettingsSay shows it later. Property writes change own_ and, for some
 * settings, the live window at once, while reads come from own_. Keys get a first look in
 * PreTranslateMessage, and window messages reach HandleMessage. OnActivate and OnSetFocus share
 * lastFocus_, so the focus returns to the child that had it.
 */
#include "window_unit.h"

#include <cstring>

#include "gbk.h"
#include "icon_maker.h"
#include "loaded_window.h"

namespace core {
namespace {

constexpr int kBigIconWidth = 32;
constexpr int kSmallIconWidth = 16;
constexpr int kShapeRectangle = 0;

// BorderStyle: 0 none; odd styles have a sizing frame; 3-4 tool window, 5-6 client edge.
bool HasSizingFrame(std::int32_t border) { return border == 1 || border == 3 || border == 5; }
DWORD ExtendedStyleFor(std::int32_t border) {
    if (border == 3 || border == 4) return WS_EX_TOOLWINDOW;
    if (border == 5 || border == 6) return WS_EX_CLIENTEDGE;
    return 0;
}

void RegisterProgramWindowClass(const wchar_t* name);

}  // namespace

WindowUnit::WindowUnit(LoadedWindow& window, const UnitDefinition& definition, WindowSettings settings)
    : Unit(window, definition), own_(std::move(settings)) {
    own_.borderStyle = ClampChoice(own_.borderStyle, 0, 6);
    own_.backPictureLayout = ClampChoice(own_.backPictureLayout, 0, 3);
    own_.musicPlayMode = ClampChoice(own_.musicPlayMode, 0, 2);
    own_.placement = ClampChoice(own_.placement, 0, 3);
    own_.shape = ClampChoice(own_.shape, 0, 29);
    captionGbk_ = own_.caption;
    caption_ = GbkToWide(own_.caption);
}

// The frame choices count only when there is a border: with BorderStyle 0 the control, minimise
// and maximise boxes are ignored and the window is a bare popup. BorderStyle 2 with a caption and
// a control box gives WS_CLIPCHILDREN, WS_CAPTION, WS_SYSMENU and WS_DLGFRAME.
DWORD WindowUnit::BuildStyle() const {
    DWORD style = WS_CLIPCHILDREN;
    if (own_.borderStyle != 0) {
        // A system menu needs a title bar, so a control box brings WS_CAPTION even when the
        // caption is empty.
        if (!own_.caption.empty() || own_.controlBox) style |= WS_CAPTION;
        if (own_.controlBox) style |= WS_SYSMENU;
        style |= WS_DLGFRAME;  // a top-level window's fixed frame
        if (HasSizingFrame(own_.borderStyle)) style |= WS_THICKFRAME;
        if (own_.minimizeBox) style |= WS_MINIMIZEBOX;
        if (own_.maximizeBox) style |= WS_MAXIMIZEBOX;
    } else {
        style |= WS_POPUP;
    }
    if (own_.placement == kPlacementMinimised) style |= WS_MINIMIZE;
    // Without a sizing frame the window is created unmaximised, and ShowAsSettingsSay maximises it
    // when it is shown.
    if (own_.placement == kPlacementMaximised && (style & WS_THICKFRAME)) style |= WS_MAXIMIZE;
    return style;
}

bool WindowUnit::CreateUnitWindow(HWND /*parent*/, DWORD /*style*/) {
    const DWORD style = BuildStyle();
    const DWORD exStyle = ExtendedStyleFor(own_.borderStyle);

    const UnitDefinition& place = settings();
    int left = place.left;
    int top = place.top;
    if (own_.placement == kPlacementCentred) {
        // On a 1920 by 1080 primary monitor an 800 by 600 window lands at (560, 240).
        left = (GetSystemMetrics(SM_CXSCREEN) - place.width) / 2;
        top = (GetSystemMetrics(SM_CYSCREEN) - place.height) / 2;
    }

    // A window owned by another gets no taskbar button of its own, so the hidden owner is what
    // keeps this one off the taskbar.
    HWND owner = own_.showInTaskbar ? nullptr : window().runtime().hiddenOwner();
    const std::wstring className = own_.className.empty() ? std::wstring(kDefaultClassName) : GbkToWide(own_.className);
    RegisterProgramWindowClass(className.c_str());

    HWND hwnd = CreateOwnedWindow(exStyle, className.c_str(), caption_, style, left, top, place.width, place.height,
                                  owner);
    if (hwnd == nullptr) return false;

    // The system may have adjusted the frame bits; put back what the settings ask for.
    constexpr DWORD kFrameBits = WS_CAPTION | WS_SYSMENU | WS_DLGFRAME | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
    const DWORD actual = static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE));
    if ((actual & kFrameBits) != (style & kFrameBits)) {
        SetWindowLongW(hwnd, GWL_STYLE, static_cast<LONG>((actual & ~kFrameBits) | (style & kFrameBits)));
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    }
    // The stored width and height are the outer size with the frame, so they are compared with the
    // whole window rectangle, after the frame bits are settled.
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    if (outer.right - outer.left != place.width || outer.bottom - outer.top != place.height)
        SetWindowPos(hwnd, nullptr, left, top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);

    // Both work through hwnd() and so need the window to exist; ApplyShape also measures it, so it
    // must follow the size correction.
    MakeIcons();
    ApplyShape();
    SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), TRUE);
    if (own_.alwaysOnTop)
        SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Dragging the caption ends in the SC_MOVE command, so removing it from the system menu stops
    // the user from moving the window.
    if (!own_.movable) DeleteMenu(GetSystemMenu(hwnd, FALSE), SC_MOVE, MF_BYCOMMAND);
    return true;
}

void WindowUnit::MakeIcons() {
    // WM_SETICON does not copy the icon, so the members must own both for as long as the window
    // uses them.
    bigIcon_ = MakeIconFromFile(own_.icon, kBigIconWidth);
    smallIcon_ = MakeIconFromFile(own_.icon, kSmallIconWidth);
    // Icon data that give no icon leave the runtime's own default icons.
    if (!bigIcon_)
        bigIcon_.reset(static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 32, 32, 0)));
    if (!smallIcon_)
        smallIcon_.reset(static_cast<HICON>(LoadImageW(nullptr, IDI_APPLICATION, IMAGE_ICON, 16, 16, 0)));
    SendMessageW(hwnd(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon_.get()));
    SendMessageW(hwnd(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_.get()));
}

void WindowUnit::ApplyShape() {
    if (own_.shape == kShapeRectangle) return;
    RECT r{};
    GetWindowRect(hwnd(), &r);
    const int w = r.right - r.left;
    const int h = r.bottom - r.top;
    HRGN region = nullptr;
    switch (own_.shape) {
    case 1:
        region = CreateEllipticRgn(0, 0, w, h);
        break;
    case 2:
        region = CreateRoundRectRgn(0, 0, w, h, w / 4, h / 4);
        break;
    case 3: {
        region = CreateEllipticRgn(0, 0, w, h);
        // For a 200 by 100 window the hole runs from (50, 25) to (150, 75), which leaves an
        // elliptical ring. CombineRgn puts the result into `region`, so the hole can be freed
        // here.
        UniqueGdi<HRGN> hole(CreateEllipticRgn(w / 4, h / 4, w - w / 4, h - h / 4));
        CombineRgn(region, region, hole.get(), RGN_DIFF);
        break;
    }
    default:
        break;  // the further fixed outlines are not drawn; the window stays rectangular
    }
    if (region != nullptr) SetWindowRgn(hwnd(), region, TRUE);  // the system owns the region from here
}

void WindowUnit::ShowAsSettingsSay() {
    HWND h = hwnd();
    switch (own_.placement) {
    case kPlacementMinimised:
        ShowWindow(h, SW_SHOWMINIMIZED);
        break;
    case kPlacementMaximised: {
        if (IsIconic(h) || IsZoomed(h)) ShowWindow(h, SW_RESTORE);
        ShowWindow(h, SW_SHOWMAXIMIZED);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        RECT work{};
        if (GetMonitorInfoW(MonitorFromWindow(h, MONITOR_DEFAULTTONEAREST), &info))
            work = info.rcWork;
        else
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Must follow SW_SHOWMAXIMIZED, which picks its own rectangle. The work area leaves out
        // the taskbar: a 1920 by 1080 monitor with a 40-pixel bar at the bottom gives 1920 by
        // 1040.
        SetWindowPos(h, nullptr, work.left, work.top, work.right - work.left, work.bottom - work.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(h, SW_SHOW);
        break;
    }
    default:
        ShowWindow(h, SW_SHOW);
        break;
    }
    if (GetForegroundWindow() != h) SetForegroundWindow(h);
    // Taking the focus sends WM_SETFOCUS, and OnSetFocus hands it on to a unit. A child that
    // already has the focus keeps it.
    if (GetActiveWindow() == h && GetFocus() != h && !IsChild(h, GetFocus())) SetFocus(h);
}

void WindowUnit::WriteOwnProperty(int index, int /*subIndex*/, PropertyValue value) {
    const auto integer = static_cast<std::int32_t>(value.low);
    const bool flag = value.low != 0;
    switch (index) {
    case kWindowCaption:
        // The GBK text is kept beside the wide one because ReadOwnProperty returns a pointer into
        // it; a new caption makes earlier pointers invalid.
        own_.caption = TextOf(value);
        caption_ = GbkToWide(own_.caption);
        SetWindowTextW(hwnd(), caption_.c_str());
        break;
    case kWindowBackColor:
        own_.backColor = value.low;
        InvalidateRect(hwnd(), nullptr, FALSE);
        break;
    case kWindowEnterMovesFocus: own_.enterMovesFocus = flag; break;
    case kWindowEscCloses: own_.escCloses = flag; break;
    case kWindowF1OpensHelp: own_.f1OpensHelp = flag; break;
    case kWindowHelpFile: own_.helpFile = TextOf(value); break;
    case kWindowHelpContext: own_.helpContext = integer; break;
    case kWindowDragToMove: own_.dragToMove = flag; break;
    case kWindowKeepCaptionActive: own_.keepCaptionActive = flag; break;
    case kWindowAlwaysOnTop:
        own_.alwaysOnTop = flag;
        SetWindowPos(hwnd(), flag ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        break;
    default:
        break;  // the other settings take effect when a window is created
    }
}

// Values come from the stored settings, not the live window: after the user maximises it,
// kWindowPlacement still gives the stored code. An index without a case reads as zero.
PropertyValue WindowUnit::ReadOwnProperty(int index, int /*subIndex*/) {
    switch (index) {
    case kWindowCaption: return TextValue(own_.caption);
    case kWindowBorderStyle: return IntegerValue(own_.borderStyle);
    case kWindowBackColor: return {own_.backColor, 0};
    case kWindowBackPictureLayout: return IntegerValue(own_.backPictureLayout);
    case kWindowMusicPlayMode: return IntegerValue(own_.musicPlayMode);
    case kWindowControlBox: return BooleanValue(own_.controlBox);
    case kWindowMaximizeBox: return BooleanValue(own_.maximizeBox);
    case kWindowMinimizeBox: return BooleanValue(own_.minimizeBox);
    case kWindowPlacement: return IntegerValue(own_.placement);
    case kWindowMovable: return BooleanValue(own_.movable);
    case kWindowEnterMovesFocus: return BooleanValue(own_.enterMovesFocus);
    case kWindowEscCloses: return BooleanValue(own_.escCloses);
    case kWindowF1OpensHelp: return BooleanValue(own_.f1OpensHelp);
    case kWindowHelpContext: return IntegerValue(own_.helpContext);
    case kWindowShowInTaskbar: return BooleanValue(own_.showInTaskbar);
    case kWindowDragToMove: return BooleanValue(own_.dragToMove);
    case kWindowShape: return IntegerValue(own_.shape);
    case kWindowAlwaysOnTop: return BooleanValue(own_.alwaysOnTop);
    case kWindowKeepCaptionActive: return BooleanValue(own_.keepCaptionActive);
    default: return {};
    }
}

// True means the key was used here; false leaves it to normal handling. Escape, Enter and F1 act
// only if their settings allow it, while Tab has no setting.
bool WindowUnit::PreTranslateMessage(MSG& message) {
    if (message.message != WM_KEYDOWN) return false;
    const auto key = static_cast<UINT>(message.wParam);
    if (key != VK_ESCAPE && key != VK_RETURN && key != VK_F1 && key != VK_TAB) return false;
    // The unit that has the focus may take the key itself.
    const LRESULT wants = SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&message));
    if (wants & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) return false;
    if (key == VK_TAB && (wants & DLGC_WANTTAB)) return false;

    switch (key) {
    case VK_ESCAPE:
        if (!own_.escCloses) return false;
        PostMessageW(hwnd(), WM_CLOSE, 0, 0);
        return true;
    case VK_RETURN:
        if (!own_.enterMovesFocus) return false;
        // Enter counts as handled even when there is no candidate, while Tab is passed on in that
        // case.
        PassFocusTo(window().NextFocusCandidate(GetFocus()));
        return true;
    case VK_F1:
        if (!own_.f1OpensHelp) return false;
        // Context 0 opens the help file's general finder; 12, say, opens topic 12.
        WinHelpW(hwnd(), GbkToWide(own_.helpFile).c_str(), own_.helpContext == 0 ? HELP_FINDER : HELP_CONTEXT,
                 static_cast<ULONG_PTR>(own_.helpContext));
        return true;
    default: {  // VK_TAB
        Unit* next = window().NextFocusCandidate(GetFocus());
        if (next == nullptr) return false;
        PassFocusTo(next);
        return true;
    }
    }
}

void WindowUnit::PassFocusTo(Unit* unit) {
    if (unit != nullptr && unit->hwnd() != nullptr) SetFocus(unit->hwnd());
}

void WindowUnit::OnSetFocus() {
    // The remembered window may have been destroyed while this one was inactive, so it is checked
    // before use. Otherwise the first candidate gets the focus, and with none the window keeps it.
    if (lastFocus_ != nullptr && IsWindow(lastFocus_) && IsChild(hwnd(), lastFocus_)) {
        SetFocus(lastFocus_);
        return;
    }
    const std::vector<Unit*> candidates = window().FocusCandidates();
    if (!candidates.empty()) PassFocusTo(candidates.front());
}

void WindowUnit::OnActivate(WPARAM wParam) {
    if (LOWORD(wParam) == WA_INACTIVE) {
        // On deactivation the focus is still inside the window, so the child can be remembered.
        // Focus on the window itself is stored as null, and OnSetFocus then starts with the first
        // candidate.
        HWND focus = GetFocus();
        lastFocus_ = focus != nullptr && IsChild(hwnd(), focus) ? focus : nullptr;
    }
}

void WindowUnit::OnPaint() {
    // BeginPaint must run even if there is nothing to fill, since it validates the window and so
    // stops further WM_PAINT messages.
    PaintScope paint(hwnd());
    if (IsRectEmpty(&paint.area())) return;
    UniqueBrush brush(CreateSolidBrush(BackgroundColor(own_.backColor)));
    FillRect(paint.dc(), &paint.area(), brush.get());
}

LRESULT WindowUnit::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_MOVE:
        // Default makes WM_MOVE and WM_SIZE from WM_WINDOWPOSCHANGED, so handling that message
        // without Default would silence both events.
        RaiseEvent(rt::kEventWindowMoved);
        return 0;
    case WM_SIZE:
        RaiseEvent(rt::kEventWindowResized);
        return 0;
    case WM_ACTIVATE:
        OnActivate(wParam);
        return Default(message, wParam, lParam);
    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_NCACTIVATE:
        return Default(message, own_.keepCaptionActive ? TRUE : wParam, lParam);
    case WM_LBUTTONDOWN:
        if (own_.dragToMove) {
            // Passes the press off as one on the caption, so the system's own move loop takes
            // over; that loop needs the mouse capture to be free.
            ReleaseCapture();
            SendMessageW(hwnd(), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return 0;
        }
        return Default(message, wParam, lParam);
    case WM_DESTROY:
        tray_.Remove();
        return Default(message, wParam, lParam);
    case WM_NCDESTROY:
        // WM_NCDESTROY is the last message the window gets, so the icons are no longer needed for
        // drawing.
        bigIcon_.reset();
        smallIcon_.reset();
        return Default(message, wParam, lParam);
    default:
        return Default(message, wParam, lParam);
    }
}

void WindowUnit::OnSystemWindowGone() { window().runtime().OnWindowDestroyed(); }

namespace {

void RegisterProgramWindowClass(const wchar_t* name) {
    // NULL_BRUSH leaves the background unerased, so OnPaint must fill it. The two redraw flags
    // invalidate the whole client area when its size changes.
    Unit::RegisterUnitClass(name, CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, LoadCursorW(nullptr, IDC_ARROW),
                            static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
}

}  // namespace

}  // namespace core
