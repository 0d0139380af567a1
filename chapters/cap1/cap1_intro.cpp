// The ride to the house: Junior bikes through the forest, walks up to his three friends at the
// house, the four go round to the hole in the backyard, a ghost peeks out, and they climb in.
// A cutscene: the player only taps through the lines (1 to 23); taps are ignored while the scene
// changes its set.
#include <cmath>

#include "chapters/cap1/cap1.h"
#include "chapters/cap1/cap1_props.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using namespace cap1::lines;
using personaggi::CharacterPtr;

// Turns c to face dir ("l" or "r") when it faces the other way.
void face(const CharacterPtr& c, const std::string& dir) {
    if (c && play::text(c, "dir") != dir) personaggi::turn(c);
}

class Cap1Intro : public cap1::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }

    void buildSet() override {
        forest_ = cap1::makeForest(back());
        bg = forest_;
        // A leaf drifts down from the treetops.
        auto leaf = image("img/leaf.png", engine::centerX(), forest_->y - forest_->height() / 2, front());
        leaf->name = "leaf";
        util::fallLikeLeaf(leaf, 180);
    }

    double heroX() const override { return engine::centerX() - 200; }

    void addCompanions() override {
        face(hero, "r");
        play::playSequence(hero, "bike");
    }

    // The ride starts at once, with the first line; the lines can be tapped through meanwhile.
    void enter() override {
        play::setFlag(hero, "walking");  // he keeps pedalling while he speaks
        const double to = engine::centerX() + 200;
        tween(hero, {{"x", to}}, std::abs(to - hero->x) * 7, [this] { arriveAtHouse(); });
        startRun(kRideBegins);
    }

    Ambience ambience() const override { return {util::amb_wood, {}}; }
    void music() override {
        util::playSoundEffect("bikeRiding", -1);
        Room::music();
    }

    void script() override {
        after(kRoundTheBack, [this] { toBackyard(); });
        before(kGhost, [this] { ghost(); });
        after(kIntoTheHole, [this] { climbIn(); });
    }

private:
    std::vector<CharacterPtr> everyone() const { return {hero, tommy_, timmy_, tony_}; }

    // Every character stands on the bottom edge of the backdrop now shown.
    void standOn(const engine::DisplayObjectPtr& backdrop) {
        for (const auto& c : everyone())
            if (c) util::SetItemYToBottom(c.get(), backdrop.get(), 0);
    }

    void arriveAtHouse() {
        if (isLeaving()) return;
        const double cx = engine::centerX();
        forest_->removeSelf();
        auto house = image("img/house.png", cx, engine::centerY());
        house->name = "house";
        house->toBack();
        bg = house;
        tommy_ = personaggi::createTommy();
        timmy_ = personaggi::createYoungTimmy();
        tony_ = personaggi::createTony();
        tommy_->x = cx;
        timmy_->x = tommy_->x + 30;
        tony_->x = timmy_->x + 30;
        for (const auto& c : {tommy_, timmy_, tony_}) front()->insert(c);
        hero->toFront();
        standOn(bg);

        // Off the bike, on foot to the others.
        face(hero, "l");
        play::playSequence(hero, "walk");
        const double to = tony_->x + 30;
        tween(hero, {{"x", to}}, std::abs(hero->x - tony_->x) * 25, [this] {
            play::playSequence(hero, "stay");
            for (const auto& c : {timmy_, tommy_, tony_}) personaggi::turn(c);
            play::setFlag(hero, "walking", false);
        });
        walker::playWalkSound(5);
        util::stopEffect();
    }

    void walkAll(double dx, double ms) {
        for (const auto& c : everyone()) {
            play::playSequence(c, "walk");
            tween(c, {{"x", c->x + dx}}, ms);
        }
    }

    void toBackyard() {
        holdTaps();
        for (const auto& c : {tommy_, tony_, timmy_}) face(c, "l");
        walkAll(-25, 1000);
        walker::playWalkSound(1);
        clearBoard();
        util::fadeOut(front(), 1000, util::Area(bg), [this] {
            if (!isDestroyed()) inBackyard();
        });
    }

    void inBackyard() {
        if (isLeaving()) return;
        bg->removeSelf();
        auto yard = image("img/backyard.png", engine::centerX(), engine::centerY());
        yard->name = "backyard";
        yard->toBack();
        bg = yard;
        auto hole = standing("img/hole.png", hero->x + 100);
        hole->name = "hole";
        standOn(bg);
        // Round the corner: a step on, and back to the edge of the hole.
        for (const auto& c : everyone()) {
            engine::transitions().cancel(c.get());
            c->x += 50;
            tween(c, {{"x", c->x - 10}}, 500);
        }
        util::destroyFader();
        util::fadeIn(front(), 500, util::Area(bg), [this] {
            if (isDestroyed()) return;
            for (const auto& c : everyone()) {
                play::playSequence(c, "stay");
                personaggi::turn(c);  // towards the hole
            }
            sayNext();
            holdTaps(false);
        });
    }

    void ghost() {
        holdTaps();
        auto g = sprite("img/ghost.png", {engine::seq("walk", {1, 2}, 2000)}, 0, 0);
        g->name = "ghost";
        util::SetItemYToBottom(g.get(), bg.get(), 0);
        g->play();
        std::weak_ptr<engine::SpriteObject> weak = g;
        tween(g, {{"x", 50}}, 2000, [this, weak] {
            holdTaps(false);
            tween(weak.lock(), {{"x", 0}}, 2000, [weak] {
                if (auto s = weak.lock()) s->removeSelf();
            });
        });
        util::playSoundEffect("ghost", 2);
    }

    void climbIn() {
        holdTaps();
        walkAll(25, 1000);
        walker::playWalkSound(3);
        util::fadeOut(front(), 1000, util::Area(bg), [this] {
            if (isDestroyed()) return;
            clearBoard();
            leaveTo(cap1::kHole);
        });
    }

    std::shared_ptr<engine::SpriteObject> forest_;
    CharacterPtr tommy_, timmy_, tony_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap1::kIntro.name, Cap1Intro);
