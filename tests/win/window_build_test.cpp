// Building the start-up window from the program's own template, in process:
// the order in which the units' windows are made, their parents, styles and
// stacking, which are shown, what holds while the created event runs, the
// events that follow it, the common properties and the keyboard focus; and,
// before that, where the runtime's start lets the support libraries in.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <objbase.h>

#include "support/format/template_codec.h"
#include "support/core/window_unit.h"
#include "support/format/label_settings.h"
#include "support/format/settings_record.h"
#include "tests/win/support/unit_template.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;
using viewer::kHtmlViewer1;
using viewer::kHyperLinker1;
using viewer::kLabel1;
using viewer::kLabel2;
using viewer::kTimer1;
using viewer::kTimer2;


// What the created-event handler saw.
struct CreatedSnapshot {
    // The starting values are the opposite of what the tests expect, so a handler that never ran
    // can't pass for one that saw the right state.
    bool ran = false;
    bool windowVisible = true;
    bool loopStarted = true;
    std::vector<rt::UnitId> unitsWithWindows;
    std::vector<rt::UnitId> unitsShown;  // WS_VISIBLE set
};
CreatedSnapshot created;
// Filled while the suite's single build runs and read by the tests afterwards. The numbers are
// event ids: 0 created, 3 moved, 4 resized.
std::vector<int> windowEvents;  // the window's bound events, in the order raised

// Runs in the middle of the build, called by the runtime. It records and leaves the judging to the
// tests, since the state it sees is gone by the time they run.
void OnCreated() {
    created.ran = true;
    windowEvents.push_back(0);
    core::LoadedWindow& window = Window();
    created.windowVisible = IsWindowVisible(window.hwnd()) != FALSE;
    created.loopStarted = core::Runtime::Get().loopStarted();
    for (const auto& unit : window.units()) {
        if (unit->HasLiveWindow()) created.unitsWithWindows.push_back(unit->id());
        // The style bit is read instead of asking IsWindowVisible, which answers no for any child
        // of a hidden window. At this point the parent is still hidden, so the list would come out
        // empty.
        if (unit->hwnd() != nullptr && (GetWindowLongW(unit->hwnd(), GWL_STYLE) & WS_VISIBLE))
            created.unitsShown.push_back(unit->id());
    }
}
void OnMoved() { windowEvents.push_back(3); }
void OnResized() { windowEvents.push_back(4); }

// Windows from the top down among `parent`'s children, as unit ids.
std::vector<rt::UnitId> StackOf(const core::LoadedWindow& window, HWND parent) {
    // GW_CHILD gives the topmost child and GW_HWNDNEXT the one below it. Only direct children are
    // walked, and windows that belong to no unit are left out.
    std::vector<rt::UnitId> stack;
    for (HWND h = GetWindow(parent, GW_CHILD); h != nullptr; h = GetWindow(h, GW_HWNDNEXT))
        for (const auto& unit : window.units())
            if (unit->hwnd() == h) stack.push_back(unit->id());
    return stack;
}

// Creation order, seen by a CBT hook: every window made on this thread.
std::vector<HWND> createdWindows;
HHOOK cbtHook = nullptr;
// The hook reports a window by its handle before the creation is finished, so the handle is stored
// and matched to a unit later. The next hook's answer is passed on because a nonzero value would
// stop the window from being created.
LRESULT CALLBACK RecordCreation(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) createdWindows.push_back(reinterpret_cast<HWND>(wParam));
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

// The keys that reached a window whose procedure is RecordKeys for a while.
std::vector<WPARAM> keysReceived;
WNDPROC targetProcedure = nullptr;
// Notes key presses and hands each message on to the procedure it replaced, so the window goes on
// behaving as usual while it is watched.
LRESULT CALLBACK RecordKeys(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN) keysReceived.push_back(wParam);
    return CallWindowProcW(targetProcedure, hwnd, message, wParam, lParam);
}

// The program's template with the window's events 3 and 4 bound too (handlers 4 and 5).
std::vector<std::uint8_t> TemplateWithMoveAndResizeBound() {
    // Handlers are numbered from 1. The pair {3, 4} therefore binds event 3 to the fourth entry of
    // the table in SetUpTestSuite, OnMoved, and {4, 5} binds event 4 to the fifth, OnResized.
    const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(bytes.data(), bytes.size());
    program.windows[0].units[0].bindings.push_back({3, 4});
    program.windows[0].units[0].bindings.push_back({4, 5});
    return core::WriteTemplate(program);
}

// One build serves the whole suite, so what a test writes to a unit stays for the tests after it.
// Those that check the designed state are declared before those that write properties.
class WindowBuild : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static const HandlerTable handlers = {
            {&OnCreated, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}, {&OnMoved, nullptr}, {&OnResized, nullptr}};
        // Static, like the handlers, so that both stay alive as long as the suite's run, which
        // outlasts this function.
        static const std::vector<std::uint8_t> bytes = TemplateWithMoveAndResizeBound();
        // The hook covers this thread alone and is in place just for the build, so windows made
        // later don't get into createdWindows.
        cbtHook = SetWindowsHookExW(WH_CBT, &RecordCreation, nullptr, GetCurrentThreadId());
        StartAndLoad(ImageWith(handlers, bytes));
        UnhookWindowsHookEx(cbtHook);
        // Gives messages left in the queue by the build time to be handled before the first test
        // looks at focus and events.
        PumpMessages(300);
    }
    static void TearDownTestSuite() { EndRun(); }
};

// The expected order is the template's order backwards after the window itself; compare the
// stacking test below, which lists the same six units from the top down.
TEST_F(WindowBuild, MakesTheWindowThenItsUnitsLastFirst) {
    const std::vector<rt::UnitId> expected = {rt::kWindowUnitId, kHtmlViewer1, kLabel1, kTimer1,
                                              kLabel2,           kHyperLinker1, kTimer2};
    // The hook also saw windows that belong to no unit, such as ones a unit makes for its own use.
    // Matching handles against the units drops them and keeps the order.
    std::vector<rt::UnitId> order;
    for (HWND h : createdWindows)
        for (const auto& unit : Window().units())
            if (unit->hwnd() == h) order.push_back(unit->id());
    EXPECT_EQ(order, expected);
}

TEST_F(WindowBuild, EveryUnitIsAChildOfTheWindowWithItsFlagsStyles) {
    // The expected differences are few: one label is disabled and the browser box alone can be
    // reached with the Tab key.
    struct Case {
        rt::UnitId id;
        bool disabled, tabStop;
    };
    const Case cases[] = {{kTimer2, false, false}, {kHyperLinker1, false, false}, {kLabel2, true, false},
                          {kTimer1, false, false}, {kLabel1, false, false},       {kHtmlViewer1, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.id));
        HWND h = UnitWindow(c.id);
        ASSERT_NE(h, nullptr);
        // GetParent returns the owner for a popup window, so this proves a parent only together
        // with the WS_CHILD check below.
        EXPECT_EQ(GetParent(h), Window().hwnd());
        const LONG style = GetWindowLongW(h, GWL_STYLE);
        EXPECT_TRUE(style & WS_CHILD);
        EXPECT_TRUE(style & WS_CLIPSIBLINGS);
        EXPECT_EQ((style & WS_DISABLED) != 0, c.disabled);
        EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabStop);
    }
}

TEST_F(WindowBuild, StacksTheUnitsInTemplateOrderFromTheTop) {
    const std::vector<rt::UnitId> expected = {kTimer2, kHyperLinker1, kLabel2, kTimer1, kLabel1, kHtmlViewer1};
    EXPECT_EQ(StackOf(Window(), Window().hwnd()), expected);
}

TEST_F(WindowBuild, ShowsOnlyTheVisibleUnitsThatAreNotTimers) {
    // IsWindowVisible also needs the parent to be visible, which holds here because the build is
    // over. The hidden label and the two timers do have windows; these are just not shown.
    for (rt::UnitId id : {kHtmlViewer1, kLabel2, kHyperLinker1}) EXPECT_TRUE(IsWindowVisible(UnitWindow(id))) << id;
    for (rt::UnitId id : {kLabel1, kTimer1, kTimer2}) EXPECT_FALSE(IsWindowVisible(UnitWindow(id))) << id;
}

TEST_F(WindowBuild, CreatedEventRunsWhileTheWindowIsStillHidden) {
    ASSERT_TRUE(created.ran);
    EXPECT_FALSE(created.windowVisible);
    EXPECT_FALSE(created.loopStarted);
    // Seven are the window's own unit and its six others: they all have their windows by the time
    // the event runs.
    EXPECT_EQ(created.unitsWithWindows.size(), 7u);
    // Sorted because the handler collected the units in the window's own order; the expected list
    // has to be written in ascending order of id.
    std::vector<rt::UnitId> shown = created.unitsShown;
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<rt::UnitId>{kHtmlViewer1, kLabel2, kHyperLinker1}));
    EXPECT_TRUE(IsWindowVisible(Window().hwnd())) << "shown once the build is over";
}

TEST_F(WindowBuild, RaisesMovedAndResizedAfterCreated) {
    // Later moves or sizes may add events, so only the first three are fixed. The assertion also
    // keeps begin() + 3 inside the vector.
    ASSERT_GE(windowEvents.size(), 3u);
    EXPECT_EQ(std::vector<int>(windowEvents.begin(), windowEvents.begin() + 3), (std::vector<int>{0, 3, 4}));
}

TEST_F(WindowBuild, TheWindowKeepsItsDesignedPlaceAndFrame) {
    RECT outer{};
    GetWindowRect(Window().hwnd(), &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 50);
    EXPECT_EQ(outer.right - outer.left, 412);
    EXPECT_EQ(outer.bottom - outer.top, 313);
    const LONG style = GetWindowLongW(Window().hwnd(), GWL_STYLE);
    // The mask includes styles that must be off as well: maximise box, sizing frame, popup and
    // child. Styles outside the mask aren't checked.
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME | WS_CLIPCHILDREN |
                       WS_POPUP | WS_CHILD),
              WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN);
    EXPECT_EQ(GetWindowLongW(Window().hwnd(), GWL_EXSTYLE) & (WS_EX_TOOLWINDOW | WS_EX_CLIENTEDGE), 0);
    // The runtime keeps a hidden owner window, as the start test below shows, but the start-up
    // window must not be owned.
    EXPECT_EQ(GetWindow(Window().hwnd(), GW_OWNER), nullptr);
    EXPECT_EQ(WindowText(Window().hwnd()), Wide("Quorvane电视直播"));
    EXPECT_EQ(ClassName(Window().hwnd()), core::WindowUnit::kDefaultClassName);
}

TEST_F(WindowBuild, TheWindowHasItsOwnIconsAtThirtyTwoPixels) {
    for (WPARAM which : {ICON_BIG, ICON_SMALL}) {
        // The icon still belongs to the window and isn't destroyed here. The two bitmaps from
        // GetIconInfo are copies and must be deleted.
        auto icon = reinterpret_cast<HICON>(SendMessageW(Window().hwnd(), WM_GETICON, which, 0));
        ASSERT_NE(icon, nullptr) << which;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bitmap{};
        GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
        // The small icon is expected at 32 pixels too, not at the usual small size.
        EXPECT_EQ(bitmap.bmWidth, 32) << which;
        EXPECT_EQ(bitmap.bmHeight, 32) << which;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
    }
}

TEST_F(WindowBuild, BrowserBoxHoldsTheFocusOnceShown) {
    HWND focus = GetFocus();
    HWND box = UnitWindow(kHtmlViewer1);
    // The browser may put the focus on a window nested inside the box, so descendants count as
    // well.
    EXPECT_TRUE(focus == box || IsChild(box, focus)) << "focus " << focus;
}

TEST_F(WindowBuild, CommonPropertiesAreLimited) {
    struct Case {
        int property;
        std::int32_t written;
        std::int32_t stored;
    };
    // Sizes are held between 0 and 32627, positions between -32627 and 32627. The last row shows
    // that a value within the limits is stored unchanged.
    const Case cases[] = {
        {rt::kPropWidth, -5, 0},         {rt::kPropWidth, 40000, 32627},  {rt::kPropHeight, -5, 0},
        {rt::kPropHeight, 40000, 32627}, {rt::kPropLeft, -40000, -32627}, {rt::kPropLeft, 40000, 32627},
        {rt::kPropTop, -40000, -32627},  {rt::kPropTop, 40000, 32627},    {rt::kPropWidth, 120, 120},
    };
    core::Unit& label = *Window().FindUnit(kLabel1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.property) + " <- " + std::to_string(c.written));
        // The value travels as 32 unsigned bits: -5 goes out as 0xFFFFFFFB. The runtime has to
        // read it as signed again, or it would end at the upper limit instead of 0.
        rt::WriteUnitProperty(kStartupWindow, kLabel1, c.property, rt::kWholeValue,
                              static_cast<std::uint32_t>(c.written), 0);
        const core::UnitDefinition& s = label.settings();
        const std::int32_t stored = c.property == rt::kPropLeft    ? s.left
                                    : c.property == rt::kPropTop   ? s.top
                                    : c.property == rt::kPropWidth ? s.width
                                                                   : s.height;
        // The stored setting and the real window are checked separately, since a limit applied to
        // just one of them would leave the two apart.
        EXPECT_EQ(stored, c.stored);
        RECT r{};
        GetWindowRect(label.hwnd(), &r);
        // Turns the rectangle's two corners from screen coordinates into the window's client area,
        // the frame in which left and top are given.
        MapWindowPoints(HWND_DESKTOP, Window().hwnd(), reinterpret_cast<POINT*>(&r), 2);
        const std::int32_t live = c.property == rt::kPropLeft    ? r.left
                                  : c.property == rt::kPropTop   ? r.top
                                  : c.property == rt::kPropWidth ? r.right - r.left
                                                                 : r.bottom - r.top;
        EXPECT_EQ(live, c.stored);
    }
    EXPECT_FALSE(IsWindowVisible(label.hwnd())) << "geometry writes leave a hidden label hidden";
}

TEST_F(WindowBuild, VisibleTrueLeavesATimerHidden) {
    rt::WriteUnitProperty(kStartupWindow, kTimer1, rt::kPropVisible, rt::kWholeValue, 1, 0);
    // The write is remembered in the flags although it has no effect on the screen.
    EXPECT_TRUE(Window().FindUnit(kTimer1)->settings().flags & core::kFlagVisible);
    EXPECT_FALSE(IsWindowVisible(UnitWindow(kTimer1)));
}

TEST_F(WindowBuild, DisableAndVisibleWritesReachTheLiveWindow) {
    // The label is designed disabled, so writing 0 first makes a real change and writing 1 brings
    // the designed state back.
    rt::WriteUnitProperty(kStartupWindow, kLabel2, rt::kPropDisable, rt::kWholeValue, 0, 0);
    EXPECT_TRUE(IsWindowEnabled(UnitWindow(kLabel2)));
    rt::WriteUnitProperty(kStartupWindow, kLabel2, rt::kPropDisable, rt::kWholeValue, 1, 0);
    EXPECT_FALSE(IsWindowEnabled(UnitWindow(kLabel2)));
    rt::WriteUnitProperty(kStartupWindow, kLabel2, rt::kPropVisible, rt::kWholeValue, 0, 0);
    EXPECT_FALSE(IsWindowVisible(UnitWindow(kLabel2)));
    // Writing 7 shows that a nonzero value other than 1 counts as true.
    rt::WriteUnitProperty(kStartupWindow, kLabel2, rt::kPropVisible, rt::kWholeValue, 7, 0);
    EXPECT_TRUE(IsWindowVisible(UnitWindow(kLabel2)));
}

TEST_F(WindowBuild, UnitIdZeroNamesTheWindowsOwnUnit) {
    const rt::EventHandler* byZero = core::Runtime::Get().FindEventHandler(kStartupWindow, 0, 0);
    const rt::EventHandler* byId = core::Runtime::Get().FindEventHandler(kStartupWindow, rt::kWindowUnitId, 0);
    ASSERT_NE(byZero, nullptr);
    // The same pointer, not merely an equal handler: id 0 and the window's own id lead to one
    // entry.
    EXPECT_EQ(byZero, byId);
    EXPECT_EQ(byZero->plain, &OnCreated);
    // Unbound events find nothing and report nothing.
    EXPECT_EQ(core::Runtime::Get().FindEventHandler(kStartupWindow, kHyperLinker1, 0), nullptr);
    // Event 9 is not among those bound for the window.
    EXPECT_EQ(core::Runtime::Get().FindEventHandler(kStartupWindow, rt::kWindowUnitId, 9), nullptr);
}

TEST_F(WindowBuild, EscEnterAndF1GoOnAsOrdinaryKeys) {
    HWND box = UnitWindow(kHtmlViewer1);
    for (WPARAM key : {VK_ESCAPE, VK_RETURN, VK_F1}) {
        // The message is built by hand and not posted, so the return value alone is tested; false
        // means the key was not swallowed. Without a focus window the browser box stands in.
        MSG press{GetFocus() != nullptr ? GetFocus() : box, WM_KEYDOWN, key, 0x00010001, 0, {}};
        EXPECT_FALSE(Window().windowUnit()->PreTranslateMessage(press)) << "key " << key;
    }
    // Through the runtime's own loop, which gives the units and the window
    // the first look at each key: both keys reach the window they were meant for.
    HWND focusBefore = GetFocus();
    HWND target = focusBefore != nullptr ? focusBefore : box;
    keysReceived.clear();
    // Replaces the procedure of the window the keys are sent to and keeps the old one for
    // RecordKeys to call. The list is emptied first, so it holds just what the loop delivers.
    targetProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordKeys)));
    // The low word is the repeat count of 1 and the byte above it the key's scan code: 01 for Esc
    // here, 1C for Enter in the next line.
    PostMessageW(target, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    PostMessageW(target, WM_KEYDOWN, VK_RETURN, 0x001C0001);
    PostQuitMessage(0);  // comes after the posted keys
    core::Runtime::Get().RunMessageLoop();
    // The old procedure goes back before the checks, so the window is restored even when one of
    // them fails.
    SetWindowLongPtrW(target, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(targetProcedure));
    EXPECT_TRUE(Window().IsAlive());
    // Enter and Esc have neither moved the focus nor, by the check above, closed the window.
    EXPECT_EQ(GetFocus(), focusBefore);
    EXPECT_EQ(keysReceived, (std::vector<WPARAM>{VK_ESCAPE, VK_RETURN}));
}


// ---- linked units ------------------------------------------------------------

void OnLabel2Event() {}

// The program's template with 标签1 linked to 标签2, 标签2 linked to 时钟1 (another
// type) and 标签2's event 0 bound to handler 4.
std::vector<std::uint8_t> TemplateWithLabel1LinkedToLabel2() {
    // The template is decoded, changed and encoded again, so the runtime reads the links the way
    // it reads those of a real program.
    const std::vector<std::uint8_t> bytes = ProgramTemplateBytes();
    core::ProgramTemplate program = *core::ReadTemplate(bytes.data(), bytes.size());
    for (core::UnitDefinition& unit : program.windows[0].units) {
        if (unit.unitId == kLabel1) unit.linkedUnit = kLabel2;
        if (unit.unitId == kLabel2) {
            unit.linkedUnit = kTimer1;
            unit.bindings.push_back({0, 4});
        }
    }
    return core::WriteTemplate(program);
}

// Unlike WindowBuild this starts a fresh run for each test, because one of them changes the links
// of the loaded units.
class LinkedUnits : public ::testing::Test {
protected:
    void SetUp() override {
        static const HandlerTable handlers = {
            {&NoOp, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}, {&OnLabel2Event, nullptr}};
        static const std::vector<std::uint8_t> bytes = TemplateWithLabel1LinkedToLabel2();
        StartAndLoad(ImageWith(handlers, bytes));
    }
    void TearDown() override { EndRun(); }
};

TEST_F(LinkedUnits, AUnitUsesTheBindingsOfTheUnitItLinksTo) {
    core::Runtime& runtime = core::Runtime::Get();
    // The lookup is made for 标签1 but ends at the handler that the template binds to 标签2, reached
    // over the link.
    const rt::EventHandler* found = runtime.FindEventHandler(kStartupWindow, kLabel1, 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->plain, &OnLabel2Event);
    EXPECT_EQ(runtime.FindEventHandler(kStartupWindow, kLabel2, 0), found) << "the link to a timer is not followed";
}

TEST_F(LinkedUnits, TheLookupEndsOnLinksThatComeBackRound) {
    // Links changed after the build, past the check that refuses such a window.
    UnitOf(kLabel2).mutableSettings().linkedUnit = kLabel1;
    // The links now run from 标签1 to 标签2 and back. Either answer is accepted, because what matters
    // is that the lookup returns at all instead of going round without end.
    const rt::EventHandler* found = core::Runtime::Get().FindEventHandler(kStartupWindow, kLabel1, 0);
    EXPECT_TRUE(found == nullptr || found->plain == &OnLabel2Event);
}

// ---- the libraries during the runtime's start -------------------------------

std::vector<std::string> startSteps;

// What a library's step finds: OLE on this thread, the hidden owner window.
std::string StartState(const char* step) {
    // The query fails on a thread without COM, hence the SUCCEEDED test. OLE needs a
    // single-threaded apartment; the first one in a process is reported as the main one, so both
    // kinds count.
    APTTYPE type{};
    APTTYPEQUALIFIER qualifier{};
    const bool ole = SUCCEEDED(CoGetApartmentType(&type, &qualifier)) && (type == APTTYPE_MAINSTA || type == APTTYPE_STA);
    HWND owner = core::Runtime::Get().hiddenOwner();
    // Gives the step's name followed by what was found, for example "connect ole owner", or the
    // bare name when neither is there.
    return std::string(step) + (ole ? " ole" : "") + (owner != nullptr && IsWindow(owner) ? " owner" : "");
}
void RecordPrepare() { startSteps.push_back(StartState("prepare")); }
void RecordConnect() { startSteps.push_back(StartState("connect")); }

TEST(RuntimeStart, PreparesEachLibraryOnceOleIsUpBeforeTheOwnerWindowAndConnectsItAfter) {
    constexpr rt::SupportLibrary kRecorded[] = {{&RecordPrepare, &RecordConnect}, {nullptr, &RecordConnect}};
    const std::vector<std::uint8_t> bytes = OneWindowTemplate("start", {40, 40, 300, 200}, {});
    const HandlerTable handlers = {{&NoOp, nullptr}};
    rt::ProgramImage image = ImageWith(handlers, bytes);
    image.libraries = kRecorded;
    // Has to match the length of kRecorded. The second library there has no prepare step, so a run
    // gives three entries and not four.
    image.libraryCount = 2;
    // The second run shows that a start after an end behaves the same. Its "prepare ole" without "
    // owner" also means that the first run's owner window is gone by then.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        startSteps.clear();
        core::Runtime::Get().Start(image);
        EXPECT_EQ(startSteps, (std::vector<std::string>{"prepare ole", "connect ole owner", "connect ole owner"}));
        EndRun();
    }
}

// ---- stacking within containers ---------------------------------------------

TEST(ContainerStacking, UnitsAreStackedInTemplateOrderInTheWindowAndInEachContainer) {
    // Moved into their container one after the other, 2 and 3 come out in the
    // reverse of their template order until the stacking puts them right.
    constexpr rt::UnitId kHolder = 0x60000001, kFirstHeld = 0x60000002, kSecondHeld = 0x60000003,
                         kAfterHolder = 0x60000004, kThirdHeld = 0x60000005;
    // One default label record serves all five units, since the test is about their places in the
    // tree and not their content.
    const core::Bytes label = core::WriteSettingsRecord(core::LabelSettings{});
    std::vector<core::UnitDefinition> units = {
        MakeUnitDefinition(kHolder, rt::kTypeLabel, {0, 0, 300, 200}, core::kFlagVisible, label),
        MakeUnitDefinition(kFirstHeld, rt::kTypeLabel, {10, 10, 50, 20}, core::kFlagVisible, label),
        MakeUnitDefinition(kSecondHeld, rt::kTypeLabel, {20, 20, 50, 20}, core::kFlagVisible, label),
        MakeUnitDefinition(kAfterHolder, rt::kTypeLabel, {0, 210, 300, 20}, core::kFlagVisible, label),
        MakeUnitDefinition(kThirdHeld, rt::kTypeLabel, {30, 30, 50, 20}, core::kFlagVisible, label),
    };
    // The held units aren't neighbours in the template: kAfterHolder stands between the second and
    // the third. The stacking must therefore pick out each parent's own units instead of relying
    // on runs of them.
    for (core::UnitDefinition& unit : units)
        if (unit.unitId != kHolder && unit.unitId != kAfterHolder) unit.container = kHolder;
    const std::vector<std::uint8_t> bytes = OneWindowTemplate("stacking", {40, 40, 400, 300}, units);
    const HandlerTable handlers = {{&NoOp, nullptr}};

    core::LoadedWindow& window = StartAndLoad(ImageWith(handlers, bytes));
    // Held units are children of the holder's window, so they don't appear among the window's
    // direct children; the next check walks the holder's own children.
    EXPECT_EQ(StackOf(window, window.hwnd()), (std::vector<rt::UnitId>{kHolder, kAfterHolder}));
    EXPECT_EQ(StackOf(window, window.FindUnit(kHolder)->hwnd()),
              (std::vector<rt::UnitId>{kFirstHeld, kSecondHeld, kThirdHeld}));
    EndRun();
}

}  // namespace
