/*
 * Defines the start page address, tray tip and tray picture pointer that the handlers use.
 */
#include "constants.h"

#include <cstddef>

namespace assets {
extern const unsigned char tray_picture[];  // a byte set
}

namespace viewer {

const char kHomeUrl[] = VIEWER_HOME_URL;
const char kTrayTip[] = "Plinto";

const std::uint8_t* TrayPicture() { return assets::tray_picture; }

}  // namespace viewer
