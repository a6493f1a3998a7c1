// Writes the fuzz target's first inputs into a directory: the program's own
// records, each behind the byte that picks its reader. reader_fuzz_seeds DIR

#include <cstdio>
#include <fstream>
#include <string>

#include "format_readers.h"
#include "tools/utf8_to_gbk.h"
#include "viewer/program_template.h"
#include "tests/native/embedded_assets.h"

namespace {

std::size_t ReaderIndex(const std::string& name) {
    const auto& readers = format_readers::Readers();
    for (std::size_t i = 0; i < readers.size(); ++i)
        if (readers[i].name == name) return i;
    std::fprintf(stderr, "no reader named %s\n", name.c_str());
    std::exit(1);
}

int written = 0;

void Seed(const std::string& dir, const std::string& reader, const core::Bytes& bytes) {
    std::ofstream out(dir + "/seed" + std::to_string(written++), std::ios::binary);
    out.put(static_cast<char>(ReaderIndex(reader)));
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: reader_fuzz_seeds DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    const core::Bytes icon(assets::window_icon, assets::window_icon + assets::window_icon_size);
    const core::ProgramTemplate program = viewer::MakeProgramTemplate(icon, tools::Utf8ToGbk);
    Seed(dir, "template", core::WriteTemplate(program));

    for (const core::WindowDefinition& window : program.windows)
        for (const core::UnitDefinition& unit : window.units) {
            // Each record goes to every settings reader; the fuzzer keeps what reaches further.
            for (const char* reader : {"window settings", "label settings", "hyperlink box settings",
                                       "timer settings", "browser box settings"})
                Seed(dir, reader, unit.settings);
            if (auto label = core::ReadSettingsRecord<core::LabelSettings>(unit.settings); label && !label->font.empty())
                Seed(dir, "font record", label->font);
            if (unit.mousePointer.size() > 4) Seed(dir, "cursor file", unit.mousePointer);
            Seed(dir, "byte set", core::WriteByteSet(unit.mousePointer));
        }

    Seed(dir, "icon directory", icon);
    // The icon as a cursor: type 2, its hot spot in the middle.
    core::Bytes cursor = icon;
    cursor[2] = 2;
    cursor[10] = 16;
    cursor[12] = 16;
    Seed(dir, "cursor file", cursor);
    Seed(dir, "icon directory", cursor);
    Seed(dir, "byte set", core::WriteByteSet(icon));
    Seed(dir, "byte set", core::WriteByteSet(core::Bytes(assets::tray_picture, assets::tray_picture + 64)));
    return 0;
}
