// Feeds arbitrary bytes to the format's readers: the first byte picks the
// reader, the rest is its input. The sanitizers catch any access outside the
// input; a read that does not write back as it must aborts.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "format_readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const auto& readers = format_readers::Readers();
    const format_readers::Reader& reader = readers[data[0] % readers.size()];
    // A copy of exactly the input, so that a read one byte past it shows.
    const core::Bytes input(data + 1, data + size);
    if (reader.read(input) == format_readers::Outcome::kUnsound) std::abort();
    return 0;
}
