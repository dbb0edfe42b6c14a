// The clock of every tween: waits out a delay, moves a 0..1 progress by the frame time over a duration,
// forward or back, shapes it by an ease (tweeny's curves) and raises each step and, once, the end.
// The tween components and the scripts' float tweens are front ends that map the eased progress to
// their values.
#pragma once
#include <functional>

namespace engine {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    OutBounce,
    OutElastic
};

// The eased value of a 0..1 progress.
float Evaluate(Ease ease, float progress);

class TweenDriver {
public:
    float duration = 1;
    float delay = 0;
    Ease ease = Ease::Linear;
    // The frame the delay runs out on shows the start (the UI tweens' way); otherwise the rest of that
    // frame already counts as running.
    bool showStartFirst = false;
    // The eased progress of each step; finished is true on the last one.
    std::function<void(float eased, bool finished)> onStep;
    // Raised after the last step, once the driver has stopped, so it may restart the driver.
    std::function<void()> onComplete;

    // Advances by the frame's seconds; answers whether it still runs.
    bool Advance(float seconds);
    // Waits out the delay again, then runs from progress towards 1 (forward) or 0.
    void Restart(float progress = 0, bool forward = true);
    // Runs on from where it is; a delay already waited out is not waited again.
    void Resume();
    // Stops without the end.
    void Stop() { running_ = false; }

    float progress() const { return progress_; }
    // Seconds advanced since the last restart, the delay included.
    float elapsed() const { return elapsed_; }
    bool running() const { return running_; }
    bool forward() const { return forward_; }

private:
    void Raise(bool finished);

    float progress_ = 0;
    float elapsed_ = 0;
    bool forward_ = true;
    bool started_ = false; // the delay is over
    bool running_ = true;
};

} // namespace engine
