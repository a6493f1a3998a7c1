#pragma once
// A byte set as values hold it: DWORD 1 (one dimension), DWORD length, then
// that many bytes. No Windows header.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "byte_io.h"

namespace core {

constexpr std::uint32_t kByteSetDimensions = 1;
constexpr std::size_t kByteSetLengthAt = 4;
constexpr std::size_t kByteSetHeaderSize = 8;

Bytes WriteByteSet(const Bytes& bytes);

// The bytes of the byte set at the start of `size` available bytes. Refused:
// a header cut short, a dimension count other than 1, or a length that runs
// past what is available.
std::optional<Bytes> ReadByteSet(const std::uint8_t* data, std::size_t size);

}  // namespace core
