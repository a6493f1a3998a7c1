#pragma once
// The window template: the serialised form of the program's window
// definitions that the runtime reads at start-up.
//
//   "QVWT"  magic
//   u32     format version (1)
//   u32     window count
//   per window: u32 window id, i32, u32, text, text, u32 unit count,
//               per unit: u32 unit id, block (u32 length + unit block bytes)
//   unit block: u32 data type, u32 linked unit, 4 x u32, text name, text,
//               i32 left, top, width, height, u32 container,
//               u32 count + count x u32 page lists, block mouse pointer,
//               text tag, u32, u32 flags, i32 tab order,
//               u32 count + count x (i32 event index, u32 handler), 5 x u32,
//               then the rest of the block is the unit type's settings record.
// Texts and blocks are a u32 length followed by the bytes (texts in GBK,
// without a terminating zero). All numbers are little-endian.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "byte_io.h"
#include "window_definition.h"

namespace core {

constexpr std::uint32_t kTemplateFormatVersion = 1;

Bytes WriteTemplate(const ProgramTemplate& program);

// nullopt when the bytes are not a complete template of this format.
std::optional<ProgramTemplate> ReadTemplate(const std::uint8_t* data, std::size_t size);

}  // namespace core
