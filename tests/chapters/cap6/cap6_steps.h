// The player's steps through the first third of chapter 6, from the title card to the hall's
// upper floor with the busts' gifts in the pockets, made only of what a player does (taps on the
// dialogue, the arrows, the action button, choice-menu rows, inventory drags, fingers on the
// popups). Each step starts where the one before it ended and checks, with gtest assertions,
// that the game got there; call them under ASSERT_NO_FATAL_FAILURE.
//
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playTitleCard(p));       // "cap6" -> the abduction, 1137
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playAbduction(p));       // -> the tramp's street
//     ASSERT_NO_FATAL_FAILURE(cap6steps::playTrampFirstTalk(p, cap6::lines::kSendHimOff));
//     ASSERT_NO_FATAL_FAILURE(cap6steps::walkToTheWallet(p));     // -> the wallet's street
//     ASSERT_NO_FATAL_FAILURE(cap6steps::pickUpTheWallet(p));     // 1156 to 1160, the villa
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "chapters/cap6/cap6_coverPuzzle.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "tests/harness/room_test.h"

namespace cap6steps {

// ---- The street ------------------------------------------------------------------------------------

// The title card: 7 s, then the abduction with 1137 on the board.
void playTitleCard(harness::Player& p);
// The abduction from 1137: the car, 1138 to 1140, the club; on to the tramp's street.
void playAbduction(harness::Player& p);
// The tramp's street on the first visit: the pan, the walk in, the first talk and the menu row
// chosen (1144 or 1147) with what follows it; then the walk to its right edge.
void playTrampFirstTalk(harness::Player& p, int choice);
// From the tramp's street (walking) by its right edge to the wallet's street.
void walkToTheWallet(harness::Player& p);
// The wallet's street: the pick-up and its lines 1156 to 1158, then (unless the tramp wants to
// see it) 1159 and 1160; waits for the scene it leads to.
void pickUpTheWallet(harness::Player& p);
// The tramp's street with the wallet: the second talk and the row chosen (1163 or 1166); after
// 1163 the ticket at the left edge; the villa run and the fade to the gate.
void playTrampSecondTalk(harness::Player& p, int choice);

// ---- The villa's grounds ---------------------------------------------------------------------------

// A cover puzzle shown: drags the piece on top of the thing aside until the thing itself is
// touched and let go of (it then solves).
void solveCover(harness::Player& p, const cap6::CoverPuzzle& puzzle);
// From the first arrival at the gate (1208) to the hall: the shed's cutters, the fence, the plant,
// the garage, the stones and the key in the door.
void playGrounds(harness::Player& p);

// ---- The villa ----------------------------------------------------------------------------------------

// The hall on arrival from the door: up the stairs from the left foot and into the room of the busts.
void playHallUpToTheBusts(harness::Player& p);
// The busts put on their colours in the fewest moves, the four gifts taken, back to the hall.
void playBustsRoom(harness::Player& p);

// From the hall's upper floor (walking) into the compass room: the penguin set on the table and
// wound up on a device without compass headings, the gem he brings taken, back to the hall.
void playCompassRoom(harness::Player& p);

// From the hall's upper floor (walking) down the stairs and into the twins' room: both dolls set
// down, the left one stepped twice and the right one once, the run that makes them meet, both
// gems taken, back to the hall's ground floor.
void playTwinsRoom(harness::Player& p);

// ---- The villa's inner wing -----------------------------------------------------------------------

// From the hall's ground floor with the four gems (walking): the gems set into the statue, through
// the corridor into the music-box room.
void playStatueAndCorridor(harness::Player& p);
// The music-box room from the corridor (first visit): the box's whole talk, its discs lined up by
// two fingers, the ten seconds until the hero speaks, the doorway to the piano room.
void playMusicBox(harness::Player& p);
// The piano popup shown: watches the keys and touches each one as it lights, the last one too.
void playTune(harness::Player& p);
// The piano room from the music box: the piano's two lines, the tune, the bookcase sliding away and
// the line after it, through the passage into the dark room.
void playPianoRoom(harness::Player& p);
// The dark room on arrival: its first line, the twenty seconds until the switch can be found, the
// switch and the run after it, the car's lights, and out by the left edge after the car.
void playDarkRoom(harness::Player& p);
// ---- The chase and the woods ----------------------------------------------------------------------

// The chase from its start: the cars race and crash (taps meanwhile do nothing), 1240 and 1241,
// and the fade to the forest road.
void playChase(harness::Player& p);
// The forest road on arrival from the chase: the walk in, then round the wreck by the left edge.
void walkBehindTheWreck(harness::Player& p);
// Behind the wreck (walking): the blood tracks' run 1244 to 1248, which shows the mayor.
void followTheBloodTracks(harness::Player& p);
// Behind the wreck with the mayor shown: his talk 1249 to 1254 and the walk into the endless forest.
void talkToTheMayor(harness::Player& p);
// The endless forest from its arrival line: a march right until the ghosts come (1256), on until
// they have followed far enough (1450), and the tap that walks on to the rope.
void marchThroughTheForest(harness::Player& p);
// ---- The rope, the lake and the ambush --------------------------------------------------------------

// A finger on the walking arrows whose every change lands in the very next frame (the Player's
// holdArrow and releaseArrow run a frame of their own), for steering a frame at a time.
class ArrowFinger {
public:
    explicit ArrowFinger(harness::Game& g) : g_(g) {}
    ~ArrowFinger();
    // The arrow ("l" or "r") held through the next frame, or none; nothing runs yet.
    void hold(const std::optional<std::string>& side);
    const std::optional<std::string>& held() const { return side_; }

private:
    harness::Game& g_;
    std::optional<std::string> side_;
    engine::Point at_{};
};

// The rope from the walk-in out of the endless forest: to the rope's end, its line 1451, and the
// fade onto the rope.
void walkOntoTheRope(harness::Player& p);
// On the rope (walking): each frame the arrow against his lean, until the crossing is done; then
// its line 1257 and the fade to the frozen lake.
void crossTheRope(harness::Player& p);
// The frozen lake on arrival: its first line put away, then after every pair of cracks a walk of
// 50 to the side away from the far crack (or from the edge), until the lake is won at frame 2000
// and fades to the clearing.
void crossTheLake(harness::Player& p);
// The same steering on the lake until its counter reaches untilFrame (the lake shown); eachFrame,
// when given, runs after every frame.
void steerOnTheLake(harness::Player& p, int untilFrame, const std::function<void()>& eachFrame = {});
// The clearing on arrival: its line, the walk to where the tracks stop and the line there; the
// tap on it brings the blow (the fade to the chapel is left to the caller).
void walkIntoTheAmbush(harness::Player& p);

// Holds the arrow on side until line id is ready; false when it did not come within maxFrames.
bool marchUntilLine(harness::Player& p, const std::string& side, int id, int maxFrames = 30 * 120);
// Whether the game went on to scene, or (a scene not in this build yet) said so on its way back
// to the menu.
bool headedFor(harness::Game& g, const std::string& scene, int maxFrames = 30 * 10);

// How many times sound/<name>.wav has been played so far.
int timesPlayed(harness::Game& g, const std::string& name);
// The items in the pockets.
bool carries(harness::Player& p, const std::string& item);

// The chapter's room tests play on the harness's room fixture.
using Chapter6Test = harness::RoomTest;

}  // namespace cap6steps
