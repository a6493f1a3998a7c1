// The GBK text rules: where a cut may fall.

#include <gtest/gtest.h>

#include <string>

#include "support/format/gbk_text.h"

namespace {

// Table-driven check that cutting GBK text to a byte limit keeps the longest prefix that ends on a
// character boundary. Each row pairs a text and a limit in bytes with the exact result, and one
// loop puts them all through core::CutGbk.
struct CutCase {
    const char* what;
    std::string text;
    std::size_t limit;
    std::string expected;
};

TEST(GbkText, ACutNeverLeavesHalfACharacter) {
    // One character of two bytes: "ab" plus this needs 4 bytes, so limit 3 gives back only "ab".
    const std::string han = "\xB5\xE7";  // 电
    const CutCase cases[] = {
        {"shorter than the limit", "Plinto", 62, "Plinto"},
        {"exactly the limit", "abc", 3, "abc"},
        {"plain bytes cut at the limit", "abcdef", 4, "abcd"},
        {"a character that ends at the limit", "a" + han + "b", 3, "a" + han},
        {"a character across the limit is left out", "ab" + han, 3, "ab"},
        {"only a character across the limit", han, 1, ""},
        {"limit 0", "abc", 0, ""},
        {"lead byte 0x81, lowest", "a\x81\x40z", 2, "a"},
        {"lead byte 0xFE, highest", "\xFE\xA1z", 2, "\xFE\xA1"},
        {"0x80 and 0xFF are characters of their own", "\x80\xFF\x80", 2, "\x80\xFF"},
        {"a lead byte last in the text stays within the limit", "ab\xB5", 4, "ab\xB5"},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::CutGbk(c.text, c.limit), c.expected);
    }
}

}  // namespace
