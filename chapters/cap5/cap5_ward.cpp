// The ward room's bed and furniture (see the header).
#include "chapters/cap5/cap5_ward.h"

#include "engine/engine.h"
#include "play/personaggi.h"
#include "shell/util_audio.h"
#include "shell/util_frame.h"
#include "shell/util_widgets.h"

namespace cap5::ward {

namespace {

// Furnishes a hospice room and hands the pieces back to the scene that asked for them. Two entry
// points, build for one old man's room and fourGrandfathers for a row of beds, share bed(), which
// sets a patient among his equipment, and the small picture helpers. Everything goes into the
// caller's group in the order it is created, so that order also decides what is drawn in front.
// The monitors make no sound until beat() is called on one.
util::ImagePtr picture(const engine::GroupPtr& group, const std::string& name, double x, double y, double scale = 1) {
    auto img = util::createNewImage("img/" + name + ".png", x, y, group);
    img->name = name;
    img->xScale = img->yScale = scale;
    return img;
}

// The y of 0 is overwritten at once by SetItemYToBottom, which sets the picture against the bottom
// of bg, shifted by dy.
util::ImagePtr onFloor(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, const std::string& name,
                       double x, double dy) {
    auto img = picture(group, name, x, 0);
    util::SetItemYToBottom(img.get(), bg.get(), dy);
    return img;
}

}  // namespace

// x is the reference for the whole set: patient at x + 40, bottles and drip at x + 70, monitor at
// x + 100. The patient is inserted last, in front of his equipment. He must not be null, and after
// the move only b.patient may be used.
Bed bed(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg, double x, personaggi::CharacterPtr patient) {
    Bed b;
    b.monitor = util::createMachineOspizio(group, x + 100, 0);
    util::SetItemYToBottom(b.monitor.get(), bg.get(), -8);
    b.bottles = onFloor(group, bg, "bombole", x + 70, -8);
    b.drip = onFloor(group, bg, "flebo", x + 70, -3);
    b.drip->xScale = -1;
    b.patient = std::move(patient);
    group->insert(b.patient);
    util::SetItemYToBottom(b.patient.get(), bg.get(), -5);
    b.patient->x = x + 40;
    return b;
}

std::vector<Grandfather> fourGrandfathers(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg) {
    const double W = engine::contentWidth(), cx = engine::centerX();
    for (double dx : {-100.0, 100.0}) {
        auto window = util::createFinestra(cx + dx, group, "img/finestraGiardino.png");
        window->y += 30;
    }
    util::createLampadario("off", cx, group, bg);
    const struct {
        const char* grandson;
        personaggi::CharacterPtr (*boy)();
    } beds[] = {{"Junior", personaggi::createYoungJr},
                {"Timmy", personaggi::createYoungTimmy},
                {"Tony", personaggi::createTony},
                {"Tommy", personaggi::createTommy}};
    std::vector<Grandfather> out;
    // Beds stand at 2, 4, 6 and 8 tenths of the width: 100, 200, 300 and 400 on a canvas 500 wide.
    // A fifth row in the table would put its bed right on the edge.
    int n = 2;
    for (const auto& b : beds) {
        auto grandpa = personaggi::createNonno(b.grandson);
        grandpa->name = std::string("grandpaOf") + b.grandson;
        Grandfather g{bed(group, bg, W * n / 10.0, grandpa), b.boy()};
        n += 2;
        g.grandson->name = std::string("young") + b.grandson;
        group->insert(g.grandson);
        util::SetItemYToBottom(g.grandson.get(), bg.get(), 0);
        // The patient lies 40 to the right of the bed's x, so this puts the boy exactly on it: for
        // a bed at 100, patient at 140 and boy at 100.
        g.grandson->x = g.bed.patient->x - 40;
        personaggi::turn(g.grandson);  // towards his grandfather
        out.push_back(std::move(g));
    }
    return out;
}

Ward build(const engine::GroupPtr& group, const engine::DisplayObjectPtr& bg) {
    const double cx = engine::centerX(), cy = engine::centerY();
    Ward w;
    w.leftWindow = util::createFinestraOspizio(cx - 100, group);
    w.leftWindow->name = "leftWindow";
    w.rightWindow = util::createFinestraOspizio(cx + 100, group);
    w.rightWindow->name = "rightWindow";
    w.cabinet.image = picture(group, "mobilioOspizio", cx, cy + 65);
    // The picture was made at scale 1, so height() is its own height and the quotient brings it to
    // kCabinetHeight; one twice as tall gets 0.5.
    w.cabinet.image->xScale = w.cabinet.image->yScale = kCabinetHeight / w.cabinet.image->height();
    w.plant.image = picture(group, "pianta2", cx, cy + 18, 0.5);
    w.plant.spread = 10;
    w.chair160.image = picture(group, "sedia2", 160, cy + 63);
    w.chair120.image = picture(group, "sedia2", 120, cy + 63);
    w.wardrobe.image = picture(group, "armadio2", 50, cy + 30, 0.8);
    w.wardrobe.spread = 10;
    w.chandelier = util::createLampadario("off", cx, group, bg);
    auto oldMan = personaggi::createNonnetto("Nonnetto");
    oldMan->name = "oldMan";
    w.oldMan = bed(group, bg, w.rightWindow->x, oldMan);
    w.oldMan.monitor->name = "oldMansMonitor";
    return w;
}

void beat(const util::SpritePtr& monitor) {
    monitor->setSequence("on");
    monitor->play();
    // The beep comes at the end of each pass of the animation, so the first is heard one pass
    // after the start. The check on the sequence keeps a monitor silent once it is switched to
    // another one. Call this once per monitor, as each call adds a listener.
    monitor->addSpriteListener([](const engine::SpriteEvent& e) {
        if (e.phase == engine::SpritePhase::Loop && e.target && e.target->sequence() == "on")
            util::playSoundEffect("bpm", 0);
    });
}

}  // namespace cap5::ward
