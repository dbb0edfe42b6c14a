// Hands a scene object's life-cycle calls to callbacks set by scripts, which cannot subclass components.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class MonoDelegateView : public engine::Behaviour {
public:
    using Action = engine::Delegate<void()>;
    Action OnAwakeAction;
    Action OnStartAction;
    Action OnEnableAction;
    Action OnDisableAction;
    Action OnDestroyAction;

protected:
    void OnCreate() override;
    void OnFirstRun() override;
    void OnEnable() override;
    void OnDisable() override;
    // Calls OnDestroyAction, then clears all five callbacks so nothing reaches the script afterwards.
    void OnDestroy() override;
};

} // namespace halvor
