// Hands every physics step of a lasting trigger contact on this object to a script callback.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class MonoTriggerStayView : public engine::Behaviour, public engine::ContactListener {
public:
    using Action = engine::Delegate<void(engine::Collider*)>;
    Action OnStayAction;

    void OnTriggerStay(engine::Collider* other) override;

protected:
    void OnDestroy() override;
};

} // namespace halvor
