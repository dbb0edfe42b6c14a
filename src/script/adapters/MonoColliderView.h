// Hands the start and end of a solid collision on this object to script callbacks, with the collision record.
#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Delegate.h"

namespace halvor {

class MonoColliderView : public engine::Behaviour, public engine::ContactListener {
public:
    using Action = engine::Delegate<void(const engine::Collision&)>;
    Action OnEnterAction;
    Action OnExitAction;

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;

protected:
    void OnDestroy() override;
};

} // namespace halvor
