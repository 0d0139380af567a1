// What the menu tests share: the real start-up up to the main menu, stand-ins for scenes that
// other teams have not built yet, the stored files, the sounds heard and the pages opened.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/network_fake.h"
#include "engine/platform.h"
#include "engine/widgets.h"
#include "menus/menu.h"
#include "shell/scene_registry.h"
#include "shell/util.h"
#include "tests/harness/harness.h"
#include "tests/harness/menu_harness.h"
#include "text/conversation.h"

namespace menutest {

inline constexpr int kEffectChannel = 3;
inline constexpr int kClickChannel = 4;
inline const std::string kOkClick = "sound/button.wav";
inline const std::string kCancelClick = "sound/cancelButton.wav";
inline const std::string kChatEnd = "sound/chatEnd.wav";
inline const std::string kSpit = "sound/spit.wav";

// A scene that only marks that it was entered (a chapter or an episode this build lacks).
class StandIn : public engine::Scene {};

class MenuTest : public ::testing::Test {
public:
    // The real start-up (splash, settings, then "menu"); files written by prepare() are there
    // before the menu reads them.
    void boot(harness::Options o = {}) {
        o.boot = true;
        game = std::make_unique<harness::Game>(o);
        for (const char* name : {"cap1"}) standIn(name);
        menu = std::make_unique<harness::MenuPlayer>(*game);
    }
    void enterMenu() { ASSERT_TRUE(menu->waitForMenu()) << "the start-up leads to the menu"; }
    void bootToMenu(harness::Options o = {}) {
        boot(o);
        enterMenu();
    }

    // Registers a stand-in of that kind under name unless the build has that scene.
    void standIn(const std::string& name, game::SceneKind kind = game::SceneKind::Room) {
        auto& scenes = game->eng().scenes();
        if (!scenes.isRegistered(name))
            game::registerRunScene(scenes, name, kind,
                                   [] { return std::unique_ptr<engine::Scene>(std::make_unique<StandIn>()); });
    }

    // Stored files (decoded).
    nlohmann::json stored(const std::string& file) { return util::loadTable(file); }
    void store(const std::string& file, const nlohmann::json& value) { ASSERT_TRUE(util::saveTable(value, file)); }
    long saves(const std::string& file) {
        return std::count(game->events().begin(), game->events().end(), "save " + file);
    }

    // Sounds started on a channel, in order.
    std::vector<std::string> played(int channel) {
        std::vector<std::string> out;
        for (const auto& r : engine::recordingAudio()->records())
            if (r.op == "play" && r.channel == channel) out.push_back(r.sound);
        return out;
    }
    std::string lastPlayed(int channel) {
        auto p = played(channel);
        return p.empty() ? std::string() : p.back();
    }
    void clearSounds() { engine::recordingAudio()->clearRecords(); }

    engine::RecordingPlatform& platform() { return dynamic_cast<engine::RecordingPlatform&>(game->eng().platform()); }
    engine::FakeNetwork& network() { return *engine::fakeNetwork(); }

    menus::MainMenu* mainMenu() { return menus::currentMenu(); }
    bool onStage(const std::string& name) {
        auto o = game->find(name);
        return o && o->isOnStage();
    }
    std::string textOf(const std::string& name) {
        auto t = std::dynamic_pointer_cast<engine::TextObject>(game->find(name));
        return t ? t->text() : std::string("<no text " + name + ">");
    }
    long consoleCount(const std::string& fragment) {
        return std::count_if(game->console().begin(), game->console().end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    std::unique_ptr<harness::Game> game;
    std::unique_ptr<harness::MenuPlayer> menu;
};

}  // namespace menutest
