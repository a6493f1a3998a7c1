#include "unit_links.h"

#include <cstddef>
#include <map>
#include <vector>

namespace core {

bool LinksFormCycle(const WindowDefinition& window) {
    const std::vector<UnitDefinition>& units = window.units;
    // A link names the first unit of the window with that id, as the event lookup finds it.
    std::map<rt::UnitId, std::size_t> firstWithId;
    for (std::size_t i = 0; i < units.size(); ++i) firstWithId.emplace(units[i].unitId, i);

    constexpr std::size_t kEnd = static_cast<std::size_t>(-1);
    auto next = [&](std::size_t i) {
        const rt::UnitId link = units[i].linkedUnit;
        if (link == 0) return kEnd;
        const auto found = firstWithId.find(link);
        if (found == firstWithId.end() || units[found->second].dataType != units[i].dataType) return kEnd;
        return found->second;
    };

    // Each walk marks the units it passes; meeting a unit of the same walk is a cycle,
    // meeting one of an earlier walk (which ended) is not.
    enum class Mark { kUnseen, kOnThisWalk, kEnds };
    std::vector<Mark> marks(units.size(), Mark::kUnseen);
    for (std::size_t start = 0; start < units.size(); ++start) {
        std::vector<std::size_t> walk;
        std::size_t at = start;
        while (at != kEnd && marks[at] == Mark::kUnseen) {
            marks[at] = Mark::kOnThisWalk;
            walk.push_back(at);
            at = next(at);
        }
        if (at != kEnd && marks[at] == Mark::kOnThisWalk) return true;
        for (std::size_t passed : walk) marks[passed] = Mark::kEnds;
    }
    return false;
}

}  // namespace core
