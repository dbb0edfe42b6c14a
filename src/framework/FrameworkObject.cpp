#include "framework/FrameworkObject.h"

#include "engine/SceneObject.h"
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
    framework->AddComponent<EntityComponent>()->SetRootInstance(framework->transform());
    framework->AddComponent<DownloadComponent>();
    framework->AddComponent<WebRequestComponent>();
    framework->AddComponent<TimerComponent>();
    framework->AddComponent<WebTextureComponent>();
    return framework;
}

} // namespace halvor::OrinFramework
