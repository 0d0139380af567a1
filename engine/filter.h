// Image filters on a display object's fill, applied in software and cached per parameter set.
// Parameters are Tweenable, so a transition can animate a filter's intensity or colour.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display.h"

namespace engine {

enum class FilterKind { Sepia, Monotone, Pixelate, Brightness, Desaturate, Exposure, Grayscale };

class Filter : public Tweenable {
public:
    // Parameters take their defaults: sepia intensity 1; monotone r g b 0, a 1; pixelate numPixels 4;
    // brightness intensity 0; desaturate intensity 0.5; exposure exposure 0.
    explicit Filter(FilterKind kind);
    FilterKind kind() const { return kind_; }
    double param(const std::string& name) const;
    void setParam(const std::string& name, double value);
    const std::map<std::string, double>& params() const { return params_; }

    bool getNumber(std::string_view key, double& out) const override;
    bool setNumber(std::string_view key, double value) override;
    bool tweenAlive() const override;

    // Set by DisplayObject::setFilter: the filter lives as long as its object is on display.
    void attachTo(const std::shared_ptr<DisplayObject>& owner) { owner_ = owner; }

    // Applies the filter to straight (non-premultiplied) RGBA8 pixels in place.
    void apply(uint8_t* rgba, int w, int h, int pitch) const;
    // A key that changes whenever the result changes (parameters quantised to 1/256).
    std::string cacheKey() const;

private:
    FilterKind kind_;
    std::map<std::string, double> params_;
    std::weak_ptr<DisplayObject> owner_;
};

std::shared_ptr<Filter> makeFilter(FilterKind kind);
// "sepia", "monotone", "pixelate", "brightness", "desaturate", "exposure", "grayscale"; nullptr when unknown.
std::shared_ptr<Filter> makeFilter(const std::string& name);

}  // namespace engine
