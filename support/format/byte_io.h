#pragma once
// Little-endian readers and writers over byte buffers. The reader never reads
// past the end of its input: every read reports whether the bytes were there.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

using Bytes = std::vector<std::uint8_t>;

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    bool ReadU8(std::uint8_t& out);
    bool ReadU16(std::uint16_t& out);
    bool ReadU32(std::uint32_t& out);
    bool ReadI32(std::int32_t& out);
    // A length-prefixed block: DWORD length, then that many bytes.
    bool ReadBlock(Bytes& out);
    bool ReadText(std::string& out);
    // A view of the next `count` bytes, consumed.
    bool Take(std::size_t count, ByteReader& out);
    // Everything that is left, consumed.
    void ReadRest(Bytes& out);

    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ == size_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

class ByteWriter {
public:
    void WriteU32(std::uint32_t value);
    void WriteI32(std::int32_t value) { WriteU32(static_cast<std::uint32_t>(value)); }
    void WriteBlock(const Bytes& block);
    void WriteText(const std::string& text);
    void WriteRaw(const std::uint8_t* data, std::size_t size);

    const Bytes& bytes() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

}  // namespace core
