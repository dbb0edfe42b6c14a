/*
 * Registers AppMgr's static functions with the script engine as one Lua class, so a name changed
 * here breaks the scripts that use it.
 */
#include "app/startup/AppMgrBindings.h"

#include "app/startup/AppMgr.h"
#include "assets/IResourceMgr.h"
#include "script/LuaMgr.h"
#include "script/binding/Class.h"

namespace halvor {

// The ScriptManager getter casts to LuaMgr and gives null for another implementation.
// EventManager() returns a reference, which its lambda turns into a pointer. Assigning IsMorva
// sets only the flag; ChangeMorvaState also changes the script search path.
void BindAppMgr(lua_State* L) {
    lua::StaticClass(L, "AppMgr")
        .StaticMethod("Start", &AppMgr::Start)
        .StaticMethod("OnGameInited", &AppMgr::OnGameInited)
        .StaticMethod("Despose", &AppMgr::Despose)
        .StaticProperty("ScriptManager", [] { return dynamic_cast<LuaMgr*>(AppMgr::ScriptManager()); })
        .StaticProperty("ResourceMgr", &AppMgr::ResourceMgr)
        .StaticProperty("EventManager", [] { return &AppMgr::EventManager(); })
        .StaticMethod("GetLocalVersion", &AppMgr::GetLocalVersion)
        .StaticMethod("GetChannelInfo", &AppMgr::GetChannelInfo)
        .StaticMethod("GetVersionInfo", &AppMgr::GetVersionInfo)
        .StaticMethod("GetHotfixUrl", &AppMgr::GetHotfixUrl)
        .StaticMethod("Quit", &AppMgr::Quit)
        .StaticProperty("IsMorva", &AppMgr::IsMorva, &AppMgr::SetIsMorva)
        .StaticMethod("ChangeMorvaState", &AppMgr::ChangeMorvaState)
        .StaticMethod("GCTest", &AppMgr::GCTest);
}

} // namespace halvor
