// A memory in the empty ward: the hero walks in and sees the four boys at their grandfathers'
// beds again, in sepia, Grandpa's jacket by the first bed; then it all fades and he walks back out
// to the corridor. Seeing it once shuts the corridor's memory door for good.
#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ward.h"
#include "engine/engine.h"
#include "engine/filter.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;
using personaggi::CharacterPtr;

constexpr double kMemoryMs = 3000;

class Cap5OspizioNonniNostalgia : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -2; }
    void startWalking() override {}  // the hero only walks in and out

    void buildSet() override {
        cap5::kMemorySeen.set();  // before anything shows: leaving now still shuts the door
        const double cx = engine::centerX();
        bg = image("img/ospedaleRoomBg.png", cx, engine::centerY());
        bg->name = "wardRoom";
        util::endark(back());  // only the room: the memory keeps its colours
        for (auto& g : cap5::ward::fourGrandfathers(back(), bg)) {
            g.bed.monitor->setSequence("off");
            monitors_.push_back(g.bed.monitor);
            g.bed.patient->alpha = 0;
            memory_.push_back(g.bed.patient);
            if (!jacket_) {
                jacket_ = image("img/giaccaNonno.png", g.bed.patient->x - 5, engine::centerY() + 70);
                jacket_->name = "grandpasJacket";
                jacket_->xScale = jacket_->yScale = 0.8;
                jacket_->alpha = 0;
            }
            g.grandson->alpha = 0;
            memory_.push_back(g.grandson);
        }
    }

    void enter() override {
        // Every visit plays from the start, whichever way it was reached.
        personaggi::makeComingFrom("l", hero, bg, [this] { startRun(kMemoryFirst); });
    }

    void music() override { util::stopAmbient(); }  // the corridor's music goes on

    void script() override {
        after(kMemoryFirst, [this] {
            for (auto& o : memory_) tween(o, {{"alpha", 1}}, kMemoryMs);
            for (auto& m : monitors_) {
                m->setSequence("on");
                m->play();
            }
            util::setTheme(util::theme_sad);
            sepiaAll(0.7);
            sayNext();
        });
        after(kMemoryBegins, [this] {
            play::setFlag(hero, "walking");  // young Junior says Junior's lines now
            sayNext();
        });
        after(kJacket - 1, [this] {
            jacket_->alpha = 1;
            sayNext();
        });
        after(kMemoryFades - 1, [this] {
            for (auto& o : memory_) tween(o, {{"alpha", 0}}, kMemoryMs);
            tween(jacket_, {{"alpha", 0}}, kMemoryMs);
            for (auto& m : monitors_) m->setSequence("off");
            for (auto& f : filters_) tween(f, {{"intensity", 0}}, kMemoryMs);
            util::musicFadeOut();
            sayNext();
        });
        after(kMemoryFades, [this] {
            cursor = 0;
            clearBoard();
            narration(false);
            util::playWalkSound(1);
            personaggi::walkTo(hero, "l", -50, 1500, [this] {
                util::playOldDoor();
                leaveTo(cap5::kCorridor2);
            });
        });
    }

private:
    // A sepia filter on everything of the scene but the hero, rising to intensity over the memory.
    void sepiaAll(double intensity) {
        for (const auto& group : {back(), front()}) {
            for (int i = 0; i < group->numChildren(); ++i) {
                engine::DisplayObjectPtr obj = group->child(i);
                if (obj == hero) continue;
                auto f = engine::makeFilter(engine::FilterKind::Sepia);
                f->setParam("intensity", 0);
                obj->setFilter(f);
                tween(f, {{"intensity", intensity}}, kMemoryMs);
                filters_.push_back(f);
            }
        }
    }

    std::vector<engine::DisplayObjectPtr> memory_;  // the grandfathers and the boys
    std::vector<util::SpritePtr> monitors_;
    std::vector<std::shared_ptr<engine::Filter>> filters_;
    std::shared_ptr<engine::ImageObject> jacket_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kMemory.name, Cap5OspizioNonniNostalgia);
