// The tramp's stretch of the street: a burning barrel, a tramp warming his hands over it, snow.
// On the first visit the view pans along the street before Junior walks in. What the tramp is
// told decides where the wallet's lines lead: a coin makes him want to see what Junior finds,
// and with the wallet shown he points at a laundry ticket in the snow or sends him to the villa.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"
#include "shell/util_weather.h"

namespace {

using namespace cap6::lines;
using personaggiConversation::conversationOption;

class Cap6StradaBarbone : public cap6::Room<> {
public:
    bool panning() const { return panning_; }

protected:
    std::string walkingSound() const override { return util::jr_walk_outside; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), w = engine::contentWidth();
        bg = image("img/viaBedini.png", cx, cy);
        bg->name = "trampStreet";
        util::createDarkAtmosphere(bg, back());
        walletTaken_ = cap6::kWalletTaken.isSet();
        state_ = cap6::kTalkedWithTramp.asInt();
        // Without the wallet the view starts at the street's right end and pans to its left end.
        double lightX = cx + 60;
        if (!walletTaken_) {
            bg->x = w - bg->width() / 2;
            lightX += bg->x - cx;
            panning_ = bg->x < bg->width() / 2;
        }
        ticket_ = image("img/bigliettoLavanderia.png", 30, util::bottom() - 15);
        ticket_->name = "laundryTicket";
        ticket_->setFillColor(0.7, 0.2, 0.2);
        if (state_ != 3) ticket_->alpha = 0;

        light_ = util::createCealingLight2(lightX, top());
        light_->xScale = light_->yScale = 0.85;
        light_->y += 7;
        light_->alpha = 0.2;
    }

    void addHotspots() override {
        if (state_ == 3)
            actAt(ticket_, [this] { villaRun(); });
        else
            exitTo(engine::contentWidth() - 30, cap6::kWalletStreet, false);
    }

    double heroFloorOffset() const override { return -5; }
    double heroX() const override { return -100; }

    void addCompanions() override {
        snowAround(util::Area(engine::centerX(), engine::centerY(), 2000, 195), hero);
        barrel_ = util::createBidone(light_->x - 125, util::bottom() - 50, front());
        glow_ = util::createLightTonda(barrel_->x, barrel_->y - 30, front());
        tramp_ = personaggi::createBarbone();
        tramp_->name = "tramp";
        front()->insert(tramp_);
        tramp_->x = barrel_->x - 50;
        util::SetItemYToBottom(tramp_.get(), bg.get(), -10);
        if (walletTaken_ && state_ == 2) {
            personaggi::turn(tramp_);
            trampSpot_ = exitAt(tramp_->x + 50, [this] {
                startRun(kTrampSecondTalk);
                personaggi::faceHim(hero, tramp_);
            });
        } else if (!walletTaken_ && state_ == 0) {
            trampSpot_ = exitAt(tramp_->x - 50, [this] { startRun(kTrampFirstTalk); });
        }
        if (trampSpot_) trampSpot_->fields["name"] = "trampSpot";
    }

    void enter() override {
        if (walletTaken_) personaggi::makeComingFrom("r", hero, bg, [this] { startWalking(); });
        narration(false);
    }

    // The fire's crackle; from the abduction it comes once the music has faded away.
    void music() override {
        if (cameFrom(cap6::kAbduction)) {
            util::musicFadeOut();
            timer(5000, [] { util::setTheme(util::amb_bonfire); });
        } else {
            util::setTheme(util::amb_bonfire);
        }
    }

    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    void script() override {
        after(kTrampFirstMenu, [this] {
            stopReading();
            personaggiConversation::show({option(kOfferACoin), option(kSendHimOff)}, hero, tramp_,
                                         [this] { firstMenuClosed(); });
        });
        after(kTrampAfterCoinEnd, [this] { stopReading(); });
        after(kTrampSecondMenu, [this] {
            stopReading();
            personaggiConversation::show({option(kAskAboutTheCar), option(kOffToTheVilla)}, hero, tramp_,
                                         [this] { secondMenuClosed(); });
        });
        after(kToTheVillaEnd, [this] {
            stopReading();
            inventario::destroy();
            const double cx = engine::centerX(), cy = engine::centerY();
            fadeOutOver(top(), util::Area(cx, cy, bg->width(), bg->height()), 1500, cap6::kVillaGate);
        });
    }

    void everyFrame() override {
        ++frames_;
        if (walletTaken_) return;
        if (bg->x < bg->width() / 2) {
            pan();
            return;
        }
        panning_ = false;
        if (!walkedIn_) {
            walkedIn_ = true;
            personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, 0, false);
            return;
        }
        if (frames_ >= 80) {
            frames_ = 0;
            for (int i = 0; i < 3; ++i) util::staticBreath(tramp_);
        }
    }

    void tidyUp() override { util::setTheme(""); }

private:
    // The menus' rows: persistent, each closing the menu; the row chosen is kept for the close.
    conversationOption option(int id) {
        return {id, true, true, false, [this](int index) { chosen_ = index; }};
    }

    void stopReading() {
        narration(false);
        clearBoard();
        cursor = 0;
    }

    void trampDone() {
        if (trampSpot_) removeHotspot(trampSpot_, true);
        trampSpot_ = nullptr;
    }

    void firstMenuClosed() {
        if (chosen_ == kOfferACoin) {
            cap6::kTalkedWithTramp.set(2);
            narration(true);
            timer(500, [this] { startRun(kTrampAfterCoin); });
        } else {
            cap6::kTalkedWithTramp.set(1);
        }
        trampDone();
    }

    void secondMenuClosed() {
        if (chosen_ == kOffToTheVilla) {
            timer(500, [this] { villaRun(); });
        } else {
            tween(ticket_, {{"alpha", 1}}, 3000);
            actAt(ticket_, [this] { villaRun(); });
            cap6::kTalkedWithTramp.set(3);
        }
        trampDone();
    }

    void villaRun() { startRun(kToTheVilla); }

    // One step of the pan: the street and all that stands in it (the tramp's spot and the falling
    // snow too) two units to the right.
    void pan() {
        const engine::DisplayObjectPtr moving[] = {bg, light_, tramp_, barrel_, glow_};
        for (const auto& obj : moving) obj->x += 2;
        if (trampSpot_ && trampSpot_->plainX) trampSpot_->plainX = *trampSpot_->plainX + 2;
        if (auto snow = util::snowGroup()) snow->x += 2;
    }

    std::shared_ptr<engine::ImageObject> ticket_;
    std::shared_ptr<engine::SpriteObject> light_, barrel_, glow_;
    personaggi::CharacterPtr tramp_;
    util::HotspotPtr trampSpot_;
    bool walletTaken_ = false;
    int state_ = 0;
    int chosen_ = 0;
    int frames_ = 0;
    bool panning_ = false;
    bool walkedIn_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kTrampStreet.name, Cap6StradaBarbone);
