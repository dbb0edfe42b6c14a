// OrinFramework: the component registry and the components scripts use.
#include "engine/SceneObject.h"
#include "framework/Entity.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/OrinComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "script/binding/Any.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "script/bindings/ComponentTypes.h"

namespace halvor {

void BindFramework(lua_State* L) {
    using namespace OrinFramework;
    lua::Class<OrinComponent>(L, "OrinFramework.OrinComponent")
        .Base<engine::Behaviour>()
        .Method("ShutDown", &OrinComponent::ShutDown);
    lua::Class<TimerComponent>(L, "OrinFramework.TimerComponent")
        .Base<OrinComponent>()
        .Method("AddTimer", &TimerComponent::AddTimer)
        .Method("RemoveTimer", &TimerComponent::RemoveTimer)
        .Property("TimerCount", &TimerComponent::TimerCount);
    lua::Class<ResourceLoadComponent>(L, "OrinFramework.ResourceLoadComponent")
        .Base<OrinComponent>()
        .Property("LoadResourceAgentCount", &ResourceLoadComponent::LoadResourceAgentCount)
        .Property("LoadEventCount", &ResourceLoadComponent::LoadEventCount)
        .Method("Load", &ResourceLoadComponent::Load)
        .Method("LoadSprite", &ResourceLoadComponent::LoadSprite)
        .Method("PreloadAssetBundle", &ResourceLoadComponent::PreloadAssetBundle)
        .Method("PreloadAsset", &ResourceLoadComponent::PreloadAsset)
        .Method("LoadAssetBundleSync", [](ResourceLoadComponent& c, const std::string& fileName) { return c.LoadAssetBundleSync(fileName); })
        .Method("LoadAssetBundleSync", [](ResourceLoadComponent& c, const std::string& bundleName, const std::string& assetName) {
            return c.LoadAssetBundleSync(bundleName, assetName);
        })
        .Method("LoadEventQueueCount", &ResourceLoadComponent::LoadEventQueueCount);
    // Reached through GameEntry; their pools hold C++ objects and events, so scripts see only the
    // component's own operations.
    lua::Class<ObjectPoolComponent>(L, "OrinFramework.ObjectPoolComponent")
        .Base<OrinComponent>()
        .Property("Count", &ObjectPoolComponent::Count)
        .Method("HasObjectPool", &ObjectPoolComponent::HasObjectPool)
        .Method("DestroyObjectPool", &ObjectPoolComponent::DestroyObjectPool)
        .Method("Release", &ObjectPoolComponent::Release)
        .Method("ReleaseAllUnused", &ObjectPoolComponent::ReleaseAllUnused);
    lua::Class<EventComponent>(L, "OrinFramework.EventComponent").Base<OrinComponent>();
    lua::Class<Entity>(L, "OrinFramework.Entity")
        .Base<engine::Behaviour>()
        .Property("Id", &Entity::Id)
        .Property("EntityAssetName", &Entity::EntityAssetName)
        .Property("Handle", &Entity::Handle)
        .Property("CachedTransform", &Entity::CachedTransform)
        .Property("Visible", &Entity::Visible);
    using Handler = EntityComponent::ShowEntityHandler;
    using engine::SceneObject;
    lua::Class<EntityComponent>(L, "OrinFramework.EntityComponent")
        .Base<OrinComponent>()
        .Method("ShowEntity", [](EntityComponent& c, const std::string& file, const std::string& group) { return c.ShowEntity(file, group); })
        .Method("ShowEntity", [](EntityComponent& c, const std::string& file, const std::string& group, const Handler& h) {
            return c.ShowEntity(file, group, h);
        })
        .Method("ShowEntity", &EntityComponent::ShowEntity)
        .Method("ShowEntitySync", &EntityComponent::ShowEntitySync)
        .Method("ShowEntitySyncWithParent", &EntityComponent::ShowEntitySyncWithParent)
        .Method("HideEntity", [](EntityComponent& c, SceneObject* o) { c.HideEntity(o); })
        .Method("HideEntity", [](EntityComponent& c, int id) { c.HideEntity(id); })
        .Method("HideEntity", [](EntityComponent& c, SceneObject* o, const std::any& ud) { c.HideEntity(o, ud); })
        .Method("HideEntity", [](EntityComponent& c, int id, const std::any& ud) { c.HideEntity(id, ud); })
        .Method("ActiveEntity", &EntityComponent::ActiveEntity)
        .Method("AttachEntity", [](EntityComponent& c, SceneObject* child, SceneObject* parent) { c.AttachEntity(child, parent); })
        .Method("AttachEntity", [](EntityComponent& c, SceneObject* child, SceneObject* parent, const std::string& path) {
            c.AttachEntity(child, parent, path);
        })
        .Method("DetachEntity", [](EntityComponent& c, SceneObject* child) { c.DetachEntity(child); })
        .Method("DetachEntity", [](EntityComponent& c, Entity* child, const std::any& ud) { c.DetachEntity(child, ud); })
        .Method("HideAllEntity", &EntityComponent::HideAllEntity)
        .Method("HideAllEntityWithGroupName", &EntityComponent::HideAllEntityWithGroupName)
        .Method("HideAllLoadedEntityWithoutGroupName", &EntityComponent::HideAllLoadedEntityWithoutGroupName)
        .Method("HideAllLoadedEntity", &EntityComponent::HideAllLoadedEntity)
        .Method("HideAllLoadingEntity", &EntityComponent::HideAllLoadingEntity)
        .Method("AddEntityGroupForLua", &EntityComponent::AddEntityGroupForLua)
        .Method("IsLoading", &EntityComponent::IsLoading)
        .Property("LoadingCount", &EntityComponent::LoadingCount)
        .Property("ShownCount", &EntityComponent::ShownCount);
    lua::StaticClass(L, "OrinFramework.GameEntry")
        .StaticProperty("Entity", &GameEntry::Entity)
        .StaticProperty("ObjectPool", &GameEntry::ObjectPool)
        .StaticProperty("Event", &GameEntry::Event)
        .StaticProperty("ResourceLoad", &GameEntry::ResourceLoad)
        .StaticProperty("Timer", &GameEntry::Timer)
        // Scripts name the component by its class name.
        .StaticMethod("GetComponent", [](const std::string& name) -> OrinComponent* {
            if (name == "TimerComponent") return GameEntry::GetComponent<TimerComponent>();
            if (name == "ResourceLoadComponent") return GameEntry::GetComponent<ResourceLoadComponent>();
            if (name == "EntityComponent") return GameEntry::GetComponent<EntityComponent>();
            if (name == "ObjectPoolComponent") return GameEntry::GetComponent<ObjectPoolComponent>();
            if (name == "EventComponent") return GameEntry::GetComponent<EventComponent>();
            return nullptr;
        })
        .StaticMethod("Shutdown", &GameEntry::Shutdown);
    ComponentTypes::Register<Entity>("OrinFramework.Entity", false);
    ComponentTypes::Register<EntityComponent>("OrinFramework.EntityComponent", false);
    ComponentTypes::Register<ResourceLoadComponent>("OrinFramework.ResourceLoadComponent", false);
    ComponentTypes::Register<TimerComponent>("OrinFramework.TimerComponent", false);
}

} // namespace halvor
