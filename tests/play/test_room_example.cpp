// A worked example of a room on the room template (see test_room_example.h and play/ROOMS.md).
#include "tests/play/test_room_example.h"

#include <algorithm>
#include <map>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/conversation_menu.h"
#include "play/locker.h"
#include "play/storyboard.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/startup.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_saved.h"
#include "shell/util_widgets.h"

namespace roomtest {

namespace {

// Kept outside Cellar because a restart builds a new room, and a member would start from zero
// again. CellarGame's constructor sets it back to 0, since the tests in one process share it.
int visits = 0;

}  // namespace

// ---- The cellar: only what makes it this room ---------------------------------------------------------

class Cellar : public play::Room {
public:
    // Filled by addHotspots() and read by hotspot(). An entry stays here even if the room drops
    // the hotspot from its own list, so finding a name here does not yet mean the thing can still
    // be used.
    std::map<std::string, util::HotspotPtr> spots;

protected:
    std::string walkingSound() const override { return util::jr_walk_wood; }

    void buildSet() override {
        ++visits;
        const double cx = engine::centerX(), cy = engine::centerY();
        bg = image("img/ufficioBg.png", cx, cy);
        cabinet_ = standing("img/schedario.png", kCabinetX, -5);
        // A phone already taken leaves phone_ null, and addHotspots() tests that pointer, so
        // picture and hotspot are left out together when the room is built again.
        if (!kPhone.isTaken()) phone_ = standing("img/phone.png", kPhoneX, -5);
        calendar_ = standing("img/calendario.png", kCalendarX, -5);
    }

    void addHotspots() override {
        spots["cabinet"] = examine(cabinet_, 61);
        if (phone_) spots["phone"] = takeable(phone_, kPhone, 60);
        spots["calendar"] = examine(calendar_, 143);
        // The result decides what becomes of the dropped item: true uses it up, false leaves it
        // with the player. A wrong item gets a line as well, so the drop is answered.
        spots["calendar"]->useWith = [this](const util::InventarioItem& item, util::Hotspot&) {
            if (!kPhone.is(item.name)) {
                say(play::lines::kNoEffect);
                return false;
            }
            util::setVar("phoneHung", true);
            return true;
        };
        spots["window"] = examine(util::makeHotspot(kWindowX), 143, [this](util::Hotspot&) { startRun(47); });
        spots["drawer"] = examine(util::makeHotspot(kDrawerX), 56, [](util::Hotspot&) {
            // With a lock already showing, a further action on the drawer does nothing, so a
            // second lock is not opened over the first.
            if (!locker::isShowing()) locker::show({3, 7, 1}, [] { util::setVar("drawerOpen", true); });
        });
        spots["trap"] = exitAt(kTrapX, [this] { gameOverAndRestart(); });
        spots["left"] = exitTo(30, kLeft);
        spots["right"] = exitTo(engine::contentWidth() - 30, kRight);
    }

    void script() override {
        // The run 47..49: the tap after its last line opens the window menu.
        after(49, [this] {
            // The hero is passed for both speakers. "windowQuest" is stored in the callback at the
            // menu's end, so the lines after this call run while it is still unset.
            personaggiConversation::show({{144, true, true}, {147, true, true}}, hero, hero, [] {
                util::setVar("windowQuest", true);
            });
            // Then the board is closed and the hero may walk while the menu waits.
            narration(false);
            clearBoard();
            cursor = 0;
        });
    }

    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }

    std::vector<play::Entrance> entrances() const override { return {{kLeft, "l"}, {kRight, "r"}}; }

    std::string theme() const override { return util::amb_windy; }

    // The trap calls gameOverAndRestart(), so its card is made along with the room.
    void addCompanions() override { makeGameOverCard(); }

private:
    std::shared_ptr<engine::ImageObject> cabinet_, phone_, calendar_;
};

// ---- Its neighbours: a bare corridor with the way back ------------------------------------------------

class Corridor : public play::Room {
protected:
    void buildSet() override {
        bg = image("img/ufficioBg.png", engine::centerX(), engine::centerY());
    }
    // One class serves both neighbours, so the scene's name picks the edge. On a canvas 480 wide,
    // kLeft gets its exit at 450 and kRight at 30.
    void addHotspots() override {
        // The cellar lies right of its left neighbour and left of its right one.
        if (sceneName() == kLeft)
            exitTo(engine::contentWidth() - 30, kCellar);
        else
            exitTo(30, kCellar);
    }
    personaggi::CharacterPtr createHero() override { return personaggi::createYoungJr(); }
};

BRINDLEMOOR_SCENE(kCellar.name, Cellar);
BRINDLEMOOR_SCENE(kLeft.name, Corridor);
BRINDLEMOOR_SCENE(kRight.name, Corridor);

play::Room* cellar() { return play::currentRoomAs<Cellar>(); }

util::HotspotPtr hotspot(const std::string& what) {
    Cellar* c = play::currentRoomAs<Cellar>();
    if (!c) return nullptr;
    auto it = c->spots.find(what);
    if (it == c->spots.end()) return nullptr;
    // Looks in the room's live list too, so a hotspot that was removed gives nullptr although
    // spots still holds it.
    const auto& list = *c->hotspotList();
    return std::find(list.begin(), list.end(), it->second) != list.end() ? it->second : nullptr;
}

int cellarVisits() { return visits; }

// ---- The fixture --------------------------------------------------------------------------------------

CellarGame::CellarGame(harness::Options o) : g(o), p(g) {
    visits = 0;
    game::startServices(g.eng());
    util::newGame();
}

void CellarGame::enterCellar(const std::string& prev) {
    // Set before the scene change, as the room picks its entrance by the scene the hero came from.
    // The cellar's own name matches neither entrance.
    util::setLastScene(prev.empty() ? kCellar : prev);
    EXPECT_TRUE(g.gotoScene(kCellar));
    g.advance();
}

bool CellarGame::waitUntilWalking(int maxFrames) {
    // All three must hold in the same frame: walking allowed, the stick on and no narration
    // running.
    return g.runUntil([] { return walker::canWalk && walker::joystickOn && !storyboard::narrationOn; }, maxFrames);
}

bool CellarGame::look(const std::string& what) {
    util::HotspotPtr h = hotspot(what);
    // A hotspot may have no x. Testing it here keeps the dereference on the next line valid.
    if (!h || !h->x()) return false;
    if (!p.walkTo(*h->x(), 2)) return false;
    g.advance();  // the focus search runs with the hero in place
    p.pressAction();
    // No line number is asked for, so true says that a line came up, not which one.
    return p.waitForLine();
}

}  // namespace roomtest
