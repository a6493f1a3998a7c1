/*
 * Reacts to three events: window creation, which lays out the window and fills in the page and
 * tray icon, and the ticks of two timers, which change texts on it. Nothing is kept between calls;
 * what must last lives in the window's units, reached by id through Command and Write.
 */
#include <cstdint>

#include "../runtime/runtime.h"
#include "constants.h"
#include "main_window.h"

namespace viewer {
namespace {

constexpr rt::ArgumentRecord kWindowReference{kStartupWindowId, kWindowUnit, rt::kTagWindowReference};

std::int32_t Command(rt::LibraryCommand command, int count = 0, const rt::ArgumentRecord* args = nullptr) {
    return static_cast<std::int32_t>(rt::CallLibraryCommand(command, count, args).low);
}

// Passes one 32-bit word followed by a zero, so a wider value does not fit.
void Write(rt::UnitId unit, int property, std::uint32_t low) {
    rt::WriteUnitProperty(kStartupWindowId, unit, property, rt::kWholeValue, low, 0);
}

// A size less a margin, in double precision, truncated toward zero; a
// negative difference goes as its 32-bit two's complement.
std::uint32_t Less(std::int32_t size, double margin) {
    // Going through a signed 64-bit integer keeps negative results defined: 30 less 50 gives -20,
    // passed as 0xFFFFFFEC. Converting a negative double straight to unsigned would be undefined.
    const auto difference = static_cast<std::int64_t>(static_cast<double>(size) - margin);
    return static_cast<std::uint32_t>(difference);
}

// Keeps the low 32 bits of the address, so it is exact only where pointers are 32 bits wide.
std::uint32_t PointerValue(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

// A colour with each channel drawn from 0 to 250.
std::uint32_t RandomColour() {
    const rt::ArgumentRecord bounds[2] = {rt::IntegerRecord(0), rt::IntegerRecord(kColourChannelBound)};
    const std::int32_t red = Command(rt::LibraryCommand::RandomInRange, 2, bounds);
    const std::int32_t green = Command(rt::LibraryCommand::RandomInRange, 2, bounds);
    const std::int32_t blue = Command(rt::LibraryCommand::RandomInRange, 2, bounds);
    const rt::ArgumentRecord channels[3] = {rt::IntegerRecord(red), rt::IntegerRecord(green), rt::IntegerRecord(blue)};
    return static_cast<std::uint32_t>(Command(rt::LibraryCommand::MakeRgb, 3, channels));
}

}  // namespace

void OnWindowCreated() {
    const std::int32_t screenHeight = Command(rt::LibraryCommand::ScreenHeight);
    Write(kWindowUnit, rt::kPropHeight, Less(screenHeight, kScreenMargin));
    const std::int32_t screenWidth = Command(rt::LibraryCommand::ScreenWidth);
    Write(kWindowUnit, rt::kPropWidth, Less(screenWidth, kScreenMargin));

    // The client area is measured after the window's new size is written; asked earlier, it would
    // give the size from the template.
    const std::int32_t clientWidth = Command(rt::LibraryCommand::ClientWidth, 1, &kWindowReference);
    Write(kHtmlViewer1, rt::kPropWidth, static_cast<std::uint32_t>(clientWidth));
    const std::int32_t clientHeight = Command(rt::LibraryCommand::ClientHeight, 1, &kWindowReference);
    Write(kHtmlViewer1, rt::kPropHeight, Less(clientHeight, kBottomStripHeight));

    Write(kHtmlViewer1, rt::kPropHtmlViewerUrl, PointerValue(kHomeUrl));

    const rt::ArgumentRecord trayArgs[3] = {
        kWindowReference,
        {PointerValue(TrayPicture()), 0, rt::kTagByteSet},
        {PointerValue(kTrayTip), 0, rt::kTagText},
    };
    Command(rt::LibraryCommand::SetTrayIcon, 3, trayArgs);
}

void OnTimer1Tick() {
    Write(kLabel1, rt::kPropLabelTextColor, RandomColour());
    Write(kLabel2, rt::kPropLabelTextColor, RandomColour());
    Write(kHyperLinker1, rt::kPropHyperLinkerNormalTextColor, RandomColour());
}

// The timer is not stopped here, so later ticks write the same 0 again.
void OnTimer2Tick() { Write(kLabel1, rt::kPropVisible, 0); }

}  // namespace viewer
