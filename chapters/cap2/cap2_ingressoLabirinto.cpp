// The underground entrance below the forest's trapdoor: a ladder that leads nowhere, the arch into
// the labyrinth, and a snake on patrol that the detective can pick up once the labyrinth has beaten
// him at least once. A wrong arch in the labyrinth sends him back here, standing by the arch.
#include "chapters/cap2/cap2.h"
#include "engine/engine.h"
#include "play/inventario.h"
#include "play/fields.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_weather.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap2::lines;

constexpr double kArchFromRight = 100;
constexpr double kLadderX = 20, kHeroFromLadderX = 50;
constexpr int kErrorsBeforeTheHint = 5;

class Cap2IngressoLabirinto : public cap2::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        fromLabyrinth_ = cap2::kInLabyrinth.isSet();
        cap2::kInLabyrinth.set(false);
        bg = image("img/tunnelBg.png", cx, cy);
        bg->name = "tunnelBg";
        arch_ = standing("img/arco2.png", archX(), -10);
        arch_->name = "entranceArch";
        util::createDarkAtmosphere(bg, back());
        ladder_ = image("img/scaletta.png", kLadderX, 0);
        ladder_->name = "entranceLadder";
        ladder_->y = cy - ladder_->height() / 2;
        util::createCealingLight(15, back());
        if (!cap2::kSnakeTaken.isSet()) {
            snake_ = sprite("img/snake.png", {engine::seq("walk", {1, 2}, 700)}, cx, 0);
            snake_->name = "snake";
            util::SetItemYToBottom(snake_.get(), bg.get(), 0);
            snake_->play();
            play::setNumber(snake_, "deltaX", 100);
            play::setNumber(snake_, "timeX", 3000);
            play::setNumber(snake_, "deltaY", 0);
            play::setNumber(snake_, "timeY", 0);
            play::setFlag(snake_, "doReverse");
            util::moveAnimal(snake_);
            util::playSoundEffect("hiss", -1);
            if (cap2::kLabyrinthErrors.value() > kErrorsBeforeTheHint && !cap2::kLabyrinthHint.isSet()) {
                cap2::kLabyrinthHint.set();
                util::showHint(conversation::getStory(kHintForTheLabyrinth));
            }
        }
    }

    void addHotspots() override {
        actAt(arch_, [this] { fadeOutTo(cap2::kLabyrinth, 500); });
        examine(ladder_, kLadderNowhere);
        // The snake can be picked up only by one who has been lost in there.
        if (snake_ && cap2::kLabyrinthErrors.value() > 0) {
            snakeSpot_ = actAt(snake_, [this] { takeTheSnake(); });
            snakeSpot_->inventarioObj = cap2::kSnake.record();
            snakeSpot_->removeAfterTaken = 1;
        }
    }

    // A tap on a line with narration on (the greeting, a comment) gives the walk back; with
    // narration off it only clears the line.
    play::TapRules tapRules() const override {
        return {.quiet = play::TapRules::Quiet::Clear, .comment = play::TapRules::Comment::Walk};
    }
    void script() override {
        endRunAfter(kTunnelArrival);
        endRunAfter(kBackAtTheEntrance);
    }

    double heroFloorOffset() const override { return -5; }
    void addCompanions() override { personaggi::turn(hero); }  // facing the arch

    void enter() override {
        hero->x = fromLabyrinth_ ? archX() : kHeroFromLadderX;
        startRun(fromLabyrinth_ ? kBackAtTheEntrance : kTunnelArrival);
        util::fadeIn(front(), 1000, util::Area(bg));
    }

    std::string theme() const override { return util::amb_underground; }
    void teardown() override { util::stopEffect(); }

private:
    static double archX() { return engine::contentWidth() - kArchFromRight; }

    void takeTheSnake() {
        if (!snakeSpot_) return;
        cap2::kSnakeTaken.set();
        util::stopAnimals();
        say(kSnakeInPocket);
        auto spot = snakeSpot_;
        snakeSpot_ = nullptr;
        inventario::takeItem(*spot);
        util::stopEffect();
    }

    std::shared_ptr<engine::ImageObject> arch_, ladder_;
    std::shared_ptr<engine::SpriteObject> snake_;
    util::HotspotPtr snakeSpot_;
    bool fromLabyrinth_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap2::kLabyrinthEntrance.name, Cap2IngressoLabirinto);
