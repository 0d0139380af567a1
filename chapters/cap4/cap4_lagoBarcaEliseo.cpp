// Eliseo's boat at the end of a pier: the motorboat that brought the detective and Eliseo's own
// boat rock at the posts while the water rings spread. The pier behind him is closed (no way back
// to the ride); the only way on is aboard, into the cabin.
#include "chapters/cap4/cap4.h"
#include "play/walker.h"
#include "shell/scene_registry.h"
#include "shell/util_audio.h"
#include "shell/util_hotspots.h"
#include "shell/util_weather.h"

namespace {

using namespace cap4::lines;

constexpr double kPierBackLimit = 20;  // left of the centre: the pier he came along

class Cap4LagoBarcaEliseo : public cap4::Room<> {
protected:
    void buildSet() override {
        const double cx = engine::centerX(), cy = engine::centerY(), W = engine::contentWidth();
        bg = image("img/moloBg.png", cx, cy);
        bg->name = "eliseoPierBg";
        clouds_ = util::createColuds(back());
        auto eliseoBoat = image("img/barcaEliseo.png", cx + 250, cy - 20);
        eliseoBoat->name = "eliseoBoat";
        auto motorboat = image("img/motoscafo.png", 100, cy + 50);
        motorboat->name = "motorboat";
        for (const auto& boat : {eliseoBoat, motorboat}) {
            boat->data["swingValue"] = 1;
            boat->data["yDelta"] = 2;
            boat->data["time"] = 1000;
            util::swingAnimal(boat, true);
        }
        ripples.push_back(image("img/circles.png", cx, cy + 80));
        ripples.push_back(image("img/circles.png", W - 100, cy + 80));
        ripples.push_back(image("img/circlesx2.png", 100, cy + 85));
        for (auto& r : ripples) r->name = "ripple";
        for (double x : {cx, W - 100}) {
            auto post = image("img/paloMolo.png", x, cy + 70);
            post->name = "pierPost";
            post->setFillColor(0.5);
        }
        auto end = image("img/moloFine.png", cx, cy);
        end->name = "pierEnd";
        end->setFillColor(0.5);
        startRipples(0.5, 1.5, 0);
        walker::limitL() = cx - kPierBackLimit;
    }

    double heroFloorOffset() const override { return -50; }

    void addHotspots() override {
        examine(util::makeHotspot(engine::centerX() + 80), kEliseoHull, [this](util::Hotspot&) { leaveTo(cap4::kEliseoCabin); });
    }

    // Only the end of a comment reaches the room: it has no scripted lines.
    play::TapRules tapRules() const override { return {.quiet = play::TapRules::Quiet::Ignore}; }

    std::vector<play::Entrance> entrances() const override {
        return {{cap4::kMotorboatRide, "c"}, {cap4::kEliseoCabin, "c", 150}};
    }

    void enter() override {
        if (cameFrom(cap4::kMotorboatRide)) util::playSoundEffect("kapow", 0);
        Room::enter();
    }

    void everyFrame() override { util::moveCloud(clouds_); }

    void teardown() override { ripples.clear(); }

private:
    util::CloudList clouds_;
};

}  // namespace

BRINDLEMOOR_SCENE(cap4::kEliseoBoat.name, Cap4LagoBarcaEliseo);
