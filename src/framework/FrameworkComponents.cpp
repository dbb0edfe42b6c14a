#include "framework/FrameworkComponents.h"

#include "engine/scene/ComponentType.h"
#include "framework/DownloadComponent.h"
#include "framework/Entity.h"
#include "framework/EntityComponent.h"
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
    TypeTable::Register<DownloadComponent>("OrinFramework.DownloadComponent").Scripts(Find);
    TypeTable::Register<WebRequestComponent>("OrinFramework.WebRequestComponent").Scripts(Find);
    TypeTable::Register<WebTextureComponent>("OrinFramework.WebTextureComponent").Scripts(Find);
    TypeTable::Register<Entity>("OrinFramework.Entity").Scripts(Find);
    TypeTable::Register<EntityComponent>("OrinFramework.EntityComponent").Scripts(Find);
    TypeTable::Register<ResourceLoadComponent>("OrinFramework.ResourceLoadComponent").Scripts(Find);
    TypeTable::Register<TimerComponent>("OrinFramework.TimerComponent").Scripts(Find);
    TypeTable::Register<WebTextureImage>("OrinFramework.WebTextureImage").Scripts(engine::ScriptAccess::Add);
}

} // namespace

void RegisterFrameworkComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor::OrinFramework
