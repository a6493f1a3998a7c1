#pragma once
// The text of the runtime's fatal-error box, composed in GBK.

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// "运行时出错!" and two line breaks; then "错误代码：", the code in signed
// decimal and two line breaks when the code is not 0; then "错误信息：", the
// message and one line break when the message is not empty.
std::string ComposeErrorText(std::int32_t code, std::string_view message);

}  // namespace core
