#include "framework/FrameworkObject.h"

#include "engine/scene/SceneObject.h"
#include "framework/DownloadComponent.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ReferencePoolComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebTextureComponent.h"

namespace halvor::OrinFramework {

engine::SceneObject* CreateFrameworkObject() {
    engine::SceneObject* framework = engine::SceneObject::Create("GameFramework");
    engine::SceneObject::KeepAcrossSceneLoads(framework);
    framework->AddComponent<ReferencePoolComponent>();
    framework->AddComponent<EventComponent>();
    framework->AddComponent<ObjectPoolComponent>();
    framework->AddComponent<ResourceLoadComponent>();
    auto* entities = framework->AddComponent<EntityComponent>();
    entities->SetRootInstance(framework->transform());
    // The groups the start scene carries, as a game expects them: "scene" holds what belongs to the
    // scene itself (hiding all entities spares it), the others the screens, characters and effects.
    // Idle instances stay a minute before the pool may release them.
    std::vector<EntityGroupForEditor> groups;
    for (const char* name : {"scene", "ui", "role", "effect"})
        groups.push_back({.m_Name = name, .m_InstanceExpireTime = 60, .m_AutoReleaseInterval = 60});
    entities->SetEntityGroupForEditor(std::move(groups));
    framework->AddComponent<DownloadComponent>();
    framework->AddComponent<WebRequestComponent>();
    framework->AddComponent<TimerComponent>();
    framework->AddComponent<WebTextureComponent>();
    return framework;
}

} // namespace halvor::OrinFramework
