#include "framework/FrameworkComponents.h"

#include "engine/scene/ComponentType.h"
#include "framework/DownloadComponent.h"
#include "framework/Entity.h"
#include "framework/EntityComponent.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ResourceLoadComponent.h"
#include "framework/TimerComponent.h"
#include "framework/WebRequestComponent.h"
#include "framework/WebTextureComponent.h"
#include "framework/WebTextureImage.h"

namespace halvor::OrinFramework {
namespace {

// The framework's own components are made by the framework; scripts only find them.
void RegisterAll() {
    using engine::TypeTable;
    constexpr auto Find = engine::ScriptAccess::Find;
    TypeTable::Register<DownloadComponent>("OrinFramework.DownloadComponent")
        .Scripts(Find)
        .ReadOnlyProperty("CurrentSpeed", &DownloadComponent::CurrentSpeed)
        .ReadOnlyProperty("DownloadStart", [](DownloadComponent& c) { return &c.DownloadStart(); })
        .ReadOnlyProperty("DownloadUpdate", [](DownloadComponent& c) { return &c.DownloadUpdate(); })
        .ReadOnlyProperty("DownloadSuccess", [](DownloadComponent& c) { return &c.DownloadSuccess(); })
        .ReadOnlyProperty("DownloadFailure", [](DownloadComponent& c) { return &c.DownloadFailure(); });
    TypeTable::Register<WebRequestComponent>("OrinFramework.WebRequestComponent")
        .Scripts(Find)
        .ReadOnlyProperty("TotalAgentCount", &WebRequestComponent::TotalAgentCount);
    TypeTable::Register<WebTextureComponent>("OrinFramework.WebTextureComponent").Scripts(Find);
    TypeTable::Register<Entity>("OrinFramework.Entity")
        .Scripts(Find)
        .ReadOnlyProperty("EntityGroup", &Entity::EntityGroup)
        .ReadOnlyProperty("Id", &Entity::Id)
        .ReadOnlyProperty("EntityAssetName", &Entity::EntityAssetName)
        .ReadOnlyProperty("Handle", &Entity::Handle)
        .ReadOnlyProperty("CachedTransform", &Entity::CachedTransform)
        .ReadOnlyProperty("Visible", &Entity::Visible);
    TypeTable::Register<EntityComponent>("OrinFramework.EntityComponent")
        .Scripts(Find)
        .ReadOnlyProperty("LoadingCount", &EntityComponent::LoadingCount)
        .ReadOnlyProperty("ShownCount", &EntityComponent::ShownCount);
    TypeTable::Register<ResourceLoadComponent>("OrinFramework.ResourceLoadComponent")
        .Scripts(Find)
        .ReadOnlyProperty("LoadResourceAgentCount", &ResourceLoadComponent::LoadResourceAgentCount)
        .ReadOnlyProperty("LoadEventCount", &ResourceLoadComponent::LoadEventCount);
    // Scripts reach the pools through GameEntry, not by the component's name; copies leave it out.
    TypeTable::Register<ObjectPoolComponent>("OrinFramework.ObjectPoolComponent")
        .Factory(nullptr)
        .ReadOnlyProperty("Count", &ObjectPoolComponent::Count);
    TypeTable::Register<TimerComponent>("OrinFramework.TimerComponent")
        .Scripts(Find)
        .ReadOnlyProperty("TimerCount", &TimerComponent::TimerCount);
    TypeTable::Register<WebTextureImage>("OrinFramework.WebTextureImage")
        .Scripts(engine::ScriptAccess::Add)
        .ReadOnlyProperty("RawImage", &WebTextureImage::RawImage);
}

} // namespace

void RegisterFrameworkComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor::OrinFramework
