#pragma once
// Every reader of outside bytes in the format library, under one name each,
// with the check that a read must pass: for the formats that have a writer,
// writing back what was read gives the same bytes again (exactly, where the
// format holds each value one way only; otherwise the bytes written are a
// fixed point: read and written once more, they do not change). Shared by the
// hostile-input tables and the fuzz target.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "support/format/byte_set.h"
#include "support/format/cursor_file.h"
#include "support/format/font_record.h"
#include "support/format/htmlviewer_settings.h"
#include "support/format/hyperlinker_settings.h"
#include "support/format/icon_file.h"
#include "support/format/label_settings.h"
#include "support/format/template_codec.h"
#include "support/format/timer_settings.h"
#include "support/format/window_settings.h"

namespace format_readers {

using core::Bytes;

enum class Outcome { kRefused, kRead, kUnsound };

struct Reader {
    const char* name;
    Outcome (*read)(const Bytes& input);
};

inline Outcome ReadTemplateBack(const Bytes& input) {
    const std::optional<core::ProgramTemplate> program = core::ReadTemplate(input.data(), input.size());
    if (!program) return Outcome::kRefused;
    return core::WriteTemplate(*program) == input ? Outcome::kRead : Outcome::kUnsound;
}

// Walks a settings record as its type lays it out and tells whether it holds
// each value the one way the writer writes it: every truth value 0 or 1.
class CanonicalCheck {
public:
    explicit CanonicalCheck(const Bytes& record) : in_(record) {}

    void U32(std::uint32_t& v) { in_.U32(v); }
    void I32(std::int32_t& v) { in_.I32(v); }
    void Bool(bool& v) {
        std::uint32_t raw = 0;
        in_.U32(raw);
        canonical_ = canonical_ && raw <= 1;
        v = raw != 0;
    }
    void Text(std::string& v) { in_.Text(v); }
    void Block(Bytes& v) { in_.Block(v); }

    bool canonical() const { return in_.ok() && canonical_; }

private:
    core::RecordReader in_;
    bool canonical_ = true;
};

// A settings record may hold a truth value as any non-zero word and may run on
// past its fields. Held canonically, it writes back as the bytes it was read
// from, up to the end of its fields; in any case what is written back is a
// fixed point: read and written once more, it does not change.
template <class Settings>
Outcome ReadSettingsBack(const Bytes& input) {
    const std::optional<Settings> read = core::ReadSettingsRecord<Settings>(input);
    if (!read) return Outcome::kRefused;
    std::uint32_t version = 0;
    CanonicalCheck check(input);
    check.U32(version);
    Settings walked;
    walked.VisitFields(check, version);

    const Bytes once = core::WriteSettingsRecord(*read, version);
    if (once.size() > input.size()) return Outcome::kUnsound;
    if (check.canonical() && !std::equal(once.begin(), once.end(), input.begin())) return Outcome::kUnsound;
    const std::optional<Settings> again = core::ReadSettingsRecord<Settings>(once);
    if (!again || core::WriteSettingsRecord(*again, version) != once) return Outcome::kUnsound;
    return Outcome::kRead;
}

// The face name ends at its first zero; bytes after it are no part of the
// font. A face name held the way the writer writes it (at most 31 bytes, zeros
// to the end of its field) writes back exactly.
inline Outcome ReadFontBack(const Bytes& input) {
    const std::optional<core::FontRecord> font = core::ReadFontRecord(input);
    if (!font) return Outcome::kRefused;
    const Bytes once = core::WriteFontRecord(*font);
    constexpr std::size_t kFaceAt = core::kLogFontSize - core::kFaceNameSize;
    const bool canonicalFace = font->faceName.size() < core::kFaceNameSize &&
                               std::all_of(input.begin() + static_cast<std::ptrdiff_t>(kFaceAt + font->faceName.size()),
                                           input.end(), [](std::uint8_t b) { return b == 0; });
    if (once.size() != input.size() || !std::equal(once.begin(), once.begin() + kFaceAt, input.begin()))
        return Outcome::kUnsound;
    if (canonicalFace && once != input) return Outcome::kUnsound;
    const std::optional<core::FontRecord> again = core::ReadFontRecord(once);
    return again && core::WriteFontRecord(*again) == once ? Outcome::kRead : Outcome::kUnsound;
}

inline Outcome ReadIconDirectoryOf(const Bytes& input) {
    const std::optional<core::IconDirectory> directory = core::ReadIconDirectory(input);
    if (!directory) return Outcome::kRefused;
    for (const core::IconImageEntry& image : directory->images)
        if (image.size == 0 || image.offset > input.size() || image.size > input.size() - image.offset)
            return Outcome::kUnsound;
    return directory->images.empty() ? Outcome::kUnsound : Outcome::kRead;
}

inline Outcome ReadCursorOf(const Bytes& input) {
    const std::optional<core::CursorImage> image = core::ReadCursorImage(input);
    if (!image) return Outcome::kRefused;
    return image->bitmap.empty() || image->bitmap.size() > input.size() ? Outcome::kUnsound : Outcome::kRead;
}

// A byte set is read from a buffer that may run on past it.
inline Outcome ReadByteSetBack(const Bytes& input) {
    const std::optional<Bytes> bytes = core::ReadByteSet(input.data(), input.size());
    if (!bytes) return Outcome::kRefused;
    const Bytes again = core::WriteByteSet(*bytes);
    return again.size() <= input.size() && std::equal(again.begin(), again.end(), input.begin()) ? Outcome::kRead
                                                                                                 : Outcome::kUnsound;
}

// In a fixed order: the fuzz target picks one by the first byte of its input.
inline const std::vector<Reader>& Readers() {
    static const std::vector<Reader> readers = {
        {"template", &ReadTemplateBack},
        {"window settings", &ReadSettingsBack<core::WindowSettings>},
        {"label settings", &ReadSettingsBack<core::LabelSettings>},
        {"hyperlink box settings", &ReadSettingsBack<core::HyperLinkerSettings>},
        {"timer settings", &ReadSettingsBack<core::TimerSettings>},
        {"browser box settings", &ReadSettingsBack<htmlview::HtmlViewerSettings>},
        {"font record", &ReadFontBack},
        {"icon directory", &ReadIconDirectoryOf},
        {"cursor file", &ReadCursorOf},
        {"byte set", &ReadByteSetBack},
    };
    return readers;
}

inline const Reader& ReaderNamed(const std::string& name) {
    for (const Reader& reader : Readers())
        if (name == reader.name) return reader;
    std::abort();
}

}  // namespace format_readers
