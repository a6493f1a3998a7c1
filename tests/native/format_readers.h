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

// A settings record may hold a truth value as any non-zero word and may run on
// past its fields; what is written back is the record's fixed point.
template <class Settings>
Outcome ReadSettingsBack(const Bytes& input) {
    const std::optional<Settings> read = core::ReadSettingsRecord<Settings>(input);
    if (!read) return Outcome::kRefused;
    const std::uint32_t version = static_cast<std::uint32_t>(input[0] | input[1] << 8 | input[2] << 16) |
                                  static_cast<std::uint32_t>(input[3]) << 24;
    const Bytes once = core::WriteSettingsRecord(*read, version);
    if (once.size() > input.size()) return Outcome::kUnsound;
    const std::optional<Settings> again = core::ReadSettingsRecord<Settings>(once);
    if (!again || core::WriteSettingsRecord(*again, version) != once) return Outcome::kUnsound;
    return Outcome::kRead;
}

// The face name ends at its first zero; bytes after it are no part of the font.
inline Outcome ReadFontBack(const Bytes& input) {
    const std::optional<core::FontRecord> font = core::ReadFontRecord(input);
    if (!font) return Outcome::kRefused;
    const Bytes once = core::WriteFontRecord(*font);
    if (once.size() != input.size() || !std::equal(once.begin(), once.begin() + 28, input.begin()))
        return Outcome::kUnsound;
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
