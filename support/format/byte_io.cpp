/*
 * Reads and writes little-endian numbers and length-prefixed blocks. The reader moves one position
 * forward through a buffer it does not own, and its checked reads test Remaining() first, so on
 * failure the output stays untouched. A block or text is read as a length and then a view from
 * Take, whose bytes are copied out.
 */
#include "byte_io.h"

namespace core {

bool ByteReader::ReadU8(std::uint8_t& out) {
    if (Remaining() < 1) return false;
    out = data_[pos_++];
    return true;
}

bool ByteReader::ReadU16(std::uint16_t& out) {
    if (Remaining() < 2) return false;
    out = static_cast<std::uint16_t>(data_[pos_] | data_[pos_ + 1] << 8);
    pos_ += 2;
    return true;
}

bool ByteReader::ReadU32(std::uint32_t& out) {
    if (Remaining() < 4) return false;
    const std::uint8_t* p = data_ + pos_;
    // The casts come before the shifts, as a byte of 0x80 or more shifted by 24 would overflow an
    // int.
    out = static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
          static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
    pos_ += 4;
    return true;
}

bool ByteReader::ReadI32(std::int32_t& out) {
    std::uint32_t raw = 0;
    if (!ReadU32(raw)) return false;
    out = static_cast<std::int32_t>(raw);
    return true;
}

bool ByteReader::Take(std::size_t count, ByteReader& out) {
    if (Remaining() < count) return false;
    // The view shares the buffer, which must outlive it.
    out = ByteReader(data_ + pos_, count);
    pos_ += count;
    return true;
}

void ByteReader::ReadRest(Bytes& out) {
    out.assign(data_ + pos_, data_ + size_);
    pos_ = size_;
}

bool ByteReader::ReadBlock(Bytes& out) {
    std::uint32_t length = 0;
    ByteReader body(nullptr, 0);
    // A length of 10 with 3 bytes left fails and leaves the position after the length.
    if (!ReadU32(length) || !Take(length, body)) return false;
    out.assign(body.data_, body.data_ + body.size_);
    return true;
}

bool ByteReader::ReadText(std::string& out) {
    Bytes raw;
    if (!ReadBlock(raw)) return false;
    out.assign(raw.begin(), raw.end());
    return true;
}

void ByteWriter::WriteU32(std::uint32_t value) {
    // Lowest byte first: 0x1234 is written as 34 12 00 00.
    for (int shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
}

void ByteWriter::WriteRaw(const std::uint8_t* data, std::size_t size) {
    bytes_.insert(bytes_.end(), data, data + size);
}

void ByteWriter::WriteBlock(const Bytes& block) {
    WriteU32(static_cast<std::uint32_t>(block.size()));
    WriteRaw(block.data(), block.size());
}

void ByteWriter::WriteText(const std::string& text) {
    WriteU32(static_cast<std::uint32_t>(text.size()));
    WriteRaw(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

}  // namespace core
