// A frame-rate counter averaging over a window of time (frames counted as integers, time in double, so
// 30 frames of 1/30 s read exactly 30).
#pragma once

namespace halvor {

class FpsCounter {
public:
    explicit FpsCounter(double window = 0.5) : window_(window) {}
    void Update(float deltaTime, float unscaledDeltaTime);
    double currentFps() const { return fps_; }

private:
    double window_;
    double elapsed_ = 0;
    int frames_ = 0;
    double fps_ = 0;
};

} // namespace halvor
