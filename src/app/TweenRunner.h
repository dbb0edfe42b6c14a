// The tween component: one behaviour, kept across scene loads, that advances every running tween
// once per frame by the scaled frame time.
#pragma once
#include <functional>
#include <vector>

#include "engine/scene/Behaviour.h"

namespace halvor {

class TweenRunner : public engine::Behaviour {
public:
    // Advances a tween by the given seconds; answers false once it has finished.
    using Advance = std::function<bool(float deltaSeconds)>;

    // The runner of the current player, created on first use.
    static TweenRunner& Instance();
    // Starts advancing from the next frame on.
    void Add(Advance tween) { tweens_.push_back(std::move(tween)); }
    std::size_t Count() const { return tweens_.size(); }

    ~TweenRunner() override;

protected:
    void OnFrame() override;

private:
    std::vector<Advance> tweens_;
    static inline TweenRunner* instance_ = nullptr;
};

} // namespace halvor
