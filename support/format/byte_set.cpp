/*
 * Writes and reads a byte set through one visitor, so both directions keep the same layout: the
 * kByteSetDimensions constant, then the block.
 */
#include "byte_set.h"

#include "record_io.h"

namespace core {
namespace {

template <class Io>
void VisitByteSet(Io& io, Bytes& bytes) {
    io.Constant(kByteSetDimensions);
    io.Block(bytes);
}

}  // namespace

Bytes WriteByteSet(const Bytes& bytes) {
    // The visitor needs a mutable reference, since reading fills it.
    Bytes copy = bytes;
    RecordWriter out;
    VisitByteSet(out, copy);
    return out.Take();
}

std::optional<Bytes> ReadByteSet(const std::uint8_t* data, std::size_t size) {
    RecordReader in(data, size);
    Bytes bytes;
    VisitByteSet(in, bytes);
    if (!in.ok()) return std::nullopt;
    return bytes;
}

}  // namespace core
