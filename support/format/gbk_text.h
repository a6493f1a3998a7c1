#pragma once
// Rules of GBK text (code page 936) that need no conversion: where a
// character begins and ends. A lead byte 0x81 to 0xFE starts a two-byte
// character; every other byte is a character of its own.

#include <cstddef>
#include <string>

namespace core {

constexpr bool IsGbkLeadByte(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }

// The first `limit` bytes of a GBK text, without a lead byte left dangling
// at the cut.
std::string CutGbk(const std::string& text, std::size_t limit);

}  // namespace core
