#pragma once
// Starting a Windows program (the real quorvane.exe, a test build of it, or
// the test executable itself) as a child process, and waiting for its end.

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A path of the build machine ("/work/...") as Wine sees it ("Z:\work\...").
std::wstring WinePath(const std::string& unixPath);

class ChildProcess {
public:
    // Starts `exe` with `arguments`; `environment` entries ("NAME=value") are
    // added to (or replace those of) this process's environment.
    ChildProcess(const std::wstring& exe, const std::wstring& arguments = L"",
                 const std::vector<std::wstring>& environment = {});
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();  // terminates a child that is still running

    bool started() const { return process_ != nullptr; }
    DWORD id() const { return id_; }
    HANDLE handle() const { return process_; }
    // Waits up to `milliseconds`; true when the child has ended.
    bool Wait(DWORD milliseconds);
    // The exit code once ended, as a signed value (a fatal end gives -1).
    int ExitCode() const;
    bool Running() const;

private:
    HANDLE process_ = nullptr;
    DWORD id_ = 0;
};

// This test executable's own path, to start it again in a child role.
std::wstring OwnExecutable();

}  // namespace testing_support
