#include "font_record.h"

namespace core {

Bytes WriteFontRecord(const FontRecord& font) {
    ByteWriter out;
    out.WriteI32(font.height);
    out.WriteI32(font.width);
    out.WriteI32(font.escapement);
    out.WriteI32(font.orientation);
    out.WriteI32(font.weight);
    const std::uint8_t bytes[8] = {font.italic,       font.underline,     font.strikeOut, font.charSet,
                                   font.outPrecision, font.clipPrecision, font.quality,   font.pitchAndFamily};
    out.WriteRaw(bytes, sizeof bytes);
    std::uint8_t face[kFaceNameSize] = {};
    for (std::size_t i = 0; i < font.faceName.size() && i + 1 < kFaceNameSize; ++i)
        face[i] = static_cast<std::uint8_t>(font.faceName[i]);
    out.WriteRaw(face, sizeof face);
    return out.Take();
}

std::optional<FontRecord> ReadFontRecord(const Bytes& record) {
    if (record.size() != kLogFontSize) return std::nullopt;
    ByteReader in(record);
    FontRecord font;
    in.ReadI32(font.height);
    in.ReadI32(font.width);
    in.ReadI32(font.escapement);
    in.ReadI32(font.orientation);
    in.ReadI32(font.weight);
    constexpr std::size_t kBytesAt = 20;
    std::uint8_t* const bytes[8] = {&font.italic,       &font.underline,     &font.strikeOut, &font.charSet,
                                    &font.outPrecision, &font.clipPrecision, &font.quality,   &font.pitchAndFamily};
    for (std::size_t i = 0; i < 8; ++i) *bytes[i] = record[kBytesAt + i];
    constexpr std::size_t kFaceAt = kBytesAt + 8;
    for (std::size_t i = kFaceAt; i < kLogFontSize && record[i] != 0; ++i)
        font.faceName.push_back(static_cast<char>(record[i]));
    return font;
}

}  // namespace core
