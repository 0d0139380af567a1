// The night entrance "cap3_istitutoIngressoStealth": the entrance hall by night, its chandeliers
// lit. Junior comes in through the courtyard's middle door and the two nuns of the arrival meet him
// (517); on the tap after it they walk off to the right, and when they are gone he says 518 and
// follows them while the hall fades to black, into the stealth corridor.
#include <vector>

#include "chapters/cap3/cap3.h"
#include "play/fields.h"
#include "play/storyboard.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap3::lines;

constexpr double kNunsWalkMs = 5000;  // the nuns walk half the hall's width
constexpr double kHeroWalkMs = 3000;  // he follows them 100 units, while the hall fades
constexpr double kHeroFollows = 100;

class Cap3IstitutoIngressoStealth : public cap3::Room<> {
public:
    const personaggi::CharacterPtr& firstNun() const { return firstNun_; }
    const personaggi::CharacterPtr& secondNun() const { return secondNun_; }

protected:
    // The courtyard's gravel sound goes on: the hall has no step sound of its own.
    std::string walkingSound() const override { return ""; }
    // Taps while narration is off (518 on the board) do nothing.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/istitutoBg.png", cx, cy);
        bg->name = "nightHall";
        util::createClosedDoor(bg, 150, nullptr, back());
        util::createClosedDoor(bg, W - 150, nullptr, back());
        auto cross = image("img/crocifisso.png", cx, cy - 30);
        cross->setFillColor(0.5);
        for (double x : {10.0, 30.0, 50.0}) standing("img/edera.png", x);
        image("img/istitutoFinestra.png", W - 50, cy - 20);
        std::vector<engine::DisplayObjectPtr> chandeliers;
        for (double dx : {-100.0, 100.0}) {
            auto chandelier = util::createLampadario("on", cx + dx, back(), bg);
            chandelier->name = "nightChandelier";
            chandelier->play();
            chandeliers.push_back(chandelier);
        }
        util::endark(back());
        for (const auto& chandelier : chandeliers)
            util::createLightTonda(chandelier->x, chandelier->y, back())->name = "nightGlow";
        // The columns stand in front of everything, nearly black against the lit hall.
        columns_ = newLayer();
        columns_->name = "nightColumns";
        auto columns = image("img/colonneIstituto3.png", cx, cy - 5, columns_);
        columns->setFillColor(0.2);
    }

    void addCompanions() override {
        const double cx = engine::centerX();
        secondNun_ = personaggi::createSuora2();
        firstNun_ = personaggi::createSuora1();
        secondNun_->name = "secondNun";
        firstNun_->name = "firstNun";
        for (const auto& [nun, x] : {std::pair{secondNun_, cx + 90}, std::pair{firstNun_, cx + 50}}) {
            front()->insert(nun);
            nun->x = x;
            util::SetItemYToBottom(nun.get(), bg.get(), -10);
        }
        hero->toFront();
    }

    // In from the middle of the hall, in silence; then the nuns' greeting.
    void enter() override {
        clearBoard();
        narration(false);
        util::stopAmbient();
        personaggi::makeComingFrom("c", hero, bg, [this] {
            startRun(kNightGreeting);
            personaggi::turn(firstNun_);  // she turns to him
        });
    }

    void script() override {
        after(kNightGreeting, [this] {
            cursor = 0;
            clearBoard();
            narration(false);
            nunsWalkOff();
        });
    }

private:
    void nunsWalkOff() {
        const double half = engine::contentWidth() / 2;
        for (const auto& nun : {firstNun_, secondNun_}) {
            if (play::text(nun, "dir") != "r") personaggi::turn(nun);
            play::setFlag(nun, "walking");
            play::playSequence(nun, "walk");
        }
        tween(secondNun_, {{"x", secondNun_->x + half}}, kNunsWalkMs);
        tween(firstNun_, {{"x", firstNun_->x + half}}, kNunsWalkMs, [this] { follow(); });
        walker::playWalkSound(5);
    }

    // The nuns are out of sight: he goes after them as the hall goes dark.
    void follow() {
        say(kFollowThem);
        if (play::text(hero, "dir") != "r") personaggi::turn(hero);
        play::setFlag(hero, "walking");
        play::playSequence(hero, "walk");
        tween(hero, {{"x", hero->x + kHeroFollows}}, kHeroWalkMs);
        walker::playWalkSound(3);
        fadeOutOver(columns_, kHeroWalkMs, cap3::kStealth);
    }

    engine::GroupPtr columns_;
    personaggi::CharacterPtr firstNun_, secondNun_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap3::kNightEntrance.name, Cap3IstitutoIngressoStealth);
