/*
 * Keeps the hour and derives visibility and colour from it on each call, with one global pointer
 * to the current sky.
 */
#include "engine/graphics/TimeOfDaySky.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {
TimeOfDaySky* g_sky = nullptr;
}

TimeOfDaySky* TimeOfDaySky::instance() { return g_sky; }

void TimeOfDaySky::OnEnable() { g_sky = this; }
void TimeOfDaySky::OnDisable() {
    // A sky enabled later may have taken over, and it must stay registered.
    if (g_sky == this) g_sky = nullptr;
}

void TimeOfDaySky::SetHour(double hour) {
    hour_ = std::fmod(hour, 24.0);
    // fmod keeps the sign: -1 becomes 23.
    if (hour_ < 0) hour_ += 24;
}

float TimeOfDaySky::sunVisibility() const {
    const double height = std::sin(std::numbers::pi * (hour_ - 6) / 12);
    // At hour 6 the height is 0, which gives 0.1 / 0.3, about a third.
    return static_cast<float>(std::clamp((height + 0.1) / 0.3, 0.0, 1.0));
}

Color TimeOfDaySky::skyColor() const {
    const float t = static_cast<float>(hour_ / 24);
    const Color day = dayColor.Evaluate(t), night = nightColor.Evaluate(t);
    const float v = sunVisibility();
    return {night.r + (day.r - night.r) * v, night.g + (day.g - night.g) * v, night.b + (day.b - night.b) * v,
            night.a + (day.a - night.a) * v};
}

} // namespace engine
