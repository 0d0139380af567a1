// The easing family of transitions: value = from + delta * e(t / duration).
#pragma once

#include <functional>
#include <string>

namespace engine::easing {

// An easing function takes the elapsed time, the duration, the start value and the change.
using Fn = double (*)(double t, double duration, double from, double delta);

// Parameters follow the order of Fn: elapsed time, duration, start value, change. t and d need the
// same unit, since the formula uses their ratio. c is a distance, not an end value: to go from 10
// to 50, pass b = 10 and c = 40, and a quarter of the way through a linear transition the value is
// 10 + 40 * 0.25 = 20.
double linear(double t, double d, double b, double c);
// By the usual convention an "in" curve starts slowly and the "out" curve is its mirror, e_out(p)
// = 1 - e_in(1 - p). Halfway through, a quadratic gives 0.25 going in and 0.75 going out.
double inQuad(double t, double d, double b, double c);
double outQuad(double t, double d, double b, double c);
double inOutQuad(double t, double d, double b, double c);
double outInQuad(double t, double d, double b, double c);
double inCubic(double t, double d, double b, double c);
double outCubic(double t, double d, double b, double c);
double inOutCubic(double t, double d, double b, double c);
double outInCubic(double t, double d, double b, double c);
double inQuart(double t, double d, double b, double c);
double outQuart(double t, double d, double b, double c);
double inOutQuart(double t, double d, double b, double c);
double outInQuart(double t, double d, double b, double c);
double inQuint(double t, double d, double b, double c);
double outQuint(double t, double d, double b, double c);
double inOutQuint(double t, double d, double b, double c);
double outInQuint(double t, double d, double b, double c);
double inSine(double t, double d, double b, double c);
double outSine(double t, double d, double b, double c);
double inOutSine(double t, double d, double b, double c);
double outInSine(double t, double d, double b, double c);
double inExpo(double t, double d, double b, double c);
double outExpo(double t, double d, double b, double c);
double inOutExpo(double t, double d, double b, double c);
double outInExpo(double t, double d, double b, double c);
double inCirc(double t, double d, double b, double c);
double outCirc(double t, double d, double b, double c);
double inOutCirc(double t, double d, double b, double c);
double outInCirc(double t, double d, double b, double c);
// The usual back curves run past the start or end value on the way, so the property being changed
// must tolerate values outside the range from b to b + c.
double inBack(double t, double d, double b, double c);
double outBack(double t, double d, double b, double c);
double inOutBack(double t, double d, double b, double c);
double outInBack(double t, double d, double b, double c);
double inElastic(double t, double d, double b, double c);
double outElastic(double t, double d, double b, double c);
double inOutElastic(double t, double d, double b, double c);
double outInElastic(double t, double d, double b, double c);
double inBounce(double t, double d, double b, double c);
double outBounce(double t, double d, double b, double c);
double inOutBounce(double t, double d, double b, double c);
double outInBounce(double t, double d, double b, double c);
// Shares the signature of the others, so it fits Fn and byName() can return it like them.
double continuousLoop(double t, double d, double b, double c);

// By name ("outQuad", "continuousLoop"...); nullptr when unknown.
Fn byName(const std::string& name);

}  // namespace engine::easing
