// Labels on the screen: the program's two labels in its real window, and
// labels of a small window of the test's own that show what each setting
// draws. Colours are read back from the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/format/font_record.h"
#include "support/format/label_settings.h"
#include "support/core/label_unit.h"
#include "support/format/window_settings.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/screen_capture.h"
#include "tests/win/support/unit_template.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;


// Gives the low 32 bits of the stored value. Numbers and colours come back as they are; a text
// property comes back as the address of its text, which CaptionIsTheWindowTextAndDataBindingIsKept
// casts back to a pointer.
std::uint32_t Read(rt::UnitId unit, int property) { return UnitOf(unit).ReadOwnProperty(property, -1).low; }

// Lets the window system catch up: paints, moves, the screen.
void Settle() { PumpMessages(250); }



// Takes a size and returns edges, with right and bottom just outside the area: Rect(0, 592, 360,
// 40) is {0, 592, 360, 632}.
RECT Rect(LONG left, LONG top, LONG width, LONG height) { return {left, top, left + width, top + height}; }

// ---------------------------------------------------------------------------
// The program's labels, in the program's window.

class ProgramLabels : public GrownProgramWindow {};

TEST_F(ProgramLabels, Label2IsAPlainButtonFaceRectangleOverTheBrowserBox) {
    RECT client{};
    GetClientRect(Window().hwnd(), &client);
    // Stops the test if the client area is 642 pixels high or less, as 642 - 50 is not above 592.
    // The overlap that the capture below depends on would then be missing.
    ASSERT_GT(client.bottom - 50, 592) << "the browser box reaches under the label";
    RECT outer{};
    GetWindowRect(UnitWindow(viewer::kLabel2), &outer);
    EXPECT_EQ(outer.right - outer.left, 360);
    EXPECT_EQ(outer.bottom - outer.top, 40);

    const RECT label = Rect(0, 592, 360, 40);
    // The capture is taken through the main window and not through the label, so it shows whatever
    // lies on top at that place. If the browser box covered the label, the count below would fall
    // short.
    const Capture shot = Capture::OfClient(Window().hwnd(), &label);
    // A full count means every pixel is button face, so a frame line or a single pixel of caption
    // would fail it.
    EXPECT_EQ(shot.Count(GetSysColor(COLOR_BTNFACE)), 360 * 40);
}

// With the browser box hidden and the window in a colour of its own, every
// pixel that the labels would draw shows against it.
TEST_F(ProgramLabels, OnlyLabel2ShowsAndOnlyItsRectangle) {
    constexpr COLORREF kWindowColor = RGB(0x40, 0xA0, 0x40);
    // The box is hidden before the window is recoloured because it lies over the same area and
    // would hide the window colour there. Settle must follow, since the captures read what has
    // reached the screen.
    Write(viewer::kHtmlViewer1, rt::kPropVisible, 0);
    Write(rt::kWindowUnitId, core::kWindowBackColor, kWindowColor);
    Settle();

    EXPECT_FALSE(IsWindowVisible(UnitWindow(viewer::kLabel1)));
    RECT client{};
    GetClientRect(Window().hwnd(), &client);
    // The width is cut to the client area, and the check below multiplies the capture's own width
    // and height, so it holds for a narrow window too. The explicit LONG is needed because 760 is
    // an int.
    const RECT label1 = Rect(0, 288, std::min<LONG>(760, client.right), 40);  // as far as the client area reaches
    const Capture atLabel1 = Capture::OfClient(Window().hwnd(), &label1);
    EXPECT_EQ(atLabel1.Count(kWindowColor), atLabel1.width() * atLabel1.height()) << "标签1 draws nothing";

    // 标签2 and its surroundings, left of the hyperlink box.
    const RECT around = Rect(0, 560, 400, 100);
    const Capture atLabel2 = Capture::OfClient(Window().hwnd(), &around);
    // The bounds count from the capture's corner, not the window's, hence the subtraction of 560:
    // the label's rows 592 to 632 become 32 to 72. Together with the count of 360 * 40, which is
    // the area of those bounds, this shows a solid rectangle with nothing around it.
    const RECT bounds = atLabel2.BoundsOfOtherThan(kWindowColor);
    EXPECT_EQ(bounds.left, 0);
    EXPECT_EQ(bounds.top, 592 - 560);
    EXPECT_EQ(bounds.right, 360);
    EXPECT_EQ(bounds.bottom, 632 - 560);
    EXPECT_EQ(atLabel2.Count(GetSysColor(COLOR_BTNFACE)), 360 * 40);

    // Puts the window colour and the browser box back. The checks above are EXPECT and not ASSERT,
    // so a failed one still reaches these writes.
    Write(rt::kWindowUnitId, core::kWindowBackColor, core::kNoColor);
    Write(viewer::kHtmlViewer1, rt::kPropVisible, 1);
    Settle();
}

TEST_F(ProgramLabels, TextColorWriteMarksTheLabelForRepaintWithoutErasing) {
    // Paints still waiting from earlier must be done before the logs start, or they would be
    // counted as the result of the writes below.
    Settle();
    HWND label1 = UnitWindow(viewer::kLabel1);
    HWND label2 = UnitWindow(viewer::kLabel2);
    MessageLog log1(label1, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});
    MessageLog log2(label2, {WM_PAINT, WM_ERASEBKGND, WM_NCPAINT});

    Write(viewer::kLabel1, core::kLabelTextColor, 0x0012A0C8);
    Write(viewer::kLabel2, core::kLabelTextColor, 0x0012A0C8);
    // Nothing is drawn inside the write; the whole label waits for its paint message.
    EXPECT_EQ(log2.CountOf(WM_PAINT), 0);
    RECT update{};
    // FALSE asks for the waiting area without erasing it, so the question itself does not send the
    // WM_ERASEBKGND that is counted later. No messages may be pumped between the write and this
    // call, or the area would already be painted and empty.
    EXPECT_TRUE(GetUpdateRect(label2, &update, FALSE));
    EXPECT_EQ(update.left, 0);
    EXPECT_EQ(update.top, 0);
    EXPECT_EQ(update.right, 360);
    EXPECT_EQ(update.bottom, 40);
    // The new value can be read before any paint has happened, and for the hidden label as well:
    // storing does not depend on drawing.
    EXPECT_EQ(Read(viewer::kLabel2, core::kLabelTextColor), 0x0012A0C8u);
    EXPECT_EQ(Read(viewer::kLabel1, core::kLabelTextColor), 0x0012A0C8u);

    Settle();
    EXPECT_EQ(log2.CountOf(WM_PAINT), 1);
    EXPECT_EQ(log2.CountOf(WM_ERASEBKGND), 0);
    EXPECT_EQ(log1.CountOf(WM_PAINT), 0) << "a hidden label is not repainted";
    EXPECT_FALSE(IsWindowVisible(label1));

    // The repaint draws the same plain rectangle.
    const RECT label = Rect(0, 592, 360, 40);
    // The count is the same as before the colour was written, so nothing in this label is drawn in
    // its text colour.
    EXPECT_EQ(Capture::OfClient(Window().hwnd(), &label).Count(GetSysColor(COLOR_BTNFACE)), 360 * 40);
}

TEST_F(ProgramLabels, HidingTheHiddenLabelChangesNothing) {
    Write(viewer::kLabel1, rt::kPropVisible, 0);
    EXPECT_FALSE(IsWindowVisible(UnitWindow(viewer::kLabel1)));
    // The window and the unit's own flags hold the visibility separately, so both are checked
    // after a write that repeats the present state.
    EXPECT_EQ(UnitOf(viewer::kLabel1).settings().flags & core::kFlagVisible, 0u);
}

TEST_F(ProgramLabels, LabelsAreNoFocusCandidates) {
    for (core::Unit* unit : Window().FocusCandidates()) {
        EXPECT_NE(unit->id(), viewer::kLabel1);
        EXPECT_NE(unit->id(), viewer::kLabel2);
    }
    // Asks the unit itself, as the loop above would also pass if the list were empty.
    EXPECT_FALSE(UnitOf(viewer::kLabel2).TakesFocus());
}

// ---------------------------------------------------------------------------
// Labels of the test's own, one for each thing to see.

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Lies between white and black, so that a copy in either of them stands out from the background in
// the text effect test.
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// The ids run on from the first one, so kAlignCentre is 0x16020002 and kHidden is 0x16020010. A
// new entry in the middle shifts those after it, which does no harm as long as the labels are
// addressed by name.
enum OwnLabel : rt::UnitId {
    kAlignLeft = 0x16020001,
    kAlignCentre,
    kAlignRight,
    kAlignTop,
    kAlignBottom,
    kEffects,
    kBigFont,
    kShortFontRecord,
    kGradientBorder,
    kGradients,
    kPicture,
    kWrites,
    kOutOfRange,
    kRaisedSunkenFrame,
    kTabStop,
    kHidden,
};

// What one label needs to enter the window template. The flags default to visible; kTabStop and
// kHidden pass their own.
struct OwnLabelSetup {
    OwnLabel id;
    UnitPlace place;
    core::LabelSettings settings;
    std::uint32_t flags = core::kFlagVisible;
};

// Red on white, so that any pixel that is not white counts as ink. Both alignments run 0, 1, 2:
// left, centre, right across and top, middle, bottom down.
core::LabelSettings Captioned(const char* caption, std::int32_t horizontal, std::int32_t vertical) {
    core::LabelSettings s;
    s.caption = caption;
    s.textColor = kRed;
    s.backColor = kWhite;
    s.horizontalAlign = horizontal;
    s.verticalAlign = vertical;
    return s;
}

// Returns the record's bytes and not a font, so that a caller can also spoil the length. A
// negative height asks for the height of the characters rather than of the whole line.
core::Bytes FontOf(std::int32_t height, const char* face) {
    core::FontRecord font;
    font.height = height;
    font.weight = 400;
    font.charSet = 0x86;
    font.outPrecision = 3;
    font.clipPrecision = 2;
    font.quality = 1;
    font.pitchAndFamily = 0x22;
    font.faceName = face;
    return core::WriteFontRecord(font);
}

std::vector<OwnLabelSetup> OwnLabelSetups() {
    std::vector<OwnLabelSetup> setups;
    setups.push_back({kAlignLeft, {10, 10, 200, 40}, Captioned("WWW", 0, 1)});
    setups.push_back({kAlignCentre, {220, 10, 200, 40}, Captioned("WWW", 1, 1)});
    setups.push_back({kAlignRight, {430, 10, 200, 40}, Captioned("WWW", 2, 1)});
    setups.push_back({kAlignTop, {10, 60, 200, 60}, Captioned("WWW", 1, 0)});
    setups.push_back({kAlignBottom, {220, 60, 200, 60}, Captioned("WWW", 1, 2)});

    core::LabelSettings effects = Captioned("WWW", 1, 1);
    effects.backColor = kGrey;
    setups.push_back({kEffects, {430, 60, 200, 60}, effects});

    core::LabelSettings big = Captioned("WWW", 0, 1);
    big.font = FontOf(-29, "Tahoma");
    setups.push_back({kBigFont, {10, 130, 200, 40}, big});
    core::LabelSettings shortRecord = Captioned("WWW", 0, 1);
    shortRecord.font = FontOf(-29, "Tahoma");
    // One byte less than the sixty of a full record. All else equals kBigFont, so a difference in
    // drawing comes from the length alone.
    shortRecord.font.pop_back();
    setups.push_back({kShortFontRecord, {220, 130, 200, 40}, shortRecord});

    core::LabelSettings border;
    // Any text left in the caption would add pixels that the exact counts of this label do not
    // allow for. The gradient, picture and hidden labels are cleared for the same reason.
    border.caption.clear();
    border.backColor = kWhite;
    border.borderStyle = core::kLabelBorderGradient;
    // Eight pixels on each side of a 200 x 40 label leave 184 x 24 for the background.
    border.gradientBorderWidth = 8;
    border.gradientBorderColor1 = kRed;
    border.gradientBorderColor2 = kGreen;
    border.gradientBorderColor3 = kBlue;
    setups.push_back({kGradientBorder, {430, 130, 200, 40}, border});

    core::LabelSettings gradients;
    gradients.caption.clear();
    gradients.backColor = kWhite;
    gradients.gradientBackColor1 = kRed;
    gradients.gradientBackColor2 = kGreen;
    gradients.gradientBackColor3 = kBlue;
    setups.push_back({kGradients, {10, 180, 200, 40}, gradients});

    core::LabelSettings picture;
    picture.caption.clear();
    picture.backColor = kWhite;
    // The picture itself is written later by the tests. At 40 x 40 the label holds exactly ten by
    // ten copies of the 4 x 4 bitmap.
    setups.push_back({kPicture, {220, 180, 40, 40}, picture});

    core::LabelSettings writes;
    setups.push_back({kWrites, {280, 180, 100, 40}, writes});

    core::LabelSettings outOfRange;
    // These values travel in the settings record and so test the loading of a label, whereas
    // kWrites tests the property writes. On loading, 9 becomes 3, the border style 8 becomes 6 and
    // the width 2 becomes 5.
    outOfRange.textEffect = 9;
    outOfRange.borderStyle = 8;
    outOfRange.gradientBorderWidth = 2;
    outOfRange.backPictureLayout = 7;
    outOfRange.gradientBackStyle = 12;
    outOfRange.horizontalAlign = -3;
    outOfRange.verticalAlign = 5;
    setups.push_back({kOutOfRange, {400, 180, 100, 40}, outOfRange});

    core::LabelSettings raisedSunken;
    raisedSunken.borderStyle = core::kLabelBorderSunkenRaised;
    setups.push_back({kRaisedSunkenFrame, {520, 180, 100, 40}, raisedSunken});

    setups.push_back({kTabStop, {10, 230, 100, 30}, core::LabelSettings{}, core::kFlagVisible | core::kFlagTabStop});

    core::LabelSettings hidden;
    hidden.caption.clear();
    hidden.backColor = kWhite;
    // The last argument replaces the default flags with none, so the label starts out hidden.
    setups.push_back({kHidden, {520, 230, 100, 40}, hidden, 0});
    return setups;
}

class OwnLabels : public ::testing::Test {
protected:
    // One window serves the whole suite. What a test writes to a label stays there for the next
    // one, so tests that share a label either set their starting state or put values back.
    static void SetUpTestSuite() {
        std::vector<core::UnitDefinition> units;
        for (const OwnLabelSetup& setup : OwnLabelSetups())
            units.push_back(MakeUnitDefinition(setup.id, rt::kTypeLabel, setup.place, setup.flags,
                                               core::WriteSettingsRecord(setup.settings)));
        // Static, so that the template outlives this function and lasts while the tests run. It is
        // filled by a separate assignment because a static initializer would run once, even if the
        // suite is set up again.
        static std::vector<std::uint8_t> bytes;
        bytes = OneWindowTemplate("labels", {40, 40, 700, 320}, units);
        static const HandlerTable handlers = {{&NoOp, nullptr}};
        StartAndLoad(ImageWith(handlers, bytes));
        Settle();
    }
    static void TearDownTestSuite() { EndRun(); }

    static Capture Shot(OwnLabel id) { return Capture::OfClient(UnitWindow(id)); }
    // A property write leaves the label waiting for its paint message. UpdateWindow delivers that
    // message at once where an area is waiting, and Settle then lets the result reach the screen
    // before a capture.
    static void Repainted() {
        for (const auto& unit : Window().units()) UpdateWindow(unit->hwnd());
        Settle();
    }
};

TEST_F(OwnLabels, CaptionIsAlignedAsHorizontalAndVerticalAlignSay) {
    struct Case {
        OwnLabel id;
        const char* name;
        int expectedLeft, expectedRight;     // -1: not checked
        int centreX, centreY;                // -1: not checked
        int expectedTop, expectedBottom;     // -1: not checked
    };
    // The expected numbers are label coordinates. The first three labels are 200 x 40, so their
    // middle is at 100, 20; the last two are 60 high, so the bottom one should end at 60.
    const Case cases[] = {
        {kAlignLeft, "left", 0, -1, -1, 20, -1, -1},
        {kAlignCentre, "centre", -1, -1, 100, 20, -1, -1},
        {kAlignRight, "right", -1, 200, -1, 20, -1, -1},
        {kAlignTop, "top", -1, -1, 100, -1, 0, -1},
        {kAlignBottom, "bottom", -1, -1, 100, -1, -1, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Capture shot = Shot(c.id);
        const RECT ink = shot.BoundsOfOtherThan(kWhite);
        // Without ink the bounds have no width, and the position checks below would compare
        // meaningless numbers.
        ASSERT_LT(ink.left, ink.right) << "no caption drawn";
        EXPECT_TRUE(InkOf(shot, kWhite, kRed)) << "drawn in TextColor";
        // Two pixels of slack, because a letter may start or end slightly inside the space its
        // font gives it. For the right-aligned label the ink must reach 198 of 200.
        if (c.expectedLeft >= 0) {
            EXPECT_LE(ink.left, c.expectedLeft + 2);
        }
        if (c.expectedRight >= 0) {
            EXPECT_GE(ink.right, c.expectedRight - 2);
        }
        if (c.centreX >= 0) {
            EXPECT_NEAR((ink.left + ink.right) / 2.0, c.centreX, 2.0);
        }
        if (c.centreY >= 0) {
            EXPECT_NEAR((ink.top + ink.bottom) / 2.0, c.centreY, 3.0);
        }
        // Vertical slack is wider, since alignment places the whole text line and the line is
        // higher than its letters. A W has nothing below the baseline, so the ink ends above the
        // bottom of the line.
        if (c.expectedTop >= 0) {
            EXPECT_LE(ink.top, c.expectedTop + 4);
        }
        if (c.expectedBottom >= 0) {
            EXPECT_GE(ink.bottom, c.expectedBottom - 4);
        }
    }
}

// The copy is the caption's own shape moved by whole pixels, so it widens the
// ink by exactly its offset; white copies show as light pixels, the black one
// as dark pixels, and only the sunken effect puts the copy above the caption.
TEST_F(OwnLabels, TextEffectDrawsItsCopyUnderOrBesideTheCaption) {
    struct Case {
        std::int32_t effect;
        int widening;       // of the ink to the right and down
        bool light, dark;   // white or black copy showing
        bool copyOnTop;     // the top row of ink is the copy's
    };
    const Case cases[] = {
        {core::kTextEffectNone, 0, false, false, false},
        {core::kTextEffectRaised, 1, true, false, false},
        {core::kTextEffectSunken, 1, true, false, true},
        {core::kTextEffectShadow, 2, false, true, false},
    };
    // The ink without an effect is the measure for all cases, so the label is brought to that
    // state first, whatever it held before.
    Write(kEffects, core::kLabelTextEffect, core::kTextEffectNone);
    Repainted();
    const RECT plain = Shot(kEffects).BoundsOfOtherThan(kGrey);
    ASSERT_LT(plain.left, plain.right);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Write(kEffects, core::kLabelTextEffect, static_cast<std::uint32_t>(c.effect));
        Repainted();
        const Capture shot = Shot(kEffects);
        const RECT ink = shot.BoundsOfOtherThan(kGrey);
        // Left and top stay fixed in every case, also for the sunken effect. There the copy takes
        // the caption's plain place and the caption itself moves one pixel right and down; for
        // raised and shadow the caption stays and the copy moves.
        EXPECT_EQ(ink.left, plain.left);
        EXPECT_EQ(ink.top, plain.top);
        EXPECT_EQ(ink.right, plain.right + c.widening);
        EXPECT_EQ(ink.bottom, plain.bottom + c.widening);
        EXPECT_EQ(shot.CountLight(200) > 0, c.light);
        EXPECT_EQ(shot.CountDark(60) > 0, c.dark);
        const RECT topRow{ink.left, ink.top, ink.right, ink.top + 1};
        // The top row tells raised from sunken, which both widen the ink by one and both show
        // light pixels. The limit of 160 is still above the grey background of 128.
        EXPECT_EQ(shot.CountLight(160, &topRow) > 0, c.copyOnTop);
    }
    Write(kEffects, core::kLabelTextEffect, core::kTextEffectNone);
}

// The three labels have the same size, caption and alignment and differ in the font alone, so
// equal ink bounds mean the same font was used.
TEST_F(OwnLabels, SixtyByteFontRecordMakesTheFontAndAnyOtherLengthTheDefaultGuiFont) {
    const RECT big = Shot(kBigFont).BoundsOfOtherThan(kWhite);
    const RECT fallback = Shot(kShortFontRecord).BoundsOfOtherThan(kWhite);
    const RECT plain = Shot(kAlignLeft).BoundsOfOtherThan(kWhite);
    EXPECT_GE(big.bottom - big.top, 16) << "a character height of 29 pixels";
    EXPECT_LT(plain.bottom - plain.top, 16);
    EXPECT_EQ(fallback.left, plain.left);
    EXPECT_EQ(fallback.top, plain.top);
    EXPECT_EQ(fallback.right, plain.right);
    EXPECT_EQ(fallback.bottom, plain.bottom);
}

TEST_F(OwnLabels, GradientBorderRunsThroughItsColoursFromTheOuterEdgeIn) {
    const Capture shot = Shot(kGradientBorder);
    ASSERT_EQ(shot.width(), 200);
    // The gradient is painted inside the client area. A frame style would take its space from that
    // area, and the label would no longer be 200 pixels wide inside.
    EXPECT_EQ(GetWindowLongW(UnitWindow(kGradientBorder), GWL_EXSTYLE) &
                  (WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE),
              0);
    EXPECT_EQ(shot.At(0, 20), kRed);
    EXPECT_EQ(shot.At(199, 20), kRed);
    EXPECT_EQ(shot.At(100, 0), kRed);
    EXPECT_EQ(shot.At(0, 0), kRed);
    // Rings 0 to 7 have their middle at 3.5, between two pixels, so no ring has to be pure green
    // and a wide tolerance is allowed. The first and last rings are exact.
    EXPECT_TRUE(CloseTo(shot.At(4, 20), kGreen, 80)) << std::hex << shot.At(4, 20);
    EXPECT_EQ(shot.At(7, 20), kBlue);
    // Rows 32 to 39 are the lower border, so 32 is its innermost row and 31 the last row of
    // background.
    EXPECT_EQ(shot.At(100, 32), kBlue);
    // The background fills only what the border leaves.
    EXPECT_EQ(shot.At(8, 20), kWhite);
    EXPECT_EQ(shot.At(191, 31), kWhite);
    // 184 * 24 = 4416 white pixels, which also rules out gaps in the border.
    EXPECT_EQ(shot.Count(kWhite), (200 - 16) * (40 - 16));
}

TEST_F(OwnLabels, GradientBackgroundRunsAsItsStyleSays) {
    struct Probe {
        int x, y;
        COLORREF expected;
    };
    struct Case {
        std::int32_t style;
        std::vector<Probe> probes;
    };
    // The last pixel is 199, 39. Styles 1 to 4 run down, right and along the two diagonals; 5 to 8
    // are the same lines in reverse. On a diagonal the two corners off the line lie halfway, so
    // both are green.
    const Case cases[] = {
        {1, {{100, 0, kRed}, {100, 20, kGreen}, {100, 39, kBlue}}},
        {2, {{0, 20, kRed}, {100, 20, kGreen}, {199, 20, kBlue}}},
        {3, {{0, 0, kRed}, {199, 0, kGreen}, {0, 39, kGreen}, {199, 39, kBlue}}},
        {4, {{199, 0, kRed}, {0, 0, kGreen}, {199, 39, kGreen}, {0, 39, kBlue}}},
        {5, {{100, 0, kBlue}, {100, 20, kGreen}, {100, 39, kRed}}},
        {6, {{0, 20, kBlue}, {199, 20, kRed}}},
        {7, {{0, 0, kBlue}, {199, 39, kRed}}},
        {8, {{199, 0, kBlue}, {0, 39, kRed}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Write(kGradients, core::kLabelGradientBackStyle, static_cast<std::uint32_t>(c.style));
        Repainted();
        const Capture shot = Shot(kGradients);
        // No mix of the neighbouring colours of this gradient is white, so one white pixel would
        // mean a spot that the gradient missed.
        EXPECT_EQ(shot.Count(kWhite), 0) << "the gradient leaves nothing to the background colour";
        for (const Probe& p : c.probes)
            EXPECT_TRUE(CloseTo(shot.At(p.x, p.y), p.expected, 40))
                << p.x << "," << p.y << ": " << std::hex << shot.At(p.x, p.y);
    }

    // With fewer than two colours there is no gradient: the background colour fills the label.
    Write(kGradients, core::kLabelGradientBackColor2, core::kNoColor);
    // One colour is left while the style is still 8 from the last case, so it is the missing
    // colours and not the style that end the gradient.
    Write(kGradients, core::kLabelGradientBackColor3, core::kNoColor);
    Repainted();
    EXPECT_EQ(Shot(kGradients).Count(kWhite), 200 * 40);
    Write(kGradients, core::kLabelGradientBackStyle, 0);
}

// A 4 x 4 bottom-up 24-bit BMP file of one colour.
core::Bytes SolidBitmapFile(COLORREF color) {
    core::Bytes file = {'B', 'M'};
    auto u32 = [&file](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&file](std::uint16_t v) {
        file.push_back(static_cast<std::uint8_t>(v));
        file.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    // The whole file is 14 + 40 + 48 = 102 bytes. A row of four pixels takes 12 bytes, already a
    // multiple of four, so it needs no padding.
    u32(14 + 40 + 4 * 12);
    u32(0);
    u32(14 + 40);
    u32(40);
    u32(4);
    // A positive height makes the rows run from the bottom up; with one colour the order does not
    // show.
    u32(4);
    u16(1);
    u16(24);
    u32(0);
    u32(4 * 12);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    for (int i = 0; i < 16; ++i) {
        // A bitmap stores blue before green and red, the reverse of a COLORREF.
        file.push_back(GetBValue(color));
        file.push_back(GetGValue(color));
        file.push_back(GetRValue(color));
    }
    return file;
}

// A byte set {DWORD 1, DWORD length, bytes} as a property value holds it.
std::vector<std::uint8_t> ByteSetRecord(const core::Bytes& bytes) {
    core::ByteWriter out;
    out.WriteU32(1);
    // The block brings its own length, so the 102-byte bitmap becomes a record of 4 + 4 + 102 =
    // 110 bytes.
    out.WriteBlock(bytes);
    return out.Take();
}

TEST_F(OwnLabels, BackPictureIsPlacedAsItsLayoutSays) {
    // The record is handed over by its address in a 32-bit value, which works where pointers have
    // 32 bits. The vector stays alive until the test ends.
    const std::vector<std::uint8_t> picture = ByteSetRecord(SolidBitmapFile(kMagenta));
    rt::WriteUnitProperty(kStartupWindow, kPicture, core::kLabelBackPicture, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(picture.data())), 0);
    struct Case {
        std::int32_t layout;
        int magenta;  // pixels of the picture on the 40 x 40 label
        RECT where;   // where they are
    };
    // Centred means (40 - 4) / 2 = 18, so the picture covers 18 up to 22 both ways. Tiled, a
    // hundred copies cover all 1600 pixels.
    const Case cases[] = {
        {core::kPictureAtCorner, 16, {0, 0, 4, 4}},
        {core::kPictureTiled, 40 * 40, {0, 0, 40, 40}},
        {core::kPictureCentred, 16, {18, 18, 22, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        Write(kPicture, core::kLabelBackPictureLayout, static_cast<std::uint32_t>(c.layout));
        Repainted();
        const Capture shot = Shot(kPicture);
        EXPECT_EQ(shot.Count(kMagenta), c.magenta);
        // The same number in the whole label and inside the rectangle means that no pixel of the
        // picture lies outside it.
        EXPECT_EQ(shot.Count(kMagenta, &c.where), c.magenta);
        EXPECT_EQ(shot.Count(kWhite), 40 * 40 - c.magenta) << "the background colour fills the rest";
    }
}

TEST_F(OwnLabels, WrittenValuesAreBroughtIntoTheirRanges) {
    struct Case {
        int property;
        std::uint32_t written;
        std::uint32_t stored;
    };
    // Numbers are read as signed and moved to the nearest end of their range: an effect of -1
    // becomes 0 and 5 becomes 3, and the border width never goes below 5. Word wrap turns any
    // value but 0 into 1. Colours are kept bit for bit, even with a high byte set.
    const Case cases[] = {
        {core::kLabelTextEffect, static_cast<std::uint32_t>(-1), 0},
        {core::kLabelTextEffect, 2, 2},
        {core::kLabelTextEffect, 5, 3},
        {core::kLabelBorderStyle, static_cast<std::uint32_t>(-2), 0},
        {core::kLabelBorderStyle, 9, 6},
        {core::kLabelGradientBorderWidth, 4, 5},
        {core::kLabelGradientBorderWidth, static_cast<std::uint32_t>(-100), 5},
        {core::kLabelGradientBorderWidth, 6, 6},
        {core::kLabelBackPictureLayout, 3, 2},
        {core::kLabelGradientBackStyle, 9, 8},
        {core::kLabelGradientBackStyle, static_cast<std::uint32_t>(-1), 0},
        {core::kLabelHorizontalAlign, 3, 2},
        {core::kLabelVerticalAlign, static_cast<std::uint32_t>(-1), 0},
        {core::kLabelWordWrap, 7, 1},
        {core::kLabelWordWrap, 0, 0},
        {core::kLabelTextColor, 0x12345678, 0x12345678},
        {core::kLabelBackColor, 0xFF000000, 0xFF000000},
        {core::kLabelGradientBorderColor2, 0x00ABCDEF, 0x00ABCDEF},
        {core::kLabelGradientBackColor3, 0x00FEDCBA, 0x00FEDCBA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.property) + " <- " + std::to_string(static_cast<std::int32_t>(c.written)));
        Write(kWrites, c.property, c.written);
        EXPECT_EQ(Read(kWrites, c.property), c.stored);
    }
    // The cases leave border style 6 behind, and other tests use this label too.
    Write(kWrites, core::kLabelBorderStyle, 0);
}

TEST_F(OwnLabels, RecordValuesOutOfRangeAreBroughtIntoTheirRanges) {
    // Nothing has been written to this label since loading, so these reads show what became of the
    // record's values.
    EXPECT_EQ(Read(kOutOfRange, core::kLabelTextEffect), 3u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelBorderStyle), 6u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelGradientBorderWidth), 5u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelBackPictureLayout), 2u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelGradientBackStyle), 8u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelHorizontalAlign), 0u);
    EXPECT_EQ(Read(kOutOfRange, core::kLabelVerticalAlign), 2u);
}

TEST_F(OwnLabels, BorderStyleGivesTheFrameStyles) {
    // Limits the comparison to the frame styles, so other extended styles of the window do not
    // matter.
    constexpr DWORD kEx = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME | WS_EX_STATICEDGE;
    struct Case {
        std::int32_t border;
        DWORD style, exStyle;
    };
    // The rows run in order on one window, so each also checks that the frame before it is gone:
    // from 4 to 5 both extended styles must vanish and WS_BORDER appear. Style 6 is the gradient,
    // which the label paints itself without a frame style. The second 0 shows that a label can
    // lose its border again.
    const Case cases[] = {
        {0, 0, 0},
        {1, 0, WS_EX_CLIENTEDGE},
        {2, 0, WS_EX_DLGMODALFRAME},
        {3, 0, WS_EX_STATICEDGE},
        {4, 0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME},
        {5, WS_BORDER, 0},
        {6, 0, 0},
        {0, 0, 0},
    };
    HWND h = UnitWindow(kWrites);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.border);
        Write(kWrites, core::kLabelBorderStyle, static_cast<std::uint32_t>(c.border));
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)) & WS_BORDER, c.style);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(h, GWL_EXSTYLE)) & kEx, c.exStyle);
    }
    // A label made with a frame has it from the start.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(UnitWindow(kRaisedSunkenFrame), GWL_EXSTYLE)) & kEx,
              static_cast<DWORD>(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME));
}

TEST_F(OwnLabels, CaptionIsTheWindowTextAndDataBindingIsKept) {
    const char caption[] = "\xB1\xEA\xC7\xA9";  // 标签 in GBK
    rt::WriteUnitProperty(kStartupWindow, kWrites, core::kLabelCaption, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(caption)), 0);
    EXPECT_EQ(WindowText(UnitWindow(kWrites)), Wide("标签"));
    // The text is compared and not the address, so the check holds whether or not the label keeps
    // a copy of its own.
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Read(kWrites, core::kLabelCaption))),
                 caption);

    const char source[] = "Records1";
    const char column[] = "2";
    rt::WriteUnitProperty(kStartupWindow, kWrites, core::kLabelDataSource, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(source)), 0);
    rt::WriteUnitProperty(kStartupWindow, kWrites, core::kLabelDataColumn, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(column)), 0);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Read(kWrites, core::kLabelDataSource))),
                 source);
    EXPECT_STREQ(reinterpret_cast<const char*>(static_cast<std::uintptr_t>(Read(kWrites, core::kLabelDataColumn))),
                 column);
    EXPECT_EQ(WindowText(UnitWindow(kWrites)), Wide("标签")) << "the caption does not follow a binding";
}

// Each repaint makes brushes, fonts and pictures; with only a few hundred GDI
// handles left, a thousand repaints of each kind of label run out of them if
// a single object is kept from each repaint.
TEST_F(OwnLabels, RepaintsLeaveNoDrawingObjectsBehind) {
    const std::vector<std::uint8_t> picture = ByteSetRecord(SolidBitmapFile(kMagenta));
    rt::WriteUnitProperty(kStartupWindow, kPicture, core::kLabelBackPicture, rt::kWholeValue,
                          static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(picture.data())), 0);
    // Brings the picture, a gradient style and a text effect into play, so that the repaints below
    // go through these settings as well.
    Write(kPicture, core::kLabelBackPictureLayout, core::kPictureCentred);
    Write(kGradients, core::kLabelGradientBackStyle, 3);
    Write(kEffects, core::kLabelTextEffect, core::kTextEffectShadow);
    Repainted();
    const OwnLabel kinds[] = {kBigFont, kGradientBorder, kGradients, kPicture, kEffects, kAlignCentre};
    {
        constexpr int kHeadroom = 400;
        constexpr int kRepaints = 1000;
        GdiHandleSqueeze squeeze(kHeadroom);
        // Shows that the squeeze really took up handles. Without it a loss could go unnoticed, as
        // the remaining supply would be large enough.
        ASSERT_GT(squeeze.taken(), 10000);
        // RDW_UPDATENOW paints inside the call, so no messages have to be pumped. One object kept
        // per repaint of a single kind would add up to 1000, well over the 400 handles left.
        for (int i = 0; i < kRepaints; ++i)
            for (OwnLabel id : kinds) RedrawWindow(UnitWindow(id), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // Also finds a slower loss that has not yet used up the supply: 350 of the 400 handles
        // must still be available, which leaves room for 50 in other use.
        EXPECT_TRUE(squeeze.CanMake(kHeadroom - 50));
        // And the last repaints still drew everything.
        EXPECT_EQ(Shot(kPicture).Count(kMagenta), 16);
        EXPECT_EQ(Shot(kGradientBorder).At(0, 0), kRed);
        EXPECT_GE(Shot(kBigFont).BoundsOfOtherThan(kWhite).bottom - Shot(kBigFont).BoundsOfOtherThan(kWhite).top, 16);
    }
    // Runs after the block has ended the squeeze, so these writes have the full supply of handles
    // again.
    Write(kGradients, core::kLabelGradientBackStyle, 0);
    Write(kEffects, core::kLabelTextEffect, core::kTextEffectNone);
}

// A hidden label has nothing to repaint; once shown it is drawn whole, as last written.
TEST_F(OwnLabels, WritesWhileHiddenShowOnceTheLabelIsShown) {
    HWND h = UnitWindow(kHidden);
    ASSERT_FALSE(IsWindowVisible(h));
    Write(kHidden, core::kLabelBackColor, kMagenta);
    RECT update{};
    // Windows collects no update area for a window that is not visible, so the write can leave
    // nothing waiting here.
    EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
    Write(kHidden, rt::kPropVisible, 1);
    Settle();
    // The first paint after showing already uses the colour written while hidden: all 100 * 40
    // pixels are magenta.
    EXPECT_EQ(Shot(kHidden).Count(kMagenta), 100 * 40);
    Write(kHidden, core::kLabelBackColor, kGreen);
    Settle();
    EXPECT_EQ(Shot(kHidden).Count(kGreen), 100 * 40) << "and repainted on a write once shown";
    // Hides the label again, as the suite shares the window and this test expects to find it
    // hidden.
    Write(kHidden, rt::kPropVisible, 0);
}

TEST_F(OwnLabels, ALabelWithTheTabStopFlagIsStillNoFocusCandidate) {
    // Makes sure the flag arrived in the loaded unit. Without it, the label's absence from the
    // list would say nothing about the flag.
    ASSERT_TRUE(UnitOf(kTabStop).settings().flags & core::kFlagTabStop);
    for (core::Unit* unit : Window().FocusCandidates()) EXPECT_NE(unit->id(), kTabStop);
}

}  // namespace
