// The legacy animation player: named clips, one of them the default, played one at a time on the
// frame clock; playing a clip stops the others.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip; // the default clip
    void AddClip(std::shared_ptr<AnimationClip> c);
    AnimationClip* GetClip(const std::string& name) const;

    // The default clip from its start; false when there is none.
    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing_ != nullptr; }
    bool IsPlaying(const std::string& name) const { return playing_ && playing_->name() == name; }
    float time() const { return time_; }

protected:
    void OnFrame() override;

private:
    std::vector<std::shared_ptr<AnimationClip>> clips_;
    AnimationClip* playing_ = nullptr;
    float time_ = 0;
};

} // namespace engine
