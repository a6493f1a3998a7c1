// SetTrayIcon, in process on the program's window, watching every call that
// reaches Shell_NotifyIcon: this executable's import of it (A and W) is
// redirected to a recorder that passes each call on to the system. From the
// calls the test keeps the notification area's icons as the shell sees them.

#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/core/window_unit.h"
#include "tests/win/support/runtime_fixture.h"
#include "viewer/constants.h"

namespace assets {
// An array of unknown bound: its length can't be taken with sizeof here, so WindowIcon() pairs it
// with the size constant below.
extern const unsigned char created_window_icon[];  // viewer/assets/window.ico
extern const std::size_t created_window_icon_size;
}  // namespace assets

namespace {

using namespace testing_support;
using Bytes = std::vector<std::uint8_t>;

// ---- watching Shell_NotifyIcon ---------------------------------------------

struct NotifyCall {
    // Members are filled in this order by the recorders' brace initialisation, so a member added
    // in the middle would shift the values that follow it.
    DWORD message = 0;
    HWND hwnd = nullptr;
    UINT id = 0;
    UINT flags = 0;
    int iconWidth = 0;  // of the icon passed, 0 for none
    std::wstring tip;   // when NIF_TIP is set
    BOOL result = FALSE;
};
// Both recorders append here once a call's outcome is known, and Tray::SetUp empties it, so
// calls[0] in a test is the first call that test itself caused.
std::vector<NotifyCall> calls;
// The next so many NIM_ADD calls fail without reaching the system, as when
// the shell refuses an icon.
int refusedAdds = 0;

// GetIconInfo hands out fresh copies of the icon's bitmaps, which the caller must delete or each
// recorded call leaks GDI objects. The width is read from the mask because a black-and-white icon
// has no colour bitmap; such a mask holds two images one above the other, which doubles its height
// but not its width.
int IconWidth(HICON icon) {
    ICONINFO info{};
    if (icon == nullptr || !GetIconInfo(icon, &info)) return 0;
    BITMAP bitmap{};
    GetObjectW(info.hbmMask, sizeof bitmap, &bitmap);
    if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return bitmap.bmWidth;
}

using NotifyW = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAW);
using NotifyA = BOOL(WINAPI*)(DWORD, PNOTIFYICONDATAA);
// The system's own functions, set by WatchShell::SetUp before the first test. The recorders call
// through these pointers, since a plain call by name from this executable would come back to the
// recorder.
NotifyW systemNotifyW = nullptr;
NotifyA systemNotifyA = nullptr;

BOOL WINAPI RecordNotifyW(DWORD message, PNOTIFYICONDATAW data) {
    NotifyCall call{message, data->hWnd, data->uID, data->uFlags, 0, L"", FALSE};
    if (data->uFlags & NIF_ICON) call.iconWidth = IconWidth(data->hIcon);
    if (data->uFlags & NIF_TIP) call.tip = data->szTip;
    // A refusal uses up one count and applies to NIM_ADD alone: with refusedAdds at 1, the first
    // add is recorded with result FALSE and the next one reaches the system. Changes and removals
    // pass through whatever the count is.
    if (message == NIM_ADD && refusedAdds > 0) {
        --refusedAdds;
        calls.push_back(call);
        return FALSE;
    }
    // The record is stored after the system has answered, so that result holds the shell's
    // verdict; IconsShown() leaves out calls that failed.
    call.result = systemNotifyW(message, data);
    calls.push_back(call);
    return call.result;
}

BOOL WINAPI RecordNotifyA(DWORD message, PNOTIFYICONDATAA data) {
    NotifyCall call{message, data->hWnd, data->uID, data->uFlags, 0, L"", FALSE};
    if (data->uFlags & NIF_ICON) call.iconWidth = IconWidth(data->hIcon);
    if (data->uFlags & NIF_TIP) {
        wchar_t tip[128] = {};
        // The A form carries the tip as bytes, read here as code page 936 (GBK) whatever the
        // machine's own code page is. The length -1 converts up to and including the terminator,
        // so the wide text ends in a null too.
        MultiByteToWideChar(936, 0, data->szTip, -1, tip, 128);
        call.tip = tip;
    }
    call.result = systemNotifyA(message, data);
    calls.push_back(call);
    return call.result;
}

// Points this executable's import slots for `name` of shell32 at
// `replacement`; returns the system's function.
void* RedirectShellImport(const char* name, void* replacement) {
    // GetModuleHandleW finds a module that is already loaded and takes no reference to it. If
    // shell32 or the named function isn't there, nothing is patched and the result is null.
    HMODULE shell = GetModuleHandleW(L"shell32.dll");
    void* system = shell != nullptr ? reinterpret_cast<void*>(GetProcAddress(shell, name)) : nullptr;
    if (system == nullptr) return nullptr;
    // A null name gives the load address of the executable itself. The offsets in its headers
    // count from that address, so base is added to each one below. Imports of other modules in the
    // process stay as they are.
    auto* base = reinterpret_cast<std::uint8_t*>(GetModuleHandleW(nullptr));
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    // The descriptor table carries no count: an entry of zeros ends it. The walk goes on after a
    // match, so a second descriptor for shell32 would be handled as well.
    for (auto* d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress); d->Name != 0; ++d) {
        if (_stricmp(reinterpret_cast<const char*>(base + d->Name), "shell32.dll") != 0) continue;
        // FirstThunk leads to the slots that the loader has filled with real addresses. Comparing
        // them with what GetProcAddress returned finds the right one without going through the
        // names; a zero slot ends the list.
        for (auto* slot = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk); slot->u1.Function != 0; ++slot) {
            if (reinterpret_cast<void*>(slot->u1.Function) != system) continue;
            DWORD old = 0;
            // The slots may lie in read-only memory, where a plain write would fault. The page is
            // made writable for the one store and then gets back the protection saved in old.
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, PAGE_READWRITE, &old);
            slot->u1.Function = reinterpret_cast<ULONG_PTR>(replacement);
            VirtualProtect(&slot->u1.Function, sizeof slot->u1.Function, old, &old);
        }
    }
    return system;
}

// googletest runs an environment's SetUp before the first test, so the redirection is in place
// before any fixture starts the runtime. It stays for the rest of the process; there is no
// TearDown to undo it.
class WatchShell : public ::testing::Environment {
public:
    void SetUp() override {
        systemNotifyW = reinterpret_cast<NotifyW>(
            RedirectShellImport("Shell_NotifyIconW", reinterpret_cast<void*>(&RecordNotifyW)));
        systemNotifyA = reinterpret_cast<NotifyA>(
            RedirectShellImport("Shell_NotifyIconA", reinterpret_cast<void*>(&RecordNotifyA)));
    }
};
// Registered while statics are initialised, which is before RUN_ALL_TESTS can start. googletest
// takes ownership of the object and deletes it; the variable exists just to have the call made.
[[maybe_unused]] const auto* const watchShell = ::testing::AddGlobalTestEnvironment(new WatchShell);

// The notification area's icons as the recorded calls leave them, keyed by
// (window, id), with the tip each last carried.
std::map<std::pair<HWND, UINT>, std::wstring> IconsShown() {
    // Replays the whole record from the start at each call, so the result depends on nothing but
    // calls. The expectations inside also fail the calling test when the sequence is impossible,
    // such as a removal with no add before it.
    std::map<std::pair<HWND, UINT>, std::wstring> icons;
    for (const NotifyCall& c : calls) {
        if (!c.result) continue;  // refused: the shell's icons are as they were
        const auto key = std::make_pair(c.hwnd, c.id);
        if (c.message == NIM_ADD) {
            EXPECT_EQ(icons.count(key), 0u) << "an icon added twice";
            icons[key] = c.tip;
        } else if (c.message == NIM_MODIFY) {
            EXPECT_EQ(icons.count(key), 1u) << "a change to an icon not shown";
            // Without NIF_TIP a change leaves the tip alone. An add of "first" followed by a
            // change to "second" ends as one entry with "second"; a removal and a new add would
            // end the same, so tests on this map accept both ways of replacing.
            if (c.flags & NIF_TIP) icons[key] = c.tip;
        } else if (c.message == NIM_DELETE) {
            EXPECT_EQ(icons.count(key), 1u) << "a removal of an icon not shown";
            icons.erase(key);
        }
    }
    return icons;
}

// ---- data ----------------------------------------------------------------------

Bytes WindowIcon() { return {assets::created_window_icon, assets::created_window_icon + assets::created_window_icon_size}; }

// Offsets in an icon file.
constexpr std::size_t kTypeWord = 2;
// The header is three words: offset 0 must be zero, the type is at 2 and the number of images at
// 4. That makes 6 bytes, after which the 16-byte entries follow one another.
constexpr std::size_t kCountWord = 4;
constexpr std::size_t kFirstEntry = 6;
constexpr std::size_t kEntrySize = 16;

// Low byte first, as icon files store numbers: the value 2 becomes 02 00. The bytes must already
// exist, since neither this nor PutDword makes the vector longer.
void PutWord(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void PutDword(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// The file comes in by value, so the caller's copy stays as it was and one source can serve
// several test cases.
Bytes WithWord(Bytes file, std::size_t at, std::uint16_t v) {
    PutWord(file, at, v);
    return file;
}

// Meant for counts below the file's length, as a larger one would pad with zeros. The case that
// uses it keeps 5 bytes, one short of the 6-byte header.
Bytes FirstBytes(Bytes file, std::size_t count) {
    file.resize(count);
    return file;
}

// The window icon's one 32 x 32 image (its bitmap, without the file's header).
Bytes Image32() {
    const Bytes file = WindowIcon();
    // 22 is the 6-byte header plus one 16-byte entry. This holds as long as the asset has a single
    // image directly behind its entry.
    return {file.begin() + 22, file.end()};
}

// A 16 x 16 image of 16 colours: header, palette, colour bits, mask.
Bytes Image16() {
    // The sizes are 40 for the header, 16 x 4 for the palette, 16 rows x 8 bytes at 4 bits a
    // pixel, and 16 rows x 4 bytes for the mask, whose 2 bytes of bits a row are padded to 4. The
    // total is 296.
    Bytes image(40 + 64 + 128 + 64, 0);
    PutDword(image, 0, 40);
    PutDword(image, 4, 16);
    PutDword(image, 8, 32);  // image and mask
    PutWord(image, 12, 1);
    PutWord(image, 14, 4);
    PutDword(image, 20, 128);
    // A palette entry is stored blue, green, red, unused, so offset 2 is the red byte. The reds
    // run from 0 to 240 in steps of 16.
    for (std::size_t i = 0; i < 16; ++i) image[40 + 4 * i + 2] = static_cast<std::uint8_t>(i * 16);
    // 104 is where the colour bits start, after header and palette (40 + 64). A byte holds two
    // pixels, here palette entries 3 and 7. The mask behind them stays zero, which makes the whole
    // image opaque.
    for (std::size_t i = 0; i < 128; ++i) image[104 + i] = 0x37;
    return image;
}

struct Entry {
    int width;
    int colourCount;  // the entry's colour-count byte
    Bytes image;
};

Bytes IconFile(const std::vector<Entry>& entries) {
    // The full directory is laid out first so that images can be appended behind it. With two
    // entries it takes 6 + 32 = 38 bytes, and the first image lands at 38.
    Bytes file(kFirstEntry + kEntrySize * entries.size(), 0);
    PutWord(file, kTypeWord, 1);
    PutWord(file, kCountWord, static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = kFirstEntry + kEntrySize * i;
        file[at] = static_cast<std::uint8_t>(entries[i].width);
        file[at + 1] = static_cast<std::uint8_t>(entries[i].width);
        file[at + 2] = static_cast<std::uint8_t>(entries[i].colourCount);
        PutDword(file, at + 8, static_cast<std::uint32_t>(entries[i].image.size()));
        // The image's offset is the file's length at this moment, so it must be written before the
        // insert below makes the file longer.
        PutDword(file, at + 12, static_cast<std::uint32_t>(file.size()));
        file.insert(file.end(), entries[i].image.begin(), entries[i].image.end());
    }
    return file;
}

// A byte set: DWORD 1, DWORD length, then the bytes.
Bytes ByteSet(const Bytes& bytes) {
    Bytes set(8, 0);
    PutDword(set, 0, 1);
    PutDword(set, 4, static_cast<std::uint32_t>(bytes.size()));
    set.insert(set.end(), bytes.begin(), bytes.end());
    return set;
}

// Narrows to 32 bits, so the whole address survives only in a build whose pointers are that wide.
std::uint32_t Address(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

const rt::ArgumentRecord kWindow{kStartupWindow, rt::kWindowUnitId, rt::kTypeWindow};

// SetTrayIcon with the window reference, the picture and, when given, the tip.
rt::ArgumentRecord SetTrayIcon(const std::uint8_t* pictureByteSet, const char* tip = "Plinto",
                               const rt::ArgumentRecord& reference = kWindow) {
    // The record list has three places, but with a null tip the count passed is 2, which is how a
    // call without the tip argument is made. The addresses are borrowed: picture and tip must live
    // until the command returns.
    const rt::ArgumentRecord args[3] = {reference,
                                        {Address(pictureByteSet), 0, rt::kTagByteSet},
                                        {Address(tip), 0, rt::kTagText}};
    return rt::CallLibraryCommand(rt::LibraryCommand::SetTrayIcon, tip != nullptr ? 3 : 2, args);
}
// Passing a temporary byte set is fine, because it lives until the end of the full expression that
// contains the call.
rt::ArgumentRecord SetTrayIcon(const Bytes& byteSet, const char* tip = "Plinto",
                               const rt::ArgumentRecord& reference = kWindow) {
    return SetTrayIcon(byteSet.data(), tip, reference);
}

// ---- a run per test -----------------------------------------------------------

const HandlerTable kQuietHandlers = {{&NoOp, nullptr}, {&NoOp, nullptr}, {&NoOp, nullptr}};

class Tray : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(systemNotifyW, nullptr) << "Shell_NotifyIconW is not imported by this executable";
        StartAndLoad(ImageWith(kQuietHandlers));
        // Cleared after loading, so that calls made while the program starts don't count in the
        // test.
        calls.clear();
    }
    void TearDown() override {
        // A refusal that a failed test didn't use up would otherwise hit the first add of the next
        // test.
        refusedAdds = 0;
        EndRun();
    }

    // Valid between StartAndLoad and EndRun. Shown() is also asked after DestroyWindow, so it
    // relies on the loaded window's record outlasting the system's window.
    static core::LoadedWindow& Window() { return *core::Runtime::Get().FindWindow(kStartupWindow); }
    static HWND WindowHwnd() { return Window().hwnd(); }
    static bool Shown() { return Window().windowUnit()->trayIcon().shown(); }
};

// ---- which data make an icon ---------------------------------------------------

struct DataCase {
    const char* name;
    Bytes data;
    int iconWidth;  // 0: no icon is made
};

// googletest finds this by argument lookup and prints the case's name on failure instead of a dump
// of the structure's bytes.
void PrintTo(const DataCase& c, std::ostream* os) { *os << c.name; }

class IconData : public Tray, public ::testing::WithParamInterface<DataCase> {};

TEST_P(IconData, MakeAnIconOnlyFromIconOrCursorFiles) {
    const DataCase& c = GetParam();
    const Bytes set = ByteSet(c.data);
    SetTrayIcon(set);
    if (c.iconWidth == 0) {
        // Not even an NIM_DELETE is accepted here: no icon was shown before, so there is nothing
        // to take away.
        EXPECT_TRUE(calls.empty()) << "the notification area is not touched";
        EXPECT_FALSE(Shown());
        return;
    }
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(calls[0].hwnd, WindowHwnd());
    EXPECT_EQ(calls[0].id, 100u);
    // Only these two flags are compared; others may be set without failing the test.
    EXPECT_EQ(calls[0].flags & (NIF_ICON | NIF_TIP), static_cast<UINT>(NIF_ICON | NIF_TIP));
    EXPECT_EQ(calls[0].iconWidth, c.iconWidth);
    EXPECT_EQ(calls[0].tip, L"Plinto");
    EXPECT_TRUE(Shown());
}

// Takes the bytes back out of the layout that ByteSet writes: length at offset 4, data from offset
// 8.
Bytes ProgramGif() {
    const std::uint8_t* set = viewer::TrayPicture();
    std::uint32_t length = 0;
    std::memcpy(&length, set + 4, sizeof length);
    return {set + 8, set + 8 + length};
}

INSTANTIATE_TEST_SUITE_P(
    SetTrayIcon, IconData,
    ::testing::Values(
        DataCase{"program_gif", ProgramGif(), 0},
        DataCase{"window_icon", WindowIcon(), 32},
        DataCase{"cursor_file", WithWord(WindowIcon(), kTypeWord, 2), 32},
        DataCase{"reserved_not_zero", WithWord(WindowIcon(), 0, 1), 0},
        DataCase{"type_3", WithWord(WindowIcon(), kTypeWord, 3), 0},
        DataCase{"no_images", WithWord(WindowIcon(), kCountWord, 0), 0},
        DataCase{"header_cut_short", FirstBytes(WindowIcon(), 5), 0},
        DataCase{"empty", Bytes{}, 0},
        // The 16-pixel try first: it takes the 16-pixel image.
        DataCase{"images_32_and_16", IconFile({{32, 16, Image32()}, {16, 16, Image16()}}), 16},
        // The 16-pixel try falls on the last image, which the system refuses;
        // the 32-pixel try takes the 32-pixel image.
        DataCase{"images_32_and_broken", IconFile({{32, 16, Image32()}, {48, 16, Bytes(64, 0)}}), 32}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- one icon per window ---------------------------------------------------------

TEST_F(Tray, AddedReplacedRemovedAndRemovedWithTheWindow) {
    const Bytes icon = ByteSet(WindowIcon());
    const Bytes gif = ByteSet(ProgramGif());
    const HWND window = WindowHwnd();
    using Icons = std::map<std::pair<HWND, UINT>, std::wstring>;

    const rt::ArgumentRecord result = SetTrayIcon(icon, "first");
    EXPECT_EQ((std::vector<std::uint32_t>{result.low, result.high, result.typeTag}),
              (std::vector<std::uint32_t>{0, 0, 0}))
        << "the command gives no result";
    EXPECT_EQ(IconsShown(), (Icons{{{window, 100}, L"first"}}));
    ASSERT_FALSE(calls.empty());
    EXPECT_TRUE(calls.back().result) << "the system took the icon";

    SetTrayIcon(icon, "second");
    EXPECT_EQ(IconsShown(), (Icons{{{window, 100}, L"second"}})) << "a second call replaces the icon";
    EXPECT_NE(calls.back().iconWidth, 0);
    EXPECT_TRUE(Shown());

    // The count taken before the request shows that removing costs exactly one call, and further
    // down that a repeated request with no icon shown costs none.
    std::size_t before = calls.size();
    SetTrayIcon(gif);
    EXPECT_EQ(IconsShown(), Icons{}) << "data that make no icon remove the one shown";
    EXPECT_EQ(calls.size(), before + 1);
    EXPECT_FALSE(Shown());

    before = calls.size();
    SetTrayIcon(gif);
    EXPECT_EQ(calls.size(), before) << "with no icon shown, nothing happens";

    SetTrayIcon(icon, "third");
    EXPECT_EQ(IconsShown(), (Icons{{{window, 100}, L"third"}}));
    DestroyWindow(window);
    EXPECT_EQ(IconsShown(), Icons{}) << "destroying the window removes its icon";
    EXPECT_FALSE(Shown());
}

TEST_F(Tray, WindowWithoutAnIconTouchesNothingWhenDestroyed) {
    // The program's picture is the GIF that the program_gif case shows to make no icon, so neither
    // this request nor the window's end may reach the shell.
    SetTrayIcon(viewer::TrayPicture(), viewer::kTrayTip);  // the program's own request
    DestroyWindow(WindowHwnd());
    EXPECT_TRUE(calls.empty());
}

TEST_F(Tray, ReferenceIsReadForItsWindowIdAlone) {
    const Bytes icon = ByteSet(WindowIcon());
    // The second and third fields are deliberately wrong; the request must still find the window
    // by the first.
    SetTrayIcon(icon, "Plinto", rt::ArgumentRecord{kStartupWindow, 0xDEADBEEF, 0});
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].hwnd, WindowHwnd());
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
}

// ---- the tip -------------------------------------------------------------------------

struct TipCase {
    const char* name;
    std::string tipGbk;  // null-free GBK text; "-" for no tip argument
    std::wstring shown;
};

void PrintTo(const TipCase& c, std::ostream* os) { *os << c.name; }

class Tip : public Tray, public ::testing::WithParamInterface<TipCase> {};

TEST_P(Tip, IsCutToItsFirst62BytesWithoutHalfACharacter) {
    const TipCase& c = GetParam();
    const Bytes icon = ByteSet(WindowIcon());
    SetTrayIcon(icon, c.tipGbk == "-" ? nullptr : c.tipGbk.c_str());
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].tip, c.shown);
}

const std::string kDian = "\xB5\xE7";  // 电
const std::string kShi = "\xCA\xD3";   // 视
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}
// 80 bytes: `ascii` single-byte letters, then 电视, then letters to 80.
std::string EightyBytes(int ascii) {
    // The padding needs ascii to be at most 76, because the head is 4 bytes longer and the
    // unsigned subtraction would wrap beyond 80.
    const std::string head = std::string(static_cast<std::size_t>(ascii), 'a') + kDian + kShi;
    return head + std::string(80 - head.size(), 'z');
}

// Bytes count from 0 here, so the part kept is bytes 0 to 61. For double-byte text that is 62 / 2
// = 31 whole characters out of the 40 given.
INSTANTIATE_TEST_SUITE_P(
    SetTrayIcon, Tip,
    ::testing::Values(
        TipCase{"short", "Plinto", L"Plinto"},
        TipCase{"exactly_62", std::string(62, 'a'), std::wstring(62, L'a')},
        TipCase{"63_cut_to_62", std::string(63, 'a'), std::wstring(62, L'a')},
        // 电 takes bytes 61 and 62: the cut after byte 62 would halve it.
        TipCase{"cut_through_a_character", EightyBytes(61), std::wstring(61, L'a')},
        // 电 takes bytes 60 and 61 and ends at the cut.
        TipCase{"cut_after_a_character", EightyBytes(60), std::wstring(60, L'a') + L"\x7535"},
        TipCase{"double_byte_only", Repeat(kDian, 40), std::wstring(31, L'\x7535')},
        TipCase{"no_tip_argument", "-", L""}),
    [](const auto& info) { return std::string(info.param.name); });


// ---- an icon the shell refuses -------------------------------------------------------

TEST_F(Tray, AnIconTheShellRefusedIsAddedAgainByTheNextRequest) {
    const Bytes icon = ByteSet(WindowIcon());
    const HWND window = WindowHwnd();
    using Icons = std::map<std::pair<HWND, UINT>, std::wstring>;

    refusedAdds = 1;
    SetTrayIcon(icon, "refused");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_FALSE(Shown());

    SetTrayIcon(icon, "again");
    ASSERT_EQ(calls.size(), 2u);
    // An NIM_ADD again, not an NIM_MODIFY: after the refusal the shell holds no icon that could be
    // changed.
    EXPECT_EQ(calls[1].message, static_cast<DWORD>(NIM_ADD));
    EXPECT_EQ(IconsShown(), (Icons{{{window, 100}, L"again"}}));
    EXPECT_TRUE(Shown());
    DestroyWindow(window);
    EXPECT_EQ(IconsShown(), Icons{});
}

TEST_F(Tray, AWindowWhoseIconWasRefusedRemovesNothingWhenDestroyed) {
    refusedAdds = 1;
    SetTrayIcon(ByteSet(WindowIcon()));
    ASSERT_EQ(calls.size(), 1u);
    DestroyWindow(WindowHwnd());
    // The one call is the refused add; a removal on destruction would make it two.
    EXPECT_EQ(calls.size(), 1u) << "no icon was shown";
}

}  // namespace
