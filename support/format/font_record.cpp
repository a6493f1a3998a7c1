/*
 * Converts a font to and from its fixed-size record through one field list, which a writer or a
 * reader walks in the same order.
 */
#include "font_record.h"

#include "record_io.h"

namespace core {
namespace {

// The LOGFONTA layout, once for reading and writing.
template <class Io>
void VisitFontFields(Io& io, FontRecord& font) {
    io.I32(font.height);
    io.I32(font.width);
    io.I32(font.escapement);
    io.I32(font.orientation);
    io.I32(font.weight);
    io.U8(font.italic);
    io.U8(font.underline);
    io.U8(font.strikeOut);
    io.U8(font.charSet);
    io.U8(font.outPrecision);
    io.U8(font.clipPrecision);
    io.U8(font.quality);
    io.U8(font.pitchAndFamily);
    // Five 4-byte numbers, eight single bytes and the name give 20 + 8 + 32 = 60, which must stay
    // equal to kLogFontSize.
    io.FixedText(font.faceName, kFaceNameSize);
}

}  // namespace

Bytes WriteFontRecord(const FontRecord& font) {
    // The shared field list takes a non-const font because reading fills it, so writing walks a
    // copy.
    FontRecord copy = font;
    RecordWriter out;
    VisitFontFields(out, copy);
    return out.Take();
}

std::optional<FontRecord> ReadFontRecord(const Bytes& record) {
    if (record.size() != kLogFontSize) return std::nullopt;
    RecordReader in(record);
    FontRecord font;
    VisitFontFields(in, font);
    if (!in.ok() || !in.AtEnd()) return std::nullopt;
    return font;
}

}  // namespace core
