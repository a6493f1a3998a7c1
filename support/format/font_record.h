#pragma once
// A font setting is held as a Windows LOGFONTA of 60 bytes (little-endian
// LONGs, then BYTEs, then a 32-byte face name). Any other length stands for
// "no font of its own".

#include <cstdint>
#include <optional>
#include <string>

#include "byte_io.h"

namespace core {

constexpr std::size_t kLogFontSize = 60;
constexpr std::size_t kFaceNameSize = 32;

struct FontRecord {
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t escapement = 0;
    std::int32_t orientation = 0;
    std::int32_t weight = 400;
    std::uint8_t italic = 0;
    std::uint8_t underline = 0;
    std::uint8_t strikeOut = 0;
    std::uint8_t charSet = 1;
    std::uint8_t outPrecision = 0;
    std::uint8_t clipPrecision = 0;
    std::uint8_t quality = 0;
    std::uint8_t pitchAndFamily = 0;
    std::string faceName;  // GBK, at most 31 bytes
};

Bytes WriteFontRecord(const FontRecord& font);
// The font a record holds; none unless it is exactly 60 bytes long. The face
// name ends at its first zero byte (or after 32 bytes).
std::optional<FontRecord> ReadFontRecord(const Bytes& record);

}  // namespace core
