// The base of every framework component: a behaviour that joins GameEntry's registry when its object
// comes alive, and leaves it when it is destroyed.
#pragma once
#include "engine/scene/Behaviour.h"

namespace halvor::OrinFramework {

class OrinComponent : public engine::Behaviour {
public:
    ~OrinComponent() override;

    // The component's clean-up, called by GameEntry::Shutdown.
    virtual void ShutDown() {}

protected:
    OrinComponent() = default;

    // Registers the component and refreshes GameEntry's accessors. Derived components run it first.
    void OnCreate() override;
};

} // namespace halvor::OrinFramework
