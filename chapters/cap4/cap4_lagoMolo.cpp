// The pier at night: three fishermen who will not be disturbed and the fishmonger, a big man with a
// short temper. Shown the right photo he knows the man in it, and before he says more he puts four
// questions about fish; a wrong answer earns a slap, and the visit starts again at his side. Once
// the quiz is won he sends the detective on to the farmer at the pier's end.
#include <cmath>
#include <vector>

#include "chapters/cap4/cap4.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap4::lines;

constexpr double kSlapFadeMs = 3000;
constexpr double kNextQuestionMs = 500;
constexpr double kApproachMs = 500;

// The unit the pier is laid out in: a sixth of the width, rounded up.
double sixth() { return std::ceil(engine::contentWidth() / 6.0); }

class Cap4LagoMolo : public cap4::Room<> {
protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth(), u = sixth();
        cursor = -1;
        bg = image("img/moloBg.png", cx, cy);
        bg->name = "pierBg";
        bg->xScale = -1;
        clouds_ = util::createColuds(back());
        for (double x : {100.0, cx, W - 100}) ripples.push_back(image("img/circles.png", x, cy + 80));
        for (double x : {100.0, cx, W - 100}) {
            auto post = image("img/paloMolo.png", x, cy + 70);
            post->name = "pierPost";
            post->setFillColor(0.5);
        }
        auto pier = image("img/molo.png", cx, cy);
        pier->name = "pier";
        pier->setFillColor(0.5);

        fishmonger_ = personaggi::createPescivendolo();
        back()->insert(fishmonger_);
        fishmonger_->name = "fishmonger";
        fishmonger_->x = u;
        util::SetItemYToBottom(fishmonger_.get(), bg.get(), -58);
        // His idle sequence swishes a knife through the air; his slap ends in a punch.
        fishmonger_->addSpriteListener([](const engine::SpriteEvent& e) {
            if (!e.target) return;
            const std::string& seq = e.target->sequence();
            if (seq == "stay" && (e.phase == engine::SpritePhase::Began || e.phase == engine::SpritePhase::Loop))
                util::playAmbient("sword", 0);
            else if (seq == "schiaffo" && e.phase == engine::SpritePhase::Ended)
                util::playAmbient("punch", 0);
        });
        play::playSequence(fishmonger_, "stay");  // from its start, now that it is heard

        const char* poses[] = {"1", "2", "3"};
        for (int i = 0; i < 3; ++i) {
            auto f = personaggi::createPescatore();
            fore()->insert(f);
            f->name = "fisherman" + std::to_string(i + 1);
            f->x = (3 + i) * u;
            f->y = pier->y + 15;
            f->xScale *= 1.1;
            f->yScale *= 1.1;
            play::playSequence(f, poses[i]);
            fishermen_.push_back(f);
        }
        for (int i = 0; i < 3; ++i) {
            auto rod = sprite("img/cannePesca.png", {engine::seq("fish", {1, 2}, 5000)}, (4 + i) * u - 50, pier->y + 50,
                              fore());
            rod->name = "fishingRod";
            rod->xScale = -1;
            rod->play();
        }
        for (int i = 0; i < 3; ++i) ripples.push_back(image("img/circles.png", (4 + i) * u + 32, cy + 90, fore()));
        for (auto& r : ripples) r->name = "ripple";
        gameOverCaption();
        startRipples(0.5, 1.5, 0);
    }

    double heroFloorOffset() const override { return -50; }
    double heroX() const override { return sixth() + 50; }
    bool facesRightWhenPlaced() const override { return false; }

    void addHotspots() override {
        edgeTo(30, cap4::kPierEnd);
        if (cap4::kFishmonger.asInt() == 2) {
            // He has the photo: his question waits, until the quiz is won.
            if (!cap4::kFarmerTalks.isSet())
                fishSpot_ = examine(fishmonger_, kFishmongerQuiz, [this](util::Hotspot&) { approach(); });
            return;
        }
        inventario::addItem(cap4::kEliseoPhoto.record(), true);
        inventario::addItem(cap4::kStrangersPhoto.record(), true);
        const auto say = [this](int id) { this->say(id); };
        const auto page = [] { util::playSoundEffect("page", 0); };
        using util::Reaction;
        const std::string photo = cap4::kEliseoPhoto.name, other = cap4::kStrangersPhoto.name;
        util::createSmartItem(-1, say, *hotspots, util::makeHotspot(fishermen_[0]), {kFishermen}, {}, {}, {},
                              cap4::kFisherman1.key, {},
                              {Reaction{photo, false, kNotHim, page}, Reaction{other, false, kFishermanHush, page}});
        util::createSmartItem(-1, say, *hotspots, util::makeHotspot(fishermen_[1]), {kFishermen}, {}, {}, {},
                              cap4::kFisherman2.key, {},
                              {Reaction{photo, false, kNotHim, page}, Reaction{other, false, kFishermanHush, page}});
        util::createSmartItem(-1, say, *hotspots, util::makeHotspot(fishermen_[2]), {kFishermen}, {}, {}, {},
                              cap4::kFisherman2.key, {},
                              {Reaction{photo, false, kFishermanHush, page}, Reaction{other, false, kFishermanShrug, page}});
        fishSpot_ = util::createSmartItem(
            -1, say, *hotspots, util::makeHotspot(fishmonger_), {kFishmonger, kFishmongerQuiz}, {}, {},
            [this](int, const util::InventarioItem&) { photoKnown(); }, cap4::kFishmonger.key, {},
            {Reaction{photo, true, kPhotoKnown, page}, Reaction{other, false, kNotHim, page}});
    }

    void script() override {
        // The tap after 615 gives him his legs back.
        after(kOnThePier + 2, [this] {
            startWalking();
            dismissLine();
        });
        // The tap after 650: the quiz is over, and the way to the pier's end is all that is left.
        after(kQuizWon + 3, [this] {
            cap4::kFarmerTalks.set();
            endRun();
            edgeTo(30, cap4::kPierEnd);
        });
    }

    std::vector<play::Entrance> entrances() const override { return {{cap4::kPierEnd, "l"}}; }

    void enter() override {
        if (!cameFrom(cap4::kIrmaHouse)) return Room::enter();
        // Off the path from Irma's: he walks on to the boards talking.
        personaggi::makeComingFrom("r", hero, bg);
        startRun(kOnThePier);
    }

    std::string theme() const override { return util::amb_lake; }
    void everyFrame() override { util::moveCloud(clouds_); }
    void teardown() override { ripples.clear(); }

private:
    // The photo he knows: his state 2 was stored; the approach becomes his action, and neither photo
    // stays in the pockets.
    void photoKnown() {
        if (fishSpot_) fishSpot_->action = [this](util::Hotspot&) { approach(); };
        inventario::removeItemFromInventarioByName(cap4::kEliseoPhoto.name);
        inventario::removeItemFromInventarioByName(cap4::kStrangersPhoto.name);
    }

    void approach() {
        const std::string prefix = play::text(hero, "prefix");
        play::playSequence(hero, prefix + "jump");
        tween(hero, {{"x", fishmonger_->x + 25}}, kApproachMs, [this, prefix] {
            play::playSequence(hero, prefix + "stay");
            askNext();
        });
    }

    void askNext() {
        cursor = 0;
        inventario::destroy();
        const Question& q = kPierQuiz[asked_++];
        auto answer = [this](int id) {
            return personaggiConversation::conversationOption(id, true, true, false, [this](int chosen) { chosen_ = chosen; });
        };
        personaggiConversation::show({answer(q.first), answer(q.second)}, hero, fishmonger_, [this] { answered(); });
    }

    void answered() {
        const Question& q = kPierQuiz[asked_ - 1];
        if (q.wrong != 0 && chosen_ == q.wrong) {
            slap();
        } else if (asked_ == static_cast<int>(std::size(kPierQuiz))) {
            timer(kNextQuestionMs, [this] {
                cursor = kQuizWon;
                sayNext();
            });
        } else {
            timer(kNextQuestionMs, [this] { askNext(); });
        }
    }

    // No game over is counted: a slap, and the visit again.
    void slap() {
        gameOverCaption()->alpha = 1;
        play::setFlag(fishmonger_, "walking");
        play::playSequence(fishmonger_, "schiaffo");
        fadeToBlackThen(kSlapFadeMs, [this] { restart(); });
    }

    util::CloudList clouds_;
    personaggi::CharacterPtr fishmonger_;
    std::vector<personaggi::CharacterPtr> fishermen_;
    util::HotspotPtr fishSpot_;
    int asked_ = 0;
    int chosen_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kPier.name, Cap4LagoMolo);
