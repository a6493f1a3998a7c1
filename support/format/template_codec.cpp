#include "template_codec.h"

namespace core {
namespace {

constexpr std::uint8_t kMagic[4] = {'Q', 'V', 'W', 'T'};
// Bounds that keep a damaged count from asking for absurd allocations; each
// entry takes at least four bytes, so a larger count cannot fit anyway.
constexpr std::uint32_t kMaxEntriesPerByte = 4;

void WriteUnitBlock(ByteWriter& out, const UnitDefinition& unit) {
    out.WriteU32(unit.dataType);
    out.WriteU32(unit.linkedUnit);
    for (std::uint32_t v : unit.afterLinked) out.WriteU32(v);
    out.WriteText(unit.name);
    out.WriteText(unit.secondName);
    out.WriteI32(unit.left);
    out.WriteI32(unit.top);
    out.WriteI32(unit.width);
    out.WriteI32(unit.height);
    out.WriteU32(unit.container);
    out.WriteU32(static_cast<std::uint32_t>(unit.pageLists.size()));
    for (rt::UnitId id : unit.pageLists) out.WriteU32(id);
    out.WriteBlock(unit.mousePointer);
    out.WriteText(unit.tag);
    out.WriteU32(unit.beforeFlags);
    out.WriteU32(unit.flags);
    out.WriteI32(unit.tabOrder);
    out.WriteU32(static_cast<std::uint32_t>(unit.bindings.size()));
    for (const EventBinding& b : unit.bindings) {
        out.WriteI32(b.eventIndex);
        out.WriteU32(b.handler);
    }
    for (std::uint32_t v : unit.afterBindings) out.WriteU32(v);
    out.WriteRaw(unit.settings.data(), unit.settings.size());
}

bool ReadCount(ByteReader& in, std::uint32_t& count) {
    return in.ReadU32(count) && count <= in.Remaining() / kMaxEntriesPerByte;
}

bool ReadUnitBlock(ByteReader in, UnitDefinition& unit) {
    std::uint32_t pages = 0;
    std::uint32_t bindings = 0;
    bool ok = in.ReadU32(unit.dataType) && in.ReadU32(unit.linkedUnit);
    for (std::uint32_t& v : unit.afterLinked) ok = ok && in.ReadU32(v);
    ok = ok && in.ReadText(unit.name) && in.ReadText(unit.secondName) && in.ReadI32(unit.left) &&
         in.ReadI32(unit.top) && in.ReadI32(unit.width) && in.ReadI32(unit.height) &&
         in.ReadU32(unit.container) && ReadCount(in, pages);
    if (!ok) return false;
    unit.pageLists.resize(pages);
    for (rt::UnitId& id : unit.pageLists) ok = ok && in.ReadU32(id);
    ok = ok && in.ReadBlock(unit.mousePointer) && in.ReadText(unit.tag) && in.ReadU32(unit.beforeFlags) &&
         in.ReadU32(unit.flags) && in.ReadI32(unit.tabOrder) && ReadCount(in, bindings);
    if (!ok) return false;
    unit.bindings.resize(bindings);
    for (EventBinding& b : unit.bindings) ok = ok && in.ReadI32(b.eventIndex) && in.ReadU32(b.handler);
    for (std::uint32_t& v : unit.afterBindings) ok = ok && in.ReadU32(v);
    if (!ok) return false;
    in.ReadRest(unit.settings);
    return true;
}

}  // namespace

const WindowDefinition* ProgramTemplate::Find(rt::WindowId id) const {
    for (const WindowDefinition& w : windows)
        if (w.windowId == id) return &w;
    return nullptr;
}

Bytes WriteTemplate(const ProgramTemplate& program) {
    ByteWriter out;
    out.WriteRaw(kMagic, sizeof kMagic);
    out.WriteU32(kTemplateFormatVersion);
    out.WriteU32(static_cast<std::uint32_t>(program.windows.size()));
    for (const WindowDefinition& w : program.windows) {
        out.WriteU32(w.windowId);
        out.WriteI32(w.recordNumber1);
        out.WriteU32(w.recordNumber2);
        out.WriteText(w.recordText1);
        out.WriteText(w.recordText2);
        out.WriteU32(static_cast<std::uint32_t>(w.units.size()));
        for (const UnitDefinition& u : w.units) {
            ByteWriter block;
            WriteUnitBlock(block, u);
            out.WriteU32(u.unitId);
            out.WriteBlock(block.bytes());
        }
    }
    return out.Take();
}

std::optional<ProgramTemplate> ReadTemplate(const std::uint8_t* data, std::size_t size) {
    ByteReader in(data, size);
    ByteReader magic(nullptr, 0);
    std::uint32_t magicWord = 0;
    std::uint32_t format = 0;
    std::uint32_t windowCount = 0;
    if (!in.Take(sizeof kMagic, magic) || !magic.ReadU32(magicWord) ||
        magicWord != (kMagic[0] | kMagic[1] << 8 | kMagic[2] << 16 | static_cast<std::uint32_t>(kMagic[3]) << 24) ||
        !in.ReadU32(format) || format != kTemplateFormatVersion || !ReadCount(in, windowCount))
        return std::nullopt;

    ProgramTemplate program;
    program.windows.resize(windowCount);
    for (WindowDefinition& w : program.windows) {
        std::uint32_t unitCount = 0;
        if (!in.ReadU32(w.windowId) || !in.ReadI32(w.recordNumber1) || !in.ReadU32(w.recordNumber2) ||
            !in.ReadText(w.recordText1) || !in.ReadText(w.recordText2) || !ReadCount(in, unitCount))
            return std::nullopt;
        w.units.resize(unitCount);
        for (UnitDefinition& u : w.units) {
            std::uint32_t blockSize = 0;
            ByteReader block(nullptr, 0);
            if (!in.ReadU32(u.unitId) || !in.ReadU32(blockSize) || !in.Take(blockSize, block) ||
                !ReadUnitBlock(block, u))
                return std::nullopt;
        }
    }
    if (!in.AtEnd()) return std::nullopt;
    return program;
}

}  // namespace core
