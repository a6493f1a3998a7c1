#pragma once
// The program's constants: read-only, alive for the whole run.

#include <cstdint>

namespace viewer {

constexpr double kScreenMargin = 100.0;      // pixels taken off the screen's height and width
constexpr double kBottomStripHeight = 50.0;  // strip left free under the browser box
constexpr std::int32_t kColourChannelBound = 250;

// The live-television site's home page (set at build time).
extern const char kHomeUrl[];
// Tip text of the notification-area icon.
extern const char kTrayTip[];
// The tray picture as a byte set: DWORD 1, DWORD length, then the GIF file.
const std::uint8_t* TrayPicture();

}  // namespace viewer
