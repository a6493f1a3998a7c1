// Linked units of a window definition: which links come back round.

#include <gtest/gtest.h>

#include <vector>

#include "support/format/unit_links.h"

namespace {

constexpr rt::UnitId kA = 0x16010001;
constexpr rt::UnitId kB = 0x16010002;
constexpr rt::UnitId kC = 0x16010003;
constexpr rt::UnitId kMissing = 0x16019999;

struct Link {
    rt::UnitId id;
    rt::UnitDataType type;
    rt::UnitId linkedUnit;
};

// The window's own unit (linked to nothing), then `links` in template order.
core::WindowDefinition WindowWith(const std::vector<Link>& links) {
    core::WindowDefinition window;
    window.units.push_back({});
    window.units.back().unitId = rt::kWindowUnitId;
    window.units.back().dataType = rt::kTypeWindow;
    for (const Link& link : links) {
        core::UnitDefinition unit;
        unit.unitId = link.id;
        unit.dataType = link.type;
        unit.linkedUnit = link.linkedUnit;
        window.units.push_back(unit);
    }
    return window;
}

// Units B, C, ... of `count`, each linked to the next, the last to nothing.
std::vector<Link> Chain(rt::UnitId first, int count) {
    std::vector<Link> chain;
    for (int i = 0; i < count; ++i)
        chain.push_back({first + i, rt::kTypeLabel, i + 1 < count ? first + i + 1 : 0});
    return chain;
}

TEST(UnitLinks, ACycleIsALinkWalkThatComesBackRound) {
    constexpr rt::UnitDataType kLabel = rt::kTypeLabel;
    constexpr rt::UnitDataType kTimer = rt::kTypeTimer;
    struct Case {
        const char* name;
        std::vector<Link> links;
        bool cycle;
    };
    std::vector<Link> longRing = Chain(kA, 300);
    longRing.back().linkedUnit = kA;
    const Case cases[] = {
        {"no_units_but_the_window", {}, false},
        {"no_links", {{kA, kLabel, 0}, {kB, kLabel, 0}}, false},
        {"one_link", {{kA, kLabel, kB}, {kB, kLabel, 0}}, false},
        {"self_link", {{kA, kLabel, kA}}, true},
        {"a_and_b", {{kA, kLabel, kB}, {kB, kLabel, kA}}, true},
        {"a_b_c", {{kA, kLabel, kB}, {kB, kLabel, kC}, {kC, kLabel, kA}}, true},
        {"ring_reached_from_outside", {{kA, kLabel, kB}, {kB, kLabel, kC}, {kC, kLabel, kB}}, true},
        {"two_links_to_one_unit", {{kA, kLabel, kC}, {kB, kLabel, kC}, {kC, kLabel, 0}}, false},
        {"link_to_a_missing_unit", {{kA, kLabel, kMissing}}, false},
        {"ring_broken_by_a_missing_unit", {{kA, kLabel, kB}, {kB, kLabel, kMissing}}, false},
        // A link to a unit of another type ends the walk: no ring across types.
        {"ring_across_types", {{kA, kLabel, kB}, {kB, kTimer, kA}}, false},
        {"link_to_the_window_from_another_type", {{kA, kLabel, rt::kWindowUnitId}}, false},
        // A link names the first unit with the id: the second A's self-link is never followed.
        {"repeated_id", {{kA, kLabel, 0}, {kA, kLabel, kA}}, false},
        {"repeated_id_first_linked_back", {{kA, kLabel, kB}, {kB, kLabel, kA}, {kA, kLabel, 0}}, true},
        {"long_chain", Chain(kA, 300), false},
        {"long_ring", longRing, true},
    };
    for (const Case& c : cases) EXPECT_EQ(core::LinksFormCycle(WindowWith(c.links)), c.cycle) << c.name;
}

TEST(UnitLinks, TheWindowsOwnUnitLinkedToItselfIsACycle) {
    core::WindowDefinition window = WindowWith({{kA, rt::kTypeLabel, 0}});
    window.units.front().linkedUnit = rt::kWindowUnitId;
    EXPECT_TRUE(core::LinksFormCycle(window));
}

}  // namespace
