// The boss's office set.
#include "play/ufficio_boss.h"

#include <string>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "play/fields.h"
#include "play/personaggi.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"

namespace ufficioBoss {

namespace {

// Builds a set piece by piece into one new group and takes it down again through that group. The
// state shared by the calls lives until the game is reset and describes the latest set built.
// Creation fills it, with the background first because floor pieces are measured from it; the
// accessors hand the pieces out. Teardown acts once per standing set, dropping the boss from the
// active characters before the group is removed.
struct State {
    std::shared_ptr<engine::ImageObject> bg, jr;
    std::shared_ptr<engine::SpriteObject> boss;
    engine::GroupPtr group;
    // Tells a standing set from one taken down; the piece pointers can't, since teardown leaves
    // bg, jr and boss set.
    bool up = false;  // the last office built is standing
};

State& st() { return game::untilReset<State>(); }

std::shared_ptr<engine::ImageObject> piece(const engine::GroupPtr& g, const std::string& name, double x, double y) {
    auto img = engine::newImage(g.get(), "img/" + name + ".png");
    img->name = name;
    img->x = x;
    img->y = y;
    return img;
}

// A piece standing on the floor: its bottom k units above the background's bottom edge.
std::shared_ptr<engine::ImageObject> onFloor(const engine::GroupPtr& g, const std::string& name, double x, double k) {
    // The y of 0 is only a placeholder, replaced on the next line. That line reads the shared bg,
    // so the background of this set must already be stored.
    auto img = piece(g, name, x, 0);
    util::SetItemYToBottom(img.get(), st().bg.get(), -k);
    return img;
}

}  // namespace

void createUfficioBoss() {
    if (!engine::Engine::exists()) return;
    State& s = st();
    engine::Scene* scene = engine::scenes().current();
    s.group = engine::newGroup(scene ? scene->view().get() : nullptr);
    s.group->name = "ufficioBoss";
    const engine::GroupPtr& g = s.group;
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();

    // Insertion order is drawing order, back to front, so moving a line changes what covers what.
    s.bg = piece(g, "ufficioBg", cx, cy);                              // 1
    util::createFinestra(W - 100, g)->name = "ufficioFinestra";       // 2
    util::createFinestra(100, g)->name = "ufficioFinestra";           // 3
    util::createFinestra(cx, g)->name = "ufficioFinestra";            // 4
    piece(g, "calendario", 170, cy);                                   // 5
    onFloor(g, "schedario", 100, 5);                                   // 6
    onFloor(g, "pianta1", 50, 5);                                      // 7
    auto bossChair = onFloor(g, "sediaUfficio", cx, 15);               // 8
    bossChair->xScale = bossChair->yScale = 1.2;
    onFloor(g, "sediaUfficio", cx - 100, 5);                           // 9
    onFloor(g, "appendino", cx + 100, 8);                              // 10
    auto desk = onFloor(g, "scrivania", cx, 5);                        // 11
    desk->xScale = 1.5;
    desk->yScale = 1;
    // Desk-top pieces take their height from the desk's computed y, so they follow it if its floor
    // offset changes.
    piece(g, "paper", cx + 40, desk->y - 41);                          // 12
    piece(g, "lampada2", cx - 50, desk->y - 41);                       // 13
    auto phone = piece(g, "phone", cx + 70, desk->y - 35);             // 14
    phone->xScale = phone->yScale = 0.7;
    auto plant = piece(g, "pianta2", W - 70, cy - 20);                 // 15
    plant->xScale = plant->yScale = 0.5;
    onFloor(g, "schedario", W - 100, 5);                               // 16
    onFloor(g, "pianta3", W - 50, 5);                                  // 17

    s.boss = personaggi::createBoss();                                 // 18
    s.boss->name = "ufficioBossSeated";
    // Inserted after the desk and chairs, so the boss is drawn over them.
    g->insert(s.boss);
    s.boss->x = cx;
    s.boss->y = desk->y - 49;
    s.boss->setSequence("stay");
    s.boss->play();

    s.jr = piece(g, "ciuffo", cx, util::bottom() - 25);                // 19
    s.up = true;
}

void destroyUfficioBoss() {
    State& s = st();
    if (!s.up) return;
    s.up = false;
    // The registry removes by name: take the entry out only while the latest "Boss" is this one, so
    // that a standing boss registered later stays. Left in, the office boss is gone from the screen
    // and no longer moves its mouth.
    const auto& list = personaggi::personaggiAttivi();
    // Searches from the newest entry and stops at the first "Boss". With the office boss at index
    // 0 and a standing one at index 1, index 1 is met first, doesn't match, and nothing is
    // removed.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (play::text(*it, "name") != "Boss") continue;
        if (*it == s.boss) personaggi::CleanpersonaggiAttivi(s.boss);
        break;
    }
    if (s.group) s.group->removeSelf();
    s.group.reset();
}

// After teardown this still returns the last background, detached from the screen; only group()
// turns null.
std::shared_ptr<engine::ImageObject> bg() { return st().bg; }
std::shared_ptr<engine::SpriteObject> boss() { return st().boss; }
std::shared_ptr<engine::ImageObject> jr() { return st().jr; }
engine::GroupPtr group() { return st().group; }

}  // namespace ufficioBoss
