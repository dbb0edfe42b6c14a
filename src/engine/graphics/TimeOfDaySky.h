// The day-cycle sky: an hour of the cycle (0 to 24), how visible the sun is at that hour, and the sky
// colour from a day gradient and a night gradient over the hour, blended by the sun's visibility.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/animation/Gradient.h"

namespace engine {

class TimeOfDaySky : public Behaviour {
public:
    Gradient dayColor;   // over hour / 24
    Gradient nightColor; // over hour / 24

    static TimeOfDaySky* instance(); // the last enabled sky; none when no sky is up
    double hour() const { return hour_; }
    // Wrapped into [0, 24).
    void SetHour(double hour);
    // 0 while the sun is more than a little below the horizon, 1 from a little above it: the sun's
    // height sin(pi (hour - 6) / 12) mapped from [-0.1, 0.2] onto [0, 1].
    float sunVisibility() const;
    Color skyColor() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    double hour_ = 12;
};

} // namespace engine
