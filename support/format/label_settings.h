#pragma once
// Own settings of a `Label` unit (properties 8 to 28) and their record.

#include <cstdint>
#include <string>

#include "settings_record.h"

namespace core {

enum LabelProperty : int {
    kLabelCaption = 8,
    kLabelTextEffect,
    kLabelBorderStyle,
    kLabelGradientBorderWidth,
    kLabelGradientBorderColor1,
    kLabelGradientBorderColor2,
    kLabelGradientBorderColor3,
    kLabelFont,
    kLabelTextColor,
    kLabelBackColor,
    kLabelBackPicture,
    kLabelBackPictureLayout,
    kLabelGradientBackStyle,
    kLabelGradientBackColor1,
    kLabelGradientBackColor2,
    kLabelGradientBackColor3,
    kLabelHorizontalAlign,
    kLabelWordWrap,
    kLabelVerticalAlign,
    kLabelDataSource,
    kLabelDataColumn,
};

// Ranges of the choice properties, lowest choice 0.
constexpr std::int32_t kLabelTextEffectHighest = 3;
constexpr std::int32_t kLabelBorderStyleHighest = 6;
constexpr std::int32_t kLabelBackPictureLayoutHighest = 2;
constexpr std::int32_t kLabelGradientBackStyleHighest = 8;
constexpr std::int32_t kLabelAlignHighest = 2;
// The gradient border is never drawn narrower than this.
constexpr std::int32_t kLabelGradientBorderWidthLowest = 5;

// BorderStyle choices.
enum LabelBorderStyle : std::int32_t {
    kLabelBorderNone = 0,
    kLabelBorderSunken = 1,
    kLabelBorderRaised = 2,
    kLabelBorderThinSunken = 3,
    kLabelBorderSunkenRaised = 4,
    kLabelBorderLine = 5,
    kLabelBorderGradient = 6,
};

// TextEffect choices.
enum LabelTextEffect : std::int32_t {
    kTextEffectNone = 0,
    kTextEffectRaised = 1,   // white copy 1 pixel right and down, under the text
    kTextEffectSunken = 2,   // white copy in place, the text 1 pixel right and down
    kTextEffectShadow = 3,   // black copy 2 pixels right and down, under the text
};

// BackPictureLayout choices.
enum LabelPictureLayout : std::int32_t {
    kPictureAtCorner = 0,
    kPictureTiled = 1,
    kPictureCentred = 2,
};

constexpr std::int32_t LimitGradientBorderWidth(std::int32_t width) {
    return width < kLabelGradientBorderWidthLowest ? kLabelGradientBorderWidthLowest : width;
}

struct LabelSettings {
    static constexpr std::uint32_t kVersion = 2;
    // Records before this version end after VerticalAlign.
    static constexpr std::uint32_t kDataBindingVersion = 2;

    // Defaults of a new `Label`; its caption is the GBK text "标签".
    std::string caption = "\xB1\xEA\xC7\xA9";
    std::int32_t textEffect = 0;
    std::int32_t borderStyle = 0;
    std::int32_t gradientBorderWidth = 8;
    std::uint32_t gradientBorderColor1 = 0x808080;
    std::uint32_t gradientBorderColor2 = 0xFFFFFF;
    std::uint32_t gradientBorderColor3 = 0x808080;
    Bytes font;  // a LOGFONTA of 60 bytes, or empty
    std::uint32_t textColor = 0x000000;
    std::uint32_t backColor = kNoColor;
    Bytes backPicture;
    std::int32_t backPictureLayout = 1;
    std::int32_t gradientBackStyle = 0;
    std::uint32_t gradientBackColor1 = 0x808080;
    std::uint32_t gradientBackColor2 = 0xFFFFFF;
    std::uint32_t gradientBackColor3 = 0x808080;
    std::int32_t horizontalAlign = 0;
    bool wordWrap = false;
    std::int32_t verticalAlign = 1;
    std::string dataSource;
    std::string dataColumn;

    // Brings every value into its range, as a write of it would.
    void Normalise() {
        textEffect = ClampChoice(textEffect, 0, kLabelTextEffectHighest);
        borderStyle = ClampChoice(borderStyle, 0, kLabelBorderStyleHighest);
        gradientBorderWidth = LimitGradientBorderWidth(gradientBorderWidth);
        backPictureLayout = ClampChoice(backPictureLayout, 0, kLabelBackPictureLayoutHighest);
        gradientBackStyle = ClampChoice(gradientBackStyle, 0, kLabelGradientBackStyleHighest);
        horizontalAlign = ClampChoice(horizontalAlign, 0, kLabelAlignHighest);
        verticalAlign = ClampChoice(verticalAlign, 0, kLabelAlignHighest);
    }

    template <class Io>
    void VisitFields(Io& io, std::uint32_t version) {
        io.Text(caption);
        io.I32(textEffect);
        io.I32(borderStyle);
        io.I32(gradientBorderWidth);
        io.U32(gradientBorderColor1);
        io.U32(gradientBorderColor2);
        io.U32(gradientBorderColor3);
        io.Block(font);
        io.U32(textColor);
        io.U32(backColor);
        io.Block(backPicture);
        io.I32(backPictureLayout);
        io.I32(gradientBackStyle);
        io.U32(gradientBackColor1);
        io.U32(gradientBackColor2);
        io.U32(gradientBackColor3);
        io.I32(horizontalAlign);
        io.Bool(wordWrap);
        io.I32(verticalAlign);
        if (version >= kDataBindingVersion) {
            io.Text(dataSource);
            io.Text(dataColumn);
        }
    }
};

}  // namespace core
