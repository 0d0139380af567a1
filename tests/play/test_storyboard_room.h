// A small room for the scene-play tests, built the way every room is: a set, a hero who walks in
// from the side of the scene he came from, hotspots, the dialogue box hooked and unhooked, the
// walking controls given to him, and its own lines in a test language table.
//
// Scenes: "test_playRoom" (the room), "test_leftRoom" and "test_rightRoom" (its neighbours: the
// same room under the names it is entered from), all registered for every test.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "play/personaggi.h"
#include "shell/hotspot.h"
#include "tests/harness/harness.h"
#include "tests/harness/play_harness.h"
#include "shell/scene_registry.h"
#include <gtest/gtest.h>

namespace playtest {

// Ids of the test table (text ids in the room's own range).
inline constexpr int kTen = 5001;          // "0123456789", Junior
inline constexpr int kEleven = 5002;       // "0123456789A", Junior
inline constexpr int kFive = 5003;         // "Hello", Timmy
inline constexpr int kNarration = 5004;    // no speaker
inline constexpr int kLong = 5005;         // 64 characters, Tony
inline constexpr int kAccents = 5006;      // multi-byte characters, Junior
inline constexpr int kEmpty = 5007;        // an empty text, Junior
inline constexpr int kUnknownTalker = 5008;  // a speaker with no colour of its own
inline constexpr int kPainting = 5020;     // the painting's comment
inline constexpr int kRunFirst = 5030;     // a scripted run 5030..5032
inline constexpr int kRunLast = 5032;
inline constexpr int kPlaceholders = 1183; // "Code {1}-{2}-{3}, again {1}."
inline constexpr int kWater = 742;
inline constexpr int kStar = 1175;         // holds the inverted pentagram

// The text of a test id as written in the table.
std::string lineText(int id);

// Writes the test table into a folder of the game's documents and makes it the current table.
void useTestLines(harness::Game& g);

// What the room does; tests set it before they go to the room.
struct RoomSetup {
    double paintingX = 300;       // a hotspot with a comment and an action
    double doorX = 450;           // a hotspot that acts at once (changeScene)
    bool painting = true, door = true;
    std::function<void(util::Hotspot&)> paintingAction;
    std::function<void(util::Hotspot&)> doorAction;
    std::function<void()> paintingSound;
    double entranceOffset = 0;
};
RoomSetup& setup();

// The live room (nullptr when none) and what it holds.
class TestRoom;
TestRoom* room();
class TestRoom : public engine::Scene {
public:
    static constexpr game::SceneKind sceneKind = game::SceneKind::Room;
    void create(const engine::SceneEvent&) override;
    void destroy(const engine::SceneEvent&) override;

    void startWalking();
    void sayNext();
    // Starts a scripted run of lines from..to; taps advance it, its end gives control back.
    void startRun(int from, int to);

    personaggi::CharacterPtr hero;
    engine::DisplayObjectPtr bg;
    std::shared_ptr<util::HotspotList> hotspots = std::make_shared<util::HotspotList>();
    engine::DisplayObjectPtr alertIcon;
    std::string prev;
    std::string side;  // "l", "r" or "" (no entrance walk)
    bool arrived = false;
    int cursor = 0, runLast = 0;
    int taps = 0;      // taps the room's handler took while a line was up

private:
    bool onTap();
    int tapId_ = 0, frameId_ = 0;
};

// A game with the test lines, a fresh saved game and the shared sounds; helpers to enter the room.
class PlayTest : public ::testing::Test {
protected:
    PlayTest() : p(g) {}
    void SetUp() override;
    // Goes to the test room as if coming from scene prev ("" : resumed, no entrance walk) and runs
    // the frame in which it is built.
    void enterRoom(const std::string& prev = "");
    // Whether the chat loop sounds now (channel 2) and how often the footsteps were played (channel 6).
    bool chatPlaying();
    int stepPlays();

    harness::Game g;
    harness::Player p;
};

}  // namespace playtest
