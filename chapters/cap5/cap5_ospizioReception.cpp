// The reception by day, in three states by the saved game: the receptionist at her desk (she
// talks, asks the hero's name in a box he types into, and keeps him from the door), the desk
// empty once the phone has sent her running (the desk leads to the shift registry), and, once
// Renee's name has been found there, the hero lying on the floor waiting for her shift: each press
// of the action button looks at the device's clock, and inside the shift she arrives.
#include <vector>

#include "chapters/cap5/cap5.h"
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"
#include "engine/engine.h"
#include "engine/utf8.h"
#include "engine/widgets.h"
#include "play/conversation_menu.h"
#include "play/fields.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_shift.h"
#include "shell/util_widgets.h"
#include "text/conversation.h"

namespace {

using namespace cap5::lines;
using personaggiConversation::conversationOption;
namespace set = ospizioReceptionRoom;

// The longest name the box keeps, in bytes (never cutting a character in two).
constexpr size_t kNameBytes = 30;
// The name that makes the receptionist remember a certain someone.
const char* const kPrunoName = "ZE PRUNO";

class Cap5OspizioReception : public cap5::Room<> {
protected:
    double heroFloorOffset() const override { return -2; }
    double heroX() const override { return set::deskX(); }
    std::vector<play::Entrance> entrances() const override {
        if (waiting()) return {};
        return {{cap5::kFront, "l"}};
    }

    void buildSet() override {
        set::show(back());
        bg = set::bg();
        set::reception()->setSequence("gone");
        util::createReneeShift();
        // A touch on the room closes the keyboard and goes no further.
        bg->addTapListener([](const engine::TapEvent&) {
            engine::TextField::clearFocus();
            return true;
        });
        bg->addTouchListener([](const engine::TouchEvent&) {
            engine::TextField::clearFocus();
            return true;
        });
        if (waiting()) {
            renee_ = personaggi::createReina();
            renee_->name = "renee";
            back()->insert(renee_);
            personaggi::createPersonaggio(renee_, "Infermiera");
            play::setText(renee_, "prefix", "old");
            play::playSequence(renee_, "oldstay");
            util::SetItemYToBottom(renee_.get(), bg.get(), -5);
            renee_->x = -50;
        }
    }

    void addHotspots() override {
        if (waiting()) {
            waitSpot_ = addHotspot(util::makeHotspot(engine::centerX()));
            waitSpot_->fields["name"] = "waitingSpot";
            waitSpot_->changeScene = [this](util::Hotspot&) { testTheShift(); };
            return;
        }
        const double deskX = set::deskX();
        exitTo(30, cap5::kFront, false);
        examine(util::makeHotspot(deskX - 65), kDeskLeft);
        examine(util::makeHotspot(deskX + 60), kDeskRight);
        examine(set::coffyMachine(), kCoffeeMachine);
        if (cap5::kReceptionistGone.isSet()) {
            actAt(set::reception(), [this] { leaveTo(cap5::kRegistry); });
            examine(util::makeHotspot(engine::contentWidth() - 30), kSlidingDoor);
        } else if (cap5::kTalkedReceptionist.isSet()) {
            desk_ = examine(set::reception(), kAlreadyTalked);
        } else {
            desk_ = examine(set::reception(), kDesk, [this](util::Hotspot&) { talk(); });
        }
    }

    void script() override {
        endRunAfter(kDeskByeLast);
        after(kReneeArrivesLast, [this] { fadeOutTo(cap5::kInterrogation, 1500); });
    }

    void addCompanions() override {
        if (receptionistHere()) {
            play::playSequence(set::reception(), "stay");
            walker::limitR() = engine::centerX() + 100;
        }
    }

    void enter() override {
        if (waiting()) {
            hero->x = engine::centerX();
            hero->y += 30;
            hero->rotation = 90;
            startWalking();
            return;
        }
        Room::enter();
    }

    // Lying on the floor, the hero only presses the action button.
    std::vector<engine::DisplayObjectPtr> walkers() const override {
        if (waiting()) return {};
        return Room::walkers();
    }

    void music() override {
        util::setTheme("");
        if (receptionistHere()) util::playSoundEffect("keyboard", -1);
    }

    void everyFrame() override {
        if (receptionistHere() && hero && pastTheDesk_.crossed(hero->x)) say(kNotPastTheDesk);
    }

    void teardown() override {
        closeNameBox();
        set::hide();
        util::stopEffect();
    }

private:
    bool waiting() const { return cap5::kReneeNameFound.isSet(); }
    bool receptionistHere() const { return !waiting() && !cap5::kReceptionistGone.isSet(); }

    // ---- The talk at the desk ------------------------------------------------------------------------

    void talk() {
        desk_->index = kAlreadyTalked;
        desk_->action = nullptr;
        desk_->disabled = true;
        walker::destroywalker();
        auto record = [this](int id) { chosen_ = id; };
        personaggiConversation::show({{kAskWork, true, true, false, record}, {kAskName, true, true, false, record}},
                                     hero, set::reception(), [this] {
                                         if (chosen_ == kAskName)
                                             openNameBox();
                                         else
                                             timer(500, [this] { secondMenu(); });
                                     });
    }

    void secondMenu() {
        auto record = [this](int id) { chosen_ = id; };
        // The registry question is answered and the same two questions come back; only the thanks
        // ends the talk.
        personaggiConversation::show({{kThanks, true, true, true, record}, {kAskAgain, true, true, false, record}}, hero,
                                     set::reception(), [this] {
                                         if (chosen_ == kAskAgain) {
                                             timer(500, [this] { secondMenu(); });
                                             return;
                                         }
                                         cap5::kTalkedReceptionist.set();
                                         desk_->disabled = false;
                                         timer(500, [this] { startRun(kDeskBye); });
                                     });
    }

    // ---- The name box --------------------------------------------------------------------------------

    void openNameBox() {
        const double cx = engine::centerX(), cy = engine::centerY();
        const engine::GroupPtr& g = front();
        walker::joystickOn = false;

        auto panel = engine::newImageRect(g.get(), "img/msg_x2.png", 400, 60);
        panel->name = "namePanel";
        panel->x = cx;
        panel->y = cy;
        panel->setFillColor(0.3, 0, 0.1);
        auto strip = engine::newRect(g.get(), cx - 50, cy, 200, 20);
        strip->name = "nameStrip";
        strip->setFillColor(util::kGold.r, util::kGold.g, util::kGold.b, 0.8);
        strip->setStrokeColor(util::kGold.r, util::kGold.g, util::kGold.b, 0.8);
        strip->strokeWidth = 2;
        auto mirror = util::newGameText(g.get(), "", 12, strip->width() - 20, 20, engine::TextAlign::Left, strip->x,
                                        strip->y, {0, 0, 0, 0.8});
        mirror->name = "nameMirror";

        engine::TextFieldOptions fo;
        fo.x = -200;  // off the screen: the mirror shows what is typed
        fo.y = -200;
        fo.width = strip->width();
        fo.height = strip->height();
        fo.font = util::getfont();
        fo.maxBytes = kNameBytes;  // what does not fit is not taken, so no character is ever cut in two
        std::weak_ptr<engine::TextObject> weakMirror = mirror;
        fo.listener = [weakMirror](const engine::TextFieldEvent& e) {
            if (auto m = weakMirror.lock()) m->setText(e.text);
        };
        auto field = engine::TextField::create(g.get(), fo);
        field->name = "nameField";
        field->setMirror(mirror);
        std::weak_ptr<engine::TextField> weakField = field;
        strip->addTapListener([weakField](const engine::TapEvent&) {
            if (auto f = weakField.lock()) f->setKeyboardFocus(true);
            return true;
        });
        strip->addTouchListener([](const engine::TouchEvent&) { return true; });

        auto label = util::newGameText(g.get(), conversation::getStory(kConfirm), 16, 100, 0, engine::TextAlign::Center,
                                       strip->x + 170, cy, util::kGold);
        label->name = "nameConfirm";
        util::ButtonBgParts frame = util::buttonBg(label, [this](const engine::TouchEvent&) { confirmName(); });
        const double shift = util::getOsShiftText();
        mirror->y += shift;
        label->y += shift;

        field_ = field;
        nameBox_ = {panel, strip, field, mirror, label, frame.bg, frame.leftBar, frame.rightBar};
    }

    void confirmName() {
        if (!field_) return;
        const std::string name = field_->text();
        if (name.empty()) return;  // nothing typed: the box stays
        closeNameBox();
        util::playCommonSound(util::se_buttonOkHandle);
        narration(true);
        if (engine::utf8::upper(name) == kPrunoName) {
            cap5::kAskForPruno.set();
            say(kSpecialName);
        } else {
            say(kTypedName, {name});  // the name exactly as typed, braces and all
        }
        onNextTap([this] {
            clearBoard();
            secondMenu();
            return true;
        });
    }

    void closeNameBox() {
        if (nameBox_.empty()) return;
        if (field_) field_->setKeyboardFocus(false);
        for (const auto& o : nameBox_)
            if (o) o->removeSelf();
        nameBox_.clear();
        field_ = nullptr;
        walker::joystickOn = true;
    }

    // ---- Waiting for Renee -----------------------------------------------------------------------------

    // The clock is read at each press: inside the shift Renee comes, outside the hero hears the hours.
    void testTheShift() {
        const nlohmann::json start = util::getReneeShiftStart(), end = util::getReneeShiftEnd();
        const engine::DateTime now = engine::eng().localClock().now();
        if (cap5::inShift(start, end, now)) {
            waitSpot_->disabled = true;
            personaggi::makeComingFrom("l", renee_, bg, [this] {
                tween(hero, {{"rotation", 0}, {"y", hero->y - 30}}, 200);
                personaggi::turn(renee_);
            }, 0, false);
            startRun(kReneeArrives);
        } else {
            say(kWaiting, {cap5::shiftHour(start), cap5::shiftHour(end), set::getNow()});
        }
    }

    util::HotspotPtr desk_, waitSpot_;
    personaggi::CharacterPtr renee_;
    std::vector<engine::DisplayObjectPtr> nameBox_;
    std::shared_ptr<engine::TextField> field_;
    set::PastTheDesk pastTheDesk_{engine::centerX() + 70};
    int chosen_ = 0;
};

}  // namespace

BRINDLEMOOR_SCENE(cap5::kReception.name, Cap5OspizioReception);
