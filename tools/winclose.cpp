// winclose: asks a top-level window to close, the way clicking its close box would.
//
//   winclose [--desktop NAME] [--timeout SECONDS] [--prefix] [--find | --wait] CAPTION
//
// Waits up to SECONDS (default 30) for a visible top-level window whose caption is CAPTION,
// or begins with it when --prefix is given, and posts WM_CLOSE to it.
//   --find     only waits for the window to be there, and leaves it open;
//   --wait     after posting, waits (within the same time limit) for the window's process to
//              end and prints "process exit code: N", N as a signed 32-bit number;
//   --desktop  looks on the named desktop of this window station, such as a Wine virtual
//              desktop started with "explorer /desktop=NAME,WxH", instead of the caller's
//              own; a desktop that does not exist (yet) has no windows.
//
// Exit status: 0 the window was found (and, unless --find, WM_CLOSE posted; with --wait its
//                process ended),
//              1 no such window appeared in time, 2 bad command line,
//              3 with --wait: the process did not end in time.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

namespace {

constexpr int kExitDone = 0;
constexpr int kExitNotFound = 1;
constexpr int kExitUsage = 2;
constexpr int kExitStillRunning = 3;

constexpr DWORD kDefaultTimeoutSeconds = 30;
constexpr DWORD kPollIntervalMs = 200;

struct DesktopCloser {
    void operator()(HDESK desktop) const { CloseDesktop(desktop); }
};
using DesktopHandle = std::unique_ptr<std::remove_pointer_t<HDESK>, DesktopCloser>;

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using KernelHandle = std::unique_ptr<void, HandleCloser>;

struct Options {
    std::wstring caption;
    std::wstring desktop;
    DWORD timeoutSeconds = kDefaultTimeoutSeconds;
    bool prefixMatch = false;
    bool findOnly = false;
    bool waitForExit = false;
};

void printUsage() {
    std::fputs("usage: winclose [--desktop NAME] [--timeout SECONDS] [--prefix] [--find | --wait]"
               " CAPTION\n",
               stderr);
}

std::optional<DWORD> parseSeconds(const wchar_t* text) {
    wchar_t* end = nullptr;
    const unsigned long value = std::wcstoul(text, &end, 10);
    if (end == text || *end != L'\0' || value > 24UL * 60 * 60) return std::nullopt;
    return static_cast<DWORD>(value);
}

std::optional<Options> parseOptions(int argc, wchar_t** argv) {
    Options options;
    bool haveCaption = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == L"--desktop" && hasValue) {
            options.desktop = argv[++i];
        } else if (arg == L"--timeout" && hasValue) {
            const auto seconds = parseSeconds(argv[++i]);
            if (!seconds) return std::nullopt;
            options.timeoutSeconds = *seconds;
        } else if (arg == L"--prefix") {
            options.prefixMatch = true;
        } else if (arg == L"--find") {
            options.findOnly = true;
        } else if (arg == L"--wait") {
            options.waitForExit = true;
        } else if (!haveCaption && !arg.empty() && arg.rfind(L"--", 0) != 0) {
            options.caption = arg;
            haveCaption = true;
        } else {
            return std::nullopt;
        }
    }
    if (!haveCaption || (options.findOnly && options.waitForExit)) return std::nullopt;
    return options;
}

std::wstring windowCaption(HWND window) {
    // For another process's window this reads the stored caption without sending it
    // WM_GETTEXT, so a hung program cannot hang us.
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(copied > 0 ? copied : 0));
    return text;
}

struct Search {
    const Options* options;
    HWND found;
};

bool captionMatches(const std::wstring& caption, const Options& options) {
    if (options.prefixMatch) return caption.rfind(options.caption, 0) == 0;
    return caption == options.caption;
}

// WS_VISIBLE of the window itself: for a top-level window that is what IsWindowVisible
// means, and unlike IsWindowVisible it holds for windows on another desktop too.
BOOL CALLBACK considerWindow(HWND window, LPARAM context) {
    auto* search = reinterpret_cast<Search*>(context);
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    if ((style & WS_VISIBLE) == 0 || GetWindow(window, GW_OWNER) != nullptr) return TRUE;
    if (!captionMatches(windowCaption(window), *search->options)) return TRUE;
    search->found = window;
    return FALSE;
}

// On a named desktop the desktop is opened afresh for each look and closed again, and this
// thread never joins it: either would keep the desktop open, and a Wine virtual desktop
// would not close after the program ends.
HWND findWindow(const Options& options) {
    Search search{&options, nullptr};
    if (options.desktop.empty()) {
        EnumWindows(considerWindow, reinterpret_cast<LPARAM>(&search));
        return search.found;
    }
    DesktopHandle desktop(OpenDesktopW(options.desktop.c_str(), 0, FALSE,
                                       DESKTOP_READOBJECTS | DESKTOP_ENUMERATE));
    if (desktop)
        EnumDesktopWindows(desktop.get(), considerWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND waitForWindow(const Options& options, ULONGLONG deadline) {
    for (;;) {
        if (HWND window = findWindow(options)) return window;
        if (GetTickCount64() >= deadline) return nullptr;
        Sleep(kPollIntervalMs);
    }
}

DWORD remainingMs(ULONGLONG deadline) {
    const ULONGLONG now = GetTickCount64();
    return now >= deadline ? 0 : static_cast<DWORD>(deadline - now);
}

KernelHandle openOwningProcess(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    if (processId == 0) return nullptr;
    return KernelHandle(
        OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
}

int waitForProcessExit(HANDLE process, ULONGLONG deadline) {
    if (WaitForSingleObject(process, remainingMs(deadline)) != WAIT_OBJECT_0) {
        std::fputs("winclose: the window's process did not end in time\n", stderr);
        return kExitStillRunning;
    }
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    std::printf("process exit code: %ld\n", static_cast<long>(static_cast<LONG>(code)));
    return kExitDone;
}

int run(const Options& options) {
    const ULONGLONG deadline = GetTickCount64() + options.timeoutSeconds * 1000ULL;
    HWND window = waitForWindow(options, deadline);
    if (window == nullptr) {
        std::fputs("winclose: no such window\n", stderr);
        return kExitNotFound;
    }
    if (options.findOnly) return kExitDone;

    // Open the process before closing its window: once it has ended its id may be reused.
    KernelHandle process = options.waitForExit ? openOwningProcess(window) : nullptr;
    if (!PostMessageW(window, WM_CLOSE, 0, 0)) {
        std::fprintf(stderr, "winclose: PostMessage failed (error %lu)\n", GetLastError());
        return kExitNotFound;
    }
    if (!options.waitForExit) return kExitDone;
    if (!process) {
        std::fputs("winclose: cannot open the window's process\n", stderr);
        return kExitStillRunning;
    }
    return waitForProcessExit(process.get(), deadline);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const auto options = parseOptions(argc, argv);
    if (!options) {
        printUsage();
        return kExitUsage;
    }
    return run(*options);
}
