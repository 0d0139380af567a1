// The pier's end: the farmer with his wolf, his goat and his cabbage, and a motorboat rocking at
// the posts. Until the fishmonger's quiz is won he has no time; then his questions may be asked in
// any order, again on every visit, and the last one ends in his river crossing.
#include <vector>

#include "chapters/cap4/cap4.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap4::lines;

constexpr int kBleatAt = 200, kHowlAfter = 400;  // frames of the animals' cycle
constexpr double kHowlVolume = 0.25, kItchVolume = 0.05;
constexpr double kFirstLineMs = 500;

class Cap4LagoFineMolo : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/moloBg.png", cx, cy);
        bg->name = "pierEndBg";
        clouds_ = util::createColuds(back());
        ripples.push_back(image("img/circles.png", cx, cy + 80));
        ripples.push_back(image("img/circles.png", W - 100, cy + 80));
        ripples.push_back(image("img/circlesx2.png", 100, cy + 85));
        for (auto& r : ripples) r->name = "ripple";
        for (double x : {cx, W - 100}) {
            auto post = image("img/paloMolo.png", x, cy + 70);
            post->name = "pierPost";
            post->setFillColor(0.5);
        }
        auto boat = image("img/motoscafo.png", 100, cy + 50);
        boat->name = "motorboat";
        boat->data["swingValue"] = 1;
        boat->data["yDelta"] = 2;
        util::swingAnimal(boat, true);
        auto end = image("img/moloFine.png", cx, cy);
        end->name = "pierEnd";
        end->setFillColor(0.5);

        auto wolf = personaggi::createLupo();
        auto goat = personaggi::createCapretta();
        for (const auto& [animal, x, name] : {std::tuple{wolf, cx + 20, "wolf"}, std::tuple{goat, cx + 100, "goat"}}) {
            back()->insert(animal);
            animal->name = name;
            animal->x = x;
            util::SetItemYToBottom(animal.get(), bg.get(), -55);
            play::playSequence(animal, "stay");
        }
        image("img/cavolo.png", cx + 60, cy + 30)->name = "cabbage";

        farmer_ = personaggi::createContadino();
        back()->insert(farmer_);
        farmer_->name = "farmer";
        farmer_->x = W - 70;
        util::SetItemYToBottom(farmer_.get(), bg.get(), -55);
        // Each time his idle sequence begins or comes round again, he scratches.
        farmer_->addSpriteListener([](const engine::SpriteEvent& e) {
            if (!e.target || e.target->sequence() != "stay") return;
            if (e.phase == engine::SpritePhase::Began || e.phase == engine::SpritePhase::Loop)
                util::playAmbient("itch", 0, kItchVolume);
        });
        play::playSequence(farmer_, "stay");  // from its start, now that it is heard
        startRipples(0.5, 1.5, 0);
    }

    double heroFloorOffset() const override { return -50; }

    void addHotspots() override {
        edgeTo(engine::contentWidth() - 30, cap4::kPier);
        auto spot = util::makeHotspot(engine::contentWidth() - 110);
        spot->fields["name"] = "farmerSpot";
        if (cap4::kFarmerTalks.isSet())
            examine(spot, kFarmer, [this](util::Hotspot&) { farmersMenu(); });
        else
            examine(spot, kFarmerBusy);
    }

    // After his menu: lines 665 to 675, and the tap after 675 starts the crossing.
    void script() override {
        after(kFarmerExplains + 10, [this] {
            cursor = 0;
            clearBoard();
            narration(false);
            leaveTo(cap4::kCrossing);
        });
    }

    // Always from the right, along the pier; he may not walk past the pier's end on the left.
    void enter() override {
        walker::limitL() = engine::centerX() - 20;
        personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); });
    }

    void everyFrame() override {
        util::moveCloud(clouds_);
        if (++animalFrames_ == kBleatAt) util::playSoundEffect("goat", 0);
        if (animalFrames_ > kHowlAfter) {
            animalFrames_ = 0;
            util::playSoundEffect("wolf", 0, kHowlVolume);
        }
    }

    void teardown() override { ripples.clear(); }

private:
    void farmersMenu() {
        using Option = personaggiConversation::conversationOption;
        personaggiConversation::show({Option(kFarmerAsk1, true), Option(kFarmerAsk2, true),
                                      Option(kFarmerCrossing, true, true, true), Option(kFarmerAsk3, true)},
                                     hero, farmer_, [this] {
                                         cursor = kFarmerExplains;
                                         timer(kFirstLineMs, [this] { sayNext(); });
                                     });
        inventario::destroy();
    }

    util::CloudList clouds_;
    personaggi::CharacterPtr farmer_;
    int animalFrames_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kPierEnd.name, Cap4LagoFineMolo);
