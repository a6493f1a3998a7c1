// What the `window` unit type makes of its own settings, one run of the
// runtime per case, on the program's template with the window's record
// changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "support/format/template_codec.h"
#include "support/format/window_settings.h"
#include "support/core/window_unit.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/unit_template.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;

// Handlers that do nothing stand in for the program's own, whose created handler would resize the
// window to the screen less 100; the placement case counts on the designed 412 x 313.
const HandlerTable kQuiet = {{&NoOp, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}};

// Runs the start-up window with its record changed by `change`; `look` sees the shown window.
// (Without a window manager, Wine may later undo a maximised state from the X
// server's side; `settle` false looks before any message is handled.)
// `alsoChange` may change the window's units too.
void WithWindowSettings(const std::function<void(core::WindowSettings&)>& change,
                        const std::function<void(core::LoadedWindow&)>& look, bool settle = true,
                        const std::function<void(std::vector<core::UnitDefinition>&)>& alsoChange = {}) {
    const std::vector<std::uint8_t> own = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(own.data(), own.size());
    // This runs before the reference to units[0] is taken, because a push_back in it may move the
    // vector's storage and leave such a reference dangling.
    if (alsoChange) alsoChange(program.windows[0].units);
    core::UnitDefinition& unit = program.windows[0].units[0];
    core::WindowSettings settings = *core::ReadSettingsRecord<core::WindowSettings>(unit.settings);
    change(settings);
    // `settings` is a decoded copy, so the change reaches the template only when it is encoded
    // back into the unit's record before WriteTemplate.
    unit.settings = core::WriteSettingsRecord(settings);
    const std::vector<std::uint8_t> bytes = core::WriteTemplate(program);
    core::LoadedWindow& window = StartAndLoad(ImageWith(kQuiet, bytes));
    if (settle) PumpMessages(100);
    look(window);
    // A failed ASSERT inside `look` returns from that lambda alone, so the run is still ended here
    // and the next case can start its own.
    EndRun();
}

LONG Style(HWND h) { return GetWindowLongW(h, GWL_STYLE); }
LONG ExStyle(HWND h) { return GetWindowLongW(h, GWL_EXSTYLE); }

TEST(WindowSettings, BorderStylesGiveTheirFrames) {
    struct Case {
        std::int32_t borderStyle;
        LONG frame;    // of WS_CAPTION | WS_THICKFRAME | WS_DLGFRAME
        LONG exStyle;  // of WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE
    };
    // In the pairs 1-2, 3-4 and 5-6 the odd value adds WS_THICKFRAME to the caption and both share
    // one extended style. 9 must give the same result as 6.
    const Case cases[] = {
        {0, 0, 0},
        {1, WS_CAPTION | WS_THICKFRAME, 0},
        {2, WS_CAPTION, 0},
        {3, WS_CAPTION | WS_THICKFRAME, WS_EX_TOOLWINDOW},
        {4, WS_CAPTION, WS_EX_TOOLWINDOW},
        {5, WS_CAPTION | WS_THICKFRAME, WS_EX_CLIENTEDGE},
        {6, WS_CAPTION, WS_EX_CLIENTEDGE},
        {9, WS_CAPTION, WS_EX_CLIENTEDGE},  // above the range: the highest choice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.borderStyle);
        WithWindowSettings([&](core::WindowSettings& s) { s.borderStyle = c.borderStyle; },
                           [&](core::LoadedWindow& w) {
                               // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the masked
                               // style is compared as a whole: a window with only one of them
                               // fails, where a test for non-zero would pass.
                               EXPECT_EQ(Style(w.hwnd()) & (WS_CAPTION | WS_THICKFRAME), c.frame);
                               EXPECT_EQ(ExStyle(w.hwnd()) & (WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE), c.exStyle);
                           });
    }
}

TEST(WindowSettings, ButtonsFollowTheirFlags) {
    WithWindowSettings(
        [](core::WindowSettings& s) {
            // The two flags get opposite values, so swapped flags, or one flag driving both
            // buttons, would fail.
            s.maximizeBox = true;
            s.minimizeBox = false;
        },
        [](core::LoadedWindow& w) {
            EXPECT_TRUE(Style(w.hwnd()) & WS_MAXIMIZEBOX);
            EXPECT_FALSE(Style(w.hwnd()) & WS_MINIMIZEBOX);
        });
    WithWindowSettings([](core::WindowSettings& s) { s.controlBox = false; },
                       [](core::LoadedWindow& w) {
                           EXPECT_FALSE(Style(w.hwnd()) & WS_SYSMENU);
                           EXPECT_TRUE(Style(w.hwnd()) & WS_CAPTION) << "the caption is not empty";
                       });
}

TEST(WindowSettings, PlacementCentresMinimisesOrMaximises) {
    WithWindowSettings([](core::WindowSettings& s) { s.placement = core::kPlacementCentred; },
                       [](core::LoadedWindow& w) {
                           RECT r{};
                           GetWindowRect(w.hwnd(), &r);
                           // The window is centred on the whole screen, not on the work area. At
                           // 1024 x 768 this gives left (1024 - 412) / 2 = 306 and top (768 - 313)
                           // / 2 = 227, the half pixel dropped.
                           EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 412) / 2);
                           EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 313) / 2);
                       });
    WithWindowSettings([](core::WindowSettings& s) { s.placement = core::kPlacementMinimised; },
                       [](core::LoadedWindow& w) { EXPECT_TRUE(IsIconic(w.hwnd())); });
    WithWindowSettings(
        [](core::WindowSettings& s) {
            s.placement = core::kPlacementMaximised;
            s.borderStyle = 1;
        },
        [](core::LoadedWindow& w) {
            RECT work{};
            // The work area is the screen less any taskbar or docked bars. The maximised window is
            // measured against it, and only its size is compared, not its position.
            SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
            RECT r{};
            GetWindowRect(w.hwnd(), &r);
            EXPECT_TRUE(IsZoomed(w.hwnd()));
            EXPECT_EQ(r.right - r.left, work.right - work.left);
            EXPECT_EQ(r.bottom - r.top, work.bottom - work.top);
        },
        false);
}

TEST(WindowSettings, WithoutTaskbarButtonTheHiddenOwnerOwnsTheWindow) {
    WithWindowSettings([](core::WindowSettings& s) { s.showInTaskbar = false; },
                       [](core::LoadedWindow& w) {
                           HWND owner = GetWindow(w.hwnd(), GW_OWNER);
                           // The system gives an owned window no taskbar button unless a style
                           // asks for one. The null check matters: without it, no owner and no
                           // hidden owner would compare equal below.
                           EXPECT_NE(owner, nullptr);
                           EXPECT_EQ(owner, core::Runtime::Get().hiddenOwner());
                           EXPECT_FALSE(IsWindowVisible(owner));
                       });
}

TEST(WindowSettings, AlwaysOnTopAndMovable) {
    WithWindowSettings([](core::WindowSettings& s) { s.alwaysOnTop = true; },
                       [](core::LoadedWindow& w) { EXPECT_TRUE(ExStyle(w.hwnd()) & WS_EX_TOPMOST); });
    WithWindowSettings([](core::WindowSettings& s) { s.movable = false; },
                       [](core::LoadedWindow& w) {
                           // GetMenuState returns -1 only when the item does not exist, so Move
                           // must be gone from the system menu, not just greyed.
                           EXPECT_EQ(GetMenuState(GetSystemMenu(w.hwnd(), FALSE), SC_MOVE, MF_BYCOMMAND),
                                     static_cast<UINT>(-1));
                       });
    // The record goes through unchanged here, which shows that the template's own settings give
    // neither result and that the two cases above come from their changes.
    WithWindowSettings([](core::WindowSettings&) {},
                       [](core::LoadedWindow& w) {
                           EXPECT_FALSE(ExStyle(w.hwnd()) & WS_EX_TOPMOST);
                           EXPECT_NE(GetMenuState(GetSystemMenu(w.hwnd(), FALSE), SC_MOVE, MF_BYCOMMAND),
                                     static_cast<UINT>(-1));
                       });
}

TEST(WindowSettings, EscClosesOnlyWhenAskedTo) {
    for (bool escCloses : {false, true}) {
        SCOPED_TRACE(escCloses);
        WithWindowSettings([&](core::WindowSettings& s) { s.escCloses = escCloses; },
                           [&](core::LoadedWindow& w) {
                               // The key press is handed straight to PreTranslateMessage and never
                               // queued. Its last word holds repeat count 1 and, from bit 16, scan
                               // code 1 for Esc.
                               MSG esc{GetFocus(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
                               EXPECT_EQ(w.windowUnit()->PreTranslateMessage(esc), escCloses);
                               // Messages are handled before the window is looked at, so a close
                               // that was only posted takes effect, and a window that should stay
                               // open has had time to prove it.
                               PumpMessages(300);
                               EXPECT_EQ(w.IsAlive(), !escCloses);
                           });
    }
}

// A second browser box after the program's, next in tab order, so that the
// focus has somewhere to go.
constexpr rt::UnitId kSecondBox = 0x16010020;
// The list must already hold kHtmlViewer1. `first` is read only before push_back, which may
// invalidate it.
void AddSecondBox(std::vector<core::UnitDefinition>& units) {
    const auto first = std::find_if(units.begin(), units.end(),
                                    [](const core::UnitDefinition& u) { return u.unitId == viewer::kHtmlViewer1; });
    core::UnitDefinition second = *first;
    second.unitId = kSecondBox;
    // The new box starts where the first one ends: with the first at top 0 and 288 high, it covers
    // 288 to 328 and the two do not overlap.
    second.top = first->top + first->height;
    second.height = 40;
    second.tabOrder = first->tabOrder + 1;
    units.push_back(second);
}

// The focus may sit on a window nested inside the box, such as the browser control's, so
// descendants at any depth count. GetFocus is null when no window of this thread has the focus.
bool HasFocusIn(HWND h) {
    HWND focus = GetFocus();
    return focus != nullptr && (focus == h || IsChild(h, focus));
}

TEST(WindowSettings, EnterMovesTheFocusOnlyWhenAskedTo) {
    for (bool enterMoves : {false, true}) {
        SCOPED_TRACE(enterMoves);
        WithWindowSettings(
            [&](core::WindowSettings& s) { s.enterMovesFocus = enterMoves; },
            [&](core::LoadedWindow& w) {
                HWND first = w.FindUnit(viewer::kHtmlViewer1)->hwnd();
                HWND second = w.FindUnit(kSecondBox)->hwnd();
                // With exactly two candidates, the next one after the first box can only be the
                // second.
                ASSERT_EQ(w.FocusCandidates().size(), 2u);
                SetFocus(first);
                // The start is asserted because the checks below mean nothing if the focus was
                // never in the first box.
                ASSERT_TRUE(HasFocusIn(first));
                MSG enter{GetFocus(), WM_KEYDOWN, VK_RETURN, 0x001C0001, 0, {}};
                EXPECT_EQ(w.windowUnit()->PreTranslateMessage(enter), enterMoves);
                // No messages are pumped in between: the focus must already have moved when
                // PreTranslateMessage returns.
                EXPECT_EQ(HasFocusIn(second), enterMoves);
                EXPECT_EQ(HasFocusIn(first), !enterMoves);
            },
            true, &AddSecondBox);
    }
}

TEST(WindowSettings, IconDataWithoutAnIconLeavesTheDefaultIcons) {
    // These bytes begin with a GIF signature, so the record holds picture data but no icon that
    // could be loaded from it.
    WithWindowSettings([](core::WindowSettings& s) { s.icon = {'G', 'I', 'F', '8', '9', 'a', 1, 2, 3, 4}; },
                       [](core::LoadedWindow& w) {
                           for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
                               auto icon = reinterpret_cast<HICON>(SendMessageW(w.hwnd(), WM_GETICON, which, 0));
                               ASSERT_NE(icon, nullptr);
                               ICONINFO info{};
                               ASSERT_TRUE(GetIconInfo(icon, &info));
                               BITMAP bitmap{};
                               // A monochrome icon has no colour bitmap, and its mask is then
                               // twice the icon's height, so the mask stands in and only the width
                               // is compared.
                               GetObjectW(info.hbmColor != nullptr ? info.hbmColor : info.hbmMask, sizeof bitmap,
                                          &bitmap);
                               EXPECT_EQ(bitmap.bmWidth, which == ICON_BIG ? 32 : 16);
                               // GetIconInfo makes new bitmaps that the caller must delete. The
                               // icon itself still belongs to the window and is left alone.
                               DeleteObject(info.hbmColor);
                               DeleteObject(info.hbmMask);
                           }
                       });
}

TEST(WindowSettings, FreeClientAreaIsPaintedInTheBackColour) {
    WithWindowSettings([](core::WindowSettings& s) { s.backColor = 0x00123456; },
                       [](core::LoadedWindow& w) {
                           // The strip right of the hyperlink box is free: no unit covers it.
                           RedrawWindow(w.hwnd(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
                           // The designed window is only 412 wide, so it is enlarged to bring
                           // client point (800, 600) inside it; outside the visible area GetPixel
                           // returns CLR_INVALID.
                           rt::WriteUnitProperty(kStartupWindow, rt::kWindowUnitId, rt::kPropWidth, -1, 1000, 0);
                           rt::WriteUnitProperty(kStartupWindow, rt::kWindowUnitId, rt::kPropHeight, -1, 800, 0);
                           UpdateWindow(w.hwnd());
                           PumpMessages(200);
                           HDC dc = GetDC(w.hwnd());
                           // Colours are stored as 0x00BBGGRR both in the setting and in
                           // GetPixel's result, so they compare directly: red 0x56, green 0x34,
                           // blue 0x12.
                           EXPECT_EQ(GetPixel(dc, 800, 600), 0x00123456u);
                           ReleaseDC(w.hwnd(), dc);
                       });
}


// ---- a class name the system already has -------------------------------------

int resizedEvents = 0;
void CountResized() { ++resizedEvents; }

TEST(WindowSettings, AClassNameOfTheSystemsStillMakesAWindowOfTheRuntimes) {
    // One window, its class name the system's "Button", its resized event bound to handler 1.
    const std::vector<std::uint8_t> plain = OneWindowTemplate("Button", {60, 60, 300, 200}, {});
    core::ProgramTemplate program = *core::ReadTemplate(plain.data(), plain.size());
    core::UnitDefinition& unit = program.windows[0].units[0];
    core::WindowSettings settings = *core::ReadSettingsRecord<core::WindowSettings>(unit.settings);
    settings.className = "Button";
    unit.settings = core::WriteSettingsRecord(settings);
    // Handler numbers count from 1, so this binding calls the first and only entry of `handlers`.
    unit.bindings.push_back({rt::kEventWindowResized, 1});
    const std::vector<std::uint8_t> bytes = core::WriteTemplate(program);
    const HandlerTable handlers = {{&CountResized, nullptr}};

    resizedEvents = 0;
    core::LoadedWindow& window = StartAndLoad(ImageWith(handlers, bytes));
    HWND hwnd = window.hwnd();
    ASSERT_NE(hwnd, nullptr) << "the window is the unit's";
    EXPECT_TRUE(window.IsAlive());
    EXPECT_EQ(ClassName(hwnd), L"Button");
    EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), 0) << "its icons are set on it";
    EXPECT_NE(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), 0);

    // Building the window may already have raised the event, so the test compares with the count
    // at this point rather than with zero.
    const int before = resizedEvents;
    // Only the size changes. The size messages are sent before SetWindowPos returns, so the count
    // can be checked without pumping.
    SetWindowPos(hwnd, nullptr, 0, 0, 320, 220, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(resizedEvents, before + 1) << "its messages reach the runtime";

    // The system's own buttons are untouched: one made by the system's class elsewhere is a button still.
    HWND button = CreateWindowExW(0, L"Button", L"", BS_CHECKBOX | WS_CHILD, 0, 0, 20, 20, hwnd, nullptr,
                                  GetModuleHandleW(L"user32.dll"), nullptr);
    ASSERT_NE(button, nullptr);
    // Only the system's button procedure remembers a check mark; a window with default handling
    // would answer BM_GETCHECK with 0, which is BST_UNCHECKED.
    SendMessageW(button, BM_SETCHECK, BST_CHECKED, 0);
    EXPECT_EQ(SendMessageW(button, BM_GETCHECK, 0, 0), BST_CHECKED);
    DestroyWindow(button);
    EndRun();
}

}  // namespace
