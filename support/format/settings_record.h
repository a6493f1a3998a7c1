#pragma once
// A unit type's own settings are held in the window template as a record:
// a version number, then the type's fields in property order. Each settings
// type lists its fields once, in VisitFields, and the same list serves both
// reading and writing, so the two can never disagree.

#include <cstdint>
#include <optional>
#include <string>

#include "byte_io.h"

namespace core {

// Reads fields in order; the first field that runs past the end makes the
// whole record unreadable.
class RecordReader {
public:
    explicit RecordReader(const Bytes& record) : in_(record) {}

    void U32(std::uint32_t& v) { ok_ = ok_ && in_.ReadU32(v); }
    void I32(std::int32_t& v) { ok_ = ok_ && in_.ReadI32(v); }
    void Bool(bool& v) {
        std::uint32_t raw = 0;
        U32(raw);
        if (ok_) v = raw != 0;
    }
    void Text(std::string& v) { ok_ = ok_ && in_.ReadText(v); }
    void Block(Bytes& v) { ok_ = ok_ && in_.ReadBlock(v); }

    bool ok() const { return ok_; }

private:
    ByteReader in_;
    bool ok_ = true;
};

class RecordWriter {
public:
    void U32(std::uint32_t v) { out_.WriteU32(v); }
    void I32(std::int32_t v) { out_.WriteI32(v); }
    void Bool(bool v) { out_.WriteU32(v ? 1u : 0u); }
    void Text(const std::string& v) { out_.WriteText(v); }
    void Block(const Bytes& v) { out_.WriteBlock(v); }

    Bytes Take() { return out_.Take(); }

private:
    ByteWriter out_;
};

// Reads a record over the type's defaults. Refused (nullopt): a version above
// the type's own, or a record that ends inside the fields of its version.
template <class Settings>
std::optional<Settings> ReadSettingsRecord(const Bytes& record, Settings settings = Settings{}) {
    RecordReader in(record);
    std::uint32_t version = 0;
    in.U32(version);
    if (!in.ok() || version > Settings::kVersion) return std::nullopt;
    settings.VisitFields(in, version);
    if (!in.ok()) return std::nullopt;
    return settings;
}

template <class Settings>
Bytes WriteSettingsRecord(Settings settings, std::uint32_t version = Settings::kVersion) {
    RecordWriter out;
    out.U32(version);
    settings.VisitFields(out, version);
    return out.Take();
}

// A value written to a property with a range of choices is brought into the
// range: below it, the lowest choice; above it, the highest.
constexpr std::int32_t ClampChoice(std::int32_t value, std::int32_t lowest, std::int32_t highest) {
    return value < lowest ? lowest : (value > highest ? highest : value);
}

// Colour value meaning "no colour of its own" (transparent or default).
constexpr std::uint32_t kNoColor = 0xFF000000u;

}  // namespace core
