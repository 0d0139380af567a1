// The easing family: each e(u) maps the elapsed fraction u in 0..1 to the covered fraction.
#include "engine/easing.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace engine::easing {

namespace {

// Computes the value of an animated quantity at a given time, with a choice of curve shapes. A
// public function takes elapsed time t, duration d, start value b and total change c, and hands
// them to apply with its curve as a template argument. apply turns t and d into a clamped fraction
// through uOf, runs the curve on it and scales the result by c. The outIn variants are glued
// together from two one-way curves, and byName finds a public function from its text name. Nothing
// is remembered between calls, so a value depends on the arguments alone and times may be asked
// for in any order.
constexpr double kPi = 3.14159265358979323846;
// Sets how far the back curves overshoot: with 1.70158, eInBack dips to about -0.1 near u = 0.42.
constexpr double kBack = 1.70158;
// The in-out form halves its result, so it needs a larger constant to keep the dip near 0.1.
constexpr double kBackInOut = 1.70158 * 1.525;

double uOf(double t, double d) {
    // A zero or negative duration counts as already finished, which also avoids dividing by zero.
    if (d <= 0) return 1;
    double u = t / d;
    // Times before the start or past the end hold the boundary value, so the curves can rely on u
    // being in 0..1.
    return u < 0 ? 0 : (u > 1 ? 1 : u);
}

double eLinear(double u) { return u; }
double eInQuad(double u) { return u * u; }
double eOutQuad(double u) { return -u * (u - 2); }
// The two halves meet at 0.5 when w = 1. For u = 0.75, w is 1.5 and the result is -((0.5 * -1.5) -
// 1) / 2 = 0.875.
double eInOutQuad(double u) {
    double w = 2 * u;
    if (w < 1) return w * w / 2;
    return -((w - 1) * (w - 3) - 1) / 2;
}
double eInCubic(double u) { return u * u * u; }
double eOutCubic(double u) {
    double v = u - 1;
    return v * v * v + 1;
}
double eInOutCubic(double u) {
    double w = 2 * u;
    if (w < 1) return w * w * w / 2;
    double v = w - 2;
    return (v * v * v + 2) / 2;
}
double eInQuart(double u) { return u * u * u * u; }
// An even power of the negative v is positive, so it is subtracted from 1, where the cubic and
// quintic forms add.
double eOutQuart(double u) {
    double v = u - 1;
    return 1 - v * v * v * v;
}
double eInOutQuart(double u) {
    double w = 2 * u;
    if (w < 1) return w * w * w * w / 2;
    double v = w - 2;
    return -(v * v * v * v - 2) / 2;
}
double eInQuint(double u) { return u * u * u * u * u; }
double eOutQuint(double u) {
    double v = u - 1;
    return v * v * v * v * v + 1;
}
double eInOutQuint(double u) {
    double w = 2 * u;
    if (w < 1) return w * w * w * w * w / 2;
    double v = w - 2;
    return (v * v * v * v * v + 2) / 2;
}
double eInSine(double u) { return 1 - std::cos(u * kPi / 2); }
double eOutSine(double u) { return std::sin(u * kPi / 2); }
// Half a cosine wave flipped and scaled to 0..1: u = 1/3 gives -(0.5 - 1) / 2 = 0.25.
double eInOutSine(double u) { return -(std::cos(kPi * u) - 1) / 2; }
// 2^-10 is about 0.00098, so taking off 0.001 begins the curve within 0.00003 of 0; the u == 0
// test makes the start itself exact.
double eInExpo(double u) { return u == 0 ? 0 : std::pow(2, 10 * (u - 1)) - 0.001; }
// Without the u == 1 test the end would be 1 - 2^-10, about 0.999.
double eOutExpo(double u) { return u == 1 ? 1 : 1 - std::pow(2, -10 * u); }
double eInOutExpo(double u) {
    if (u == 0) return 0;
    if (u == 1) return 1;
    double w = 2 * u;
    if (w < 1) return std::pow(2, 10 * (w - 1)) / 2 - 0.0005;
    // The factor 1.0005 makes up for the tail that the power leaves: near w = 2 the result is
    // about 1.00001 instead of 0.9995.
    return 1.0005 * (2 - std::pow(2, -10 * (w - 1))) / 2;
}
// A quarter circle: u = 0.6 gives 1 - 0.8 = 0.2. The max keeps the argument of sqrt from going
// negative, which would yield NaN.
double eInCirc(double u) { return 1 - std::sqrt(std::max(0.0, 1 - u * u)); }
double eOutCirc(double u) {
    double v = u - 1;
    return std::sqrt(std::max(0.0, 1 - v * v));
}
double eInOutCirc(double u) {
    double w = 2 * u;
    if (w < 1) return -(std::sqrt(std::max(0.0, 1 - w * w)) - 1) / 2;
    double v = w - 2;
    return (std::sqrt(std::max(0.0, 1 - v * v)) + 1) / 2;
}
double eInBack(double u) { return u * u * ((kBack + 1) * u - kBack); }
// Equals 1 - eInBack(1 - u), so it rises to about 1.1 before settling on 1.
double eOutBack(double u) {
    double v = u - 1;
    return v * v * ((kBack + 1) * v + kBack) + 1;
}
double eInOutBack(double u) {
    double w = 2 * u;
    if (w < 1) return w * w * ((kBackInOut + 1) * w - kBackInOut) / 2;
    double v = w - 2;
    return (v * v * ((kBackInOut + 1) * v + kBackInOut) + 2) / 2;
}
double eInElastic(double u) {
    if (u == 0) return 0;
    if (u == 1) return 1;
    double v = u - 1;
    // 0.3 is the period of the swing and 0.075 a quarter of it, so the sine is -1 at v = 0 and the
    // curve arrives at 1. Change the two together.
    return -std::pow(2, 10 * v) * std::sin((v - 0.075) * 2 * kPi / 0.3);
}
double eOutElastic(double u) {
    if (u == 0) return 0;
    // The decaying swing is still about 0.0005 off at u = 1, so the end is returned exactly.
    if (u == 1) return 1;
    return std::pow(2, -10 * u) * std::sin((u - 0.075) * 2 * kPi / 0.3) + 1;
}
double eInOutElastic(double u) {
    if (u == 0) return 0;
    if (u == 1) return 1;
    double w = 2 * u;
    double v = w - 1;
    // The period here is 0.45 and the shift again a quarter of it, 0.1125; both branches therefore
    // give 0.5 at v = 0 and join without a jump.
    if (w < 1) return -0.5 * std::pow(2, 10 * v) * std::sin((v - 0.1125) * 2 * kPi / 0.45);
    return 0.5 * std::pow(2, -10 * v) * std::sin((v - 0.1125) * 2 * kPi / 0.45) + 1;
}
double eOutBounce(double u) {
    // k is 2.75 squared, so the first parabola reaches exactly 1 at u = 1 / 2.75. Each later arc
    // is centred between its limits and touches 1 at both, with low points at 0.75, 0.9375 and
    // 0.984375. k, the limits and these offsets depend on each other.
    constexpr double k = 7.5625;
    if (u < 1 / 2.75) return k * u * u;
    if (u < 2 / 2.75) {
        double v = u - 1.5 / 2.75;
        return k * v * v + 0.75;
    }
    if (u < 2.5 / 2.75) {
        double v = u - 2.25 / 2.75;
        return k * v * v + 0.9375;
    }
    double v = u - 2.625 / 2.75;
    return k * v * v + 0.984375;
}
// The bounce played backwards and upside down, so the small hops come first.
double eInBounce(double u) { return 1 - eOutBounce(1 - u); }
double eInOutBounce(double u) {
    if (u < 0.5) return 0.5 * eInBounce(2 * u);
    return 0.5 * eOutBounce(2 * u - 1) + 0.5;
}
// Goes out and back: 0.25 gives 0.5, 0.5 gives 1, and 1 gives 0. The finished value is thus b, not
// b + c, also for a zero duration.
double eContinuousLoop(double u) { return u < 0.5 ? 2 * u : 2 * (1 - u); }

// The curve is a template argument, so each instance is a plain four-argument function.
template <double (*E)(double)>
double apply(double t, double d, double b, double c) {
    // c is a change, not an end value: going from 100 to 40 needs c = -60, and eInQuad at a
    // quarter of the time gives 100 - 60 * 0.0625 = 96.25. Only u is clamped; back and elastic
    // curves can leave the range between b and b + c.
    return b + c * E(uOf(t, d));
}

// outInX: the out half first, then the in half.
template <double (*Out)(double), double (*In)(double)>
double outIn(double u) {
    // Each half gets its own 0..1 fraction and covers half the change, so motion slows towards the
    // middle. With the quad pair, u = 0.25 gives 0.5 * 0.75 = 0.375 and u = 0.75 gives 0.5 + 0.5 *
    // 0.25 = 0.625.
    if (u < 0.5) return 0.5 * Out(2 * u);
    return 0.5 + 0.5 * In(2 * u - 1);
}

}  // namespace

double linear(double t, double d, double b, double c) { return apply<eLinear>(t, d, b, c); }
double inQuad(double t, double d, double b, double c) { return apply<eInQuad>(t, d, b, c); }
double outQuad(double t, double d, double b, double c) { return apply<eOutQuad>(t, d, b, c); }
double inOutQuad(double t, double d, double b, double c) { return apply<eInOutQuad>(t, d, b, c); }
double outInQuad(double t, double d, double b, double c) { return apply<outIn<eOutQuad, eInQuad>>(t, d, b, c); }
double inCubic(double t, double d, double b, double c) { return apply<eInCubic>(t, d, b, c); }
double outCubic(double t, double d, double b, double c) { return apply<eOutCubic>(t, d, b, c); }
double inOutCubic(double t, double d, double b, double c) { return apply<eInOutCubic>(t, d, b, c); }
double outInCubic(double t, double d, double b, double c) { return apply<outIn<eOutCubic, eInCubic>>(t, d, b, c); }
double inQuart(double t, double d, double b, double c) { return apply<eInQuart>(t, d, b, c); }
double outQuart(double t, double d, double b, double c) { return apply<eOutQuart>(t, d, b, c); }
double inOutQuart(double t, double d, double b, double c) { return apply<eInOutQuart>(t, d, b, c); }
double outInQuart(double t, double d, double b, double c) { return apply<outIn<eOutQuart, eInQuart>>(t, d, b, c); }
double inQuint(double t, double d, double b, double c) { return apply<eInQuint>(t, d, b, c); }
double outQuint(double t, double d, double b, double c) { return apply<eOutQuint>(t, d, b, c); }
double inOutQuint(double t, double d, double b, double c) { return apply<eInOutQuint>(t, d, b, c); }
double outInQuint(double t, double d, double b, double c) { return apply<outIn<eOutQuint, eInQuint>>(t, d, b, c); }
double inSine(double t, double d, double b, double c) { return apply<eInSine>(t, d, b, c); }
double outSine(double t, double d, double b, double c) { return apply<eOutSine>(t, d, b, c); }
double inOutSine(double t, double d, double b, double c) { return apply<eInOutSine>(t, d, b, c); }
double outInSine(double t, double d, double b, double c) { return apply<outIn<eOutSine, eInSine>>(t, d, b, c); }
double inExpo(double t, double d, double b, double c) { return apply<eInExpo>(t, d, b, c); }
double outExpo(double t, double d, double b, double c) { return apply<eOutExpo>(t, d, b, c); }
double inOutExpo(double t, double d, double b, double c) { return apply<eInOutExpo>(t, d, b, c); }
double outInExpo(double t, double d, double b, double c) { return apply<outIn<eOutExpo, eInExpo>>(t, d, b, c); }
double inCirc(double t, double d, double b, double c) { return apply<eInCirc>(t, d, b, c); }
double outCirc(double t, double d, double b, double c) { return apply<eOutCirc>(t, d, b, c); }
double inOutCirc(double t, double d, double b, double c) { return apply<eInOutCirc>(t, d, b, c); }
double outInCirc(double t, double d, double b, double c) { return apply<outIn<eOutCirc, eInCirc>>(t, d, b, c); }
double inBack(double t, double d, double b, double c) { return apply<eInBack>(t, d, b, c); }
double outBack(double t, double d, double b, double c) { return apply<eOutBack>(t, d, b, c); }
double inOutBack(double t, double d, double b, double c) { return apply<eInOutBack>(t, d, b, c); }
// Both overshoots fall around the midpoint: the first half rises to about 0.55, the second dips to
// about 0.45.
double outInBack(double t, double d, double b, double c) { return apply<outIn<eOutBack, eInBack>>(t, d, b, c); }
double inElastic(double t, double d, double b, double c) { return apply<eInElastic>(t, d, b, c); }
double outElastic(double t, double d, double b, double c) { return apply<eOutElastic>(t, d, b, c); }
double inOutElastic(double t, double d, double b, double c) { return apply<eInOutElastic>(t, d, b, c); }
double outInElastic(double t, double d, double b, double c) { return apply<outIn<eOutElastic, eInElastic>>(t, d, b, c); }
double inBounce(double t, double d, double b, double c) { return apply<eInBounce>(t, d, b, c); }
double outBounce(double t, double d, double b, double c) { return apply<eOutBounce>(t, d, b, c); }
double inOutBounce(double t, double d, double b, double c) { return apply<eInOutBounce>(t, d, b, c); }
double outInBounce(double t, double d, double b, double c) { return apply<outIn<eOutBounce, eInBounce>>(t, d, b, c); }
double continuousLoop(double t, double d, double b, double c) { return apply<eContinuousLoop>(t, d, b, c); }

Fn byName(const std::string& name) {
    // Built once, on the first call. A new curve can be found by name only after it is added here;
    // the match is exact and case-sensitive.
    static const std::map<std::string, Fn> table = {
        {"linear", linear},           {"inQuad", inQuad},           {"outQuad", outQuad},
        {"inOutQuad", inOutQuad},     {"outInQuad", outInQuad},     {"inCubic", inCubic},
        {"outCubic", outCubic},       {"inOutCubic", inOutCubic},   {"outInCubic", outInCubic},
        {"inQuart", inQuart},         {"outQuart", outQuart},       {"inOutQuart", inOutQuart},
        {"outInQuart", outInQuart},   {"inQuint", inQuint},         {"outQuint", outQuint},
        {"inOutQuint", inOutQuint},   {"outInQuint", outInQuint},   {"inSine", inSine},
        {"outSine", outSine},         {"inOutSine", inOutSine},     {"outInSine", outInSine},
        {"inExpo", inExpo},           {"outExpo", outExpo},         {"inOutExpo", inOutExpo},
        {"outInExpo", outInExpo},     {"inCirc", inCirc},           {"outCirc", outCirc},
        {"inOutCirc", inOutCirc},     {"outInCirc", outInCirc},     {"inBack", inBack},
        {"outBack", outBack},         {"inOutBack", inOutBack},     {"outInBack", outInBack},
        {"inElastic", inElastic},     {"outElastic", outElastic},   {"inOutElastic", inOutElastic},
        {"outInElastic", outInElastic}, {"inBounce", inBounce},     {"outBounce", outBounce},
        {"inOutBounce", inOutBounce}, {"outInBounce", outInBounce}, {"continuousLoop", continuousLoop},
    };
    auto it = table.find(name);
    // An unknown name gives a null Fn, so callers must test the result before calling it.
    return it == table.end() ? nullptr : it->second;
}

}  // namespace engine::easing
