#pragma once
// A unit type's own settings are held in the window template as a record:
// a version number, then the type's fields in property order. Each settings
// type lists its fields once, in VisitFields, and the same list serves both
// reading and writing (record_io.h), so the two can never disagree.

#include <cstdint>
#include <optional>
#include <string>

#include "record_io.h"

namespace core {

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
