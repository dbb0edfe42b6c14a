/*
 * Registers a component before refreshing GameEntry's accessors, so the refresh runs with it
 * already registered.
 */
#include "framework/OrinComponent.h"

#include "framework/GameEntry.h"

namespace halvor::OrinFramework {

OrinComponent::~OrinComponent() { GameEntry::UnregisterComponent(this); }

void OrinComponent::OnCreate() {
    GameEntry::RegisterComponent(this);
    GameEntry::InitComponents();
}

} // namespace halvor::OrinFramework
