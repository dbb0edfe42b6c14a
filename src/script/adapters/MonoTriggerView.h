// Hands the start and end of a trigger contact on this object to script callbacks, with the other collider.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class MonoTriggerView : public engine::Behaviour, public engine::ContactListener {
public:
    using Action = engine::Delegate<void(engine::Collider*)>;
    Action OnEnterAction;
    Action OnExitAction;

    void OnTriggerEnter(engine::Collider* other) override;
    void OnTriggerExit(engine::Collider* other) override;

protected:
    void OnDestroy() override;
};

} // namespace halvor
