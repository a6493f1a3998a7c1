/*
 * Turns the program's window definitions into one byte sequence and back. A single nested layout
 * of windows, units and unit blocks is walked by either a writer or a reader, so changing its
 * order or types changes both directions at once. Reading yields a program only if every field was
 * read and no bytes are left over.
 */
#include "template_codec.h"

#include "record_io.h"

namespace core {
namespace {

// "QVWT" as a little-endian DWORD.
constexpr std::uint32_t kMagic = 'Q' | 'V' << 8 | 'W' << 16 | static_cast<std::uint32_t>('T') << 24;

// The layout of the template, once for reading and writing (see the header).
template <class Io>
void VisitUnitBlock(Io& io, UnitDefinition& unit) {
    io.U32(unit.dataType);
    io.U32(unit.linkedUnit);
    for (std::uint32_t& v : unit.afterLinked) io.U32(v);
    io.Text(unit.name);
    io.Text(unit.secondName);
    io.I32(unit.left);
    io.I32(unit.top);
    io.I32(unit.width);
    io.I32(unit.height);
    io.U32(unit.container);
    io.List(unit.pageLists, [](auto& item, rt::UnitId& id) { item.U32(id); });
    io.Block(unit.mousePointer);
    io.Text(unit.tag);
    io.U32(unit.beforeFlags);
    io.U32(unit.flags);
    io.I32(unit.tabOrder);
    io.List(unit.bindings, [](auto& item, EventBinding& b) {
        item.I32(b.eventIndex);
        item.U32(b.handler);
    });
    for (std::uint32_t& v : unit.afterBindings) io.U32(v);
    // Must stay last: on reading it takes every byte left in the block, so a field placed after it
    // would find none.
    io.Rest(unit.settings);
}

template <class Io>
void VisitTemplate(Io& io, ProgramTemplate& program) {
    // On reading, a wrong magic or version fails the reader, which then leaves all later fields
    // alone.
    io.Constant(kMagic);
    io.Constant(kTemplateFormatVersion);
    io.List(program.windows, [](auto& window, WindowDefinition& w) {
        window.U32(w.windowId);
        window.I32(w.recordNumber1);
        window.U32(w.recordNumber2);
        window.Text(w.recordText1);
        window.Text(w.recordText2);
        window.List(w.units, [](auto& unit, UnitDefinition& u) {
            unit.U32(u.unitId);
            // The block's length confines the reader to this unit, so its settings cannot run into
            // the next unit's id.
            unit.Nested([&u](auto& block) { VisitUnitBlock(block, u); });
        });
    });
}

}  // namespace

const WindowDefinition* ProgramTemplate::Find(rt::WindowId id) const {
    // The first match wins if an id occurs twice; the pointer is into windows and is valid only
    // while that vector keeps its elements in place.
    for (const WindowDefinition& w : windows)
        if (w.windowId == id) return &w;
    return nullptr;
}

Bytes WriteTemplate(const ProgramTemplate& program) {
    ProgramTemplate copy = program;
    RecordWriter out;
    VisitTemplate(out, copy);
    return out.Take();
}

std::optional<ProgramTemplate> ReadTemplate(const std::uint8_t* data, std::size_t size) {
    RecordReader in(data, size);
    ProgramTemplate program;
    VisitTemplate(in, program);
    if (!in.ok() || !in.AtEnd()) return std::nullopt;
    return program;
}

}  // namespace core
