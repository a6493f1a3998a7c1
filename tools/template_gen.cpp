// Build-time tool: writes the program's window template.
//
//   template_gen <window.ico> <out.bin> [--damage]
//
// --damage cuts the template short; it exists only to build a copy of the
// program that must fail to start, for the tests.

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>

#include "../support/format/template_codec.h"
#include "../viewer/program_template.h"
#include "utf8_to_gbk.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: template_gen <window.ico> <out.bin> [--damage]\n");
        return 2;
    }
    try {
        std::ifstream iconFile(argv[1], std::ios::binary);
        if (!iconFile) throw std::runtime_error(std::string("cannot read ") + argv[1]);
        const core::Bytes icon{std::istreambuf_iterator<char>(iconFile), std::istreambuf_iterator<char>()};

        core::Bytes bytes = core::WriteTemplate(viewer::MakeProgramTemplate(icon, tools::Utf8ToGbk));
        if (argc > 3 && std::strcmp(argv[3], "--damage") == 0) bytes.resize(bytes.size() / 2);

        std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "template_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
