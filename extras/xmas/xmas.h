// The winter bonus episode's kit: its one scene, the record it keeps on the episode record, and
// the lines it says.
#pragma once

#include "play/kit.h"

namespace xmas {

// The winter shooter: endless, restarting after every game over.
inline constexpr play::SceneId kShooter{"extra_xmas"};
inline constexpr play::SceneId kScenes[] = {kShooter};

// The most monsters killed in one run (unset: 0).
inline constexpr play::Counter kRecord{"extra_xmas_record"};

// The achievement of a run of a thousand kills (its catalogue position).
inline constexpr int kThousandKillsAchievement = 23;

namespace lines {
// The intro: the year, the woods, the monsters, the gun; the restart says only its last line.
inline constexpr int kIntroYear = 1651, kIntroLast = 1655;
// The kill counter's label ("{1}": kills / goal) and the ammunition's.
inline constexpr int kKillsLabel = 1656, kAmmoLabel = 724;
// The scream at the game over; the tap on it starts the run again.
inline constexpr int kCaught = 753;
}  // namespace lines

}  // namespace xmas
