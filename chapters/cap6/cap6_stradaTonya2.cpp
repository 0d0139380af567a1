// The spot where Tonya was taken, after it: tyre tracks in the snow, three drops of blood and her
// wallet. Picking the wallet up says what Junior makes of it and leads either back to the tramp
// (who asked to see what he would find) or on to the villa.
//
// A game left to the menu during the wallet's lines comes back here with the wallet taken: when
// the tramp has nothing more to say (he was sent away, or never asked), looking at the wallet
// again ends in the same way on to the villa, so the story never stops in the street.
#include <memory>

#include "chapters/cap6/cap6.h"
#include "chapters/cap6/cap6_stradaTonyaRoom.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"

namespace {

using namespace cap6::lines;

class Cap6StradaTonya2 : public cap6::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX();
        state_ = cap6::kTalkedWithTramp.asInt();
        street_.show(back(), top());
        bg = street_.bg;
        tracks_ = image("img/pneumatici.png", cx, util::bottom() - 5);
        tracks_->name = "tyreTracks";
        tracks_->alpha = 0.2;
        struct Spot {
            double w, dx, dy;
        };
        for (const Spot& s : {Spot{5, -60, -10}, Spot{2, -55, -13}, Spot{3, -60, -15}}) {
            blood_ = engine::newRoundedRect(back().get(), cx + s.dx, tracks_->y + s.dy, s.w, 2, 2);
            blood_->setFillColor(0.5, 0.2, 0.3);
            blood_->name = "blood";
        }
        wallet_ = image("img/portafogli.png", cx + 150, util::bottom() - 35, front());
        wallet_->name = "wallet";
        wallet_->setFillColor(0.5, 0.5, 0.5);
    }

    void addHotspots() override {
        if (cap6::kWalletTaken.isSet()) exitTo(30, cap6::kTrampStreet, false);
        examine(street_.insegna, kBarSign);
        examine(blood_, kBloodSpots);
        examine(tracks_, kTyreTracks);
        if (!cap6::kWalletTaken.isSet()) {
            walletSpot_ = actAt(wallet_, [this] { pickUpWallet(); });
            walletSpot_->fields["name"] = "walletSpot";
        } else if (state_ == 2 || state_ == 3) {
            examine(wallet_, kWalletAgain);
        } else {
            // Nobody left to show it to: the wallet's last lines again, and the villa.
            examine(wallet_, kWalletAgain, [this](util::Hotspot&) { startRun(kToTheVilla); });
        }
    }

    double heroFloorOffset() const override { return -5; }
    void addCompanions() override {
        printsOf(hero);  // in the snow the street set makes fall
        wallet_->toFront();
    }
    void enter() override {
        personaggi::makeComingFrom("l", hero, bg, [this] { startWalking(); }, 0, false);
    }

    // Every tap reads on, then runs what the action button left pending.
    play::TapRules tapRules() const override { return {.then = play::TapRules::Then::PendingAction}; }

    void script() override {
        after(kWalletLastLine, [this] {
            if (state_ == 2)
                leaveStreet(cap6::kTrampStreet);
            else
                sayNext();
        });
        after(kToTheVillaEnd, [this] { leaveStreet(cap6::kVillaGate); });
    }

    void tidyUp() override { street_.hide(); }

private:
    void pickUpWallet() {
        walletSpot_->disabled = true;
        cap6::kWalletTaken.set();
        startRun(kWalletFound);
    }

    void leaveStreet(play::SceneId to) {
        cursor = -1;
        clearBoard();
        narration(false);
        fadeOutOver(top(), util::Area(bg), 1500, to);
        walker::destroywalker();
    }

    cap6::StreetSet street_;
    std::shared_ptr<engine::ImageObject> tracks_, wallet_;
    std::shared_ptr<engine::RectObject> blood_;
    util::HotspotPtr walletSpot_;
    int state_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap6::kWalletStreet.name, Cap6StradaTonya2);
