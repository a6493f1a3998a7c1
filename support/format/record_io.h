#pragma once
// The two sides of a byte layout described once. A layout is a function
// template over `Io` that names its fields in order (`io.U32(x)`, `io.Text(s)`,
// ...); handed a RecordReader it reads them, handed a RecordWriter it writes
// them, so reading and writing can never disagree. The settings records, the
// window template and the font record are all described this way.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "byte_io.h"

namespace core {

// Reads fields in order. The first field that is not there (or not as the
// layout requires) makes the whole record unreadable; every later field is
// then left alone.
class RecordReader {
public:
    RecordReader(const std::uint8_t* data, std::size_t size) : in_(data, size) {}
    explicit RecordReader(const Bytes& record) : in_(record) {}

    void U32(std::uint32_t& v) { ok_ = ok_ && in_.ReadU32(v); }
    void I32(std::int32_t& v) { ok_ = ok_ && in_.ReadI32(v); }
    void Bool(bool& v) {
        std::uint32_t raw = 0;
        U32(raw);
        if (ok_) v = raw != 0;
    }
    void U8(std::uint8_t& v) { ok_ = ok_ && in_.ReadU8(v); }
    void Text(std::string& v) { ok_ = ok_ && in_.ReadText(v); }
    void Block(Bytes& v) { ok_ = ok_ && in_.ReadBlock(v); }
    // A DWORD that must hold `expected` (a magic word, a format number).
    void Constant(std::uint32_t expected) {
        std::uint32_t v = 0;
        U32(v);
        ok_ = ok_ && v == expected;
    }
    // A text in a field of `width` bytes, ending at its first zero byte (or at
    // the field's end).
    void FixedText(std::string& v, std::size_t width) {
        ByteReader field(nullptr, 0);
        ok_ = ok_ && in_.Take(width, field);
        if (!ok_) return;
        v.clear();
        std::uint8_t c = 0;
        while (field.ReadU8(c) && c != 0) v.push_back(static_cast<char>(c));
    }
    // Everything left in the record.
    void Rest(Bytes& v) {
        if (ok_) in_.ReadRest(v);
    }
    // A DWORD count, then that many items, each laid out by `item(io, element)`.
    // Every item takes at least `leastItemSize` bytes, so a count that cannot
    // fit in what is left is refused before anything is allocated for it.
    template <class T, class Item>
    void List(std::vector<T>& items, Item item, std::size_t leastItemSize = 4) {
        std::uint32_t count = 0;
        U32(count);
        ok_ = ok_ && count <= in_.Remaining() / leastItemSize;
        if (!ok_) return;
        items.assign(count, T{});
        for (T& element : items) {
            item(*this, element);
            if (!ok_) return;
        }
    }
    // A block (DWORD length, then the bytes) whose bytes are laid out by
    // `body(io)` and must be used up by it.
    template <class Body>
    void Nested(Body body) {
        std::uint32_t length = 0;
        ByteReader bytes(nullptr, 0);
        U32(length);
        ok_ = ok_ && in_.Take(length, bytes);
        if (!ok_) return;
        RecordReader inner(bytes);
        body(inner);
        ok_ = inner.ok() && inner.AtEnd();
    }

    bool ok() const { return ok_; }
    bool AtEnd() const { return in_.AtEnd(); }

private:
    explicit RecordReader(const ByteReader& in) : in_(in) {}

    ByteReader in_;
    bool ok_ = true;
};

class RecordWriter {
public:
    void U32(std::uint32_t v) { out_.WriteU32(v); }
    void I32(std::int32_t v) { out_.WriteI32(v); }
    void Bool(bool v) { out_.WriteU32(v ? 1u : 0u); }
    void U8(std::uint8_t v) { out_.WriteRaw(&v, 1); }
    void Text(const std::string& v) { out_.WriteText(v); }
    void Block(const Bytes& v) { out_.WriteBlock(v); }
    void Constant(std::uint32_t v) { out_.WriteU32(v); }
    // At most width - 1 bytes of the text, then zeros to the field's end.
    void FixedText(const std::string& v, std::size_t width) {
        Bytes field(width, 0);
        for (std::size_t i = 0; i < v.size() && i + 1 < width; ++i) field[i] = static_cast<std::uint8_t>(v[i]);
        out_.WriteRaw(field.data(), field.size());
    }
    void Rest(const Bytes& v) { out_.WriteRaw(v.data(), v.size()); }
    template <class T, class Item>
    void List(std::vector<T>& items, Item item, std::size_t /*leastItemSize*/ = 4) {
        out_.WriteU32(static_cast<std::uint32_t>(items.size()));
        for (T& element : items) item(*this, element);
    }
    template <class Body>
    void Nested(Body body) {
        RecordWriter inner;
        body(inner);
        out_.WriteBlock(inner.out_.bytes());
    }

    Bytes Take() { return out_.Take(); }

private:
    ByteWriter out_;
};

}  // namespace core
