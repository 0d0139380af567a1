// Chapter 2's title card: the dark forest and its rows of bushes colour in under the chapter's
// name; after 7000 ms the forest.
#include "chapters/cap2/cap2.h"
#include "chapters/cap2/cap2_props.h"
#include "engine/engine.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"

namespace {

class Cap2 : public play::TitleCard {
protected:
    int chapter() const override { return 2; }
    int titleId() const override { return cap2::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainFlute; }
    play::SceneId firstScene() const override { return cap2::kFirstScene; }

    // Sepia at full strength, easing off over 3 s, on the forest and on every bush.
    void buildCard(const engine::GroupPtr& g) override {
        auto bg = engine::newImage(g.get(), "img/forrestDark.png", engine::centerX(), engine::centerY());
        bg->name = "cap2Background";
        sepia(bg, 1, 0, 3000);
        for (const auto& bush : cap2::plantBushes(g, bg, 1, 4)) sepia(bush, 1, 0, 3000);
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kTitleCard.name, Cap2);
