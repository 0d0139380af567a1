// A room for the tests of effects, weather, props and hotspots: the game headless with util
// loaded (its per-frame driver runs the weather), a room group and a background the size of the
// canvas, as rooms build them.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "shell/util.h"
#include "tests/harness/harness.h"

namespace worldtest {

class RoomTest : public ::testing::Test {
protected:
    explicit RoomTest(harness::Options options = {}) : g(std::move(options)) {
        util::init();
        room = engine::newGroup();
        room->name = "room";
        bg = engine::newRect(room.get(), cx(), cy(), 569, 320);
        bg->name = "bg";
    }

    double cx() const { return g.eng().centerX(); }
    double cy() const { return g.eng().centerY(); }
    double W() const { return g.eng().contentWidth(); }

    // Children of a group that are not removed.
    static int liveChildren(const engine::GroupPtr& grp) {
        int n = 0;
        for (const auto& c : grp->children()) n += c->isRemoved() ? 0 : 1;
        return n;
    }
    static std::vector<engine::DisplayObjectPtr> named(const engine::GroupPtr& grp, const std::string& name) {
        std::vector<engine::DisplayObjectPtr> out;
        for (const auto& c : grp->children())
            if (c->name == name) out.push_back(c);
        return out;
    }
    static std::vector<engine::DisplayObjectPtr> flagged(const engine::GroupPtr& grp, const std::string& key) {
        std::vector<engine::DisplayObjectPtr> out;
        for (const auto& c : grp->children())
            if (c->data.value(key, false)) out.push_back(c);
        return out;
    }

    harness::Game g;
    engine::GroupPtr room;
    std::shared_ptr<engine::RectObject> bg;
};

}  // namespace worldtest
