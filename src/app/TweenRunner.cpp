/*
 * Holds the running tweens in a component that creates its own scene object on demand. Each frame
 * empties the list, advances the tweens and puts the unfinished ones back.
 */
#include "app/TweenRunner.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {

TweenRunner& TweenRunner::Instance() {
    if (!instance_) {
        engine::SceneObject* object = engine::SceneObject::Create("TweenRunner");
        engine::SceneObject::KeepAcrossSceneLoads(object);
        instance_ = object->AddComponent<TweenRunner>();
    }
    return *instance_;
}

TweenRunner::~TweenRunner() {
    // Cleared only if it points here, so the next Instance() builds a new runner.
    if (instance_ == this) instance_ = nullptr;
}

void TweenRunner::OnFrame() {
    // Tweens started by a callback during this pass wait in tweens_ for the next frame.
    std::vector<engine::TweenDriver> running = std::move(tweens_);
    // A moved-from vector has unspecified contents, so it is emptied before callbacks can add.
    tweens_.clear();
    const float delta = engine::Time::deltaTime();
    std::vector<engine::TweenDriver> still;
    still.reserve(running.size());
    for (engine::TweenDriver& tween : running)
        if (tween.Advance(delta)) still.push_back(std::move(tween));
    still.insert(still.end(), std::make_move_iterator(tweens_.begin()), std::make_move_iterator(tweens_.end()));
    tweens_ = std::move(still);
}

} // namespace halvor
