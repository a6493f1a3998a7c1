// The browser box (超文本浏览框1) built in process from the program's own
// window template, with handlers of the test's own bound to the box's ten
// events, against a local HTTP server: its window and control, navigation,
// sizes, focus, its own properties, the events made from the control's
// notifications, and the release of everything it made.

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <exdisp.h>
#include <ocidl.h>

#include "support/core/gbk.h"
#include "support/format/template_codec.h"
#include "support/htmlview/com_ptr.h"
#include "support/htmlview/htmlview_library.h"
#include "support/format/htmlviewer_settings.h"
#include "support/htmlview/htmlviewer_unit.h"
#include "support/htmlview/ole_host.h"
#include "support/htmlview/server_preload.h"
#include "tests/win/support/child_process.h"
#include "tests/win/support/http_server.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;
using htmlview::ComPtr;
using htmlview::HtmlViewerUnit;

// Unit id of the box under test, taken from the program's own constants. Box(), Write() and
// TemplateForBox() all address the box by it.
constexpr rt::UnitId kBox = viewer::kHtmlViewer1;
// Fixes both the size of `answers` and the number of bindings TemplateForBox() makes. The
// OnBoxEvent instances in kHandlers have to cover the same range, 0 to 9.
constexpr int kEventCount = 10;
// Handlers 1 to 3 take the place of the program's and do nothing; the box's
// events 0 to 9 are bound to handlers 4 to 13.
constexpr std::uint32_t kFirstBoxHandler = 4;
// Upper limit for something that is expected to happen; such a wait ends as soon as it does.
constexpr DWORD kNavigationWaitMs = 5000;
// Time spent in full to show that something does not happen, since the absence of a request can
// only be seen by waiting. It makes each test that uses it at least this much slower.
constexpr DWORD kNoRequestWaitMs = 1500;

// One event of the box as its handler saw it.
struct Raised {
    // The box's event number, not the handler number: event 0 arrives through handler 4.
    int index = 0;
    // The low words of the argument records, read as signed so that a negative argument would show
    // as such.
    std::vector<std::int32_t> args;
    std::string url;         // `url` read during the event
    std::string caption;     // `Caption` read during the event
    std::string statusText;  // `StatusText` read during the event
};

// Global because the handlers are plain functions without a context pointer. Holds the events in
// the order they were raised; SetUp() empties it, and tests empty it again between their cases.
std::vector<Raised> raised;
// Indexed by event number. An empty entry makes the handler return a default EventResult, which
// stands for a handler that gives no result; SetUp() resets them all so that no answer leaks into
// the next test.
std::optional<rt::EventResult> answers[kEventCount];  // what each handler gives back

// Looks the unit up afresh on each call, so no reference outlives a run. Usable only between
// Start() and EndRun(), because the window found is dereferenced unchecked; a unit of another
// class makes the reference cast throw std::bad_cast.
HtmlViewerUnit& Box() {
    return dynamic_cast<HtmlViewerUnit&>(*core::Runtime::Get().FindWindow(kStartupWindow)->FindUnit(kBox));
}

std::string ReadText(int index) { return core::TextOf(Box().ReadOwnProperty(index, rt::kWholeValue)); }
// The value travels as an unsigned low word and is turned back into a signed number here.
std::int32_t ReadInteger(int index) {
    return static_cast<std::int32_t>(Box().ReadOwnProperty(index, rt::kWholeValue).low);
}

// Goes through the runtime's property entry instead of calling the unit, with the value in the low
// word and a high word of 0.
void Write(int index, std::uint32_t low) { rt::WriteUnitProperty(kStartupWindow, kBox, index, rt::kWholeValue, low, 0); }
// Passes the address of the characters as the 32-bit low word, so addresses must fit in 32 bits.
// The string has to live until the call returns; a temporary such as Path("/one") does, as it
// lasts to the end of the full expression.
void WriteText(int index, const std::string& text) {
    Write(index, static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(text.c_str())));
}

// A handler is not told which event called it, so there is one instance per event with the number
// compiled in.
template <int Index>
rt::EventResult OnBoxEvent(const rt::ArgumentRecord* args, int count) {
    // The texts are read here, inside the handler, because some of them have their event's value
    // only while the event is being handled. The finished record is stored before the answer goes
    // back to the box.
    Raised event;
    event.index = Index;
    for (int i = 0; i < count; ++i) {
        // EXPECT and not ASSERT, since the ASSERT macros compile only in functions that return
        // void.
        EXPECT_EQ(args[i].typeTag, rt::kTagInteger);
        event.args.push_back(static_cast<std::int32_t>(args[i].low));
    }
    // Each text is read only where its event gives it a meaning: a read of
    // `url` at other times takes the control's address as the stored text.
    if (Index == htmlview::kEventBeforeNavigate || Index == htmlview::kEventNavigateComplete ||
        Index == htmlview::kEventDocumentComplete)
        event.url = ReadText(htmlview::kUrl);
    // The caption has the reported title only during this event; outside it a read gives something
    // else, as AddressesAndTitlesReadDuringTheirEvents checks.
    if (Index == htmlview::kEventTitleChange) event.caption = ReadText(htmlview::kCaption);
    if (Index == htmlview::kEventStatusTextChange) event.statusText = ReadText(htmlview::kStatusText);
    raised.push_back(event);
    // With no answer set, the default EventResult goes back, which the cancelling tests expect to
    // count as "go on".
    return answers[Index].value_or(rt::EventResult{});
}

// Handler numbers start at 1, so handler n is element n - 1: the three empty entries are handlers
// 1 to 3, and the fourth, handler 4, is OnBoxEvent<0>. Adding or removing an entry shifts the
// later ones and breaks the match with kFirstBoxHandler.
const HandlerTable kHandlers = {
    {}, {}, {},
    {nullptr, &OnBoxEvent<0>}, {nullptr, &OnBoxEvent<1>}, {nullptr, &OnBoxEvent<2>}, {nullptr, &OnBoxEvent<3>},
    {nullptr, &OnBoxEvent<4>}, {nullptr, &OnBoxEvent<5>}, {nullptr, &OnBoxEvent<6>}, {nullptr, &OnBoxEvent<7>},
    {nullptr, &OnBoxEvent<8>}, {nullptr, &OnBoxEvent<9>},
};

// Copies the matching events in the order raised. Tests that navigate for real filter this way
// because the control reports other events, such as progress or status texts, in between.
std::vector<Raised> RaisedWithIndex(int index) {
    std::vector<Raised> found;
    for (const Raised& event : raised)
        if (event.index == index) found.push_back(event);
    return found;
}

// The program's template with the box's events bound, and its settings
// record replaced when one is given.
std::vector<std::uint8_t> TemplateForBox(const std::optional<core::Bytes>& record) {
    // Parses the template, edits it in memory and writes it back to bytes, so the test's box
    // differs from the program's only in its bindings and, if asked, its settings record.
    std::optional<core::ProgramTemplate> program =
        core::ReadTemplate(assets::window_template, assets::window_template_size);
    EXPECT_TRUE(program.has_value());
    for (core::WindowDefinition& window : program->windows) {
        for (core::UnitDefinition& unit : window.units) {
            if (unit.unitId != kBox) continue;
            // Drops the program's own bindings first; otherwise an event could be bound twice.
            unit.bindings.clear();
            // Event i goes to handler 4 + i, so event 0 is bound to handler 4 and event 9 to
            // handler 13.
            for (int i = 0; i < kEventCount; ++i)
                unit.bindings.push_back({i, kFirstBoxHandler + static_cast<std::uint32_t>(i)});
            // Without a record the one in the template stays as it is.
            if (record) unit.settings = *record;
        }
    }
    return core::WriteTemplate(*program);
}

// The child's outer rectangle in the client coordinates of its parent. MapWindowPoints takes the
// RECT as two points, its top left and bottom right corners, hence the count of 2.
RECT RectInParent(HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// True for the window itself and for its descendants, since the control may hand the focus on to a
// window of its own. GetFocus() sees only the calling thread's focus and gives null when another
// thread has it.
bool FocusIsWithin(HWND window) {
    HWND focus = GetFocus();
    return focus != nullptr && (focus == window || IsChild(window, focus));
}

// SetUp() does not build the window: each test calls Start() itself, so that it can choose the
// settings record or run the program several times. `started_` tells TearDown() whether a run is
// still open.
class HtmlViewerBox : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here keeps the test body from running; TearDown() still runs, but finds
        // `started_` false and ends nothing.
        ASSERT_TRUE(server_.listening());
        raised.clear();
        for (auto& answer : answers) answer.reset();
    }
    void TearDown() override {
        // A run left open would still be there when the next test starts its own, so it is ended
        // even when the test body stopped at a failed ASSERT.
        if (started_) EndRun();
    }

    // Builds the start-up window; `record` replaces the box's (empty) record.
    void Start(std::optional<core::Bytes> record = std::nullopt) {
        // Template and image are kept in members, so they stay in place after Start() returns and
        // for the whole run.
        template_ = TemplateForBox(record);
        image_ = ImageWith(kHandlers, template_);
        StartAndLoad(image_);
        // Set last: TearDown() must not end a run that never began.
        started_ = true;
    }

    std::string Path(const std::string& path) const { return server_.Url(path); }
    // The request line as the server records it. It takes the bare path, while Path() gives the
    // full address: a write of Path("/first") is expected to arrive as "GET /first HTTP/1.1".
    std::string Get(const std::string& path) const { return "GET " + path + " HTTP/1.1"; }

    // Made anew for each test, so request counts start at 0, but it outlives the separate runs
    // within one test.
    HttpServer server_;
    std::vector<std::uint8_t> template_;
    rt::ProgramImage image_{};
    bool started_ = false;
};

// The box window and the control's window are checked separately: the box carries the class
// settings and the tab stop, and the control is a plain visible child covering the box's 440 x 288
// client area.
TEST_F(HtmlViewerBox, WindowAndControlAsMade) {
    Start();
    HWND box = Box().hwnd();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(GetClassLongW(box, GCL_STYLE), static_cast<DWORD>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));
    EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(box, GCLP_HCURSOR)), LoadCursorW(nullptr, IDC_ARROW));
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(GetClassLongPtrW(box, GCLP_HBRBACKGROUND)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetClassLongPtrW(box, GCLP_HICON), 0u);
    // Shown by the build; tab stop from its flags; no border.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)),
              static_cast<DWORD>(WS_CHILD | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE));
    EXPECT_EQ(GetWindowLongW(box, GWL_EXSTYLE), 0);
    EXPECT_EQ(WindowText(box), L"");
    RECT client{};
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, 440);
    EXPECT_EQ(client.bottom, 288);

    HWND control = Box().controlWindow();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(GetParent(control), box);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)), static_cast<DWORD>(WS_CHILD | WS_VISIBLE));
    // Measured against the box's client area, so 0, 0 means the control leaves no margin.
    const RECT place = RectInParent(control);
    EXPECT_EQ(place.left, 0);
    EXPECT_EQ(place.top, 0);
    EXPECT_EQ(place.right, 440);
    EXPECT_EQ(place.bottom, 288);
}

TEST_F(HtmlViewerBox, EmptyRecordGivesTheDefaultsAndNavigatesNowhere) {
    Start();
    EXPECT_EQ(ReadInteger(htmlview::kFontSize), 2);
    EXPECT_EQ(ReadInteger(htmlview::kOffline), 0);
    EXPECT_EQ(ReadInteger(htmlview::kSilent), 0);
    // Looks at the stored text directly, because reading the property outside an event would
    // replace it with the control's address.
    EXPECT_EQ(Box().own().url, "");
    EXPECT_EQ(ReadText(htmlview::kStatusText), "");
    EXPECT_EQ(ReadInteger(htmlview::kPreviewInDesignMode), 0);
    // Messages are handled for the whole time, so that a navigation wrongly started would get the
    // chance to reach the server.
    PumpMessages(kNoRequestWaitMs);
    EXPECT_EQ(server_.RequestCount(), 0u);
}

// Each case is a complete run with its own record. The font size is brought into 0 to 4 here too:
// 9 from the record reads as 4, and -2 as 0.
TEST_F(HtmlViewerBox, RecordIsAppliedWhenTheBoxIsMade) {
    struct Case {
        htmlview::HtmlViewerSettings settings;
        std::int32_t fontSize;  // as read afterwards
        bool navigates;
    };
    htmlview::HtmlViewerSettings withUrl;
    withUrl.fontSize = 9;
    withUrl.url = Path("/from-record");
    htmlview::HtmlViewerSettings switches;
    switches.fontSize = -2;
    switches.offline = true;
    switches.silent = true;
    for (const Case& c : {Case{withUrl, 4, true}, Case{switches, 0, false}}) {
        SCOPED_TRACE(c.settings.url.empty() ? "switches" : "url");
        // The server counts across both runs. The first case starts from 0 and waits for 1
        // request; the second starts from 1 and must still find 1.
        const std::size_t before = server_.RequestCount();
        Start(core::WriteSettingsRecord(c.settings));
        EXPECT_EQ(ReadInteger(htmlview::kFontSize), c.fontSize);
        EXPECT_EQ(ReadInteger(htmlview::kOffline), c.settings.offline ? 1 : 0);
        EXPECT_EQ(ReadInteger(htmlview::kSilent), c.settings.silent ? 1 : 0);
        if (c.navigates) {
            ASSERT_TRUE(server_.WaitForRequests(before + 1, kNavigationWaitMs));
            EXPECT_EQ(server_.RequestLines().back(), Get("/from-record"));
        } else {
            PumpMessages(kNoRequestWaitMs);
            EXPECT_EQ(server_.RequestCount(), before);
        }
        // The navigation began while events were held back: no handler saw it.
        EXPECT_TRUE(RaisedWithIndex(htmlview::kEventBeforeNavigate).empty());
        EndRun();
        // Tells TearDown() that this run is already ended; without it the last run would be ended
        // twice.
        started_ = false;
    }
}

TEST_F(HtmlViewerBox, UrlWriteNavigatesAndAReadGivesTheControlsAddress) {
    Start();
    const std::string address = Path("/first");
    WriteText(htmlview::kUrl, address);
    // Checked before any message is handled: the write itself stores the text, while the request
    // follows later.
    EXPECT_EQ(Box().own().url, address);
    ASSERT_TRUE(server_.WaitForRequests(1, kNavigationWaitMs));
    EXPECT_EQ(server_.RequestLines(), std::vector<std::string>{Get("/first")});
    EXPECT_EQ(ReadText(htmlview::kUrl), address);

    // A read outside the events gives the control's address, which replaces the stored text.
    wchar_t other[] = L"about:blank";
    // Steers the control behind the box's back, so the stored text is still the old address until
    // a read fetches the new one. Navigate takes a non-const string, hence the writable array.
    Box().browser()->Navigate(other, nullptr, nullptr, nullptr, nullptr);
    // Navigation is asynchronous, so the property is read again and again until the control has
    // arrived. These reads are also what puts "about:blank" into the stored text checked next.
    ASSERT_TRUE(PumpUntil([] { return ReadText(htmlview::kUrl) == "about:blank"; }, kNavigationWaitMs));
    EXPECT_EQ(Box().own().url, "about:blank");
}

TEST_F(HtmlViewerBox, EveryUrlWriteNavigatesAgainEvenToTheSameAddress) {
    Start();
    // The repeated "/two" is the point of the test: a write that skipped an unchanged address
    // would leave the third wait without its request.
    const std::vector<std::string> paths = {"/one", "/two", "/two"};
    std::vector<std::string> expected;
    for (const std::string& path : paths) {
        WriteText(htmlview::kUrl, Path(path));
        expected.push_back(Get(path));
        // Waits for each request before the next write, since a new navigation could otherwise
        // replace one that has not reached the server yet.
        ASSERT_TRUE(server_.WaitForRequests(expected.size(), kNavigationWaitMs)) << path;
    }
    EXPECT_EQ(server_.RequestLines(), expected);
    EXPECT_EQ(Box().own().url, Path("/two"));
    EXPECT_EQ(RaisedWithIndex(htmlview::kEventBeforeNavigate).size(), paths.size());
}

TEST_F(HtmlViewerBox, EmptyUrlNavigatesWithoutError) {
    Start();
    WriteText(htmlview::kUrl, Path("/page"));
    ASSERT_TRUE(server_.WaitForRequests(1, kNavigationWaitMs));
    // Forgets the events of "/page", so the count of 2 below covers the two empty writes alone.
    raised.clear();

    WriteText(htmlview::kUrl, "");
    Write(htmlview::kUrl, 0);  // no text at all counts as empty
    ASSERT_TRUE(PumpUntil([] { return RaisedWithIndex(htmlview::kEventBeforeNavigate).size() == 2; },
                          kNavigationWaitMs));
    for (const Raised& event : RaisedWithIndex(htmlview::kEventBeforeNavigate)) EXPECT_EQ(event.url, "");
    EXPECT_EQ(Box().own().url, "");
    PumpMessages(500);
    EXPECT_TRUE(Box().HasLiveWindow());
    EXPECT_NE(Box().controlWindow(), nullptr);
    // The one request is that of "/page"; neither empty address reached the server.
    EXPECT_EQ(server_.RequestCount(), 1u);
}

// The writes build on each other, each changing one dimension and keeping the other: 300 wide,
// then 200 high gives 300 x 200, and width 0 then gives 0 x 200. Growing again after a zero or
// negative size shows that the control recovers from having had no area.
TEST_F(HtmlViewerBox, ControlFillsTheBoxAfterEverySizeWrite) {
    Start();
    struct SizeWrite {
        int property;
        std::int32_t value;
        int width, height;  // the box's client size afterwards
    };
    const SizeWrite writes[] = {
        {rt::kPropWidth, 300, 300, 288}, {rt::kPropHeight, 200, 300, 200}, {rt::kPropWidth, 0, 0, 200},
        {rt::kPropHeight, 0, 0, 0},      {rt::kPropWidth, 640, 640, 0},    {rt::kPropHeight, 480, 640, 480},
        {rt::kPropHeight, -5, 640, 0},   {rt::kPropHeight, 333, 640, 333},
    };
    HWND box = Box().hwnd();
    HWND control = Box().controlWindow();
    ASSERT_NE(control, nullptr);
    for (const SizeWrite& w : writes) {
        SCOPED_TRACE(std::string(w.property == rt::kPropWidth ? "width " : "height ") + std::to_string(w.value));
        // The cast keeps the bit pattern, so -5 arrives as 0xFFFFFFFB and has to be taken as
        // signed; the expected client height is then 0.
        Write(w.property, static_cast<std::uint32_t>(w.value));
        // Within the write itself: no message is handled in between.
        RECT client{};
        GetClientRect(box, &client);
        EXPECT_EQ(client.right, w.width);
        EXPECT_EQ(client.bottom, w.height);
        const RECT place = RectInParent(control);
        EXPECT_EQ(place.left, 0);
        EXPECT_EQ(place.top, 0);
        EXPECT_EQ(place.right, w.width);
        EXPECT_EQ(place.bottom, w.height);
    }
}

TEST_F(HtmlViewerBox, FocusGivenToTheBoxMovesToTheControl) {
    Start();
    HWND control = Box().controlWindow();
    ASSERT_NE(control, nullptr);
    // The window, once shown, passes its focus to the box, and the box to the control.
    EXPECT_TRUE(FocusIsWithin(control));
    // A plain window of the test's own, beside the box, to take the focus away.
    const core::UniqueWindow elsewhere(CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                                                       core::Runtime::Get().FindWindow(kStartupWindow)->hwnd(),
                                                       nullptr, GetModuleHandleW(nullptr), nullptr));
    ASSERT_TRUE(elsewhere);
    // The second round shows that the focus is passed on each time, not just when the box gets it
    // first.
    for (int round = 0; round < 2; ++round) {
        SetFocus(elsewhere.get());
        ASSERT_EQ(GetFocus(), elsewhere.get());
        // Focus goes to the box's own window, and by the time SetFocus returns it must already be
        // inside the control; no message loop runs in between.
        SetFocus(Box().hwnd());
        EXPECT_TRUE(FocusIsWithin(control)) << "round " << round;
        EXPECT_NE(GetFocus(), Box().hwnd());
    }
}

TEST_F(HtmlViewerBox, KeysTheControlDoesNotTranslateGoOnToTheLoop) {
    Start();
    HWND control = Box().controlWindow();
    ASSERT_NE(control, nullptr);
    // A success that is not S_OK (S_FALSE: "not mine") must not swallow the key.
    for (UINT message : {WM_KEYDOWN, WM_CHAR, WM_KEYUP}) {
        MSG key{control, message, 'A', 0x001E0001, GetTickCount(), {}};
        // False means the message was not consumed, so the caller's loop still translates and
        // dispatches it. True would make the key vanish.
        EXPECT_FALSE(Box().PreTranslateMessage(key)) << message;
    }
}

// The steps are 0 to 4: values inside stay, those below become 0 and those above become 4. The
// extremes INT_MIN and INT_MAX check that no arithmetic on the way overflows.
TEST_F(HtmlViewerBox, FontSizeIsBroughtIntoItsSteps) {
    Start();
    struct Case {
        std::int32_t written;
        std::int32_t stored;
    };
    for (const Case& c : {Case{7, 4}, Case{-3, 0}, Case{0, 0}, Case{4, 4}, Case{3, 3}, Case{1, 1},
                          Case{INT_MIN, 0}, Case{INT_MAX, 4}}) {
        // -3 is passed as 0xFFFFFFFD. Were it compared as unsigned it would end up as 4, not 0.
        Write(htmlview::kFontSize, static_cast<std::uint32_t>(c.written));
        EXPECT_EQ(ReadInteger(htmlview::kFontSize), c.stored) << "written " << c.written;
        EXPECT_EQ(Box().own().fontSize, c.stored);
    }
}

TEST_F(HtmlViewerBox, OfflineAndSilentReadTheControlsState) {
    Start();
    for (int property : {htmlview::kOffline, htmlview::kSilent}) {
        SCOPED_TRACE(property);
        // The zeros in between make each 1 or 5 a real change. 5 has to read back as 1, because
        // anything other than 0 counts as true.
        for (std::uint32_t written : {1u, 0u, 5u, 0u}) {
            Write(property, written);
            EXPECT_EQ(ReadInteger(property), written != 0 ? 1 : 0) << "written " << written;
        }
        // The read is the control's state, not the stored value.
        Write(property, 1);
        // Switches the control directly, so the box's last written value is 1 while the control's
        // state is false; a read of 0 proves which of the two is reported.
        if (property == htmlview::kOffline)
            Box().browser()->put_Offline(VARIANT_FALSE);
        else
            Box().browser()->put_Silent(VARIANT_FALSE);
        EXPECT_EQ(ReadInteger(property), 0);
    }
}

TEST_F(HtmlViewerBox, ReadOnlyAndDesignTimePropertiesIgnoreWrites) {
    Start();
    // The control may have a title already, so the caption is compared with what it was and not
    // with a fixed text.
    const std::string captionBefore = ReadText(htmlview::kCaption);
    WriteText(htmlview::kStatusText, "status");
    WriteText(htmlview::kCaption, "caption");
    Write(htmlview::kPreviewInDesignMode, 1);
    EXPECT_EQ(ReadText(htmlview::kStatusText), "");  // nothing reported yet
    EXPECT_EQ(ReadText(htmlview::kCaption), captionBefore);
    EXPECT_EQ(ReadInteger(htmlview::kPreviewInDesignMode), 0);
    PumpMessages(300);
    // The ignored writes must not raise events either, for instance a status or title change.
    EXPECT_TRUE(raised.empty());
}

// In an EventResult the first member says whether the handler gave a value and the second is that
// value. {true, 0} cancels; {false, 0} holds the same 0 but was not given, so the navigation goes
// on.
TEST_F(HtmlViewerBox, Event0SeesTheTargetAndOnlyFalseCancels) {
    Start();
    struct Case {
        const char* path;
        std::optional<rt::EventResult> answer;
        bool proceeds;
    };
    const Case cases[] = {
        {"/no-result", std::nullopt, true},
        {"/true", rt::EventResult{true, 1}, true},
        {"/false", rt::EventResult{true, 0}, false},
        {"/after-false", rt::EventResult{false, 0}, true},  // no value given: not a false
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        raised.clear();
        // Has to be set before the write, as the event can be raised from then on.
        answers[htmlview::kEventBeforeNavigate] = c.answer;
        const std::size_t before = server_.RequestCount();
        WriteText(htmlview::kUrl, Path(c.path));
        ASSERT_TRUE(PumpUntil([] { return !RaisedWithIndex(htmlview::kEventBeforeNavigate).empty(); },
                              kNavigationWaitMs));
        const std::vector<Raised> event0 = RaisedWithIndex(htmlview::kEventBeforeNavigate);
        // The target is already readable in the event, before the control has gone there.
        EXPECT_EQ(event0.front().url, Path(c.path));
        EXPECT_TRUE(event0.front().args.empty());
        if (c.proceeds) {
            ASSERT_TRUE(server_.WaitForRequests(before + 1, kNavigationWaitMs));
            EXPECT_EQ(server_.RequestLines().back(), Get(c.path));
        } else {
            PumpMessages(kNoRequestWaitMs);
            EXPECT_EQ(server_.RequestCount(), before) << server_.RequestLines().back();
            // Outside the event the control's own address again: the one before.
            EXPECT_EQ(ReadText(htmlview::kUrl), Path("/true"));
        }
    }
}

// Notifications delivered to the box's sink as the control delivers them:
// through the control's DWebBrowserEvents2 connection point.
class Notifications : public HtmlViewerBox {
protected:
    // Starts a run and then finds the sink the box has connected to the control. Tests can then
    // call it with chosen arguments, without depending on what a real page makes the control
    // report.
    void SetUp() override {
        HtmlViewerBox::SetUp();
        Start();
        ComPtr<IConnectionPointContainer> container = ComPtr<IWebBrowser2>::Share(Box().browser()).As<IConnectionPointContainer>();
        ASSERT_TRUE(container);
        ComPtr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.put()), S_OK);
        ComPtr<IEnumConnections> connections;
        ASSERT_EQ(point->EnumConnections(connections.put()), S_OK);
        CONNECTDATA data{};
        ULONG fetched = 0;
        // Takes the first connection, which is the box's own, as the box connects to this control
        // and the test does not.
        ASSERT_EQ(connections->Next(1, &data, &fetched), S_OK);
        ASSERT_EQ(fetched, 1u);
        // Wine's enumerator hands the sink out without adding a reference
        // (measured), so this one is not released here; the query adds one.
        ASSERT_EQ(data.pUnk->QueryInterface(IID_IDispatch, sink_.put_void()), S_OK);
    }
    void TearDown() override {
        // Gives the reference back before the run ends; held longer, it would keep the sink alive
        // after its box is gone.
        sink_.reset();
        HtmlViewerBox::TearDown();
    }

    // Arguments in the order in which the event interface lists them.
    void Send(DISPID id, std::vector<VARIANT> arguments) {
        // IDispatch::Invoke expects arguments last to first, so the readable order is turned round
        // here. The variants are copied as plain structures: texts and references still belong to
        // the caller.
        std::vector<VARIANT> reversed(arguments.rbegin(), arguments.rend());
        DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
        // The call is direct, so the box's handler has run by the time Send() returns and tests
        // can look at `raised` without handling messages.
        EXPECT_EQ(sink_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, DISPATCH_METHOD, &params, nullptr, nullptr, nullptr),
                  S_OK);
    }

    static VARIANT Integer(LONG value) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_I4;
        V_I4(&v) = value;
        return v;
    }
    // VARIANT_TRUE is -1, not 1, so a C++ bool must not be copied in directly.
    static VARIANT Boolean(bool value) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BOOL;
        V_BOOL(&v) = value ? VARIANT_TRUE : VARIANT_FALSE;
        return v;
    }
    // A null object, put where the control would pass the browser that the notification is about.
    static VARIANT Nothing() {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_DISPATCH;
        V_DISPATCH(&v) = nullptr;
        return v;
    }
    // A text held by this fixture (a BSTR variant).
    VARIANT Text(const std::wstring& text) {
        // The variant only borrows the BSTR; `texts_` frees it with the fixture. It must not be
        // passed to VariantClear, which would free it a second time.
        texts_.emplace_back(std::make_unique<htmlview::UniqueBstr>(text.c_str()));
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BSTR;
        V_BSTR(&v) = texts_.back()->get();
        return v;
    }
    // A variant by reference, as the control passes addresses.
    VARIANT Reference(VARIANT* target) {
        // Holds a pointer to the target, so the target has to live until Send() has returned.
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BYREF | VT_VARIANT;
        V_VARIANTREF(&v) = target;
        return v;
    }
    // The way an answer comes back: the sink writes through the pointer, and the test then reads
    // the caller's flag.
    static VARIANT CancelFlag(VARIANT_BOOL* flag) {
        VARIANT v;
        VariantInit(&v);
        V_VT(&v) = VT_BYREF | VT_BOOL;
        V_BOOLREF(&v) = flag;
        return v;
    }

    ComPtr<IDispatch> sink_;
    std::vector<std::unique_ptr<htmlview::UniqueBstr>> texts_;
};

TEST_F(Notifications, BecomeTheBoxsEventsWithTheirArguments) {
    struct Case {
        const char* name;
        DISPID id;
        std::vector<int> progress;  // ProgressChange (progress, maximum) / CommandStateChange (command, enable)
        // The box's event number, which differs from the notification's DISPID in `id`.
        int event;                  // -1: none
        std::vector<std::int32_t> args;
    };
    // Progress arrives as a percentage: 50 of 200 gives 25, 2 of 3 gives 66.7 rounded to 67, a
    // maximum of 0 gives 100 and a progress of -1 gives 0. Command 1 (forward) becomes 0 and
    // command 2 (back) becomes 1; another command raises nothing.
    const Case cases[] = {
        {"DownloadBegin", 106, {}, htmlview::kEventDownloadBegin, {}},
        {"DownloadComplete", 104, {}, htmlview::kEventDownloadComplete, {}},
        {"ProgressChange half", 108, {50, 200}, htmlview::kEventProgressChange, {25}},
        {"ProgressChange rounds", 108, {2, 3}, htmlview::kEventProgressChange, {67}},
        {"ProgressChange no maximum", 108, {7, 0}, htmlview::kEventProgressChange, {100}},
        {"ProgressChange done", 108, {-1, 1000}, htmlview::kEventProgressChange, {0}},
        {"CommandStateChange forward enabled", 105, {1, 1}, htmlview::kEventCommandStateChange, {0, 1}},
        {"CommandStateChange back disabled", 105, {2, 0}, htmlview::kEventCommandStateChange, {1, 0}},
        {"CommandStateChange other command", 105, {-1, 1}, -1, {}},
        {"OnQuit", 253, {}, -1, {}},
        {"OnVisible", 254, {}, -1, {}},
        {"PropertyChange", 112, {}, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        raised.clear();
        std::vector<VARIANT> arguments;
        // Each notification gets the arguments its interface defines; those not named here are
        // sent without any.
        if (c.id == 108) arguments = {Integer(c.progress[0]), Integer(c.progress[1])};
        if (c.id == 105) arguments = {Integer(c.progress[0]), Boolean(c.progress[1] != 0)};
        if (c.id == 254) arguments = {Boolean(true)};
        if (c.id == 112) arguments = {Text(L"property")};
        Send(c.id, arguments);
        if (c.event < 0) {
            EXPECT_TRUE(raised.empty());
            continue;
        }
        // Exactly one event per notification. Fatal, because front() below needs an element.
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised.front().index, c.event);
        EXPECT_EQ(raised.front().args, c.args);
    }
}

TEST_F(Notifications, AddressesAndTitlesReadDuringTheirEvents) {
    // The control's address before any notification. Sending one does not move the control, so
    // reads between the events must keep giving this.
    const std::string outside = ReadText(htmlview::kUrl);
    struct Case {
        DISPID id;
        int event;
    };
    for (const Case& c : {Case{252, htmlview::kEventNavigateComplete}, Case{259, htmlview::kEventDocumentComplete},
                          Case{250, htmlview::kEventBeforeNavigate}}) {
        SCOPED_TRACE(c.event);
        raised.clear();
        VARIANT address = Text(L"http://127.0.0.1:1/\x7535\x89C6");  // …/电视
        VARIANT_BOOL cancel = VARIANT_FALSE;
        VARIANT empty;
        VariantInit(&empty);
        // BeforeNavigate2 has seven arguments, the address second and the cancel flag last; the
        // other two notifications have just the browser and the address.
        if (c.id == 250)
            Send(c.id, {Nothing(), Reference(&address), Reference(&empty), Reference(&empty), Reference(&empty),
                        Reference(&empty), CancelFlag(&cancel)});
        else
            Send(c.id, {Nothing(), Reference(&address)});
        ASSERT_EQ(raised.size(), 1u);
        EXPECT_EQ(raised.front().index, c.event);
        EXPECT_EQ(raised.front().url, "http://127.0.0.1:1/\xB5\xE7\xCA\xD3");  // GBK
        // No answer is set in this test, so the flag must be left as it was.
        EXPECT_EQ(cancel, VARIANT_FALSE);
        // The address from the notification counts only while its event is handled; afterwards a
        // read asks the control again.
        EXPECT_EQ(ReadText(htmlview::kUrl), outside);
    }

    raised.clear();
    const std::string captionOutside = ReadText(htmlview::kCaption);
    Send(113, {Text(L"\x65B0\x6807\x9898")});  // 新标题
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.front().index, htmlview::kEventTitleChange);
    EXPECT_EQ(raised.front().caption, "\xD0\xC2\xB1\xEA\xCC\xE2");
    EXPECT_EQ(ReadText(htmlview::kCaption), captionOutside);

    // The status text is kept from before the event on.
    raised.clear();
    Send(102, {Text(L"Loading \x7535\x89C6")});
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised.front().index, htmlview::kEventStatusTextChange);
    EXPECT_EQ(raised.front().statusText, "Loading \xB5\xE7\xCA\xD3");
    EXPECT_EQ(ReadText(htmlview::kStatusText), "Loading \xB5\xE7\xCA\xD3");
    // An empty text is a status like any other and replaces the old one.
    Send(102, {Text(L"")});
    EXPECT_EQ(ReadText(htmlview::kStatusText), "");
}

// The same four answers go to both events. A given 0 cancels, while no result, 1 and -1 all let
// the navigation or window proceed, so the test is for 0 and not for "other than 1".
TEST_F(Notifications, OnlyAHandlersFalseCancelsNavigationsAndNewWindows) {
    struct Case {
        std::optional<rt::EventResult> answer;
        VARIANT_BOOL cancel;
    };
    const Case cases[] = {
        {std::nullopt, VARIANT_FALSE},
        {rt::EventResult{true, 0}, VARIANT_TRUE},
        {rt::EventResult{true, 1}, VARIANT_FALSE},
        {rt::EventResult{true, -1}, VARIANT_FALSE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer ? std::to_string(c.answer->value) : "no result");
        answers[htmlview::kEventBeforeNavigate] = c.answer;
        answers[htmlview::kEventNewWindow] = c.answer;
        raised.clear();

        VARIANT_BOOL cancelNewWindow = VARIANT_FALSE;
        // NewWindow2 passes a place for a new browser object by reference, so the variant points
        // to a null pointer that the sink could fill.
        VARIANT window;
        VariantInit(&window);
        V_VT(&window) = VT_BYREF | VT_DISPATCH;
        IDispatch* noWindow = nullptr;
        V_DISPATCHREF(&window) = &noWindow;
        Send(251, {window, CancelFlag(&cancelNewWindow)});
        // The flag starts as VARIANT_FALSE, so VARIANT_TRUE can come only from the sink.
        EXPECT_EQ(cancelNewWindow, c.cancel);

        VARIANT_BOOL cancelNavigation = VARIANT_FALSE;
        VARIANT address = Text(L"http://127.0.0.1:1/x");
        VARIANT empty;
        VariantInit(&empty);
        Send(250, {Nothing(), Reference(&address), Reference(&empty), Reference(&empty), Reference(&empty),
                   Reference(&empty), CancelFlag(&cancelNavigation)});
        EXPECT_EQ(cancelNavigation, c.cancel);

        // Exactly one event from each Send(), in the order sent.
        ASSERT_EQ(raised.size(), 2u);
        EXPECT_EQ(raised[0].index, htmlview::kEventNewWindow);
        EXPECT_EQ(raised[1].index, htmlview::kEventBeforeNavigate);
    }
}

// Covers both ways a box can end: with the whole run, or by its window being destroyed while the
// program goes on.
TEST_F(HtmlViewerBox, EverythingIsReleasedWithTheBox) {
    struct Case {
        const char* how;
        bool destroyBoxFirst;
    };
    for (const Case& c : {Case{"run ends", false}, Case{"box window destroyed", true}}) {
        SCOPED_TRACE(c.how);
        Start();
        WriteText(htmlview::kUrl, Path("/page"));
        server_.WaitForRequests(1, kNavigationWaitMs);
        // Both handles are saved now, because the box can no longer be asked for them once the run
        // has ended.
        HWND box = Box().hwnd();
        HWND control = Box().controlWindow();
        ASSERT_NE(control, nullptr);
        // Shows that the counter does count while a box exists; without this the zeros below would
        // prove nothing.
        EXPECT_GT(htmlview::LiveHostObjects(), 0);
        if (c.destroyBoxFirst) {
            // The unit outlives its window: Box() still finds it, but its window and browser are
            // null and the host objects are already gone before the run ends.
            DestroyWindow(box);
            EXPECT_FALSE(IsWindow(control));
            EXPECT_EQ(Box().hwnd(), nullptr);
            EXPECT_EQ(Box().browser(), nullptr);
            EXPECT_EQ(htmlview::LiveHostObjects(), 0);
        }
        EndRun();
        started_ = false;
        EXPECT_FALSE(IsWindow(box));
        EXPECT_FALSE(IsWindow(control));
        EXPECT_EQ(htmlview::LiveHostObjects(), 0);
    }
}

// Child role: the control's server is not in a new process, and is loaded
// once the library has been prepared, with no box made. Exit 0 then; 1 when it was
// there from the start, 2 when it never came, 3 when the registry names none.
int PreloadChild() {
    const std::wstring server = htmlview::InprocServerFile(CLSID_WebBrowser);
    if (server.empty()) return 3;
    // Has to come before PrepareLibrary(): if the module were there already, finding it later
    // would not show who loaded it.
    if (GetModuleHandleW(server.c_str()) != nullptr) return 1;
    htmlview::PrepareLibrary();
    // Looks every 10 ms for about 10 seconds, as the module need not be loaded yet when
    // PrepareLibrary() returns.
    for (int waited = 0; waited < 10000; waited += 10) {
        if (GetModuleHandleW(server.c_str()) != nullptr) return 0;
        Sleep(10);
    }
    return 2;
}

TEST(BrowserServer, RegistryNamesAFileThatExistsAndAnUnknownClassNone) {
    const std::wstring server = htmlview::InprocServerFile(CLSID_WebBrowser);
    ASSERT_FALSE(server.empty());
    EXPECT_NE(GetFileAttributesW(server.c_str()), INVALID_FILE_ATTRIBUTES);
    constexpr CLSID kUnregistered = {0x5d9e0c3a, 0x1f7b, 0x4c2e, {0x9a, 0x41, 0x6b, 0x20, 0x8e, 0x73, 0xd1, 0x05}};
    // An empty string is the answer for a class without a registered server; PreloadChild() relies
    // on it for its exit code 3.
    EXPECT_TRUE(htmlview::InprocServerFile(kUnregistered).empty());
}

// Needs a fresh process, because the boxes made by other tests may already have loaded the
// control's server into this one.
TEST(BrowserServer, PreparingTheLibraryLoadsItBeforeAnyBoxIsMade) {
    ChildProcess child(OwnExecutable(), L"--preload-child");
    ASSERT_TRUE(child.started());
    // Longer than the child's own 10 seconds of looking, so a module that never loads is reported
    // as exit code 2 and not as a timeout here.
    ASSERT_TRUE(child.Wait(30000));
    EXPECT_EQ(child.ExitCode(), 0) << "1: loaded from the start, 2: never loaded, 3: not registered";
}

}  // namespace

int main(int argc, char** argv) {
    // Checked before GoogleTest starts: a child that ran the tests instead would start a child of
    // its own, and so on.
    for (int i = 1; i < argc; ++i)
        if (std::string_view(argv[i]) == "--preload-child") return PreloadChild();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
