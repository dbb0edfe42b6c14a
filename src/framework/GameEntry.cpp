#include "framework/GameEntry.h"

#include <algorithm>
#include <vector>

#include "framework/DownloadComponent.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/OrinComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebTextureComponent.h"

namespace halvor::OrinFramework {
namespace {

// Never destroyed: components that outlive static destruction still unregister safely.
std::list<OrinComponent*>& Components() {
    static auto* components = new std::list<OrinComponent*>();
    return *components;
}

} // namespace

const std::list<OrinComponent*>& GameEntry::SFrameworkComponents() { return Components(); }

void GameEntry::RegisterComponent(OrinComponent* component) {
    if (!component) return;
    const std::type_info& type = typeid(*component);
    for (OrinComponent* registered : Components())
        if (typeid(*registered) == type) return;
    Components().push_back(component);
}

void GameEntry::UnregisterComponent(OrinComponent* component) {
    auto& components = Components();
    auto it = std::find(components.begin(), components.end(), component);
    if (it == components.end()) return;
    components.erase(it);
    InitComponents();
}

void GameEntry::InitComponents() {
    // In the fixed order resource load, entity, object pool, download, web request, timer, event, web
    // texture; the builders of the components not yet in this folder add their line in its place.
    s_ResourceLoad = GetComponent<ResourceLoadComponent>();
    AssetLoader::SetCurrent(s_ResourceLoad); // the asset bundle manager's loads over frames
    s_Entity = GetComponent<EntityComponent>();
    s_ObjectPool = GetComponent<ObjectPoolComponent>();
    s_Download = GetComponent<DownloadComponent>();
    s_WebRequest = GetComponent<WebRequestComponent>();
    s_Timer = GetComponent<TimerComponent>();
    s_Event = GetComponent<EventComponent>();
    s_WebTexture = GetComponent<WebTextureComponent>();
}

OrinComponent* GameEntry::GetComponent(const std::type_info& type) {
    for (OrinComponent* component : Components())
        if (typeid(*component) == type) return component;
    return nullptr;
}

void GameEntry::Shutdown() {
    // A snapshot: a component's clean-up may destroy another component.
    std::vector<OrinComponent*> components(Components().begin(), Components().end());
    for (auto it = components.rbegin(); it != components.rend(); ++it)
        if (std::find(Components().begin(), Components().end(), *it) != Components().end()) (*it)->ShutDown();
}

} // namespace halvor::OrinFramework
