/*
 * Builds the box text by appending to a heading, leaving out the part for a zero code or an empty
 * message.
 */
#include "error_text.h"

#include "messages.h"

namespace core {

std::string ComposeErrorText(std::int32_t code, std::string_view message) {
    constexpr std::string_view kLineBreak = "\r\n";
    std::string text = messages::kErrorBoxHeading;
    text += kLineBreak;
    text += kLineBreak;
    if (code != 0) {
        text += messages::kErrorCodeLabel;
        text += std::to_string(code);
        text += kLineBreak;
        text += kLineBreak;
    }
    if (!message.empty()) {
        text += messages::kErrorMessageLabel;
        text += message;
        text += kLineBreak;
    }
    // With code 0 and no message, this is the heading and two line breaks.
    return text;
}

}  // namespace core
