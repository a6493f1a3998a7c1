#pragma once
// Own settings of a `HyperLinker` unit (properties 8 to 17) and their record.

#include <cstdint>
#include <string>

#include "settings_record.h"

namespace core {

enum HyperLinkerProperty : int {
    kHyperLinkerCaption = 8,
    kHyperLinkerLinkType,
    kHyperLinkerEmailAddress,
    kHyperLinkerWebAddress,
    kHyperLinkerNormalTextColor,
    kHyperLinkerVisitedTextColor,
    kHyperLinkerHoverTextColor,
    kHyperLinkerBackColor,
    kHyperLinkerBorderStyle,
    kHyperLinkerFont,
};

enum LinkType : std::int32_t { kLinkEmail = 0, kLinkWeb = 1 };

// Stands for "the system's highlight colour when the box is made" in a
// default record; the unit replaces it with GetSysColor(COLOR_HIGHLIGHT).
constexpr std::uint32_t kHoverColorFromSystem = 0xFF00000Du;

constexpr std::int32_t kHyperLinkerLinkTypeHighest = 1;
constexpr std::int32_t kHyperLinkerBorderStyleHighest = 5;

struct HyperLinkerSettings {
    static constexpr std::uint32_t kVersion = 1;

    std::string caption;
    std::int32_t linkType = kLinkEmail;
    std::string emailAddress;
    std::string webAddress;
    std::uint32_t normalTextColor = 0x00FF0000;
    std::uint32_t visitedTextColor = 0x00000080;
    std::uint32_t hoverTextColor = kHoverColorFromSystem;
    std::uint32_t backColor = kNoColor;
    std::int32_t borderStyle = 0;
    Bytes font;

    // Brings the choices into their ranges, as a write of them would.
    void Normalise() {
        linkType = ClampChoice(linkType, 0, kHyperLinkerLinkTypeHighest);
        borderStyle = ClampChoice(borderStyle, 0, kHyperLinkerBorderStyleHighest);
    }

    // The address that a click opens (GBK): "mailto:" and the e-mail
    // address, or the web address unchanged; empty when there is none.
    std::string LinkAddress() const {
        if (linkType == kLinkEmail) return emailAddress.empty() ? std::string() : "mailto:" + emailAddress;
        return webAddress;
    }

    template <class Io>
    void VisitFields(Io& io, std::uint32_t /*version*/) {
        io.Text(caption);
        io.I32(linkType);
        io.Text(emailAddress);
        io.Text(webAddress);
        io.U32(normalTextColor);
        io.U32(visitedTextColor);
        io.U32(hoverTextColor);
        io.U32(backColor);
        io.I32(borderStyle);
        io.Block(font);
    }
};

}  // namespace core
