// Image filters on a display object's fill, applied in software to a copy the renderer keeps.
// Parameters are Tweenable, so a transition can animate a filter's intensity or colour.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/display.h"

namespace engine {

// Where the red, green, blue and alpha bytes lie in a 4-byte pixel.
struct PixelBytes {
    int r = 0, g = 1, b = 2, a = 3;
};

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
    // A filter never attached stays alive for transitions (it may be tweened before it is set).
    void attachTo(const std::shared_ptr<DisplayObject>& owner) {
        owner_ = owner;
        attached_ = true;
    }

    // Applies the filter to straight (non-premultiplied) 8-bit pixels in place (R, G, B, A bytes
    // unless order says otherwise).
    void apply(uint8_t* px, int w, int h, int pitch, PixelBytes order = {}) const;
    // A key that changes whenever the result changes (parameters quantised to 1/256).
    std::string cacheKey() const;

    // True when the filter leaves every pixel as it is (sepia at 0, pixelate 1, ...).
    bool isIdentity() const;
    // Whether the result of a pixel depends on its neighbours (pixelate): the renderer then
    // filters a sprite sheet frame by frame so that blocks align to each frame.
    bool isSpatial() const { return kind_ == FilterKind::Pixelate; }
    // The filter on one colour (shapes and texts filter their fill and stroke this way).
    Color applyToColor(Color c) const;
    // "sepia", "monotone"... as makeFilter(name) takes them.
    static const char* kindName(FilterKind kind);

private:
    FilterKind kind_;
    std::map<std::string, double> params_;
    std::weak_ptr<DisplayObject> owner_;
    bool attached_ = false;
};

std::shared_ptr<Filter> makeFilter(FilterKind kind);
// "sepia", "monotone", "pixelate", "brightness", "desaturate", "exposure", "grayscale"; nullptr when unknown.
std::shared_ptr<Filter> makeFilter(const std::string& name);

}  // namespace engine
