// OrinFramework: the component registry and the components scripts use.
#include "engine/SceneObject.h"
#include "framework/Entity.h"
#include "engine/RawImage.h"
#include "engine/WWWForm.h"
#include "framework/DownloadComponent.h"
#include "framework/EntityComponent.h"
#include "framework/EventComponent.h"
#include "framework/GameEntry.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/OrinComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebTextureComponent.h"
#include "framework/WebTextureImage.h"
#include "script/binding/Any.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "script/ScriptNames.h"
#include "script/bindings/ComponentTypes.h"

namespace halvor {
namespace {

using namespace OrinFramework;

// A download event as scripts see it: dl.DownloadStart:Add(fn) and :Remove(fn), fn(sender, e).
template <class E> void BindDownloadEvent(lua_State* L, const char* eventName) {
    using Event = DownloadComponent::Event<E>;
    lua::Class<Event>(L, eventName)
        .Method("Add", [](Event& event, const typename Event::Handler& handler) { event.Add(handler); })
        .Method("Remove", [](Event& event, const typename Event::Handler& handler) { return event.Remove(handler); });
}

// Script strings carry bytes; nil is no body.
WebRequestComponent::PostData Bytes(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void BindDownloads(lua_State* L) {
    lua::Class<DownloadStartEventArgs>(L, "OrinFramework.DownloadStartEventArgs")
        .ReadOnlyField("SerialId", &DownloadStartEventArgs::SerialId)
        .ReadOnlyField("DownloadPath", &DownloadStartEventArgs::DownloadPath)
        .ReadOnlyField("DownloadUri", &DownloadStartEventArgs::DownloadUri)
        .ReadOnlyField("CurrentLength", &DownloadStartEventArgs::CurrentLength)
        .ReadOnlyField("UserData", &DownloadStartEventArgs::UserData);
    lua::Class<DownloadUpdateEventArgs>(L, "OrinFramework.DownloadUpdateEventArgs").Base<DownloadStartEventArgs>();
    lua::Class<DownloadSuccessEventArgs>(L, "OrinFramework.DownloadSuccessEventArgs").Base<DownloadStartEventArgs>();
    lua::Class<DownloadFailureEventArgs>(L, "OrinFramework.DownloadFailureEventArgs")
        .ReadOnlyField("SerialId", &DownloadFailureEventArgs::SerialId)
        .ReadOnlyField("DownloadPath", &DownloadFailureEventArgs::DownloadPath)
        .ReadOnlyField("DownloadUri", &DownloadFailureEventArgs::DownloadUri)
        .ReadOnlyField("ErrorMessage", &DownloadFailureEventArgs::ErrorMessage)
        .ReadOnlyField("UserData", &DownloadFailureEventArgs::UserData);
    BindDownloadEvent<DownloadStartEventArgs>(L, "OrinFramework.DownloadStartEvent");
    BindDownloadEvent<DownloadUpdateEventArgs>(L, "OrinFramework.DownloadUpdateEvent");
    BindDownloadEvent<DownloadSuccessEventArgs>(L, "OrinFramework.DownloadSuccessEvent");
    BindDownloadEvent<DownloadFailureEventArgs>(L, "OrinFramework.DownloadFailureEvent");
    lua::Class<DownloadComponent>(L, "OrinFramework.DownloadComponent")
        .Base<OrinComponent>()
        .Method("AddDownload", &DownloadComponent::AddDownload)
        .Method("AddDownload", [](DownloadComponent& c, const std::string& path, const std::string& uri, bool removeOld) {
            return c.AddDownload(path, uri, removeOld, {});
        })
        .Method("SetDownloadPause", &DownloadComponent::SetDownloadPause)
        .Property("CurrentSpeed", &DownloadComponent::CurrentSpeed)
        .Property("DownloadStart", [](DownloadComponent& c) { return &c.DownloadStart(); })
        .Property("DownloadUpdate", [](DownloadComponent& c) { return &c.DownloadUpdate(); })
        .Property("DownloadSuccess", [](DownloadComponent& c) { return &c.DownloadSuccess(); })
        .Property("DownloadFailure", [](DownloadComponent& c) { return &c.DownloadFailure(); });
}

void BindWebRequests(lua_State* L) {
    using Form = WebRequestComponent::Form;
    lua::Class<engine::WWWForm>(L, "WWWForm").Constructor<>().Method("AddField", &engine::WWWForm::AddField);
    lua::Class<WebRequestComponent>(L, "OrinFramework.WebRequestComponent")
        .Base<OrinComponent>()
        .Method("AddWebRequest", [](WebRequestComponent& c, const std::string& uri, const WebRequestHandler& handler) {
            return c.AddWebRequest(uri, handler);
        })
        .Method("AddWebRequest", [](WebRequestComponent& c, const std::string& uri, const std::string& postData,
                                    const WebRequestHandler& handler) { return c.AddWebRequest(uri, postData, handler); })
        .Method("AddWebRequest", [](WebRequestComponent& c, const std::string& uri, const std::optional<std::string>& postData,
                                    const Form& form, int priority, const std::any& userData, const WebRequestHandler& handler) {
            return c.AddWebRequest(uri, Bytes(postData), form, priority, userData, handler);
        })
        .Method("AddWebTextureRequest", [](WebRequestComponent& c, const std::string& uri, const WebTextureRequestHandler& handler) {
            return c.AddWebTextureRequest(uri, handler);
        })
        .Method("AddWebTextureRequest", [](WebRequestComponent& c, const std::string& uri, const std::optional<std::string>& postData,
                                           const Form& form, int priority, const std::any& userData,
                                           const WebTextureRequestHandler& handler) {
            return c.AddWebTextureRequest(uri, Bytes(postData), form, priority, userData, handler);
        })
        .Method("RemoveWebRequest", &WebRequestComponent::RemoveWebRequest)
        .Method("RemoveAllWebRequests", &WebRequestComponent::RemoveAllWebRequests)
        .Property("TotalAgentCount", &WebRequestComponent::TotalAgentCount);
    lua::Class<WebTextureComponent>(L, "OrinFramework.WebTextureComponent")
        .Base<OrinComponent>()
        .Method("ClearAll", &WebTextureComponent::ClearAll);
    const std::string rawImage = ScriptNames::EngineNamespace + ".RawImage";
    lua::Class<engine::RawImage>(L, rawImage.c_str()).Base<engine::Component>().Property("texture", &engine::RawImage::texture, &engine::RawImage::SetTexture);
    lua::Class<WebTextureImage>(L, "OrinFramework.WebTextureImage")
        .Base<engine::Behaviour>()
        .Method("LoadWebTexture", &WebTextureImage::LoadWebTexture)
        .Method("ClearShowImage", &WebTextureImage::ClearShowImage)
        .Property("RawImage", &WebTextureImage::RawImage);
    ComponentTypes::Register<DownloadComponent>("OrinFramework.DownloadComponent", false);
    ComponentTypes::Register<WebRequestComponent>("OrinFramework.WebRequestComponent", false);
    ComponentTypes::Register<WebTextureComponent>("OrinFramework.WebTextureComponent", false);
    ComponentTypes::Register<engine::RawImage>(rawImage, true);
    ComponentTypes::Register<WebTextureImage>("OrinFramework.WebTextureImage", true);
}

} // namespace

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
    BindDownloads(L);
    BindWebRequests(L);
    lua::StaticClass(L, "OrinFramework.GameEntry")
        .StaticProperty("Entity", &GameEntry::Entity)
        .StaticProperty("ObjectPool", &GameEntry::ObjectPool)
        .StaticProperty("Event", &GameEntry::Event)
        .StaticProperty("ResourceLoad", &GameEntry::ResourceLoad)
        .StaticProperty("Timer", &GameEntry::Timer)
        .StaticProperty("Download", &GameEntry::Download)
        .StaticProperty("WebRequest", &GameEntry::WebRequest)
        .StaticProperty("WebTexture", &GameEntry::WebTexture)
        // Scripts name the component by its class name.
        .StaticMethod("GetComponent", [](const std::string& name) -> OrinComponent* {
            if (name == "TimerComponent") return GameEntry::GetComponent<TimerComponent>();
            if (name == "ResourceLoadComponent") return GameEntry::GetComponent<ResourceLoadComponent>();
            if (name == "EntityComponent") return GameEntry::GetComponent<EntityComponent>();
            if (name == "ObjectPoolComponent") return GameEntry::GetComponent<ObjectPoolComponent>();
            if (name == "EventComponent") return GameEntry::GetComponent<EventComponent>();
            if (name == "DownloadComponent") return GameEntry::GetComponent<DownloadComponent>();
            if (name == "WebRequestComponent") return GameEntry::GetComponent<WebRequestComponent>();
            if (name == "WebTextureComponent") return GameEntry::GetComponent<WebTextureComponent>();
            return nullptr;
        })
        .StaticMethod("Shutdown", &GameEntry::Shutdown);
    ComponentTypes::Register<Entity>("OrinFramework.Entity", false);
    ComponentTypes::Register<EntityComponent>("OrinFramework.EntityComponent", false);
    ComponentTypes::Register<ResourceLoadComponent>("OrinFramework.ResourceLoadComponent", false);
    ComponentTypes::Register<TimerComponent>("OrinFramework.TimerComponent", false);
}

} // namespace halvor
