// Accelerometer and compass. SDL's accelerometer where the device has one; on the desktop a
// stand-in driven by keys that the game does not use (I/K/J/L tilt, U/O turn, H shakes), which
// stays quiet while a text field has the keyboard. Tests inject readings.
#include "engine/sensors.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/engine.h"
#include "engine/services.h"
#include "engine/widgets.h"

namespace engine {

namespace {

constexpr double kTilt = 0.8;          // g along an axis while its key is held
constexpr double kTiltRate = 4.0;      // g per second: the stand-in tilts over a few frames
constexpr double kTurnRate = 90.0;     // degrees per second while a turn key is held
constexpr double kShakeG = 1.2;        // a device jolt beyond this (in g) counts as a shake

StandInKeys keyboardKeys() {
    StandInKeys k;
    // Quiet while a text field has the keyboard: the letters are being typed.
    if (!SDL_WasInit(SDL_INIT_VIDEO) || TextField::focused()) return k;
    const Uint8* s = SDL_GetKeyboardState(nullptr);
    if (!s) return k;
    k.tiltLeft = s[SDL_SCANCODE_J];
    k.tiltRight = s[SDL_SCANCODE_L];
    k.tiltAway = s[SDL_SCANCODE_I];
    k.tiltToward = s[SDL_SCANCODE_K];
    k.turnLeft = s[SDL_SCANCODE_U];
    k.turnRight = s[SDL_SCANCODE_O];
    k.shake = s[SDL_SCANCODE_H];
    return k;
}

double approach(double v, double target, double step) {
    if (v < target) return std::min(target, v + step);
    return std::max(target, v - step);
}

class DeviceSensors : public Sensors {
public:
    explicit DeviceSensors(const Options& o) {
        if (o.headless) return;
        if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0) {
            sensorStarted_ = true;
            for (int i = 0; i < SDL_NumSensors(); ++i) {
                if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
                    accel_ = SDL_SensorOpen(i);
                    if (accel_) break;
                }
            }
        }
        if (!accel_) keys_ = keyboardKeys;  // the desktop stand-in
    }
    ~DeviceSensors() override {
        if (accel_) SDL_SensorClose(accel_);
        if (sensorStarted_) SDL_QuitSubSystem(SDL_INIT_SENSOR);
    }

    bool hasAccelerometer() const override { return availableAccel_ || accel_ || keys_; }
    bool hasCompass() const override { return availableCompass_ || keys_; }

    int addAccelerometerListener(std::function<void(const AccelerometerEvent&)> fn) override {
        int id = nextId_++;
        accelListeners_[id] = std::move(fn);
        return id;
    }
    void removeAccelerometerListener(int id) override { accelListeners_.erase(id); }
    int addHeadingListener(std::function<void(const HeadingEvent&)> fn) override {
        int id = nextId_++;
        headingListeners_[id] = std::move(fn);
        return id;
    }
    void removeHeadingListener(int id) override { headingListeners_.erase(id); }
    size_t listenerCount() const override { return accelListeners_.size() + headingListeners_.size(); }

    void inject(const AccelerometerEvent& e) override { deliver(accelListeners_, e); }
    void inject(const HeadingEvent& e) override { deliver(headingListeners_, e); }

    void setAvailable(bool accelerometer, bool compass) override {
        availableAccel_ = accelerometer;
        availableCompass_ = compass;
    }
    void setStandInKeys(std::function<StandInKeys()> source) override { keys_ = std::move(source); }

    void update(double nowMs) override {
        if (accel_) readDevice(nowMs);
        if (keys_) readKeys(nowMs);
        lastUpdateMs_ = nowMs;
    }

private:
    template <class Map, class Event>
    void deliver(Map& listeners, const Event& e) {
        // A listener may add or remove listeners: walk a copy of the ids, skip the removed ones.
        std::vector<int> ids;
        for (auto& [id, fn] : listeners) ids.push_back(id);
        for (int id : ids) {
            auto it = listeners.find(id);
            if (it == listeners.end()) continue;
            auto fn = it->second;
            fn(e);
        }
    }

    double secondsSinceLast(double nowMs) {
        double dt = lastAccelMs_ < 0 ? kFrameMs / 1000.0 : (nowMs - lastAccelMs_) / 1000.0;
        lastAccelMs_ = nowMs;
        return dt > 0 ? dt : kFrameMs / 1000.0;
    }

    void readDevice(double nowMs) {
        float d[3] = {0, 0, 0};
        if (SDL_SensorGetData(accel_, d, 3) != 0) return;
        double raw[3] = {d[0] / SDL_STANDARD_GRAVITY, d[1] / SDL_STANDARD_GRAVITY, d[2] / SDL_STANDARD_GRAVITY};
        if (!haveRaw_) {
            for (int i = 0; i < 3; ++i) gravity_[i] = lastRaw_[i] = raw[i];
            haveRaw_ = true;
        }
        AccelerometerEvent e;
        double jolt = 0;
        for (int i = 0; i < 3; ++i) {
            gravity_[i] = gravity_[i] * 0.8 + raw[i] * 0.2;  // low-pass: the slow part is gravity
            jolt += (raw[i] - gravity_[i]) * (raw[i] - gravity_[i]);
        }
        e.xGravity = gravity_[0], e.yGravity = gravity_[1], e.zGravity = gravity_[2];
        e.xInstant = raw[0] - lastRaw_[0], e.yInstant = raw[1] - lastRaw_[1], e.zInstant = raw[2] - lastRaw_[2];
        for (int i = 0; i < 3; ++i) lastRaw_[i] = raw[i];
        e.isShake = std::sqrt(jolt) > kShakeG;
        e.deltaTime = secondsSinceLast(nowMs);
        inject(e);
    }

    void readKeys(double nowMs) {
        StandInKeys k = keys_();
        double dt = lastUpdateMs_ < 0 ? kFrameMs / 1000.0 : std::max(0.0, (nowMs - lastUpdateMs_) / 1000.0);
        double ty = k.tiltLeft == k.tiltRight ? 0 : (k.tiltLeft ? kTilt : -kTilt);
        double tx = k.tiltAway == k.tiltToward ? 0 : (k.tiltAway ? kTilt : -kTilt);
        bool moving = ty != tiltY_ || tx != tiltX_;
        bool shake = k.shake && !shakeHeld_;
        shakeHeld_ = k.shake;
        if (moving || shake || tx != 0 || ty != 0) {
            double ox = tiltX_, oy = tiltY_, oz = tiltZ();
            tiltX_ = approach(tiltX_, tx, kTiltRate * dt);
            tiltY_ = approach(tiltY_, ty, kTiltRate * dt);
            AccelerometerEvent e;
            e.xGravity = tiltX_, e.yGravity = tiltY_, e.zGravity = tiltZ();
            e.xInstant = tiltX_ - ox, e.yInstant = tiltY_ - oy, e.zInstant = e.zGravity - oz;
            if (shake) {
                e.isShake = true;
                e.xInstant += kShakeG + 0.3;
            }
            e.deltaTime = secondsSinceLast(nowMs);
            inject(e);
        }
        if (k.turnLeft != k.turnRight) {
            heading_ += (k.turnRight ? kTurnRate : -kTurnRate) * dt;
            heading_ = std::fmod(heading_, 360.0);
            if (heading_ < 0) heading_ += 360.0;
            HeadingEvent h;
            h.magnetic = h.geographic = heading_;
            inject(h);
        }
    }

    // The device lies face up: what is not along x and y points down the screen's back.
    double tiltZ() const { return -std::sqrt(std::max(0.0, 1.0 - tiltX_ * tiltX_ - tiltY_ * tiltY_)); }

    std::map<int, std::function<void(const AccelerometerEvent&)>> accelListeners_;
    std::map<int, std::function<void(const HeadingEvent&)>> headingListeners_;
    int nextId_ = 1;
    bool availableAccel_ = false, availableCompass_ = false;
    bool sensorStarted_ = false;
    SDL_Sensor* accel_ = nullptr;
    bool haveRaw_ = false;
    double gravity_[3] = {0, 0, -1}, lastRaw_[3] = {0, 0, -1};
    std::function<StandInKeys()> keys_;
    double tiltX_ = 0, tiltY_ = 0, heading_ = 0;
    bool shakeHeld_ = false;
    double lastUpdateMs_ = -1, lastAccelMs_ = -1;
};

}  // namespace

std::unique_ptr<Sensors> makeSensors(const Options& options) { return std::make_unique<DeviceSensors>(options); }

}  // namespace engine
