// The player's steps through the first third of chapter 3 (see cap3_steps.h).
#include "tests/chapters/cap3/cap3_steps.h"

#include <memory>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/storyboard.h"
#include "shell/options_panel.h"
#include "shell/scene_registry.h"
#include "shell/util_saved.h"

namespace cap3steps {

using namespace cap3::lines;

void playTitleCard(harness::Player& p) {
    ASSERT_EQ(p.game().currentScene(), cap3::kTitleCard);
    ASSERT_TRUE(p.waitForScene(cap3::kArrival, 30 * 8)) << p.where();
}

void playArrival(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kArrivalGreeting)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kArrivalLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kArrivalLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kWalkingCorridor, 30 * 3)) << p.where();
}

void ask(harness::Player& p, int option) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.runUntil([&] { return personaggiConversation::showing() && !personaggiConversation::isPerformingNow() &&
                                        personaggiConversation::rowOf(option); },
                           30 * 5))
        << option << " is not offered; " << p.where();
    g.advance();
    ASSERT_TRUE(p.chooseOption(option)) << option;
    ASSERT_TRUE(p.dismiss(option + 1)) << p.where();
    ASSERT_TRUE(p.dismiss(option + 2)) << p.where();
}

void playWalkingCorridor(harness::Player& p, const std::vector<int>& topics) {
    for (int topic : topics) {
        ASSERT_NO_FATAL_FAILURE(ask(p, topic));
        ASSERT_NO_FATAL_FAILURE(ask(p, topic + 3));  // its follow-up
    }
    ASSERT_TRUE(p.waitForScene(cap3::kBellsCorridor, 30 * 3)) << p.where();
}

void playBellsRinging(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kBellsArrival)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kNunTurns)) << p.where();
    ASSERT_TRUE(p.dismiss(kNunTurns)) << p.where();
    ASSERT_TRUE(p.waitForLine(kSwitchThemOff)) << p.where();
    ASSERT_TRUE(p.dismiss(kSwitchThemOff)) << p.where();
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
}

void leaveForTheMenu(harness::Player& p) {
    harness::Game& g = p.game();
    ASSERT_TRUE(g.tap("tastoExit"));
    g.advanceMs(500);
    ASSERT_TRUE(g.tap("tastoExit"));
    ASSERT_TRUE(p.waitForScene("menu", 30 * 3)) << p.where();
}

void switchBells(harness::Player& p, harness::MenuPlayer& menu, bool on) {
    harness::Game& g = p.game();
    ASSERT_TRUE(menu.openOptions());
    ASSERT_TRUE(soundOptions::isVisibleNow());
    ASSERT_TRUE(g.tap(on ? "bellsRight" : "bellsLeft"));
    ASSERT_TRUE(g.tap("optionsClose"));
    ASSERT_FALSE(soundOptions::isVisibleNow());
}

void playBellsSilent(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kSilence)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kBurstIn)) << p.where();
    ASSERT_TRUE(p.dismiss(kBurstIn)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kAgneseRoom)) << p.where();
}

void playAgneseRoom(harness::Player& p) {
    ASSERT_TRUE(p.waitForLine(kAgneseFirst)) << p.where();
    ASSERT_TRUE(p.tapUntilLine(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.dismiss(kAgneseLast)) << p.where();
    ASSERT_TRUE(p.waitForScene(cap3::kCourtyard)) << p.where();
}

void walkOutRight(harness::Player& p) {
    ASSERT_TRUE(p.waitUntilWalking()) << p.where();
    // The walk stops short of the edge (the bound is W - 20, never reached): near is enough.
    ASSERT_TRUE(p.walkTo(engine::contentWidth() - 22, 4)) << p.where();
    p.game().advance();
    p.pressAction();
}

std::vector<int> channelsOf(const std::string& sound) {
    std::vector<int> out;
    if (auto* audio = engine::recordingAudio())
        for (const auto& r : audio->recordsOf("play"))
            if (r.sound == "sound/" + sound + ".wav") out.push_back(r.channel);
    return out;
}

std::string soundingOn(int channel) {
    auto* audio = engine::recordingAudio();
    return audio ? audio->playingOn(channel) : std::string();
}

nlohmann::json janitorMark(int option) {
    const nlohmann::json dialogs = util::getVar("dialogs");
    const std::string key = "Junior-Bidella-" + std::to_string(option);
    return dialogs.is_object() && dialogs.contains(key) ? dialogs[key] : nlohmann::json();
}

std::vector<int> menuRows() {
    std::vector<int> out;
    for (int slot = 1; slot <= 3; ++slot)
        for (const auto& r : personaggiConversation::rows())
            if (r.slot == slot) out.push_back(r.option.index);
    return out;
}

void standInForTheNextRooms(harness::Game& g) {
    auto& scenes = g.eng().scenes();
    for (const play::SceneId& s : {cap3::kShed, cap3::kCemetery, cap3::kHills, cap3::kCrypt, cap3::kNightEntrance})
        if (!scenes.isRegistered(s))
            game::registerRunScene(scenes, s, game::SceneKind::Room, [] { return std::make_unique<engine::Scene>(); });
}

}  // namespace cap3steps
