// The hyperlink box on the screen: the program's 超级链接框1 in its real
// window (caption, colours, the pointer moving over it and away, clicks, the
// system's colours), and boxes of a window of the test's own for what the
// program's box leaves off (an address that opens, the visited colour, the
// caption taken from the address, fonts, frames).
//
// The test executable doubles as the program that a box's address opens: run
// with QUORVANE_LINK_MARKER set, it only creates that file and ends.

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "support/format/font_record.h"
#include "support/core/gbk.h"
#include "support/format/hyperlinker_settings.h"
#include "support/core/hyperlinker_unit.h"
#include "support/format/window_settings.h"
#include "tests/win/support/child_process.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/screen_capture.h"
#include "tests/win/support/unit_template.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

constexpr wchar_t kMarkerVariable[] = L"QUORVANE_LINK_MARKER";

// The opened program's part: runs before the tests, in the child only.
const bool kOpenedAsLink = [] {
    wchar_t marker[MAX_PATH] = {};
    if (GetEnvironmentVariableW(kMarkerVariable, marker, MAX_PATH) == 0) return false;
    HANDLE file = CreateFileW(marker, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    ExitProcess(0);
}();

using namespace testing_support;

constexpr COLORREF kBlue = 0x00FF0000;
constexpr COLORREF kHover = 0x00FF9933;
constexpr COLORREF kVisited = 0x00000080;

core::HyperLinkerUnit& BoxOf(rt::UnitId id) { return dynamic_cast<core::HyperLinkerUnit&>(UnitOf(id)); }

void WriteText(rt::UnitId unit, int property, const std::string& gbk) {
    rt::WriteUnitProperty(kStartupWindow, unit, property, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(gbk.c_str())), 0);
}
std::uint32_t Read(rt::UnitId unit, int property) { return UnitOf(unit).ReadOwnProperty(property, -1).low; }

void Settle() { PumpMessages(250); }

RECT Rect(LONG left, LONG top, LONG width, LONG height) { return {left, top, left + width, top + height}; }

// How long the box may take to see the pointer come or go; on a busy machine the pointer's
// motion reaches the program late.
constexpr DWORD kPointerWaitMs = 15000;

// The pointer onto a box (its centre) or onto a point of the window's client area.
void PointAtBox(rt::UnitId id) {
    MovePointerTo(ClientCentreOnScreen(UnitWindow(id)));
    EXPECT_TRUE(PumpUntil([id] { return BoxOf(id).pointerOver(); }, kPointerWaitMs)) << "the box saw no pointer come";
    Settle();
}
void PointAtWindow(POINT client, rt::UnitId box) {
    ClientToScreen(Window().hwnd(), &client);
    MovePointerTo(client);
    EXPECT_TRUE(PumpUntil([box] { return !BoxOf(box).pointerOver(); }, kPointerWaitMs)) << "the box saw no pointer go";
    Settle();
}

// The size of `text` in `font` on the screen.
SIZE TextExtent(const std::wstring& text, HGDIOBJ font) {
    HDC screen = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(screen, font);
    SIZE size{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(screen, previous);
    ReleaseDC(nullptr, screen);
    return size;
}

// The processes that this process has started and that still run.
std::set<DWORD> OwnChildProcesses() {
    std::set<DWORD> children;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return children;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        if (entry.th32ParentProcessID == GetCurrentProcessId()) children.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return children;
}

BOOL CALLBACK CollectVisible(HWND h, LPARAM windows) {
    if (IsWindowVisible(h)) reinterpret_cast<std::set<HWND>*>(windows)->insert(h);
    return TRUE;
}

// The visible top-level windows on the desktop.
std::set<HWND> VisibleTopLevelWindows() {
    std::set<HWND> windows;
    EnumWindows(&CollectVisible, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

// The processes that run now, of every parent.
std::set<DWORD> RunningProcesses() {
    std::set<DWORD> running;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return running;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot, &entry); more; more = Process32NextW(snapshot, &entry))
        running.insert(entry.th32ProcessID);
    CloseHandle(snapshot);
    return running;
}

// Whether every process that runs now already ran when `before` was taken. A console
// program that a click opens gets a console of its own: a conhost.exe, started by the
// program, that outlives it for a while and shows a black window over the boxes.
bool NoProcessBeyond(const std::set<DWORD>& before) {
    const std::set<DWORD> running = RunningProcesses();
    return std::includes(before.begin(), before.end(), running.begin(), running.end());
}

// ---------------------------------------------------------------------------
// 超级链接框1 in the program's window.

constexpr rt::UnitId kBox = viewer::kHyperLinker1;

class ProgramBox : public GrownProgramWindow {
protected:
    // Every case starts with the pointer over the browser box, away from the hyperlink box.
    void SetUp() override { PointAtWindow({200, 100}, kBox); }

    static Capture Shot() { return Capture::OfClient(UnitWindow(kBox)); }
    // The caption is drawn in `color` on the button face.
    static ::testing::AssertionResult InkIs(COLORREF color) {
        return InkOf(Shot(), GetSysColor(COLOR_BTNFACE), color);
    }
};

TEST_F(ProgramBox, ShowsItsCaptionCentredInBlueOnButtonFace) {
    RECT outer{};
    GetWindowRect(UnitWindow(kBox), &outer);
    POINT at{outer.left, outer.top};
    ScreenToClient(Window().hwnd(), &at);
    EXPECT_EQ(at.x, 408);
    EXPECT_EQ(at.y, 592);
    EXPECT_EQ(outer.right - outer.left, 208);
    EXPECT_EQ(outer.bottom - outer.top, 24);
    EXPECT_EQ(WindowText(UnitWindow(kBox)), Wide("给力一下！"));
    EXPECT_EQ(Read(kBox, core::kHyperLinkerNormalTextColor), kBlue);

    const Capture shot = Shot();
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const RECT ink = shot.BoundsOfOtherThan(face);
    ASSERT_LT(ink.left, ink.right) << "no caption drawn";
    EXPECT_TRUE(InkOf(shot, face, kBlue));
    // Centred: the caption's advance box, as the default GUI font lays it out, in the middle
    // of the 208 pixels; the ink of the first character starts at its left edge ("！" leaves
    // blank space at the right of its cell, so the ink itself is not symmetric).
    const SIZE extent = TextExtent(Wide("给力一下！"), GetStockObject(DEFAULT_GUI_FONT));
    ASSERT_GT(extent.cx, 40) << "five characters";
    const int left = (208 - extent.cx) / 2;
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.left, left + 3);
    EXPECT_LE(ink.right, left + extent.cx + 1);
    EXPECT_GT(ink.right, left + extent.cx * 3 / 4);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 12.0, 2.0);
    // Nothing but the caption's blue on the button face (edges blend the two).
    int other = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const COLORREF c = shot.At(x, y);
            if (c != face && !(GetBValue(c) >= GetRValue(c) && GetBValue(c) >= GetGValue(c))) ++other;
        }
    EXPECT_EQ(other, 0);
}

TEST_F(ProgramBox, HasTheHandAndDoubleClicksButNoBackgroundOfItsOwn) {
    HWND h = UnitWindow(kBox);
    EXPECT_TRUE(GetClassLongW(h, GCL_STYLE) & CS_DBLCLKS);
    EXPECT_EQ(GetClassLongPtrW(h, GCLP_HBRBACKGROUND), 0);
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(h, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_EQ(GetWindowLongW(h, GWL_EXSTYLE) & (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE), 0);
    EXPECT_EQ(GetWindowLongW(h, GWL_STYLE) & WS_BORDER, 0);
}

TEST_F(ProgramBox, PointerOverTheBoxTurnsTheCaptionLightBlueAndShowsTheHand) {
    PointAtBox(kBox);
    ASSERT_TRUE(BoxOf(kBox).pointerOver());
    EXPECT_EQ(GetCapture(), UnitWindow(kBox));
    EXPECT_EQ(ShownCursor(), LoadCursorW(nullptr, IDC_HAND));
    EXPECT_TRUE(InkIs(kHover));

    // Ticks while the pointer rests there change the stored colour, not the caption.
    Write(kBox, core::kHyperLinkerNormalTextColor, 0x00008000);
    Settle();
    EXPECT_TRUE(InkIs(kHover));
}

TEST_F(ProgramBox, LeavingShowsTheColourWrittenLast) {
    PointAtBox(kBox);
    Write(kBox, core::kHyperLinkerNormalTextColor, 0x00008000);
    Write(kBox, core::kHyperLinkerNormalTextColor, 0x000000C0);
    Settle();
    PointAtWindow({300, 300}, kBox);
    EXPECT_FALSE(BoxOf(kBox).pointerOver());
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(InkIs(0x000000C0));
    Write(kBox, core::kHyperLinkerNormalTextColor, kBlue);
    Settle();
}

TEST_F(ProgramBox, ClickAndDoubleClickOpenNothingAndChangeNothing) {
    PointAtBox(kBox);
    HWND box = UnitWindow(kBox);
    HWND focus = GetFocus();
    const std::set<DWORD> children = OwnChildProcesses();
    const std::set<HWND> windows = VisibleTopLevelWindows();
    MessageLog log(box, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_PAINT});

    ClickLeftButton();
    PumpMessages(100);
    ClickLeftButton();  // the second press of a double click
    PumpMessages(1000);

    EXPECT_EQ(log.CountOf(WM_LBUTTONDOWN), 1);
    EXPECT_EQ(log.CountOf(WM_LBUTTONDBLCLK), 1);
    EXPECT_EQ(log.CountOf(WM_PAINT), 0) << "nothing to repaint";
    EXPECT_EQ(OwnChildProcesses(), children) << "no program started";
    EXPECT_EQ(VisibleTopLevelWindows(), windows) << "no window or message shown";
    EXPECT_EQ(GetFocus(), focus);
    EXPECT_NE(GetFocus(), box);
    EXPECT_TRUE(BoxOf(kBox).pointerOver());
    EXPECT_EQ(GetCapture(), box);
    EXPECT_FALSE(BoxOf(kBox).visited());
    EXPECT_TRUE(InkIs(kHover));

    PointAtWindow({300, 300}, kBox);
    EXPECT_TRUE(InkIs(kBlue)) << "normal, not visited";
}

TEST_F(ProgramBox, NormalTextColorWriteInvalidatesWithoutErasingEvenForTheSameColour) {
    Settle();
    HWND box = UnitWindow(kBox);
    MessageLog log(box, {WM_PAINT, WM_ERASEBKGND});
    Write(kBox, core::kHyperLinkerNormalTextColor, 0x00008000);
    Write(kBox, core::kHyperLinkerNormalTextColor, 0x000000C0);
    EXPECT_EQ(log.CountOf(WM_PAINT), 0) << "nothing drawn inside the write";
    RECT update{};
    ASSERT_TRUE(GetUpdateRect(box, &update, FALSE));
    EXPECT_EQ(update.right - update.left, 208);
    EXPECT_EQ(update.bottom - update.top, 24);
    Settle();
    EXPECT_EQ(log.CountOf(WM_PAINT), 1);
    EXPECT_EQ(log.CountOf(WM_ERASEBKGND), 0);
    EXPECT_TRUE(InkIs(0x000000C0)) << "only the colour written last shows";

    Write(kBox, core::kHyperLinkerNormalTextColor, 0x000000C0);
    EXPECT_TRUE(GetUpdateRect(box, &update, FALSE)) << "the same colour again";
    Settle();
    EXPECT_EQ(log.CountOf(WM_PAINT), 2);
    EXPECT_EQ(log.CountOf(WM_ERASEBKGND), 0);
    Write(kBox, core::kHyperLinkerNormalTextColor, kBlue);
    Settle();
}

TEST_F(ProgramBox, ButtonFaceColourChangeShowsAtTheNextRepaintOfWindowLabelAndBox) {
    const COLORREF before = GetSysColor(COLOR_BTNFACE);
    constexpr COLORREF kNewFace = RGB(0x99, 0x66, 0x33);
    ASSERT_NE(before, kNewFace);
    RECT client{};
    GetClientRect(Window().hwnd(), &client);
    const RECT strip = Rect(370, client.bottom - 8, 30, 8);  // below the browser box, between label and box
    const RECT label2 = Rect(0, 592, 360, 40);
    auto countIn = [](const RECT& area, COLORREF color) {
        return Capture::OfClient(Window().hwnd(), &area).Count(color);
    };
    ASSERT_EQ(countIn(strip, before), 30 * 8);
    {
        SystemColorChange change(COLOR_BTNFACE, kNewFace);
        RepaintAll(Window().hwnd());
        Settle();
        EXPECT_EQ(countIn(strip, kNewFace), 30 * 8) << "the window";
        EXPECT_EQ(countIn(label2, kNewFace), 360 * 40) << "标签2";
        const Capture box = Shot();
        EXPECT_GT(box.Count(kNewFace), 208 * 24 / 2) << "超级链接框1";
        EXPECT_EQ(box.Count(before), 0);
        EXPECT_TRUE(InkOf(box, kNewFace, kBlue));
    }
    RepaintAll(Window().hwnd());
    Settle();
    EXPECT_EQ(countIn(strip, before), 30 * 8);
    EXPECT_EQ(countIn(label2, before), 360 * 40);
}

TEST_F(ProgramBox, AMousePointerOfItsOwnReplacesTheHand) {
    auto pointerCode = [](std::uint32_t code) {
        static std::vector<std::uint8_t> set;
        set = {1, 0, 0, 0, 4, 0, 0, 0};
        for (int i = 0; i < 4; ++i) set.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
        Write(kBox, rt::kPropMousePointer, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(set.data())));
    };
    pointerCode(2);  // the cross
    PointAtBox(kBox);
    EXPECT_EQ(ShownCursor(), LoadCursorW(nullptr, IDC_CROSS));
    PointAtWindow({300, 300}, kBox);
    pointerCode(0);
    PointAtBox(kBox);
    EXPECT_EQ(ShownCursor(), LoadCursorW(nullptr, IDC_HAND));
}

// A cursor file of one 32 x 32 monochrome image, hot spot (5, 7): header,
// entry, then the image's DIB (header, two palette colours, XOR bits, AND mask).
std::vector<std::uint8_t> CursorFileData() {
    std::vector<std::uint8_t> file;
    auto put = [&file](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) file.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    constexpr std::uint32_t kImageSize = 40 + 8 + 128 + 128;
    put(0, 2), put(2, 2), put(1, 2);                              // reserved, cursor, one image
    put(32, 1), put(32, 1), put(0, 1), put(0, 1), put(5, 2), put(7, 2), put(kImageSize, 4), put(22, 4);
    put(40, 4), put(32, 4), put(64, 4), put(1, 2), put(1, 2);     // BITMAPINFOHEADER, height doubled, 1 bit
    for (int i = 0; i < 6; ++i) put(0, 4);
    put(0x000000, 4), put(0xFFFFFF, 4);                           // palette: black, white
    for (int row = 0; row < 32; ++row) put(row % 2 ? 0xFFFFFFFFu : 0, 4);  // XOR bits: stripes
    for (int row = 0; row < 32; ++row) put(0, 4);                 // AND mask: every pixel shown
    return file;
}

TEST_F(ProgramBox, CursorFileDataMakesThePointerAndDamagedDataMakesNone) {
    static std::vector<std::uint8_t> set;
    auto pointerData = [](const std::vector<std::uint8_t>& data) {
        set = {1, 0, 0, 0};
        for (int i = 0; i < 4; ++i) set.push_back(static_cast<std::uint8_t>(data.size() >> (8 * i)));
        set.insert(set.end(), data.begin(), data.end());
        Write(kBox, rt::kPropMousePointer, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(set.data())));
    };
    pointerData(CursorFileData());
    PointAtBox(kBox);
    const HCURSOR own = ShownCursor();
    EXPECT_NE(own, nullptr);
    EXPECT_NE(own, LoadCursorW(nullptr, IDC_HAND));
    PointAtWindow({300, 300}, kBox);

    // An image size that wraps past the end of a 24-byte block, and a type word
    // whose low byte alone is 2: no pointer of its own, so the hand again.
    std::vector<std::uint8_t> wrapping = CursorFileData();
    wrapping.resize(24);
    const std::uint8_t hugeSizeAt25[8] = {0xFD, 0xFF, 0xFF, 0xFF, 25, 0, 0, 0};
    std::copy(hugeSizeAt25, hugeSizeAt25 + 8, wrapping.begin() + 14);
    std::vector<std::uint8_t> wideType = CursorFileData();
    wideType[3] = 1;
    for (const auto& damaged : {wrapping, wideType}) {
        pointerData(damaged);
        PointAtBox(kBox);
        EXPECT_EQ(ShownCursor(), LoadCursorW(nullptr, IDC_HAND));
        PointAtWindow({300, 300}, kBox);
    }
}

TEST_F(ProgramBox, IsNoFocusCandidate) {
    EXPECT_FALSE(BoxOf(kBox).TakesFocus());
    for (core::Unit* unit : Window().FocusCandidates()) EXPECT_NE(unit->id(), kBox);
}

// ---------------------------------------------------------------------------
// Boxes of the test's own.

enum OwnBox : rt::UnitId {
    kLinkBox = 0x16030001,
    kAddressAsCaption,
    kSystemHover,
    kBigFont,
    kFramed,
    kTabStop,
};

core::HyperLinkerSettings Box(const char* caption) {
    core::HyperLinkerSettings s;
    s.caption = caption;
    s.normalTextColor = kBlue;
    s.visitedTextColor = kVisited;
    s.hoverTextColor = kHover;
    s.backColor = RGB(255, 255, 255);
    return s;
}

core::Bytes TahomaOf(std::int32_t height) {
    core::FontRecord font;
    font.height = height;
    font.weight = 400;
    font.faceName = "Tahoma";
    return core::WriteFontRecord(font);
}

class OwnBoxes : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        core::HyperLinkerSettings link = Box("open");
        link.linkType = core::kLinkWeb;
        core::HyperLinkerSettings address = Box("");
        address.emailAddress = "e";
        address.webAddress = "http://127.0.0.1/index.html";
        address.linkType = core::kLinkWeb;
        core::HyperLinkerSettings systemHover = Box("hover");
        systemHover.hoverTextColor = core::kHoverColorFromSystem;
        core::HyperLinkerSettings big = Box("WWW");
        big.font = TahomaOf(-29);
        core::HyperLinkerSettings framed = Box("framed");
        framed.borderStyle = 3;
        core::HyperLinkerSettings small = Box("WWW");

        const std::vector<core::UnitDefinition> units = {
            MakeUnitDefinition(kLinkBox, rt::kTypeHyperLinker, {10, 10, 200, 24}, core::kFlagVisible,
                               core::WriteSettingsRecord(link)),
            MakeUnitDefinition(kAddressAsCaption, rt::kTypeHyperLinker, {10, 50, 300, 24}, core::kFlagVisible,
                               core::WriteSettingsRecord(address)),
            MakeUnitDefinition(kSystemHover, rt::kTypeHyperLinker, {10, 90, 200, 24}, core::kFlagVisible,
                               core::WriteSettingsRecord(systemHover)),
            MakeUnitDefinition(kBigFont, rt::kTypeHyperLinker, {10, 130, 200, 40}, core::kFlagVisible,
                               core::WriteSettingsRecord(big)),
            MakeUnitDefinition(kFramed, rt::kTypeHyperLinker, {220, 130, 200, 40}, core::kFlagVisible,
                               core::WriteSettingsRecord(framed)),
            MakeUnitDefinition(kTabStop, rt::kTypeHyperLinker, {220, 10, 200, 40},
                               core::kFlagVisible | core::kFlagTabStop, core::WriteSettingsRecord(small)),
        };
        static std::vector<std::uint8_t> bytes;
        bytes = OneWindowTemplate("boxes", {40, 40, 500, 260}, units);
        static const HandlerTable handlers = {{&NoOp, nullptr}};
        StartAndLoad(ImageWith(handlers, bytes));
        Settle();
    }
    static void TearDownTestSuite() { EndRun(); }
    void SetUp() override { PointAtWindow({450, 220}, kLinkBox); }

    static Capture Shot(OwnBox id) { return Capture::OfClient(UnitWindow(id)); }
    static ::testing::AssertionResult OwnInkIs(OwnBox id, COLORREF color) {
        return InkOf(Shot(id), RGB(255, 255, 255), color);
    }
};

// Where the opened program leaves its mark.
std::wstring MarkerPath() {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"quorvane_link_opened_" + std::to_wstring(GetCurrentProcessId());
}

TEST_F(OwnBoxes, AClickOpensTheWebAddressAndTheBoxShowsVisited) {
    const std::wstring marker = MarkerPath();
    DeleteFileW(marker.c_str());
    SetEnvironmentVariableW(kMarkerVariable, marker.c_str());
    WriteText(kLinkBox, core::kHyperLinkerWebAddress, core::WideToGbk(OwnExecutable()));

    PointAtBox(kLinkBox);
    const std::set<DWORD> processes = RunningProcesses();
    const std::set<HWND> windows = VisibleTopLevelWindows();
    ClickLeftButton();
    const bool opened = PumpUntil([&] { return GetFileAttributesW(marker.c_str()) != INVALID_FILE_ATTRIBUTES; }, 20000);
    SetEnvironmentVariableW(kMarkerVariable, nullptr);
    EXPECT_TRUE(opened) << "the address, a program, was started";
    EXPECT_TRUE(BoxOf(kLinkBox).visited());
    // What the screen shows next is read only once the opened program, what it started and
    // their windows are gone.
    EXPECT_TRUE(PumpUntil([&] { return NoProcessBeyond(processes) && VisibleTopLevelWindows() == windows; }, 30000))
        << "the opened program ended and took its windows with it";

    PointAtWindow({450, 220}, kLinkBox);
    EXPECT_TRUE(OwnInkIs(kLinkBox, kVisited));
    PointAtBox(kLinkBox);
    EXPECT_TRUE(OwnInkIs(kLinkBox, kHover)) << "pointer-over comes before visited";
    PointAtWindow({450, 220}, kLinkBox);

    // A click that opens nothing clears the visited flag.
    WriteText(kLinkBox, core::kHyperLinkerWebAddress, "");
    PointAtBox(kLinkBox);
    ClickLeftButton();
    Settle();
    EXPECT_FALSE(BoxOf(kLinkBox).visited());
    PointAtWindow({450, 220}, kLinkBox);
    EXPECT_TRUE(OwnInkIs(kLinkBox, kBlue));
    DeleteFileW(marker.c_str());
}

TEST_F(OwnBoxes, WithoutACaptionTheBoxDrawsTheAddressOfItsLinkType) {
    EXPECT_EQ(WindowText(UnitWindow(kAddressAsCaption)), L"");
    const RECT web = Shot(kAddressAsCaption).BoundsOfOtherThan(RGB(255, 255, 255));
    Write(kAddressAsCaption, core::kHyperLinkerLinkType, core::kLinkEmail);
    Settle();
    const RECT email = Shot(kAddressAsCaption).BoundsOfOtherThan(RGB(255, 255, 255));
    EXPECT_GT(web.right - web.left, 80) << "http://127.0.0.1/index.html";
    EXPECT_GT(email.right - email.left, 0);
    EXPECT_LT(email.right - email.left, 15) << "e";
    Write(kAddressAsCaption, core::kHyperLinkerLinkType, core::kLinkWeb);
}

TEST_F(OwnBoxes, DefaultPointerOverColourIsTheSystemHighlightWhenMade) {
    EXPECT_EQ(Read(kSystemHover, core::kHyperLinkerHoverTextColor), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Read(kLinkBox, core::kHyperLinkerHoverTextColor), kHover);
}

TEST_F(OwnBoxes, SixtyByteFontRecordMakesTheCaptionFont) {
    const RECT big = Shot(kBigFont).BoundsOfOtherThan(RGB(255, 255, 255));
    const RECT small = Shot(kTabStop).BoundsOfOtherThan(RGB(255, 255, 255));
    EXPECT_GE(big.bottom - big.top, 16);
    EXPECT_LT(small.bottom - small.top, 16);
    // Anything else than 60 bytes: the default GUI font.
    static std::vector<std::uint8_t> shortRecord;
    core::Bytes font = TahomaOf(-29);
    font.pop_back();
    shortRecord = {1, 0, 0, 0, static_cast<std::uint8_t>(font.size()), 0, 0, 0};
    shortRecord.insert(shortRecord.end(), font.begin(), font.end());
    Write(kBigFont, core::kHyperLinkerFont,
          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(shortRecord.data())));
    Settle();
    const RECT fallback = Shot(kBigFont).BoundsOfOtherThan(RGB(255, 255, 255));
    EXPECT_EQ(fallback.bottom - fallback.top, small.bottom - small.top);
    EXPECT_EQ(fallback.right - fallback.left, small.right - small.left);
}

TEST_F(OwnBoxes, ChoicesAreBroughtIntoRangeAndBorderStyleGivesTheFrame) {
    constexpr DWORD kEx = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;
    HWND framed = UnitWindow(kFramed);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(framed, GWL_EXSTYLE)) & kEx, static_cast<DWORD>(WS_EX_STATICEDGE));
    struct Case {
        int property;
        std::int32_t written, stored;
        DWORD style, exStyle;
    };
    const Case cases[] = {
        {core::kHyperLinkerBorderStyle, 9, 5, WS_BORDER, 0},
        {core::kHyperLinkerBorderStyle, 4, 4, 0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
        {core::kHyperLinkerBorderStyle, 1, 1, 0, WS_EX_CLIENTEDGE},
        {core::kHyperLinkerBorderStyle, 2, 2, 0, WS_EX_DLGMODALFRAME},
        {core::kHyperLinkerBorderStyle, -1, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        Write(kFramed, c.property, static_cast<std::uint32_t>(c.written));
        EXPECT_EQ(static_cast<std::int32_t>(Read(kFramed, c.property)), c.stored);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(framed, GWL_STYLE)) & WS_BORDER, c.style);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(framed, GWL_EXSTYLE)) & kEx, c.exStyle);
    }
    Write(kFramed, core::kHyperLinkerLinkType, static_cast<std::uint32_t>(-1));
    EXPECT_EQ(Read(kFramed, core::kHyperLinkerLinkType), 0u);
    Write(kFramed, core::kHyperLinkerLinkType, 5);
    EXPECT_EQ(Read(kFramed, core::kHyperLinkerLinkType), 1u);
    // Colours are stored as written.
    Write(kFramed, core::kHyperLinkerVisitedTextColor, 0xFF123456);
    EXPECT_EQ(Read(kFramed, core::kHyperLinkerVisitedTextColor), 0xFF123456u);
}

// With only a few hundred GDI handles left, a thousand repaints run out of
// them if a brush or a font is kept from each repaint.
TEST_F(OwnBoxes, RepaintsLeaveNoDrawingObjectsBehind) {
    static std::vector<std::uint8_t> fontSet;
    const core::Bytes font = TahomaOf(-20);
    fontSet = {1, 0, 0, 0, static_cast<std::uint8_t>(font.size()), 0, 0, 0};
    fontSet.insert(fontSet.end(), font.begin(), font.end());
    Write(kFramed, core::kHyperLinkerFont, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(fontSet.data())));
    Settle();
    const RECT before = Shot(kFramed).BoundsOfOtherThan(RGB(255, 255, 255));
    {
        constexpr int kHeadroom = 400;
        GdiHandleSqueeze squeeze(kHeadroom);
        ASSERT_GT(squeeze.taken(), 10000);
        for (int i = 0; i < 1000; ++i)
            for (OwnBox id : {kFramed, kLinkBox, kAddressAsCaption})
                RedrawWindow(UnitWindow(id), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_TRUE(squeeze.CanMake(kHeadroom - 50));
        const RECT after = Shot(kFramed).BoundsOfOtherThan(RGB(255, 255, 255));
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << "still drawn in its own font";
        EXPECT_TRUE(OwnInkIs(kLinkBox, kBlue));
    }
}

TEST_F(OwnBoxes, ABoxWithTheTabStopFlagIsStillNoFocusCandidate) {
    ASSERT_TRUE(UnitOf(kTabStop).settings().flags & core::kFlagTabStop);
    for (core::Unit* unit : Window().FocusCandidates()) EXPECT_NE(unit->id(), kTabStop);
}


// ---------------------------------------------------------------------------
// Pointer code 0 written while the pointer rests on a unit.

void WritePointerCode(rt::UnitId unit, std::uint32_t code) {
    static std::vector<std::uint8_t> set;
    set = {1, 0, 0, 0, 4, 0, 0, 0};
    for (int i = 0; i < 4; ++i) set.push_back(static_cast<std::uint8_t>(code >> (8 * i)));
    Write(unit, rt::kPropMousePointer, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(set.data())));
}

TEST_F(ProgramBox, PointerCodeZeroBringsBackTheUnitsOwnPointerAtOnce) {
    RECT client{};
    GetClientRect(Window().hwnd(), &client);
    struct Case {
        const char* name;
        rt::UnitId unit;
        POINT at;  // in the window's client area
        LPCWSTR shape;
    };
    const Case cases[] = {
        {"超级链接框1", kBox, {512, 604}, IDC_HAND},
        {"the window", rt::kWindowUnitId, {384, client.bottom - 4}, IDC_ARROW},  // below the browser box
    };
    const HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WritePointerCode(c.unit, 2);
        POINT screen = c.at;
        ClientToScreen(Window().hwnd(), &screen);
        MovePointerTo(screen);
        PumpUntil([] { return ShownCursor() == LoadCursorW(nullptr, IDC_CROSS); }, 3000);
        Settle();
        POINT rest{};
        GetCursorPos(&rest);
        ASSERT_EQ(WindowFromPoint(rest), c.unit == kBox ? UnitWindow(kBox) : Window().hwnd());
        ASSERT_EQ(ShownCursor(), cross);

        WritePointerCode(c.unit, 0);  // no message handled, the pointer not moved
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.shape));
        EXPECT_EQ(ShownCursor(), LoadCursorW(nullptr, c.shape));
    }
}

}  // namespace
