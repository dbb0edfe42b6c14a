// OrinFramework: the component registry and the components scripts use.
#include "framework/GameEntry.h"
#include "framework/OrinComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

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
    lua::StaticClass(L, "OrinFramework.GameEntry")
        .StaticProperty("ResourceLoad", &GameEntry::ResourceLoad)
        .StaticProperty("Timer", &GameEntry::Timer)
        // Scripts name the component by its class name.
        .StaticMethod("GetComponent", [](const std::string& name) -> OrinComponent* {
            if (name == "TimerComponent") return GameEntry::GetComponent<TimerComponent>();
            if (name == "ResourceLoadComponent") return GameEntry::GetComponent<ResourceLoadComponent>();
            return nullptr;
        })
        .StaticMethod("Shutdown", &GameEntry::Shutdown);
}

} // namespace halvor
