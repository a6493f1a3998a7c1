/*
 * Writes a font record as a byte set of fixed layout: five 32-bit integers, eight single bytes,
 * then the face name field.
 */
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
    // Stopping one short keeps the last byte 0, so an overlong name is cut but still terminated.
    for (std::size_t i = 0; i < font.faceName.size() && i + 1 < kFaceNameSize; ++i)
        face[i] = static_cast<std::uint8_t>(font.faceName[i]);
    out.WriteRaw(face, sizeof face);
    return out.Take();
}

}  // namespace core
