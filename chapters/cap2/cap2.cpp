// Chapter 2's title card: the dark forest, rows of bushes, the chapter's name; after 7000 ms the
// forest.
#include "engine/engine.h"
#include "engine/sheets.h"
#include "chapters/cap2/cap2.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"

namespace {

class Cap2 : public play::TitleCard {
protected:
    int chapter() const override { return 2; }
    int titleId() const override { return cap2::lines::kChapterTitle; }
    std::string theme() const override { return util::theme_mainFlute; }
    play::SceneId firstScene() const override { return cap2::kFirstScene; }

    void buildCard(const engine::GroupPtr& group) override {
        auto bg = engine::newImage(group.get(), "img/forrestDark.png", engine::centerX(), engine::centerY());
        bg->name = "cap2Background";
        sepia(bg, 1, 0, 3000);
        // Four rows of bushes, the lower rows in front, over the left 70% of the width.
        const double limit = 0.7 * engine::contentWidth();
        for (int r = 1; r <= 4; ++r) {
            for (int i = 1; i <= 18 + 2 * r; ++i) {
                const double x = 15.0 * i - 10;
                if (x >= limit) continue;
                auto bush = engine::newSprite(group.get(), "img/cespuglio.png", {engine::seq("naked", {1, 2}, 100, 1)});
                bush->name = "cap2Bush";
                bush->xScale = bush->yScale = 0.5;
                bush->alpha = 0.8;
                bush->x = x;
                util::SetItemYToBottom(bush.get(), bg.get(), 10.0 * (r - 1));
                sepia(bush, 1, 0, 3000);
            }
        }
    }
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kTitleCard.name, Cap2);
