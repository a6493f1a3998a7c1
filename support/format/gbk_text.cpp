/*
 * Shortens GBK text at a character boundary.
 */
#include "gbk_text.h"

namespace core {

std::string CutGbk(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    // Walks from the start, since a trail byte can also lie in the lead range.
    std::size_t end = 0;
    while (end < limit) {
        const std::size_t width = IsGbkLeadByte(static_cast<unsigned char>(text[end])) ? 2 : 1;
        // With limit 3 and two-byte characters, end stays at 2, as 2 + 2 exceeds 3.
        if (end + width > limit) break;
        end += width;
    }
    return text.substr(0, end);
}

}  // namespace core
