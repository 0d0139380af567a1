// The hills with the graves: five headstones in a row on the rise, clouds drifting over, the
// gravedigger at work on the right and a black cat pacing in front of the graves. The cemetery's
// gate lies to the left, the crypt to the right. Muddy shoes leave prints all visit.
#include "chapters/cap3/cap3.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "shell/scene_registry.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace cap3 {

using namespace lines;

namespace {
constexpr double kShovelMs = 5000;  // one round of his digging, one shovelful
constexpr int kCatFrames = 201;     // the cat miaows this often
constexpr double kSecondFlashMs = 500;

// The gravedigger's menu in list order.
std::vector<personaggiConversation::conversationOption> gravediggerOptions() {
    using Option = personaggiConversation::conversationOption;
    return {Option(kAskDigging, true), Option(kAskCryptSeen, true), Option(kByeGravedigger, true, true)};
}

class Hills : public Room<> {
public:
    const personaggi::CharacterPtr& gravedigger() const { return gravedigger_; }
    bool digging() const { return digging_; }

protected:
    void buildSet() override {
        const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/hillsBg.png", cx, cy);
        bg->name = "hillsBg";
        clouds_ = util::createColuds(back());
        image("img/hills2.png", cx, cy)->name = "hills";
        for (int n = 1; n <= 5; ++n) {
            auto grave = util::createTomba(n, cx + 50 * (n - 3), util::bottom() - 50, back());
            grave->name = "grave" + std::to_string(n);
        }
        gravedigger_ = personaggi::createBecchino();
        gravedigger_->name = "gravedigger";
        back()->insert(gravedigger_);
        gravedigger_->x = W - 70;
        util::SetItemYToBottom(gravedigger_.get(), bg.get(), -15);
        gravedigger_->setSequence("off");
        gravedigger_->play();

        // The cat paces 200 units along the graves and back, a step lower on the way back.
        cat_ = sprite("img/cat.png", {engine::seq("walk", {1, 2, 3, 2}, 1000)}, cx - 100, 0);
        cat_->name = "cat";
        util::SetItemYToBottom(cat_.get(), bg.get(), -20);
        cat_->play();
        play::setNumber(cat_, "deltaX", 200);
        play::setNumber(cat_, "timeX", 10000);
        play::setNumber(cat_, "deltaY", 5);
        play::setNumber(cat_, "timeY", 0);
        play::setFlag(cat_, "doReverse");
        util::moveAnimal(cat_);

        // In front of the hero.
        standing("img/statuaCimitero.png", 100, 1, newLayer())->name = "statue";
    }

    void addHotspots() override {
        const double W = engine::contentWidth(), cx = engine::centerX();
        for (int n = 1; n <= 5; ++n) examine(util::makeHotspot(cx + 50 * (n - 3)), kGrave + n);
        exitTo(30, kCemetery, false)->fields["name"] = "toCemetery";
        exitTo(W - 30, kCrypt, false)->fields["name"] = "toCrypt";
        examine(util::makeHotspot(gravedigger_->x - 50), kTalkTo, [this](util::Hotspot&) { openMenu(); })
            ->fields["name"] = "gravedigger";
    }

    void script() override {
        before(kCatSneeze, [] { util::playSoundEffect("etciu", 0); });
        endRunAfter(kCatSneeze);
    }

    double heroFloorOffset() const override { return -5; }

    void addCompanions() override {
        dirtyShoes_ = kDirtyShoes.isSet();
        firstVisit_ = !kCatSeen.isSet();
        kCatSeen.set();
        // His questions follow what the hero has seen at the crypt.
        offer(kAskDigging, !kCryptSeen.isSet());
        offer(kAskCryptSeen, kCryptSeen.isSet());
        shovel();
    }

    std::vector<play::Entrance> entrances() const override { return {{kCemetery, "l"}, {kCrypt, "r"}}; }

    // The first visit: the cat, and the hero's nose.
    int firstLine() const override { return firstVisit_ ? kCatSneeze : 0; }

    void everyFrame() override {
        if (dirtyShoes_) util::createPrints(hero, back());
        util::moveCloud(clouds_);
        if (++catFrames_ >= kCatFrames) {
            catFrames_ = 0;
            util::playAmbient("cat", 0);
        }
    }

    void teardown() override {
        util::destroyPrints();
        util::stopAnimals();
        personaggiConversation::hide();
    }

private:
    void offer(int option, bool on) {
        util::hideConversation(personaggiConversation::createKey(hero, gravedigger_, option), !on);
    }

    // A shovelful now and one each round of digging, until he is talked to.
    void shovel() {
        if (!digging_) return;
        util::playSoundEffect("palate", 0);
        timer(kShovelMs, [this] { shovel(); });
    }

    // He leans on the shovel for the rest of the visit; the goodbye ends in thunder.
    void openMenu() {
        digging_ = false;
        gravedigger_->setSequence("stay");
        gravedigger_->play();
        personaggiConversation::show(gravediggerOptions(), hero, gravedigger_, [this] {
            util::flash();
            util::playSoundEffect("thunder", 0);
            timer(kSecondFlashMs, [] { util::flash(); });
        });
    }

    personaggi::CharacterPtr gravedigger_;
    std::shared_ptr<engine::SpriteObject> cat_;
    util::CloudList clouds_;
    bool digging_ = true;
    bool dirtyShoes_ = false;
    bool firstVisit_ = false;
    int catFrames_ = 0;
};

}  // namespace
}  // namespace cap3

BRINDLEMOOR_SCENE(cap3::kHills.name, cap3::Hills);
