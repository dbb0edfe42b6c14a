// OrinFramework: the component registry and the components scripts use.
#include "engine/scene/SceneObject.h"
#include "framework/Entity.h"
#include "engine/uikit/RawImage.h"
#include "engine/io/WWWForm.h"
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
#include "framework/LoadResourceTasks.h"
#include "framework/ReferencePool.h"
#include "script/ScriptEventArgs.h"
#include "script/binding/Class.h"
#include "script/binding/NilAsEmpty.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

using OrinFramework::EventComponent;

// Builds the record that both Fire and FireNow hand to the event component. The record comes from
// the reference pool instead of a plain new, so id, data and sender are all set on each call and
// none of them can show a value from an earlier use. The two Lua references arrive by value and
// are moved in, which leaves the record as their holder.
ScriptEventArgs* NewScriptEvent(int id, lua::Ref data, lua::Ref sender) {
    auto* e = OrinFramework::ReferencePool::Acquire<ScriptEventArgs>();
    e->id = id;
    e->data = std::move(data);
    e->sender = std::move(sender);
    return e;
}

// component:Subscribe(id, handler) and :Unsubscribe(id, handler): the same function is the same handler.
int ScriptSubscription(lua_State* L, void (EventComponent::*change)(int, const EventComponent::EventHandler&)) {
    // This runs as a raw Lua function, so it reads its own arguments by stack position: 1 is the
    // component before the colon, 2 the event id and 3 the handler function.
    EventComponent& component = lua::Stack<EventComponent>::Get(L, 1);
    // An argument that cannot be read as an integer raises a Lua error here, so the subscription
    // list is not touched by a malformed call.
    const int id = static_cast<int>(luaL_checkinteger(L, 2));
    // Only a real function passes; a table with a __call metamethod is refused. The check comes
    // before the reference below is made, so a wrong argument raises its error while there is
    // nothing yet to release.
    luaL_checktype(L, 3, LUA_TFUNCTION);
    lua::Ref function(L, 3);
    // Each call wraps the function in a new C++ closure, and closures cannot be compared, so the
    // handler also carries an identity: the Lua function's pointer and the main thread.
    // Subscribe(7, f) followed by Unsubscribe(7, f) builds two closures with one identity, which
    // is how the second finds the first. The main thread is used instead of L so that a coroutine
    // can remove what another coroutine added.
    auto handler = EventComponent::EventHandler::WithIdentity(
        [function](void*, OrinFramework::GameEventArgs& e) {
            // Events fired from C++ reach the same handlers. For a script record the cast succeeds
            // and Lua gets the sender stored in it; for another kind the cast gives null and Lua
            // gets an empty reference as sender. The untyped C++ sender is not passed on in either
            // case.
            auto* scriptEvent = dynamic_cast<ScriptEventArgs*>(&e);
            lua::CallLua<void, lua::Ref, OrinFramework::GameEventArgs*>(
                function, scriptEvent ? scriptEvent->sender : lua::Ref{}, &e);
        },
        lua_topointer(L, 3), lua::MainThread(L));
    (component.*change)(id, handler);
    // Zero is the number of Lua results, so neither Subscribe nor Unsubscribe gives the script a
    // value.
    return 0;
}

using namespace OrinFramework;

// A download event as scripts see it: dl.DownloadStart:Add(fn) and :Remove(fn), fn(sender, e).
template <class E> void BindDownloadEvent(lua_State* L, const char* eventName) {
    using Event = DownloadComponent::Event<E>;
    // Event<E> is a different C++ type for each argument type, so each one needs its own class and
    // script name. Add gives nothing back, while Remove passes on the result of the event's own
    // Remove.
    lua::Class<Event>(L, eventName)
        .Method("Add", [](Event& event, const typename Event::Handler& handler) { event.Add(handler); })
        .Method("Remove", [](Event& event, const typename Event::Handler& handler) { return event.Remove(handler); });
}

// Script strings carry bytes; nil is no body.
WebRequestComponent::PostData Bytes(const std::optional<std::string>& text) {
    // Nil and an empty string stay distinct: nil gives no value at all, while "" gives a body that
    // is present and zero bytes long.
    if (!text) return std::nullopt;
    // The copy runs over the string's full length and does not stop at a zero byte, so a
    // three-byte string with a zero in the middle gives three bytes.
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
        // A nil path or address is refused as an empty one is, with its own message.
        .Method("AddDownload", lua::NilAsEmpty(&DownloadComponent::AddDownload))
        .Method("AddDownload",
                lua::NilAsEmpty(+[](DownloadComponent& c, const std::string& path, const std::string& uri,
                                    bool removeOld) { return c.AddDownload(path, uri, removeOld, {}); }))
        .Method("SetDownloadPause", &DownloadComponent::SetDownloadPause);
}

void BindWebRequests(lua_State* L) {
    using Form = WebRequestComponent::Form;
    lua::Class<engine::WWWForm>(L, "WWWForm").Constructor<>().Method("AddField", &engine::WWWForm::AddField);
    lua::Class<WebRequestComponent>(L, "OrinFramework.WebRequestComponent")
        .Base<OrinComponent>()
        // A nil address is refused as an empty one is: "Web request uri is invalid.".
        .Method("AddWebRequest",
                [](WebRequestComponent& c, const std::optional<std::string>& uri, const WebRequestHandler& handler) {
                    return c.AddWebRequest(uri.value_or(""), handler);
                })
        .Method("AddWebRequest",
                [](WebRequestComponent& c, const std::optional<std::string>& uri, const std::string& postData,
                   const WebRequestHandler& handler) { return c.AddWebRequest(uri.value_or(""), postData, handler); })
        .Method("AddWebRequest",
                [](WebRequestComponent& c, const std::optional<std::string>& uri,
                   const std::optional<std::string>& postData, const Form& form, int priority,
                   const std::any& userData, const WebRequestHandler& handler) {
                    return c.AddWebRequest(uri.value_or(""), Bytes(postData), form, priority, userData, handler);
                })
        .Method("AddWebTextureRequest",
                [](WebRequestComponent& c, const std::optional<std::string>& uri,
                   const WebTextureRequestHandler& handler) { return c.AddWebTextureRequest(uri.value_or(""), handler); })
        .Method("AddWebTextureRequest",
                [](WebRequestComponent& c, const std::optional<std::string>& uri,
                   const std::optional<std::string>& postData, const Form& form, int priority,
                   const std::any& userData, const WebTextureRequestHandler& handler) {
                    return c.AddWebTextureRequest(uri.value_or(""), Bytes(postData), form, priority, userData,
                                                  handler);
                })
        .Method("RemoveWebRequest", &WebRequestComponent::RemoveWebRequest)
        .Method("RemoveAllWebRequests", &WebRequestComponent::RemoveAllWebRequests);
    lua::Class<WebTextureComponent>(L, "OrinFramework.WebTextureComponent")
        .Base<OrinComponent>()
        .Method("ClearAll", &WebTextureComponent::ClearAll);
    const std::string rawImage = EngineName("RawImage");
    lua::Class<engine::RawImage>(L, rawImage.c_str()).Base<engine::Component>();
    lua::Class<WebTextureImage>(L, "OrinFramework.WebTextureImage")
        .Base<engine::Behaviour>()
        .Method("LoadWebTexture", &WebTextureImage::LoadWebTexture)
        .Method("ClearShowImage", &WebTextureImage::ClearShowImage);
}

} // namespace

void BindFramework(lua_State* L) {
    using namespace OrinFramework;
    lua::Class<OrinComponent>(L, "OrinFramework.OrinComponent")
        .Base<engine::Behaviour>()
        .Method("ShutDown", &OrinComponent::ShutDown);
    lua::Class<TimerComponent>(L, "OrinFramework.TimerComponent")
        .Base<OrinComponent>()
        // A timer without an action (nil) only ticks.
        .Method("AddTimer",
                [](TimerComponent& c, float delay, float tick, int count, std::optional<Timer::Action> action) {
                    return c.AddTimer(delay, tick, count, action.value_or(Timer::Action{}));
                })
        .Method("RemoveTimer", &TimerComponent::RemoveTimer);
    lua::Class<ResourceLoadComponent>(L, "OrinFramework.ResourceLoadComponent")
        .Base<OrinComponent>()
        // The callback set as functions: success(bundle, costTime, userData), failure(bundleName,
        // error, userData) and update(bundleName, progress, userData), the last two optional.
        .Method("LoadEntity",
                [](ResourceLoadComponent& c, const std::string& bundleName, const std::string& assetName,
                   LoadAssetBundleSuccessCallback success, std::optional<LoadAssetBundleFailureCallback> failure,
                   std::optional<LoadAssetBundleUpdateCallback> update, const std::any& userData) {
                    c.LoadEntity(bundleName, assetName,
                                 LoadAssetBundleCallbacks(std::move(success),
                                                          failure.value_or(LoadAssetBundleFailureCallback{}),
                                                          update.value_or(LoadAssetBundleUpdateCallback{})),
                                 userData);
                })
        .Method("AddLoadEvent",
                [](ResourceLoadComponent& c, LoadAssetBundleSuccessCallback success,
                   std::shared_ptr<engine::AssetBundle> bundle, float costTime, const std::any& userData) {
                    c.AddLoadEvent(LoadResourceEvent{std::move(success), std::move(bundle), costTime, userData});
                })
        .Method("ShutDown", &ResourceLoadComponent::ShutDown)
        .Method("Load", &ResourceLoadComponent::Load)
        .Method("LoadSprite", &ResourceLoadComponent::LoadSprite)
        .Method("PreloadAssetBundle", &ResourceLoadComponent::PreloadAssetBundle)
        .Method("PreloadAsset", &ResourceLoadComponent::PreloadAsset)
        .Method("LoadAssetBundleSync",
                [](ResourceLoadComponent& c, const std::string& fileName) { return c.LoadAssetBundleSync(fileName); })
        .Method("LoadAssetBundleSync",
                [](ResourceLoadComponent& c, const std::string& bundleName, const std::string& assetName) {
                    return c.LoadAssetBundleSync(bundleName, assetName);
                })
        .Method("LoadEventQueueCount", &ResourceLoadComponent::LoadEventQueueCount);
    // Reached through GameEntry; their pools hold C++ objects and events, so scripts see only the
    // component's own operations.
    lua::Class<ObjectPoolComponent>(L, "OrinFramework.ObjectPoolComponent")
        .Base<OrinComponent>()
        .Method("HasObjectPool", &ObjectPoolComponent::HasObjectPool)
        .Method("DestroyObjectPool", &ObjectPoolComponent::DestroyObjectPool)
        .Method("Release", &ObjectPoolComponent::Release)
        .Method("ReleaseAllUnused", &ObjectPoolComponent::ReleaseAllUnused);
    // Scripts subscribe functions handler(sender, e) by kind id and fire their own events with a value
    // (e.Data) and a sender. A record fired by the shell reaches them as its own class; either record is
    // valid only during the call (the pool recycles it).
    lua::Class<GameEventArgs>(L, "OrinFramework.GameEventArgs").Property("Id", &BaseEventArgs::Id);
    lua::Class<ScriptEventArgs>(L, "OrinFramework.ScriptEventArgs")
        .Base<GameEventArgs>()
        .Property("Data", [](const ScriptEventArgs& e) { return e.data; });
    lua::Class<EventComponent>(L, "OrinFramework.EventComponent")
        .Base<OrinComponent>()
        .RawMethod("Subscribe", [](lua_State* state) { return ScriptSubscription(state, &EventComponent::Subscribe); })
        .RawMethod("Unsubscribe",
                   [](lua_State* state) { return ScriptSubscription(state, &EventComponent::Unsubscribe); })
        .Method("Fire",
                [](EventComponent& c, int id, lua::Ref data, lua::Ref sender) {
                    c.Fire(nullptr, NewScriptEvent(id, std::move(data), std::move(sender)));
                })
        .Method("FireNow", [](EventComponent& c, int id, lua::Ref data, lua::Ref sender) {
            c.FireNow(nullptr, NewScriptEvent(id, std::move(data), std::move(sender)));
        });
    lua::Class<IEntityGroup>(L, "OrinFramework.IEntityGroup")
        .Property("Name", &IEntityGroup::Name)
        .Property("EntityCount", &IEntityGroup::EntityCount)
        .Property("InstanceCapacity", &IEntityGroup::InstanceCapacity, &IEntityGroup::SetInstanceCapacity)
        .Property("InstancePriority", &IEntityGroup::InstancePriority, &IEntityGroup::SetInstancePriority)
        .Property("Handle", &IEntityGroup::Handle)
        .Method("HasEntity", &IEntityGroup::HasEntity);
    lua::Class<Entity>(L, "OrinFramework.Entity").Base<engine::Behaviour>();
    using Handler = EntityComponent::ShowEntityHandler;
    using engine::SceneObject;
    lua::Class<EntityComponent>(L, "OrinFramework.EntityComponent")
        .Base<OrinComponent>()
        // A nil file name has no asset name: nothing is shown and the id is 0; a nil group is not found.
        // The handler may be left out (nil): the entity is shown all the same.
        .Method("ShowEntity", lua::NilAsEmpty(+[](EntityComponent& c, const std::string& file,
                                                 const std::string& group) { return c.ShowEntity(file, group); }))
        .Method("ShowEntity",
                lua::NilAsEmpty(+[](EntityComponent& c, const std::string& file, const std::string& group,
                                    std::optional<Handler> h) { return c.ShowEntity(file, group, h.value_or(Handler{})); }))
        .Method("ShowEntity",
                lua::NilAsEmpty(+[](EntityComponent& c, const std::string& file, const std::string& group,
                                    std::optional<Handler> h, const std::any& userData) {
                    return c.ShowEntity(file, group, h.value_or(Handler{}), userData);
                }))
        .Method("ShowEntitySync", &EntityComponent::ShowEntitySync)
        .Method("ShowEntitySyncWithParent", &EntityComponent::ShowEntitySyncWithParent)
        .Method("HideEntity", [](EntityComponent& c, SceneObject* o) { c.HideEntity(o); })
        .Method("HideEntity", [](EntityComponent& c, int id) { c.HideEntity(id); })
        .Method("HideEntity", [](EntityComponent& c, SceneObject* o, const std::any& ud) { c.HideEntity(o, ud); })
        .Method("HideEntity", [](EntityComponent& c, int id, const std::any& ud) { c.HideEntity(id, ud); })
        .Method("ActiveEntity", &EntityComponent::ActiveEntity)
        .Method("AttachEntity",
                [](EntityComponent& c, SceneObject* child, SceneObject* parent) { c.AttachEntity(child, parent); })
        .Method("AttachEntity", [](EntityComponent& c, SceneObject* child, SceneObject* parent,
                                   const std::string& path) { c.AttachEntity(child, parent, path); })
        .Method("DetachEntity", [](EntityComponent& c, SceneObject* child) { c.DetachEntity(child); })
        .Method("DetachEntity",
                [](EntityComponent& c, Entity* child, const std::any& ud) { c.DetachEntity(child, ud); })
        .Method("HideAllEntity", &EntityComponent::HideAllEntity)
        .Method("HideAllEntityWithGroupName", &EntityComponent::HideAllEntityWithGroupName)
        .Method("HideAllLoadedEntityWithoutGroupName", &EntityComponent::HideAllLoadedEntityWithoutGroupName)
        .Method("HideAllLoadedEntity", &EntityComponent::HideAllLoadedEntity)
        .Method("HideAllLoadingEntity", &EntityComponent::HideAllLoadingEntity)
        .Method("AddEntityGroupForLua", &EntityComponent::AddEntityGroupForLua)
        .Method("GetEntityGroup", &EntityComponent::GetEntityGroup)
        .Method("IsLoading", &EntityComponent::IsLoading);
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
        .StaticMethod("GetComponent",
                      [](const std::string& name) -> OrinComponent* {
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
}

} // namespace halvor
