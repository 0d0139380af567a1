// The toilets beside the hospice's locker room: showers on the left under a ceiling fan, a row of
// stalls on the right that open one by one. The first hides the laundry ticket, and opening it
// brings the hospice's three ghosts up right behind the hero for a second; the second hides a
// newspaper.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/fields.h"
#include "play/inventario.h"
#include "play/personaggi.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_effects.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;

// Builds a room whose stalls open one by one, the first with a fright. addHotspots lays out
// showers, stalls, the ticket and three hidden ghosts, and gives each stall an action that ends in
// openStall. That call retires the stall's hotspot and, at the first stall while the ticket is
// still there, makes the ticket collectable and runs ghostScare. ghostScare takes control from the
// player, shows the ghosts in a darkened room, and leaves a one-second timer to hide them and hand
// control back.
class Cap5OspizioSpogliatoioBagno : public cap5::Room<> {
protected:
    std::string walkingSound() const override { return ""; }  // the locker room's floor goes on
    double heroFloorOffset() const override { return -3; }
    std::vector<play::Entrance> entrances() const override { return {{cap5::kLockerRoom, "l"}}; }
    Ambience ambience() const override { return {"fan", 0.05}; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/spogliatoio.png", cx, cy);
        bg->name = "lockerToilets";
    }

    void addHotspots() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        exitTo(30, cap5::kLockerRoom, false)->fields["name"] = "toLockerRoom";
        fan_ = util::createVentola(cx, back());
        fan_->y -= 5;
        fan_->name = "toiletFan";
        // Set before endark(back()) further down, so that the fan is left out when the rest of the
        // group is darkened.
        play::setFlag(*fan_, "noDark");
        // x moves on by twice a shower's width, which leaves a gap between showers, and the row
        // stops at the middle of the canvas. i only caps the count, so even a width of 0 could not
        // make the loop endless.
        for (double x = 50, i = 0; i < 20 && x < cx; ++i) {
            auto shower = standing("img/doccia.png", x, 25);
            shower->name = "shower";
            x += 2 * shower->width();
        }
        double x = cx + 50;
        for (int i = 0; i < 20 && x < engine::contentWidth(); ++i) {
            // The newspaper goes in before the second stall, so the stall is drawn over it until
            // openStall raises it.
            if (i == 1) {
                paper_ = image("img/newspaper.png", x, cy + 15);
                paper_->name = "stallNewspaper";
            }
            auto stall = util::createCesso();
            back()->insert(stall);
            stall->x = x;
            util::SetItemYToBottom(stall.get(), bg.get(), -13);
            stall->name = "stall";
            const bool first = i == 0, second = i == 1;
            actAt(stall, [this, stall, first, second] { openStall(stall, first, second); });
            x += stall->width() - 5;
        }
        // Once the ticket has been taken ticket_ stays null, and openStall then treats the first
        // stall as an ordinary one, without ghosts.
        if (!cap5::kTicketTaken.isSet()) {
            ticket_ = image("img/bigliettoLavanderia.png", cx + 50, util::bottom() - 13);
            ticket_->name = "laundryTicket";
        }
        util::endark(back());
        ghosts_ = {personaggi::createAnacleto(), personaggi::createAgnese("Agnese"), personaggi::createEliseo()};
        // The ghosts are made once and kept hidden; ghostScare only has to place and show them.
        for (auto& gh : ghosts_) {
            front()->insert(gh);
            util::SetItemYToBottom(gh.get(), bg.get(), -3);
            gh->name = "toiletGhost";
            gh->setFillColor(0, 1, 0.5);
            gh->play();
            gh->isVisible = false;
        }
    }

    void addCompanions() override { util::createLight(front(), "l", util::Rgba{1, 1, 1, 0.09}); }

private:
    // A stall opens once a visit: the first gives the ticket (and the ghosts), the second the paper.
    void openStall(const util::SpritePtr& stall, bool first, bool second) {
        play::playSequence(stall, "opened");
        for (const auto& h : *hotspots)
            if (h && h->obj == stall) {
                // The loop must end right after the removal, because the list it walks has just
                // lost an entry.
                removeHotspot(h, true);
                break;
            }
        // The flag is set when the ticket is picked up, not when it is seen, so a player who
        // leaves it lying meets the ghosts again on the next visit.
        if (first && ticket_ && !cap5::kTicketTaken.isSet()) {
            ticket_->toFront();
            examine(ticket_, kTicketInStall, [this](util::Hotspot& h) {
                cap5::kTicketTaken.set();
                inventario::addItem(cap5::kLaundryTicket.record());
                inventario::removeSceneItem(h.shared_from_this());
                ticket_ = nullptr;
            });
            ghostScare();
            util::playSoundEffect("scaryMoment", 0);
        } else {
            util::playSoundEffect("fornitureFall", 0);
        }
        if (second && paper_) {
            examine(paper_, kStallNewspaper);
            paper_->toFront();
            // Raised after the paper, so that the paper does not cover him.
            hero->toFront();
        }
    }

    // The three ghosts stand behind the hero, facing his way, while the room goes dark around them.
    void ghostScare() {
        storyboard::alertEnabled = false;
        walker::joystickOn = false;
        const bool facingRight = play::text(*hero, "dir") == "r";
        // The ghosts line up on the side he is not facing, 40 apart. With the hero at 200 facing
        // right they stand at 160, 120 and 80; facing left, at 240, 280 and 320.
        const double spacing = facingRight ? -40 : 40;
        for (size_t i = 0; i < ghosts_.size(); ++i) {
            auto& gh = ghosts_[i];
            if (facingRight) personaggi::turn(gh);
            gh->x = hero->x + spacing * double(i + 1);
            gh->alpha = 0.5;
            gh->isVisible = true;
        }
        hero->toFront();
        for (auto& gh : ghosts_) gh->toFront();
        hero->setFillColor(0.5);
        // Hero and ghosts need the flag before the two endark calls, or they would sink to 0.1
        // with the room.
        play::setFlag(*hero, "noDark");
        for (auto& gh : ghosts_) play::setFlag(*gh, "noDark");
        util::endark(back(), 0.1);
        util::endark(front(), 0.1);
        timer(1000, [this] {
            walker::joystickOn = true;
            util::endark(back(), 0.5);
            util::endark(front(), 0.5);
            for (auto& gh : ghosts_) gh->isVisible = false;
            hero->setFillColor(1);
            say(kAfterGhosts);
            storyboard::enableAlertButton();
        });
    }

    util::SpritePtr fan_;
    std::shared_ptr<engine::ImageObject> paper_, ticket_;
    std::vector<personaggi::CharacterPtr> ghosts_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kLockerToilets.name, Cap5OspizioSpogliatoioBagno);
