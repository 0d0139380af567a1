// The summer bonus episode's kit: its one scene and the record it keeps on the episode record.
#pragma once

#include "play/kit.h"

namespace summer {

// The surfing runner: endless, restarting after every loss.
inline constexpr play::SceneId kSurfing{"extra_summer"};
inline constexpr play::SceneId kScenes[] = {kSurfing};

// The most ice pops eaten in one run (unset: 0).
inline constexpr play::Counter kRecord{"extra_summer_record"};

}  // namespace summer
