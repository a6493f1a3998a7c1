#pragma once
// UTF-8 to GBK (code page 936) for build-time tools, through iconv.

#include <string>
#include <string_view>

namespace tools {

// Throws std::runtime_error for text that GBK cannot hold.
std::string Utf8ToGbk(std::string_view utf8);

}  // namespace tools
