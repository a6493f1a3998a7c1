/*
 * Finds the browser control's server file through the registry and hands its path to a worker
 * thread that loads it. PreloadBrowserServer does the lookup on the calling thread, and the
 * heap-held path changes owner only once the worker exists. The worker is not waited for and its
 * result is not read.
 */
#include "server_preload.h"

#include <exdisp.h>

#include <memory>

namespace htmlview {
namespace {

// "C:\..." or "\\server\...": a path that no search order can redirect.
bool IsFullPath(const std::wstring& path) {
    const bool drive = path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/');
    const bool unc = path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\';
    return drive || unc;
}

DWORD WINAPI LoadServer(void* file) {
    const std::unique_ptr<std::wstring> path(static_cast<std::wstring*>(file));
    LoadLibraryExW(path->c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);  // kept loaded: see the header
    return 0;
}

}  // namespace

std::wstring InprocServerFile(REFCLSID clsid) {
    wchar_t id[40] = {};
    if (StringFromGUID2(clsid, id, sizeof id / sizeof id[0]) == 0) return {};
    const std::wstring key = std::wstring(L"CLSID\\") + id + L"\\InprocServer32";
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, nullptr, &bytes) !=
            ERROR_SUCCESS ||
        bytes < sizeof(wchar_t))
        return {};
    // The reported size is in bytes and counts the terminating zero: 40 bytes give 20 wide
    // characters, the last one zero.
    std::wstring file(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, file.data(), &bytes) !=
        ERROR_SUCCESS)
        return {};
    // Drops the counted terminator, which would otherwise remain part of the string's length.
    file.resize(wcsnlen(file.c_str(), file.size()));
    return file;
}

void PreloadBrowserServer() {
    static bool started = false;  // the user-interface thread alone prepares the libraries
    if (started) return;
    started = true;
    std::wstring file = InprocServerFile(CLSID_WebBrowser);
    if (!IsFullPath(file)) return;
    auto handed = std::make_unique<std::wstring>(std::move(file));
    HANDLE worker = CreateThread(nullptr, 0, &LoadServer, handed.get(), 0, nullptr);
    // Without a thread, the path is still owned here and is freed on return.
    if (worker == nullptr) return;
    handed.release();  // the worker's now
    CloseHandle(worker);
}

}  // namespace htmlview
