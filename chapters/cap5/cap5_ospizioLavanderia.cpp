// The laundry on the shopping street: a wall of washing machines and Rasta behind his counter.
// He talks through four menus; shown the laundry ticket from the locker room, he hands over the
// nurse's uniform and the number of Renee's locker.
#include "chapters/cap5/cap5.h"
#include "engine/engine.h"
#include "play/conversation_menu.h"
#include "play/inventario.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_hotspots.h"
#include "shell/util_props.h"

namespace {

using namespace cap5::lines;
using personaggiConversation::conversationOption;

// Two routes lead to the uniform: showing the ticket in the menus, which calls giveUniform() once
// the last menu closes, or dropping it on Rasta, which calls ticketGiven() and reaches
// giveUniform() through the script() hook. kUniformGiven records the result, and a later visit
// then builds no talk spot.
class Cap5OspizioLavanderia : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -3; }
    std::string theme() const override { return util::amb_laundry; }
    // With the mop taken the visit opens on kInCostume, and script() ends the run after that same
    // line.
    int firstLine() const override { return cap5::kMopTaken.isSet() ? kInCostume : 0; }

    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/lavanderia.png", cx, cy);
        bg->name = "laundry";
        rasta_ = personaggi::createRasta();
        rasta_->name = "rasta";
        back()->insert(rasta_);
        personaggi::turn(rasta_);  // towards the door
        rasta_->y = cy + 39;
        // Multiplied rather than assigned, so that the sign xScale has after the turn survives.
        rasta_->xScale *= 0.8;
        // Column i stands at cx - 50 - 44 * i, so from cx - 94 to cx - 490; row j has the bottom
        // offset 30 - 38 * j: -8, -46, -84.
        rasta_->yScale = 0.8;
        // Ten columns of three machines, overlapping a little.
        for (int i = 1; i <= 10; ++i)
            for (int j = 1; j <= 3; ++j) {
                auto m = util::createLavatrice(cx - 50 - 44 * i, 0, "on", back());
                m->name = "washingMachine";
                util::SetItemYToBottom(m.get(), bg.get(), 30 - 38 * j);
            }
    }

    void addHotspots() override {
        exitAt(30, [this] {
            util::playSoundEffect("intercom", 0);
            leaveTo(cap5::kShoppingStreet);
        });
        if (!cap5::kUniformGiven.isSet()) {
            // The spot lies 9 units left of the walking limit set in addCompanions(), so the hero
            // can still reach it.
            talkSpot_ = examine(util::makeHotspot(engine::centerX() - 29), kTalkSpot, [this](util::Hotspot&) { talk(); });
            talkSpot_->fields["name"] = "rastaCounter";
        }
    }

    void script() override {
        endRunAfter(kInCostume);
        // Second half of the drop route: ticketGiven() starts the run at kTicketLine, and from
        // here the cursor jumps to kUniformLine, to end at kUniformLineLast.
        after(kTicketLine2, [this] {
            giveUniform();
            cursor = kUniformLine;
            sayNext();
        });
        endRunAfter(kUniformLineLast);
    }

    void addCompanions() override {
        walker::limitR() = engine::centerX() - 20;  // Rasta stays out of reach: items go to him by hand
        ticketState();
    }

    void enter() override {
        personaggi::makeComingFrom("r", rasta_, bg, {}, -engine::centerX() + 110);
        Room::enter();
    }
    // Keyed on the previous scene itself, so the hero enters from the left wherever he came from.
    std::vector<play::Entrance> entrances() const override { return {{previousScene(), "l"}}; }

    void music() override {
        Room::music();
        util::playSoundEffect("intercom", 0);
    }

    // The night front uses this same theme.
    void teardown() override { util::setTheme(util::amb_grilli); }

private:
    // The ticket decides what Rasta's menus offer, and whether he takes items.
    void ticketState() {
        const bool ticket = cap5::kLaundryTicket.isTaken();
        auto key = [this](int id) { return personaggiConversation::createKey(hero, rasta_, id); };
        util::hideConversation(key(kShowTicket), !ticket);
        util::hideConversation(key(kAfterTicket), !ticket);
        util::hideConversation(key(kBeforeTicket), ticket);
        // This runs on entry and again after each talk; the null check keeps a second spot from
        // being stacked on Rasta.
        if (ticket && !rastaSpot_) {
            rastaSpot_ = util::createSmartItem(
                -1, [this](int id) { say(id); }, *hotspots, util::makeHotspot(rasta_), {-1}, {}, {},
                [this](int, const util::InventarioItem&) { ticketGiven(); }, cap5::kRastaState.key, {},
                {{cap5::kLaundryTicket.name, true, 0, [] { util::playSoundEffect("page", 0); }}}, kNotATicket);
        }
    }

    // Four menus, one after the other.
    void talk() {
        inventario::disableButton();
        narration(true);
        // Cleared so that a choice from an earlier talk cannot count in this one.
        ticketShown_ = false;
        menu(0);
    }

    void menu(int n) {
        const std::vector<std::vector<conversationOption>> sets = {
            {{kRastaHello, true, true}},
            {{kRasta2a, true, true}, {kRasta2b, true, true}},
            {{kShowTicket, true, true, false,
              [this](int) {
                  ticketShown_ = true;
                  util::playSoundEffect("page", 0);
              }},
             {kRasta3a, true, true},
             {kRasta3b, true, true}},
            {{kBeforeTicket, true, true}, {kAfterTicket, true, true}},
        };
        personaggiConversation::show(sets[static_cast<size_t>(n)], hero, rasta_, [this, n] {
            // The 4 must match the number of sets above: n = 0, 1 and 2 open the next menu after
            // half a second, n = 3 falls through to the end of the talk.
            if (n + 1 < 4) {
                timer(500, [this, n] { menu(n + 1); });
                return;
            }
            cap5::kTalkedRasta.set();
            startWalking();
            ticketState();
            // Showing the ticket in the third menu only raises the flag; the handover waits until
            // here, so the fourth menu still plays.
            if (ticketShown_) giveUniform();
        });
    }

    // The ticket dropped on Rasta: the uniform and the locker's number, then his lines.
    void ticketGiven() {
        inventario::addItem(cap5::kUniform.record(), true);
        inventario::addItem(cap5::kLockerNumber.record(), true);
        cap5::kUniformGiven.set();
        startRun(kTicketLine);
    }

    void giveUniform() {
        cap5::kUniformGiven.set();
        inventario::playSound();
        inventario::addItem(cap5::kUniform.record(), true);
        inventario::addItem(cap5::kLockerNumber.record(), true);
        // Null when the talk spot was never built or is already removed, hence the check here and
        // the reset below.
        if (talkSpot_) removeHotspot(talkSpot_, true);
        talkSpot_ = nullptr;
        inventario::removeItemFromInventarioByName(cap5::kLaundryTicket.name);
        ticketShown_ = false;
    }

    personaggi::CharacterPtr rasta_;
    util::HotspotPtr talkSpot_, rastaSpot_;
    bool ticketShown_ = false;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kLaundry.name, Cap5OspizioLavanderia);
