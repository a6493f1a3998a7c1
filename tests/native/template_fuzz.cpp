// Feeds arbitrary bytes to the template reader; the sanitizers catch any read
// past the input, and a template that reads must write back to the same bytes.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <cstdlib>

#include "support/format/template_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<core::ProgramTemplate> program = core::ReadTemplate(data, size);
    if (program) {
        const core::Bytes again = core::WriteTemplate(*program);
        if (again.size() != size || !std::equal(again.begin(), again.end(), data)) std::abort();
    }
    return 0;
}
