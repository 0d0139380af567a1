// The prologue: twenty years ago, the four friends as boys at their grandfathers' beds in the
// hospice. The nurse comes in, the room goes black, the photo of the villains and the hospice
// come up in sepia, and the chapter's title card follows. A cutscene: lines 823 to 842, then 805
// to 808, one a tap.
#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ward.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;
using personaggi::CharacterPtr;

std::shared_ptr<engine::Filter> sepia(const engine::DisplayObjectPtr& obj, double intensity) {
    auto f = engine::makeFilter(engine::FilterKind::Sepia);
    f->setParam("intensity", intensity);
    obj->setFilter(f);
    return f;
}

class Cap5OspizioNonni : public cap5::Room<play::Cutscene> {
protected:
    personaggi::CharacterPtr createHero() override { return nullptr; }
    int firstLine() const override { return kPrologueFirst; }
    int lastLine() const override { return kPrologueLast; }
    play::SceneId nextScene() const override { return cap5::kTitleCard; }
    std::string theme() const override { return util::theme_mainStrings; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ospedaleRoomBg.png", cx, cy);
        bg->name = "wardRoom";
        util::endark(back());  // only the room so far: the beds and the boys keep their colours

        // Four beds, each with its monitor, bottles and drip, and the grandson beside it.
        for (auto& g : cap5::ward::fourGrandfathers(back(), bg)) boys_.push_back(g.grandson);

        blackout_ = engine::newRect(back().get(), bg->x, bg->y, bg->width() + 100, bg->height());
        blackout_->name = "blackout";
        blackout_->setFillColor(0, 0, 0);
        blackout_->alpha = 0;

        photo_ = image("img/fotoCattivi.png", cx, cy);
        photo_->name = "villainsPhoto";
        photo_->xScale = photo_->yScale = 2;
        sepia(photo_, 0.9);
        photo_->alpha = 0;

        nurse_ = personaggi::createReina();
        nurse_->name = "nurse";
        back()->insert(nurse_);
        personaggi::createPersonaggio(nurse_, "Infermiera");
        util::SetItemYToBottom(nurse_.get(), bg.get(), 2);
        play::setFlag(nurse_, "walking");
        nurse_->x = -50;

        hospice_ = image("img/ospizio.png", cx, cy);
        hospice_->name = "hospicePicture";
        sepia(hospice_, 0.9);
        hospice_->alpha = 0;
    }

    void enter() override {
        Cutscene::enter();
        util::fadeIn(front(), 1500, util::Area(bg));
    }

    void script() override {
        // The boys in bed order: Junior, Timmy, Tony, Tommy.
        after(kTommyTurns, [this] {
            personaggi::turn(boys_[3]);
            sayNext();
        });
        after(kNurseComes, [this] {
            personaggi::makeComingFrom("l", nurse_, bg, [this] {
                play::setFlag(nurse_, "walking");
                play::playSequence(nurse_, "back");
            }, 0, false);
            for (int i : {0, 2, 1}) personaggi::turn(boys_[static_cast<size_t>(i)]);
            sayNext();
        });
        after(kNurseTalks, [this] {
            play::playSequence(nurse_, "talk");
            personaggi::turn(nurse_);
            sayNext();
        });
        // The room goes black under the nurse's last line; a tap meanwhile only clears it.
        after(kNurseLast, [this] {
            cursor = 0;
            tween(blackout_, {{"alpha", 1}}, 1500, [this] { blackedOut(); });
        });
        after(kHospice, [this] {
            tween(hospice_, {{"alpha", 1}}, 1500);
            sayNext();
        });
    }

private:
    void blackedOut() {
        play::playSequence(nurse_, "poison");
        narration(true);
        cursor = kPhoto;
        sayNext();
        tween(photo_, {{"alpha", 1}}, 1500);
        tween(nurse_, {{"x", engine::centerX() - 120}, {"y", engine::centerY() + 21}, {"xScale", 2.0 * nurse_->xScale},
                       {"yScale", 2}},
              3000);
    }

    std::vector<CharacterPtr> boys_;
    CharacterPtr nurse_;
    std::shared_ptr<engine::RectObject> blackout_;
    std::shared_ptr<engine::ImageObject> photo_, hospice_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kPrologue.name, Cap5OspizioNonni);
