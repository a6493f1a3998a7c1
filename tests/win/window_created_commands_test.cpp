// The commands that OnWindowCreated measures with, in process on the
// program's window: ScreenWidth/ScreenHeight and ClientWidth/ClientHeight of
// the unit that an object reference names. Then the fatal errors of these
// commands, of SetTrayIcon and of a write of a unit's own property when the
// window or unit named has no live system window: each in a child process
// (this executable started again with --child=<role>), its error box read
// from here.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/core/loaded_window.h"
#include "tests/win/support/child_process.h"
#include "tests/win/support/child_roles.h"
#include "tests/win/support/runtime_fixture.h"
#include "tests/win/support/windows_probe.h"
#include "viewer/main_window.h"

namespace {

using namespace testing_support;

// Both halves of the tests load the same image, whose handlers do nothing, so no handler changes
// the sizes or makes a command call of its own. The in-process half shares one loaded window for
// the whole suite and compares each command's answer with what the system reports for the same
// handle. The fatal half goes through a role string: a test parameter pairs it with the expected
// message, and RunChild, in a process of its own, matches it, breaks one thing and makes one call.
// A fatal error ends the process, so each role needs a fresh one.
const HandlerTable kQuietHandlers = {{&NoOp, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}};

// These ids keep the upper half of real ones (52010001 for the window, 16010004 for a unit) and
// differ in the lower half, so they are well formed and it is the lookup that fails.
constexpr rt::WindowId kNoSuchWindow = 0x52019999;
constexpr rt::UnitId kNoSuchUnit = 0x16019999;

rt::ArgumentRecord Reference(rt::WindowId window, rt::UnitId unit, std::uint32_t type) { return {window, unit, type}; }
const rt::ArgumentRecord kWindow = Reference(kStartupWindow, rt::kWindowUnitId, rt::kTypeWindow);

// Passes one argument or none, depending on whether a reference is given, and keeps just the low
// half of the result, read as signed. The screen commands take no reference, the client commands
// take one.
std::int32_t Call(rt::LibraryCommand command, const rt::ArgumentRecord* reference = nullptr) {
    return static_cast<std::int32_t>(rt::CallLibraryCommand(command, reference != nullptr ? 1 : 0, reference).low);
}

// ---- in process ---------------------------------------------------------

class Commands : public ::testing::Test {
protected:
    static void SetUpTestSuite() { StartAndLoad(ImageWith(kQuietHandlers)); }
    static void TearDownTestSuite() { EndRun(); }
    // Dereferences both lookups unchecked, so the id must belong to the loaded startup window.
    static HWND UnitWindow(rt::UnitId id) { return core::Runtime::Get().FindWindow(kStartupWindow)->FindUnit(id)->hwnd(); }
};

TEST_F(Commands, ScreenSizesAreThePrimaryScreens) {
    EXPECT_EQ(Call(rt::LibraryCommand::ScreenWidth), GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(Call(rt::LibraryCommand::ScreenHeight), GetSystemMetrics(SM_CYSCREEN));
}

TEST_F(Commands, ClientSizeIsThatOfTheUnitTheReferenceNames) {
    struct Case {
        const char* unit;
        rt::UnitId id;
        std::uint32_t type;
    };
    // The type travels in the reference beside the id and has to suit the unit. The hidden label
    // is here because a hidden window still has a client area to measure.
    const Case cases[] = {
        {"the window", rt::kWindowUnitId, rt::kTypeWindow},
        {"超文本浏览框1", viewer::kHtmlViewer1, rt::kTypeHtmlViewer},
        {"标签2", viewer::kLabel2, rt::kTypeLabel},
        {"标签1, hidden", viewer::kLabel1, rt::kTypeLabel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        RECT client{};
        ASSERT_TRUE(GetClientRect(UnitWindow(c.id), &client));
        const rt::ArgumentRecord reference = Reference(kStartupWindow, c.id, c.type);
        // A client rectangle starts at 0, 0, so its right and bottom edges are the width and
        // height themselves.
        EXPECT_EQ(Call(rt::LibraryCommand::ClientWidth, &reference), client.right);
        EXPECT_EQ(Call(rt::LibraryCommand::ClientHeight, &reference), client.bottom);
    }
}

TEST_F(Commands, ClientSizeIsMeasuredAtTheMomentOfTheCall) {
    HWND window = UnitWindow(rt::kWindowUnitId);
    RECT outer{};
    GetWindowRect(window, &outer);
    const std::int32_t before = Call(rt::LibraryCommand::ClientHeight, &kWindow);
    // The property sets the outer height, while the command reports the client height. The frame
    // keeps its thickness, so 37 pixels more outside are 37 more inside.
    rt::WriteUnitProperty(kStartupWindow, rt::kWindowUnitId, rt::kPropHeight, rt::kWholeValue,
                          static_cast<std::uint32_t>(outer.bottom - outer.top + 37), 0);
    EXPECT_EQ(Call(rt::LibraryCommand::ClientHeight, &kWindow), before + 37);
    const std::int32_t widthBefore = Call(rt::LibraryCommand::ClientWidth, &kWindow);
    // The outer rectangle read before the height write still serves here, because that write left
    // the width alone. The new size stays for later tests of the suite, which do no harm by it as
    // they take their expected values afresh.
    rt::WriteUnitProperty(kStartupWindow, rt::kWindowUnitId, rt::kPropWidth, rt::kWholeValue,
                          static_cast<std::uint32_t>(outer.right - outer.left - 21), 0);
    EXPECT_EQ(Call(rt::LibraryCommand::ClientWidth, &kWindow), widthBefore - 21);
}

// ---- child side ---------------------------------------------------------

void WriteOwnLabelColour(rt::UnitId label) {
    constexpr int kTextColor = 16;
    rt::WriteUnitProperty(kStartupWindow, label, kTextColor, rt::kWholeValue, 0x0000FF, 0);
}

// Builds the three arguments in the order the command takes them: window reference, icon bytes,
// tip text. The byte set is a header of 1 followed by a length of 0, so it carries no image data.
// Pointers travel as 32-bit values, which loses nothing only in a 32-bit process.
void AskForTrayIcon(const rt::ArgumentRecord& reference) {
    static const char tip[] = "Plinto";
    static const std::uint32_t empty[2] = {1, 0};
    const rt::ArgumentRecord args[3] = {
        reference,
        {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(empty)), 0, rt::kTagByteSet},
        {static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(tip)), 0, rt::kTagText},
    };
    rt::CallLibraryCommand(rt::LibraryCommand::SetTrayIcon, 3, args);
}

int RunChild(const std::string& role) {
    core::Runtime& runtime = core::Runtime::Get();
    StartAndLoad(ImageWith(kQuietHandlers));
    // The lookup has to follow StartAndLoad, since its result is dereferenced at once.
    core::LoadedWindow& window = *runtime.FindWindow(kStartupWindow);
    // Destroys the system window directly, leaving the unit's id and type valid in the references
    // made afterwards. DestroyWindow works only on the thread that created the window, so the role
    // must run on the loading thread.
    auto destroyUnitWindow = [&](rt::UnitId id) { DestroyWindow(window.FindUnit(id)->hwnd()); };

    if (role == "client-width-unknown-window") {
        const rt::ArgumentRecord r = Reference(kNoSuchWindow, rt::kWindowUnitId, rt::kTypeWindow);
        Call(rt::LibraryCommand::ClientWidth, &r);
    } else if (role == "client-height-unknown-unit") {
        const rt::ArgumentRecord r = Reference(kStartupWindow, kNoSuchUnit, rt::kTypeLabel);
        Call(rt::LibraryCommand::ClientHeight, &r);
    } else if (role == "client-width-window-destroyed") {
        // Unlike the unknown-window role, this one names an id that was loaded, so it covers a
        // window that has gone rather than one that never was. The local window reference is not
        // used again after Destroy.
        window.Destroy();
        Call(rt::LibraryCommand::ClientWidth, &kWindow);
    } else if (role == "client-height-unit-window-destroyed") {
        destroyUnitWindow(viewer::kLabel2);
        const rt::ArgumentRecord r = Reference(kStartupWindow, viewer::kLabel2, rt::kTypeLabel);
        Call(rt::LibraryCommand::ClientHeight, &r);
    } else if (role == "tray-unknown-window") {
        AskForTrayIcon(Reference(kNoSuchWindow, rt::kWindowUnitId, rt::kTypeWindow));
    } else if (role == "tray-window-destroyed") {
        window.Destroy();
        AskForTrayIcon(kWindow);
    } else if (role == "own-write-unit-window-destroyed") {
        destroyUnitWindow(viewer::kLabel1);
        WriteOwnLabelColour(viewer::kLabel1);
    } else if (role == "own-write-window-destroyed") {
        window.Destroy();
        WriteOwnLabelColour(viewer::kLabel2);
    }
    return 99;  // every role ends in a fatal error; returning is a failure
}

// ---- parent side --------------------------------------------------------

class NoLiveWindow : public ::testing::TestWithParam<FatalCase> {};

// A role that no branch of RunChild matches makes the child return 99 without a fatal error, so
// the strings in the list below must equal those in RunChild exactly.
TEST_P(NoLiveWindow, IsAFatalErrorWithItsMessage) { ExpectFatalEnd(GetParam()); }

// The message depends on the call made, not on what was destroyed. With just a label's system
// window gone, ClientHeight gives this one, while a write of the label's own property gives
// kNotLoaded.
constexpr const char* kMissing = "指定窗口或窗口组件不存在或尚未载入";
constexpr const char* kNotLoaded = "指定窗口尚未载入";

// The roles contain hyphens, which GoogleTest does not accept in test names, hence the name
// generator at the end.
INSTANTIATE_TEST_SUITE_P(Commands, NoLiveWindow,
                         ::testing::Values(FatalCase{"client-width-unknown-window", kMissing},
                                           FatalCase{"client-height-unknown-unit", kMissing},
                                           FatalCase{"client-width-window-destroyed", kMissing},
                                           FatalCase{"client-height-unit-window-destroyed", kMissing},
                                           FatalCase{"tray-unknown-window", kMissing},
                                           FatalCase{"tray-window-destroyed", kMissing},
                                           FatalCase{"own-write-unit-window-destroyed", kNotLoaded},
                                           FatalCase{"own-write-window-destroyed", kNotLoaded}),
                         [](const auto& info) { return RoleTestName(info.param.role); });

}  // namespace

int main(int argc, char** argv) { return RunTestsOrChildRole(argc, argv, &RunChild); }
