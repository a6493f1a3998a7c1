/*
 * Starts a program with an altered copy of this process's environment and holds its process handle
 * until destruction. The constructor builds the command line and the environment block, and a
 * failed start leaves the handle null. Wait and Running then report false, so callers check
 * started() before they read anything into those results. The destructor ends a child that still
 * runs before it closes the handle.
 */
#include "child_process.h"

#include <map>

namespace testing_support {

std::wstring WinePath(const std::string& unixPath) {
    std::wstring path = L"Z:";
    // The step through unsigned char keeps a byte of 0x80 or more from being sign-extended: 0xE9
    // becomes 0x00E9, not 0xFFE9.
    for (char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path;
}

std::wstring OwnExecutable() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    return path;
}

namespace {

// This process's environment with the given entries added or replaced, as a
// Unicode environment block.
std::wstring EnvironmentBlock(const std::vector<std::wstring>& extra) {
    std::map<std::wstring, std::wstring> entries;
    if (wchar_t* block = GetEnvironmentStringsW()) {
        for (const wchar_t* p = block; *p != L'\0'; p += wcslen(p) + 1) {
            const std::wstring entry = p;
            // Windows keeps entries such as "=C:=C:\dir", whose name itself begins with '='.
            // Searching from index 1 finds the second '=' and keeps the name "=C:" whole.
            const std::size_t eq = entry.find(L'=', 1);
            if (eq != std::wstring::npos) entries[entry.substr(0, eq)] = entry.substr(eq + 1);
        }
        FreeEnvironmentStringsW(block);
    }
    for (const std::wstring& entry : extra) {
        const std::size_t eq = entry.find(L'=');
        if (eq != std::wstring::npos) entries[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    std::wstring result;
    for (const auto& [name, value] : entries) {
        result += name + L"=" + value;
        result += L'\0';
    }
    result += L'\0';
    return result;
}

}  // namespace

ChildProcess::ChildProcess(const std::wstring& exe, const std::wstring& arguments,
                           const std::vector<std::wstring>& environment) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    if (!arguments.empty()) commandLine += L" " + arguments;
    std::wstring block = EnvironmentBlock(environment);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    // CreateProcessW may write to the command line, so it gets the string's own buffer. The flag
    // is needed because the block holds wide characters.
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                       block.data(), nullptr, &startup, &info)) {
        CloseHandle(info.hThread);
        process_ = info.hProcess;
        id_ = info.dwProcessId;
    }
}

ChildProcess::~ChildProcess() {
    if (process_ == nullptr) return;
    if (Running()) {
        TerminateProcess(process_, 1);
        // TerminateProcess returns before the process is gone, so the wait gives it up to five
        // seconds to end.
        WaitForSingleObject(process_, 5000);
    }
    CloseHandle(process_);
}

bool ChildProcess::Wait(DWORD milliseconds) {
    return process_ != nullptr && WaitForSingleObject(process_, milliseconds) == WAIT_OBJECT_0;
}

bool ChildProcess::Running() const { return process_ != nullptr && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

int ChildProcess::ExitCode() const {
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return static_cast<int>(code);
}

}  // namespace testing_support
