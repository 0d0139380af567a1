// Irma's house, the last by the lake. Irma shows herself once in her doorway (the pine first), then
// keeps her door shut: she opens only to someone who has knocked before and carries no network
// with him (the device offline). Inside the doorway she asks three questions; a wrong answer is a
// game over and the whole visit starts again. Three right ones send the detective on to the pier.
#include <algorithm>
#include <vector>

#include "chapters/cap4/cap4.h"
#include "chapters/cap4/cap4_props.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_saved.h"

namespace {

using namespace cap4::lines;

constexpr double kGameOverFadeMs = 3000;
constexpr double kToThePierFadeMs = 1500;
constexpr double kWalkOffMs = 3000;
constexpr double kNextQuestionMs = 500;

class Cap4LagoCasaIrma : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/forrestRed2.png", cx, cy);
        bg->name = "irmaHouseBg";
        pine_ = standing("img/pino2.png", cx - 100);
        pine_->name = "pine";
        pine_->xScale = -1;
        auto house = standing("img/lagoCasa2.png", W - 100);
        house->name = "irmaHouse";
        house->xScale = -1;
        house->setFillColor(0.7);
        doorwayX_ = W - 70;
        auto doorway = util::createClosedDoorFromImage("img/doorOpenedIrma.png", bg, doorwayX_, nullptr, back())->obj;
        doorway->name = "doorway";
        doorway->y = util::calcBottom(doorway.get(), bg.get()) - 13;
        doorway->setFillColor(0.5);
        openLeaf_ = image("img/portaSenzaStipiti.png", doorwayX_ - 10, doorway->y);
        openLeaf_->name = "doorOpenLeaf";
        openLeaf_->xScale = 0.65;
        openLeaf_->setFillColor(0.5);
        shutLeaf_ = image("img/portaSenzaStipiti.png", doorwayX_, doorway->y);
        shutLeaf_->name = "doorShutLeaf";
        shutLeaf_->setFillColor(0.5);
        irma_ = personaggi::createIrma();
        back()->insert(irma_);
        irma_->name = "irma";
        irma_->x = doorwayX_ + 30;
        util::SetItemYToBottom(irma_.get(), bg.get(), -10);
        showIrma(false);
        cap4::bush(fore(), bg, 25, 0.2);
        cap4::bush(fore(), bg, W, 0.2);
        cap4::wallLights(back());
        gameOverCaption();
    }

    void addHotspots() override {
        edgeTo(30, cap4::kHouses2);
        if (!cap4::kIrmaShowed.isSet())
            pineSpot_ = examine(pine_, kIrmaPine, [this](util::Hotspot&) { irmaComesOut(); });
        else
            addKnockSpot();
    }

    void script() override {
        // Irma's two lines at the door, then she goes back in.
        after(kIrmaAppears, [this] {
            sayNext();
            irmaGoesIn();
        });
        endRunAfter(kIrmaGoesIn);
        endRunAfter(kKnockRefused + 2);
        after(kIrmaFirstQuestion, [this] {
            askNext();
            clearBoard();
            narration(false);
        });
        after(kIrmaSatisfied, [this] { leaveForThePier(); });
    }

    // A tap reaches her lines only while narration is on.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    std::vector<play::Entrance> entrances() const override { return {{cap4::kHouses2, "l"}}; }

private:
    // Open: Irma and the half-open leaf; shut: the closed leaf alone.
    void showIrma(bool open) {
        irma_->isVisible = open;
        openLeaf_->isVisible = open;
        shutLeaf_->isVisible = !open;
    }

    void addKnockSpot() {
        knockSpot_ = examine(util::makeHotspot(doorwayX_), kKnock, [this](util::Hotspot&) { knock(); });
        knockSpot_->fields["name"] = "knockSpot";
        knockSpot_->makeSound = [] { util::playSoundEffect("knocking", 0); };
    }

    void irmaComesOut() {
        showIrma(true);
        if (pineSpot_) removeHotspot(pineSpot_, true);
        pineSpot_ = nullptr;
        util::playOldDoor();
        startRun(kIrmaAppears);
    }

    void irmaGoesIn() {
        showIrma(false);
        addKnockSpot();
        util::playSoundEffect("closingDoor", 0);
        cap4::kIrmaShowed.set();
    }

    // She opens only to someone who knocked before, and only while the device is offline.
    void knock() {
        narration(true);
        if (!util::networkConnection() && cap4::kSawIrma.isSet()) {
            doorOpensForHim();
            return;
        }
        personaggi::faceHim(hero, irma_);
        startRun(kKnockRefused);
        cap4::kSawIrma.set();
    }

    void doorOpensForHim() {
        const std::string prefix = play::text(hero, "prefix");
        play::playSequence(hero, prefix + "jump");
        tween(hero, {{"x", doorwayX_ - 20}}, 500, [this, prefix] { play::playSequence(hero, prefix + "stay"); });
        personaggi::faceHim(hero, irma_);
        startRun(kDoorOpens);
        showIrma(true);
        if (knockSpot_) removeHotspot(knockSpot_, true);
        knockSpot_ = nullptr;
        util::playOldDoor();
    }

    // The next question, in a menu of its two answers; nothing else answers for the rest of the
    // visit (no walking, no exit, no pockets).
    void askNext() {
        cursor = 0;
        inventario::destroy();
        const Question& q = kIrmaQuiz[asked_++];
        auto answer = [this](int id) {
            return personaggiConversation::conversationOption(id, true, true, false, [this](int chosen) { chosen_ = chosen; });
        };
        personaggiConversation::show({answer(q.first), answer(q.second)}, hero, irma_, [this] { answered(); });
    }

    void answered() {
        const Question& q = kIrmaQuiz[asked_ - 1];
        if (chosen_ == q.wrong) {
            gameOver();
        } else if (asked_ == static_cast<int>(std::size(kIrmaQuiz))) {
            timer(kNextQuestionMs, [this] { startRun(kIrmaSatisfied); });
        } else {
            timer(kNextQuestionMs, [this] { askNext(); });
        }
    }

    void gameOver() {
        showIrma(false);
        gameOverCaption()->alpha = 1;
        util::addGameOver();
        util::playSoundEffect("closingDoor", 0);
        fadeToBlackThen(kGameOverFadeMs, [this] { restart(); });
    }

    void leaveForThePier() {
        cursor = 0;
        fadeToBlackThen(kToThePierFadeMs, [this] { leaveTo(cap4::kPier); });
        play::setFlag(hero, "walking");
        play::playSequence(hero, play::text(hero, "prefix") + "walk");
        tween(hero, {{"x", engine::contentWidth() + 50}}, kWalkOffMs);
        util::playWalkSound(1);
        clearBoard();
        narration(false);
    }

    std::shared_ptr<engine::ImageObject> pine_, openLeaf_, shutLeaf_;
    personaggi::CharacterPtr irma_;
    util::HotspotPtr pineSpot_, knockSpot_;
    double doorwayX_ = 0;
    int asked_ = 0;
    int chosen_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kIrmaHouse.name, Cap4LagoCasaIrma);
