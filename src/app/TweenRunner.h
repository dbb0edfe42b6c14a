// The tween component: one behaviour, kept across scene loads, that advances every running tween
// driver once per frame by the scaled frame time.
#pragma once
#include <vector>

#include "engine/animation/TweenDriver.h"
#include "engine/scene/Behaviour.h"

namespace halvor {

class TweenRunner : public engine::Behaviour {
public:
    // The runner of the current player, created on first use.
    static TweenRunner& Instance();
    // Starts advancing from the next frame on.
    void Add(engine::TweenDriver tween) { tweens_.push_back(std::move(tween)); }
    std::size_t Count() const { return tweens_.size(); }

    ~TweenRunner() override;

protected:
    void OnFrame() override;

private:
    std::vector<engine::TweenDriver> tweens_;
    static inline TweenRunner* instance_ = nullptr;
};

} // namespace halvor
