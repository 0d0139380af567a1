// The reception set, its clock and the nurse's shift test.
#include "chapters/cap5/cap5_ospizioReceptionRoom.h"

#include <cstdio>

#include "engine/engine.h"
#include "play/catalogue.h"
#include "shell/lifetime.h"
#include "shell/util_frame.h"
#include "shell/util_props.h"
#include "shell/util_widgets.h"

namespace ospizioReceptionRoom {

namespace {

// Holds the reception's pieces in one shared Set, which st() keeps until the game is reset. show()
// fills it and the accessors read from it, so a room has to call show() before it asks for a
// piece, and hide() when it leaves, to end the frame listener that rewrites the clock's text. The
// two shift functions at the end stand apart: they turn JSON shift records into minutes since
// midnight or into a label and touch nothing of the set.
struct Set {
    std::shared_ptr<engine::ImageObject> bg, coffyMachine, portaReception, portaScorrevole;
    std::shared_ptr<engine::SpriteObject> reception, lettoreBedge;
    std::shared_ptr<engine::TextObject> clock;
    int frameListener = 0;
    void release() {
        if (frameListener && engine::Engine::exists()) engine::eng().removeFrameListener(frameListener);
        frameListener = 0;
    }
};

Set& st() { return game::untilReset<Set>(); }

}  // namespace

void show(const engine::GroupPtr& group) {
    // Ends the listener of an earlier show(), whose id would be overwritten below and could no
    // longer be removed.
    hide();
    Set& s = st();
    const double W = engine::contentWidth(), cx = engine::centerX(), cy = engine::centerY();
    const double tenth = W / 10;
    auto standing = [&](const std::string& path, double x, double dy) {
        auto img = util::createNewImage(path, x, 0, group);
        // Needs s.bg, so the lambda is first called after the background is made; the y of 0 is
        // provisional.
        util::SetItemYToBottom(img.get(), s.bg.get(), dy);
        return img;
    };

    s.bg = util::createNewImage("img/ospedaleBg.png", cx, cy, group);
    s.bg->name = "receptionBg";
    s.reception = personaggi::createReception();
    s.reception->name = "reception";
    group->insert(s.reception);
    s.reception->x = tenth * 2;
    s.reception->y = cy + 20;
    s.reception->xScale = s.reception->yScale = 0.8;
    auto clock = util::createNewImage("img/orologio.png", cx, cy - 50, group);
    clock->name = "clock";
    engine::TextOptions o;
    o.font = util::pixelFont;
    o.fontSize = 12;
    o.width = clock->width();
    o.height = 20;
    o.align = engine::TextAlign::Center;
    o.text = getNow();
    s.clock = engine::newText(group.get(), o, clock->x, clock->y);
    s.clock->name = "clockText";
    s.clock->setFillColor(1, 0.5, 0);
    standing("img/pianta1.png", tenth * 4, -9)->name = "plant";
    standing("img/cestinoCarta.png", tenth * 5, -9)->name = "bin";
    s.coffyMachine = standing("img/coffyMachine.png", tenth * 6, -5);
    s.coffyMachine->name = "coffeeMachine";
    s.portaReception = util::createNewImage("img/portaReception.png", tenth * 9, cy, group);
    s.portaReception->name = "doorBesideTheDesk";
    s.lettoreBedge = util::createLettoreBedge(group, tenth * 7, cy + 40);
    s.lettoreBedge->name = "badgeReader";
    s.portaScorrevole = standing("img/portaLavanderia.png", tenth * 9 + 30, -50);
    s.portaScorrevole->name = "slidingDoor";
    s.portaScorrevole->xScale = s.portaScorrevole->yScale = 1.7;
    s.portaScorrevole->xScale *= 1.5;
    for (double dx : {-150.0, 150.0}) util::createNewImage("img/neon.png", cx + dx, cy - 80, group)->name = "neon";

    s.frameListener = engine::eng().addFrameListener([] {
        auto& set = st();
        // The text can be removed with the room's group while the listener still runs.
        if (set.clock && !set.clock->isRemoved()) set.clock->setText(getNow());
    });
}

void hide() {
    // The pointers stay as they are, so between rooms the accessors return the old pieces until
    // the next show().
    Set& s = st();
    if (s.frameListener && engine::Engine::exists()) engine::eng().removeFrameListener(s.frameListener);
    s.frameListener = 0;
}

std::string getNow() {
    if (!engine::Engine::exists() || !engine::eng().hasLocalClock()) return "";
    const engine::DateTime t = engine::eng().localClock().now();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d:%02d", t.hour, t.min);
    return buf;
}

std::shared_ptr<engine::ImageObject> bg() { return st().bg; }
std::shared_ptr<engine::SpriteObject> reception() { return st().reception; }
std::shared_ptr<engine::TextObject> displayOrologio() { return st().clock; }
std::shared_ptr<engine::ImageObject> coffyMachine() { return st().coffyMachine; }
std::shared_ptr<engine::SpriteObject> lettoreBedge() { return st().lettoreBedge; }
std::shared_ptr<engine::ImageObject> portaReception() { return st().portaReception; }
std::shared_ptr<engine::ImageObject> portaScorrevole() { return st().portaScorrevole; }
// The same two tenths as s.reception->x in show(), 96 on a width of 480; change them together.
double deskX() { return engine::contentWidth() / 10.0 * 2; }

}  // namespace ospizioReceptionRoom

namespace cap5 {

namespace {

// Minutes since midnight of a record's hour and minute; -1 without an hour.
int minuteOfDay(const nlohmann::json& r) {
    if (!r.is_object()) return -1;
    auto h = r.find("hour");
    if (h == r.end() || !h->is_number()) return -1;
    auto m = r.find("min");
    // Without a numeric minute the record counts from the full hour: hour 9 alone gives 540, with
    // min 30 it gives 570.
    const int min = m != r.end() && m->is_number() ? m->get<int>() : 0;
    return h->get<int>() * 60 + min;
}

}  // namespace

// A shift from 21:00 to 04:00 gives s = 1260 and e = 240: 23:30 (1410) passes the first test,
// 03:00 (180) the second, noon (720) neither. A missing hour comes as -1, which cannot be mistaken
// for midnight, 0.
bool inShift(const nlohmann::json& start, const nlohmann::json& end, const engine::DateTime& now) {
    const int s = minuteOfDay(start), e = minuteOfDay(end), n = now.hour * 60 + now.min;
    if (s < 0 || e < 0) return false;
    if (s > e) return n >= s || n <= e;  // across midnight
    return s <= n && n <= e;
}

std::string shiftHour(const nlohmann::json& record) {
    // The minutes are dropped: hour 16 with min 45 gives "16:00". contains() comes before the
    // reading because [] on a const record needs the key to exist.
    if (!record.is_object() || !record.contains("hour") || !record["hour"].is_number()) return "";
    return std::to_string(record["hour"].get<int>()) + ":00";
}

}  // namespace cap5
