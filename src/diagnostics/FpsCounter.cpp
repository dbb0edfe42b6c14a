#include "diagnostics/FpsCounter.h"

namespace halvor {

// Real time, so a paused or slowed game still shows how fast frames come.
void FpsCounter::Update(float /*deltaTime*/, float unscaledDeltaTime) {
    ++frames_;
    elapsed_ += unscaledDeltaTime;
    if (elapsed_ >= window_) {
        fps_ = frames_ / elapsed_;
        frames_ = 0;
        elapsed_ = 0;
    }
}

} // namespace halvor
