// The ride to the house: Junior bikes through the forest, walks up to his three friends at the
// house, the four go round to the hole in the backyard, a ghost peeks out, and they climb in.
// A cutscene: the player only taps through the lines (1 to 23); taps are ignored while the scene
// changes its set (the busy flag).
#include <cmath>

#include "chapters/cap1/cap1_common.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/room.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"

namespace {

using personaggi::CharacterPtr;

// Turns c to face dir ("l" or "r") when it faces the other way.
void face(const CharacterPtr& c, const std::string& dir) {
    if (c && play::text(c, "dir") != dir) personaggi::turn(c);
}

class Cap1Intro : public play::Room {
public:
    bool isBusy() const { return busy_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }

    void buildSet() override {
        forest_ = cap1::makeForest(back());
        bg = forest_;
        // A leaf drifts down from the treetops.
        auto leaf = util::createNewImage("img/leaf.png", engine::centerX(), forest_->y - forest_->height() / 2, front());
        leaf->name = "leaf";
        util::fallLikeLeaf(leaf, 180);
    }

    CharacterPtr createHero() override { return personaggi::createYoungJr(); }
    double heroX() const override { return engine::centerX() - 200; }

    void addCompanions() override {
        face(hero, "r");
        cap1::playSequence(hero, "bike");
    }

    // The ride starts at once, with the first line; the lines can be tapped through meanwhile.
    void enter() override {
        play::setFlag(hero, "walking");  // he keeps pedalling while he speaks
        const double to = engine::centerX() + 200;
        cap1::moveTo(hero, {{"x", to}}, std::abs(to - hero->x) * 7, [this] { arriveAtHouse(); });
        startRun(1);
    }

    Ambience ambience() const override { return {util::amb_wood, {}}; }
    void music() override {
        util::playSoundEffect("bikeRiding", -1);
        Room::music();
    }

    void onTap() override {
        if (!storyboard::tapEnabled() || busy_) return;
        switch (cursor) {
            case 17: toBackyard(); break;
            case 21:
                ghost();
                sayNext();
                break;
            case 24: climbIn(); break;
            default: sayNext(); break;
        }
    }

private:
    std::vector<CharacterPtr> everyone() const { return {hero, tommy_, timmy_, tony_}; }

    // Every character stands on the bottom edge of the backdrop now shown.
    void standOn(const engine::DisplayObjectPtr& backdrop) {
        for (const auto& c : everyone())
            if (c) util::SetItemYToBottom(c.get(), backdrop.get(), 0);
    }

    void arriveAtHouse() {
        if (isDestroyed() || isLeaving()) return;
        const double cx = engine::centerX();
        forest_->removeSelf();
        auto house = util::createNewImage("img/house.png", cx, engine::centerY(), back());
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
        cap1::playSequence(hero, "walk");
        const double to = tony_->x + 30;
        cap1::moveTo(hero, {{"x", to}}, std::abs(hero->x - tony_->x) * 25, [this] {
            if (isDestroyed()) return;
            cap1::playSequence(hero, "stay");
            for (const auto& c : {timmy_, tommy_, tony_}) personaggi::turn(c);
            busy_ = false;
            play::setFlag(hero, "walking", false);
        });
        walker::playWalkSound(5);
        util::stopEffect();
    }

    void walkAll(double dx, double ms) {
        for (const auto& c : everyone()) {
            cap1::playSequence(c, "walk");
            cap1::moveTo(c, {{"x", c->x + dx}}, ms);
        }
    }

    void toBackyard() {
        busy_ = true;
        for (const auto& c : {tommy_, tony_, timmy_}) face(c, "l");
        walkAll(-25, 1000);
        walker::playWalkSound(1);
        storyboard::clean();
        util::fadeOut(front(), 1000, util::Area(bg), [this] { inBackyard(); });
    }

    void inBackyard() {
        if (isDestroyed() || isLeaving()) return;
        bg->removeSelf();
        auto yard = util::createNewImage("img/backyard.png", engine::centerX(), engine::centerY(), back());
        yard->name = "backyard";
        yard->toBack();
        bg = yard;
        auto hole = util::createNewImage("img/hole.png", hero->x + 100, 0, back());
        hole->name = "hole";
        util::SetItemYToBottom(hole.get(), yard.get(), 0);
        standOn(bg);
        // Round the corner: a step on, and back to the edge of the hole.
        for (const auto& c : everyone()) {
            engine::transitions().cancel(c.get());
            c->x += 50;
            cap1::moveTo(c, {{"x", c->x - 10}}, 500);
        }
        util::destroyFader();
        util::fadeIn(front(), 500, util::Area(bg), [this] {
            if (isDestroyed()) return;
            for (const auto& c : everyone()) {
                cap1::playSequence(c, "stay");
                personaggi::turn(c);  // towards the hole
            }
            sayNext();
            busy_ = false;
        });
    }

    void ghost() {
        busy_ = true;
        auto g = cap1::sheetSprite(back(), "img/ghost.png", {50, 50, 2, 50, 100}, {cap1::seq("walk", {1, 2}, 2000)});
        g->name = "ghost";
        g->x = 0;
        util::SetItemYToBottom(g.get(), bg.get(), 0);
        g->play();
        std::weak_ptr<engine::SpriteObject> weak = g;
        cap1::moveTo(g, {{"x", 50}}, 2000, [this, weak] {
            if (isDestroyed()) return;
            busy_ = false;
            cap1::moveTo(weak.lock(), {{"x", 0}}, 2000, [weak] {
                if (auto s = weak.lock()) s->removeSelf();
            });
        });
        util::playSoundEffect("ghost", 2);
    }

    void climbIn() {
        busy_ = true;
        walkAll(25, 1000);
        walker::playWalkSound(3);
        util::fadeOut(front(), 1000, util::Area(bg), [this] {
            if (isDestroyed()) return;
            storyboard::clean();
            leaveTo(cap1::kHole);
        });
    }

    std::shared_ptr<engine::SpriteObject> forest_;
    CharacterPtr tommy_, timmy_, tony_;
    bool busy_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE("cap1_intro", Cap1Intro);
