// What the tests of the popup, the options panel, the widgets and the achievements share: a
// headless game with util loaded, the settings read and the interface sounds ready, and small
// readers of the display tree, the sounds heard and the files written.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/audio_recording.h"
#include "engine/engine.h"
#include "engine/scene.h"
#include "shell/util.h"
#include "tests/harness/harness.h"
#include "text/conversation.h"

namespace uitest {

constexpr int kEffectChannel = 3, kCommonChannel = 4;

inline engine::RecordingAudio& rec() { return *engine::recordingAudio(); }

// How often a sound was started (on any channel) since the records were last cleared.
inline int plays(const std::string& sound) {
    int n = 0;
    for (const auto& r : rec().records())
        if (r.op == "play" && r.sound == sound) ++n;
    return n;
}
inline int playsOn(const std::string& sound, int channel) {
    int n = 0;
    for (const auto& r : rec().records())
        if (r.op == "play" && r.sound == sound && r.channel == channel) ++n;
    return n;
}

// A room to stand under panels and overlays: a full-canvas rectangle "roomFloor" that counts the
// taps and touches that reach it.
struct RoomProbe {
    int taps = 0, touches = 0;
};
inline RoomProbe& roomProbe() {
    static RoomProbe p;
    return p;
}

class ProbeRoom : public engine::Scene {
public:
    void create(const engine::SceneEvent&) override {
        auto floor = engine::newRect(view().get(), engine::centerX(), engine::centerY(), engine::contentWidth(),
                                     engine::contentHeight());
        floor->name = "roomFloor";
        floor->setFillColor(0.1, 0.1, 0.1);
        floor->addTapListener([](const engine::TapEvent&) {
            ++roomProbe().taps;
            return true;
        });
        floor->addTouchListener([](const engine::TouchEvent&) {
            ++roomProbe().touches;
            return true;
        });
    }
};

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        util::init();
        util::loadSettings();
        util::initCommonSound();
        roomProbe() = RoomProbe();
        g.eng().scenes().registerScene("uitest_room", [] { return std::make_unique<ProbeRoom>(); });
        g.eng().scenes().registerScene("uitest_other", [] { return std::make_unique<ProbeRoom>(); });
        rec().clearRecords();
    }

    // How many times the game wrote a stored file.
    long saves(const std::string& file) const {
        return std::count(g.events().begin(), g.events().end(), "save " + file);
    }

    // Direct children of the stage that are named name and still on it.
    std::vector<engine::DisplayObjectPtr> onStage(const std::string& name) const {
        std::vector<engine::DisplayObjectPtr> out;
        for (const auto& c : g.eng().stage()->children())
            if (c->name == name && !c->isRemoved()) out.push_back(c);
        return out;
    }

    // A named object of the live display (nullptr when none is on stage).
    engine::DisplayObjectPtr live(const std::string& name) const {
        auto o = g.find(name);
        return o && o->isOnStage() ? o : nullptr;
    }
    template <class T>
    std::shared_ptr<T> liveAs(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(live(name));
    }

    void tapObject(const engine::DisplayObjectPtr& o) {
        ASSERT_TRUE(o);
        auto c = harness::Game::centreOf(*o);
        g.tap(c.x, c.y);
    }

    harness::Game g;
};

}  // namespace uitest
