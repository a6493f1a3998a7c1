/*
 * Builds the start-up window's definition as plain data, without creating a window. The record
 * builders turn settings into bytes, Unit wraps them with an id, a place and flags, and
 * MakeProgramTemplate binds events and gathers the units. Ids and handler numbers come from the
 * header that the handlers also use, so a change there reaches both sides.
 */
#include "program_template.h"

#include "../support/format/font_record.h"
#include "../support/format/htmlviewer_settings.h"
#include "../support/format/hyperlinker_settings.h"
#include "../support/format/label_settings.h"
#include "../support/format/timer_settings.h"
#include "../support/format/window_settings.h"
#include "main_window.h"

namespace viewer {
namespace {

using core::kFlagDisabled;
using core::kFlagTabStop;
using core::kFlagVisible;

// Field order matters to the braced lists below: {0, 592, 360, 40} is left 0, top 592, 360 wide
// and 40 high.
struct Place {
    std::int32_t left, top, width, height;
};

// Leaves the event bindings alone; a caller that needs them sets them on the result.
core::UnitDefinition Unit(rt::UnitId id, rt::UnitDataType type, std::string name, Place place,
                          std::uint32_t flags, core::Bytes settings) {
    core::UnitDefinition unit;
    unit.unitId = id;
    unit.dataType = type;
    unit.name = std::move(name);
    unit.left = place.left;
    unit.top = place.top;
    unit.width = place.width;
    unit.height = place.height;
    unit.flags = flags;
    unit.mousePointer = core::Bytes(4, 0);  // pointer code 0: the type's own pointer
    unit.settings = std::move(settings);
    return unit;
}

core::Bytes WindowRecord(const core::Bytes& icon, const ToGbk& toGbk) {
    core::WindowSettings window;
    window.caption = toGbk("Quorvane电视直播");
    window.borderStyle = 2;  // fixed frame
    window.controlBox = true;
    // With a fixed frame and no maximize box the user cannot resize the window, so the layout made
    // once in OnWindowCreated keeps fitting.
    window.maximizeBox = false;
    window.minimizeBox = true;
    window.placement = core::kPlacementAsDefined;
    window.icon = icon;
    window.escCloses = false;
    return core::WriteSettingsRecord(window);
}

core::Bytes LabelRecord(const ToGbk& toGbk) {
    core::FontRecord font;
    // A negative height asks for the character height without internal leading: 29 pixels, about
    // 22 points at 96 dpi.
    font.height = -29;
    font.weight = 400;
    font.charSet = 0x86;        // GB2312_CHARSET
    font.outPrecision = 3;      // OUT_STROKE_PRECIS
    font.clipPrecision = 2;     // CLIP_STROKE_PRECIS
    font.quality = 1;           // DRAFT_QUALITY
    font.pitchAndFamily = 0x22; // VARIABLE_PITCH | FF_SWISS
    font.faceName = toGbk("微软雅黑");

    core::LabelSettings label;
    label.caption.clear();
    label.font = core::WriteFontRecord(font);
    return core::WriteSettingsRecord(label);
}

core::Bytes HyperLinkerRecord(const ToGbk& toGbk) {
    core::HyperLinkerSettings link;
    link.caption = toGbk("给力一下！");
    link.linkType = core::kLinkEmail;
    // Just the starting colour, as OnTimer1Tick replaces it at each tick. Colours are stored as
    // 0x00BBGGRR, so the hover value 0x00FF9933 has red 0x33, green 0x99 and blue 0xFF.
    link.normalTextColor = 0x00FF0000;   // blue
    link.visitedTextColor = 0x00000080;  // dark red
    link.hoverTextColor = 0x00FF9933;    // light blue
    link.backColor = core::kNoColor;
    return core::WriteSettingsRecord(link);
}

core::Bytes TimerRecord(std::int32_t interval) {
    core::TimerSettings timer;
    timer.interval = interval;
    return core::WriteSettingsRecord(timer);
}

// The handler number counts from 1 in the order of the program's handler table, so 2 leads to
// OnTimer1Tick.
core::EventBinding Bind(std::int32_t eventIndex, rt::HandlerNumber handler) { return {eventIndex, handler}; }

}  // namespace

core::ProgramTemplate MakeProgramTemplate(const core::Bytes& windowIcon, const ToGbk& toGbk) {
    // The size holds only until OnWindowCreated runs; a 1920 by 1080 screen then gives 1820 by
    // 980.
    core::UnitDefinition window =
        Unit(kWindowUnit, rt::kTypeWindow, "", {50, 50, 412, 313}, kFlagVisible, WindowRecord(windowIcon, toGbk));
    window.bindings = {Bind(rt::kEventWindowCreated, kHandlerOnWindowCreated)};

    core::UnitDefinition timer2 = Unit(kTimer2, rt::kTypeTimer, toGbk("时钟2"), {360, 512, 88, 56}, 0, TimerRecord(60000));
    timer2.bindings = {Bind(rt::kEventTimerTick, kHandlerOnTimer2Tick)};

    // Top 592 lies below the defined window height of 313, so the link comes into view only after
    // the window has been enlarged.
    core::UnitDefinition hyperLinker1 = Unit(kHyperLinker1, rt::kTypeHyperLinker, toGbk("超级链接框1"),
                                             {408, 592, 208, 24}, kFlagVisible, HyperLinkerRecord(toGbk));

    core::UnitDefinition label2 = Unit(kLabel2, rt::kTypeLabel, toGbk("标签2"), {0, 592, 360, 40},
                                       kFlagVisible | kFlagDisabled, LabelRecord(toGbk));

    // With intervals of 500 and 60000, this timer ticks about 120 times for each tick of the
    // other.
    core::UnitDefinition timer1 = Unit(kTimer1, rt::kTypeTimer, toGbk("时钟1"), {296, 80, 48, 32}, 0, TimerRecord(500));
    timer1.bindings = {Bind(rt::kEventTimerTick, kHandlerOnTimer1Tick)};

    core::UnitDefinition label1 = Unit(kLabel1, rt::kTypeLabel, toGbk("标签1"), {0, 288, 760, 40}, 0, LabelRecord(toGbk));

    // The browser box's record is empty: every setting keeps its default.
    core::UnitDefinition htmlViewer1 = Unit(kHtmlViewer1, rt::kTypeHtmlViewer, toGbk("超文本浏览框1"),
                                            {0, 0, 440, 288}, kFlagVisible | kFlagTabStop, {});

    core::WindowDefinition startup;
    startup.windowId = kStartupWindowId;
    // The list takes copies, so bindings must be set before this point. The window comes first,
    // then its units by falling id; handlers find them by id, not by position.
    startup.units = {window, timer2, hyperLinker1, label2, timer1, label1, htmlViewer1};

    core::ProgramTemplate program;
    program.windows = {startup};
    return program;
}

}  // namespace viewer
