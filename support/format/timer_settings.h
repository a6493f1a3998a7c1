#pragma once
// Own settings of a `Timer` unit (property 8) and their record.

#include <cstdint>

#include "settings_record.h"

namespace core {

enum TimerProperty : int { kTimerInterval = 8 };

struct TimerSettings {
    static constexpr std::uint32_t kVersion = 1;

    std::int32_t interval = 0;  // milliseconds between ticks; 0 never ticks

    template <class Io>
    void VisitFields(Io& io, std::uint32_t /*version*/) { io.I32(interval); }
};

}  // namespace core
