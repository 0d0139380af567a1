// The scene table and what kind of scene each name is: the names a saved game may resume at, and
// the scenes in play that get the button bar from their first frame.
#include <gtest/gtest.h>

#include "play/storyboard.h"
#include "shell/lifetime.h"
#include "shell/scene_registry.h"
#include "tests/harness/harness.h"

namespace {

class Bare : public engine::Scene {};

}  // namespace

TEST(SceneRegistry, EveryKindOfSceneIsKnownByName) {
    const struct {
        const char* name;
        game::SceneKind kind;
    } cases[] = {
        {"menu", game::SceneKind::Menu},
        {"popup", game::SceneKind::Overlay},
        {"dev_demo", game::SceneKind::Development},
        {"cap1", game::SceneKind::TitleCard},
        {"cap2", game::SceneKind::TitleCard},
        {"cap6", game::SceneKind::TitleCard},
        {"cap1_basement", game::SceneKind::Room},
        {"cap1_timmyRun", game::SceneKind::Room},  // a mini-game
        {"fineCap1", game::SceneKind::Room},       // a cutscene
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(game::sceneKind(c.name), c.kind);
        const bool resume = c.kind == game::SceneKind::Room || c.kind == game::SceneKind::TitleCard;
        EXPECT_EQ(game::isResumeScene(c.name), resume);
    }
    EXPECT_FALSE(game::sceneKind("cap9_nowhere"));
    EXPECT_FALSE(game::isResumeScene("cap9_nowhere"));
    EXPECT_FALSE(game::isResumeScene(""));
}

TEST(SceneRegistry, ARunsOwnSceneKeepsItsKindUntilTheReset) {
    {
        harness::Game g;
        game::registerRunScene(g.eng().scenes(), "standIn_room", game::SceneKind::Room,
                               [] { return std::make_unique<Bare>(); });
        game::registerRunScene(g.eng().scenes(), "standIn_menu", game::SceneKind::Menu,
                               [] { return std::make_unique<Bare>(); });
        EXPECT_TRUE(game::isResumeScene("standIn_room"));
        EXPECT_EQ(game::sceneKind("standIn_menu"), game::SceneKind::Menu);
        EXPECT_FALSE(game::isResumeScene("standIn_menu"));
    }
    EXPECT_FALSE(game::sceneKind("standIn_room")) << "the next game does not have it";
}

// Entering a scene in play builds the dialogue box and its bar before the scene's own body runs;
// the menu, the popup and a development scene leave it unbuilt.
TEST(SceneRegistry, OnlyScenesInPlayBuildTheButtonBarAsTheyAreEntered) {
    const struct {
        const char* name;
        bool bar;
    } cases[] = {{"dev_demo", false}, {"cap2", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        harness::Game g;
        bool seenInBody = false;
        game::registerRunScene(g.eng().scenes(), "probe", game::SceneKind::Room, [&] {
            seenInBody = g.find("tastoExit") != nullptr;
            return std::make_unique<Bare>();
        });
        ASSERT_TRUE(g.gotoScene(c.name));  // no frame has run yet: what the first one draws
        EXPECT_EQ(g.find("tastoExit") != nullptr, c.bar);
        EXPECT_EQ(g.findAll("storyboardBand").size(), c.bar ? 4u : 0u);
        ASSERT_TRUE(g.gotoScene("probe"));
        EXPECT_TRUE(seenInBody) << "the bar is there before a room's body runs";
    }
}
