#pragma once
// The program's texts are GBK (code page 936), whatever the system's ANSI code
// page is: every text is converted explicitly before it reaches a wide
// Windows function.

#include <string>
#include <string_view>

namespace core {

constexpr unsigned kGbkCodePage = 936;

std::wstring GbkToWide(std::string_view gbk);
std::string WideToGbk(std::wstring_view wide);

}  // namespace core
