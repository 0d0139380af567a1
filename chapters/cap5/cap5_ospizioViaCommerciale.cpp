// The shopping street by night, next to the hospice: a red LED sign scrolling over the shutters,
// the laundry's automatic sliding door, a phone booth, and, once, a famous someone pushing his
// drip stand down the street if the hero gave his name at the reception.
#include <cmath>

#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "shell/achievements.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_effects.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace cap5 {

std::string padSign(const std::string& text, const std::string& lang) {
    const size_t width = lang == "GRE" ? 25 : 32;
    std::string out = text;
    for (size_t n = engine::utf8::length(text); n < width; ++n) out += ' ';
    return out;
}

std::string rotateSign(const std::string& text) {
    if (engine::utf8::length(text) < 2) return text;
    return engine::utf8::sub(text, 1) + engine::utf8::sub(text, 0, 1);
}

}  // namespace cap5

namespace {

using namespace cap5::lines;

// The sign moves one character every this many frames and one.
constexpr int kSignPace = 10;
// How near the hero opens the door, and how fast it slides.
constexpr double kDoorReach = 30, kDoorStep = 1;

class Cap5OspizioViaCommerciale : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }
    double heroFloorOffset() const override { return -5; }
    std::vector<play::Entrance> entrances() const override {
        if (cameFrom(cap5::kLaundry)) return {{cap5::kLaundry, "r", -engine::centerX()}};
        return {{previousScene(), "l"}};
    }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ospizioViaCommerciale.png", cx, cy);
        bg->name = "shoppingStreet";
        bg->setFillColor(0.7, 0.7, 0.7);

        auto board = engine::newRoundedRect(back().get(), cx + 140, cy - 10, 220, 30, 5);
        board->name = "ledBoard";
        board->setFillColor(0, 0, 0);
        lang_ = conversation::currentLang();
        engine::TextOptions o;
        o.text = cap5::padSign(conversation::getStory(kLedSign), lang_);
        o.font = util::getfont();
        o.fontSize = 18;
        o.width = 220;
        o.height = 20;
        o.align = engine::TextAlign::Left;
        sign_ = engine::newText(back().get(), o, cx + 150, cy - 13);
        sign_->name = "ledSign";
        sign_->setFillColor(1, 0, 0.4);

        door_ = image("img/portaLavanderia.png", doorX(), cy + 23);
        door_->name = "laundryDoor";
        closedX_ = door_->x;
        openX_ = door_->x + door_->width();
        if (cameFrom(cap5::kLaundry)) door_->x += 50;
    }

    void addHotspots() override {
        exitTo(30, cap5::kNightFront, false);
        exitTo(doorX(), cap5::kLaundry, false)->fields["name"] = "laundryEntrance";
        booth_ = standing("img/cabina.png", engine::contentWidth() - 50, -5);
        booth_->name = "streetBooth";
        examine(booth_, kStreetBooth)->makeSound = [] { util::playSoundEffect("phone", 0, 0.5); };
    }

    void addCompanions() override {
        auto beam = util::createCealingLight2(engine::centerX() - 148, front());
        beam->xScale = beam->yScale = 0.85;
        beam->y += 10;
        front()->insert(booth_);  // the booth stands in front of the beam
        cameo_ = cap5::kAskForPruno.isSet() && !cap5::kPrunoShown.isSet();
        if (cameo_) cameo();
    }

    void enter() override {
        Room::enter();
        if (cameo_) say(kCameo);
    }

    void everyFrame() override {
        if (cap5::signScrolls(lang_) && ++signCounter_ > kSignPace) {
            signCounter_ = 0;
            sign_->setText(cap5::rotateSign(sign_->text()));
        }
        slideDoor();
    }

    void teardown() override {
        if (cap5::kAskForPruno.isSet()) achievements::unlock(achievements::keyAt(24));
    }

private:
    static double doorX() { return engine::centerX() - 13; }

    // The laundry's door opens while the hero is near it and closes behind him, one unit a frame;
    // its sound plays as it starts to move either way.
    void slideDoor() {
        if (hero && std::abs(hero->x - doorX()) < kDoorReach) opening_ = true;
        const bool startsOpening = opening_ && !wasOpening_;
        wasOpening_ = opening_;
        bool startsClosing = false;
        if (opening_) {
            door_->x = std::min(openX_, door_->x + kDoorStep);
            if (door_->x >= openX_) opening_ = false;
            closing_ = false;
        } else if (door_->x > closedX_) {
            door_->x = std::max(closedX_, door_->x - kDoorStep);
            startsClosing = !closing_;
            closing_ = true;
        } else {
            closing_ = false;
        }
        if (startsOpening || startsClosing) {
            util::stopAmbient();
            util::playAmbient("slidingDoor", 1);
        }
    }

    // A certain someone pushes his drip stand down the street, once.
    void cameo() {
        cap5::kPrunoShown.set();
        const double cx = engine::centerX(), W = engine::contentWidth(), floor = util::bottom();
        auto stand = image("img/flebo.png", cx - 30, floor - 50, front());
        stand->name = "cameoDrip";
        auto pruno = personaggi::createilpruno(front(), cx, floor - 40);
        pruno->name = "cameo";
        personaggi::turn(pruno);
        tween(stand, {{"x", W + 70}}, cx * 30);
        tween(pruno, {{"x", W + 100}}, cx * 30);
    }

    std::shared_ptr<engine::TextObject> sign_;
    std::shared_ptr<engine::ImageObject> door_, booth_;
    std::string lang_;
    int signCounter_ = 0;
    double closedX_ = 0, openX_ = 0;
    bool opening_ = false, wasOpening_ = false, closing_ = false, cameo_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kShoppingStreet.name, Cap5OspizioViaCommerciale);
