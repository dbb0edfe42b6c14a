// Frame time as the running player measures it: scaled and unscaled frame time, time scale, fixed step,
// time since start-up and the frame count.
#pragma once
#include <cstdint>

namespace engine {

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static double time();         // scaled seconds since start-up
    static double unscaledTime(); // unscaled seconds since start-up
    static double realtimeSinceStartup();
    static float timeScale();
    static void SetTimeScale(float scale);
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static std::int64_t frameCount();
};

struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    double realtime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    std::int64_t frameCount = 0;
};

} // namespace engine
