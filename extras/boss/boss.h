// The boss episode's kit: its one scene and the lines it names. The interrogation plays from its
// first line on every start (it records no resume point) and goes back to the extras menu.
#pragma once

#include "play/kit.h"

namespace boss {

inline constexpr play::SceneId kEpisode{"extra_boss"};
inline constexpr play::SceneId kScenes[] = {kEpisode};

// The extras menu's achievement for the end of the interrogation.
inline constexpr int kAchievement = 19;

namespace lines {
// The interrogation, 1461 to 1475; with 1474 the hero has left and the boss is alone. 1476 is the
// cursor of the tap that cuts the footage.
inline constexpr int kFirst = 1461, kHeroLeaves = 1474, kLast = 1475, kNoSignal = 1476;
}  // namespace lines

}  // namespace boss
