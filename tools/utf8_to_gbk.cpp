/*
 * Converts a whole UTF-8 string to GBK with one iconv call into a buffer sized beforehand, and
 * throws when the converter cannot be opened or input is left over.
 */
#include "utf8_to_gbk.h"

#include <iconv.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace tools {

std::string Utf8ToGbk(std::string_view utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("iconv cannot convert UTF-8 to GBK");
    std::vector<char> in(utf8.begin(), utf8.end());
    // GBK needs at most two bytes per character, so this is ample: a three-byte Chinese character
    // gets 10 bytes and uses 2.
    std::vector<char> out(utf8.size() * 2 + 4);
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    char* outPtr = out.data();
    std::size_t outLeft = out.size();
    const std::size_t result = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (result == static_cast<std::size_t>(-1) || inLeft != 0)
        throw std::runtime_error("text cannot be written in GBK: " + std::string(utf8));
    return std::string(out.data(), outPtr);
}

}  // namespace tools
