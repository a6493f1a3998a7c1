/*
 * Both directions convert in two passes: the first call has no output buffer and returns the
 * length, the second fills a string of that size.
 */
#include "gbk.h"

#include <windows.h>

namespace core {

std::wstring GbkToWide(std::string_view gbk) {
    if (gbk.empty()) return {};
    // The explicit byte count leaves out a terminator: "A" plus one double-byte character, 3
    // bytes, gives length 2.
    const int length = MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(kGbkCodePage, 0, gbk.data(), static_cast<int>(gbk.size()), wide.data(), length);
    return wide;
}

std::string WideToGbk(std::wstring_view wide) {
    if (wide.empty()) return {};
    const int length =
        WideCharToMultiByte(kGbkCodePage, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string gbk(static_cast<std::size_t>(length), '\0');
    // Characters that GBK lacks are replaced, not reported.
    WideCharToMultiByte(kGbkCodePage, 0, wide.data(), static_cast<int>(wide.size()), gbk.data(), length, nullptr,
                        nullptr);
    return gbk;
}

}  // namespace core
