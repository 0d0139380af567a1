// Accelerometer, gravity and compass heading events, and vibration counts. SDL sensors where the
// device has them; on the desktop a stand-in driven by keys; tests inject readings.
#pragma once

#include <functional>
#include <vector>

namespace engine {

struct AccelerometerEvent {
    double xGravity = 0, yGravity = 0, zGravity = 0;   // gravity along each device axis (in g)
    double xInstant = 0, yInstant = 0, zInstant = 0;   // change since the last event
    double deltaTime = 0;                              // seconds since the last event
    bool isShake = false;
};

struct HeadingEvent {
    double magnetic = 0;  // degrees
    double geographic = 0;
};

// The desktop stand-in's keys as they are held this frame (see Sensors::setStandInKeys).
struct StandInKeys {
    bool tiltLeft = false, tiltRight = false;   // J, L: gravity along the device's y axis (+ / -)
    bool tiltAway = false, tiltToward = false;  // I, K: gravity along the device's x axis (+ / -)
    bool turnLeft = false, turnRight = false;   // U, O: the compass heading turns (- / +)
    bool shake = false;                         // H: one reading flagged as a shake
};

class Sensors {
public:
    virtual ~Sensors() = default;
    virtual bool hasAccelerometer() const = 0;
    virtual bool hasCompass() const = 0;
    virtual int addAccelerometerListener(std::function<void(const AccelerometerEvent&)> fn) = 0;
    virtual void removeAccelerometerListener(int id) = 0;
    virtual int addHeadingListener(std::function<void(const HeadingEvent&)> fn) = 0;
    virtual void removeHeadingListener(int id) = 0;
    virtual size_t listenerCount() const = 0;
    // Readings from a test or the desktop stand-in, delivered at once on the main loop.
    virtual void inject(const AccelerometerEvent& e) = 0;
    virtual void inject(const HeadingEvent& e) = 0;
    // Polled once a frame (SDL sensors, the stand-in keys).
    virtual void update(double nowMs) = 0;

    // Tests say what the device offers (headless: nothing by default).
    virtual void setAvailable(bool /*accelerometer*/, bool /*compass*/) {}
    // Where the stand-in reads its keys (the window's keyboard by default; headless: none). A
    // source makes the stand-in run, so tests can drive it as a player would.
    virtual void setStandInKeys(std::function<StandInKeys()> /*source*/) {}
};

}  // namespace engine
