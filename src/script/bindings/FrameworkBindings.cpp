// OrinFramework: the component registry and the components scripts use.
#include "framework/GameEntry.h"
#include "framework/OrinComponent.h"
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
    lua::StaticClass(L, "OrinFramework.GameEntry")
        .StaticProperty("Timer", &GameEntry::Timer)
        // Scripts name the component by its class name.
        .StaticMethod("GetComponent", [](const std::string& name) -> OrinComponent* {
            if (name == "TimerComponent") return GameEntry::GetComponent<TimerComponent>();
            return nullptr;
        })
        .StaticMethod("Shutdown", &GameEntry::Shutdown);
}

} // namespace halvor
