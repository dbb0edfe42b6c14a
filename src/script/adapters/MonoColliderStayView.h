// Hands every physics step of a lasting solid collision on this object to a script callback.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class MonoColliderStayView : public engine::Behaviour, public engine::ContactListener {
public:
    using Action = engine::Delegate<void(const engine::Collision&)>;
    Action OnStayAction;

    void OnCollisionStay(const engine::Collision& collision) override;

protected:
    void OnDestroy() override;
};

} // namespace halvor
