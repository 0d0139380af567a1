// The dodge episode's kit: its two scenes, its saved keys, its lines and the rules of its game,
// each written once here. Both scenes run on the episode record and record no resume point, so
// the extras menu always starts the episode at the intro.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/catalogue.h"
#include "play/kit.h"
#include "play/room.h"

namespace ipzia {

// ---- Scenes ------------------------------------------------------------------------------------------

// The institute's hall: young Junior, Tommy, the ghost and the fifth-year student.
inline constexpr play::SceneId kIntro{"extra_ipzia"};
// The minute on the broom.
inline constexpr play::SceneId kGame{"extra_ipziaGame"};
inline constexpr play::SceneId kScenes[] = {kIntro, kGame};

// ---- Saved keys (the episode record) ---------------------------------------------------------------

// Set at every start of the game: the intro then offers its skip button.
inline constexpr play::Flag kPlayed{"extra_ipzia_Played"};
// The least time left (ms) at which the rider was ever hit; 0 once the minute was survived.
inline constexpr play::Value kRecord{"extra_ipzia_record"};

inline constexpr int kAchievement = 21;

// ---- Lines -----------------------------------------------------------------------------------------

namespace lines {
inline constexpr int kIntroFirst = 1576;
inline constexpr int kTommyComes = 1578;     // Tommy walks up to Junior
inline constexpr int kJuniorTurns = 1580;
inline constexpr int kStudentComes = 1597;   // the fifth-year walks up
inline constexpr int kPossessed = 1600;      // the ghost takes him: a spin, a drop, a green flash
inline constexpr int kStudentRises = 1605;
inline constexpr int kIntroLast = 1606;
inline constexpr int kGameStart = 1607;      // the tap on it starts the minute
inline constexpr int kRiderHit = 1608;       // the tap on it plays again
inline constexpr int kTimeUp = 1609;         // shown while the student falls; taps do nothing
inline constexpr int kEpilogue = 1610;       // the tap on it ends the episode
inline constexpr int kSkip = 1649;           // the intro's skip button
}  // namespace lines

// ---- The game's rules ------------------------------------------------------------------------------

inline constexpr int kMinuteMs = 60000;
inline constexpr int kTickMs = 100;
inline constexpr int kTicks = kMinuteMs / kTickMs;
inline constexpr int kOwlEveryMs = 20000;        // an owl at 40000, 20000 and 0 ms left
inline constexpr double kOwlFlightMs = 5000;
inline constexpr double kRiderX = 50;
inline constexpr double kRiderSpeed = 10;        // a frame while an arrow is held
inline constexpr double kRiderBand = 75;         // his y strictly inside cy +- 75
inline constexpr double kShooterFromRight = 50;
inline constexpr double kShooterCreep = 0.2;     // towards the rider, every tick
inline constexpr int kMinShotFrames = 30;        // shots at least this many frames apart
inline constexpr int kAimEvery = 2;              // a straight shot after this many is aimed
inline constexpr int kWaveBelowMs = 50000;       // wave shots only below this time left
inline constexpr double kShotEndX = -100;
inline constexpr double kHitDx = 20, kHitDy = 25;                 // the rider's box
inline constexpr double kOwlHitDx = 50, kOwlHitDy = 50, kOwlBodyDy = 25;
inline constexpr double kFallMs = 3000, kFallSpin = 720, kFallAfterMs = 1000;

// The time display of the countdown and the record: seconds and hundredths, "%02d:%02d".
std::string timeText(int ms);
// The frames between two shots at this time left: max(30, ms / 1000), a fraction allowed.
double shotInterval(int msLeft);
// The flight of a straight shot at this time left: 800 + ms / 200 (1100 at the start, 800 at the end).
double straightShotMs(int msLeft);
// Where a wave shot is at x: sin(x / 50) x (shooter x / 10) + shooter y.
double waveY(double x, double shooterX, double shooterY);
// The nine heights a straight shot not aimed at the rider flies to: cy - 100 to cy + 100 by 25.
std::vector<double> targetHeights();

// A shot on its way.
struct Shot {
    std::shared_ptr<engine::ImageObject> img;
    double target = 0;   // a straight shot's end height
    bool wave = false;
    bool aimed = false;  // aimed at the rider's height when fired
    bool spent = false;  // it hit the owl
};
using ShotPtr = std::shared_ptr<Shot>;

// Both scenes: no resume point, the episode's theme, no walking hero of the room's own.
template <class Base = play::Room>
class Room : public Base {
protected:
    play::ResumePoint resumePoint() const override { return play::ResumePoint::SceneOnly; }
    personaggi::CharacterPtr createHero() override { return nullptr; }
    std::string theme() const override;
};

}  // namespace ipzia

#include "shell/util_audio.h"

template <class Base>
std::string ipzia::Room<Base>::theme() const {
    return util::theme_ipzia;
}
