// The hospice's reception, the set both reception rooms stand on (by day and by night): the hall,
// the receptionist behind her desk, the clock on the wall with the time in orange, a plant, a
// bin, the coffee machine, the badge reader, the door beside the desk with the sliding door in
// front of it, and two neon lights. Also the reception's clock, the nurse's shift and the line the
// rooms say when the hero walks past the desk.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/display.h"
#include "engine/local_clock.h"

namespace ospizioReceptionRoom {

// Builds the set into group (the room's first objects) and starts the clock's refresh.
void show(const engine::GroupPtr& group);
// Stops the clock's refresh (the objects go with the room's group).
void hide();
// The local time now as the clock shows it: the hour without a leading zero, the minutes in two
// digits ("9:05", "17:40").
std::string getNow();

// The set's pieces (nullptr before show): the background (the floor and the fades' reference),
// the desk receptionist, the clock's text, the coffee machine, the badge reader, the door beside
// the desk and the sliding door.
std::shared_ptr<engine::ImageObject> bg();
std::shared_ptr<engine::SpriteObject> reception();
std::shared_ptr<engine::TextObject> displayOrologio();
std::shared_ptr<engine::ImageObject> coffyMachine();
std::shared_ptr<engine::SpriteObject> lettoreBedge();
std::shared_ptr<engine::ImageObject> portaReception();
std::shared_ptr<engine::ImageObject> portaScorrevole();

// The desk's x (the receptionist's).
double deskX();

// The receptionist's "you can't go in there": said once each time the hero crosses the line going
// right, and again only after he has come back left of it.
class PastTheDesk {
public:
    explicit PastTheDesk(double x) : x_(x) {}
    // Called every frame with the hero's x: true on the frame he crosses the line.
    bool crossed(double heroX) {
        if (armed_ && heroX > x_) {
            armed_ = false;
            return true;
        }
        if (!armed_ && heroX < x_) armed_ = true;
        return false;
    }

private:
    double x_;
    bool armed_ = true;
};

}  // namespace ospizioReceptionRoom

namespace cap5 {

// The nurse's shift against the clock: both records moved to today and compared to the minute,
// both ends included; a start later than the end runs across midnight. False when either record
// has no hour.
bool inShift(const nlohmann::json& start, const nlohmann::json& end, const engine::DateTime& now);
// A shift record's hour as the waiting line shows it: "9:00", "16:00" ("" without an hour).
std::string shiftHour(const nlohmann::json& record);

}  // namespace cap5
