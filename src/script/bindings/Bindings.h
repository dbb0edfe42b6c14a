// The shell's classes as the scripts see them, one function per subsystem. RegisterBindings binds all.
#pragma once
#include <lua.hpp>

#include <string>

#include "script/ScriptNames.h"

namespace halvor {

// Script-visible names of the engine's types: "Engine.<type>" and, for its UI, "Engine.UI.<type>".
inline std::string EngineName(const char* type) { return ScriptNames::EngineNamespace + "." + type; }
inline std::string UiName(const char* type) { return ScriptNames::EngineNamespace + ".UI." + type; }

void RegisterBindings(lua_State* L);
// The layers above the script host (the start-up) add their classes at boot; RegisterBindings binds
// them last, after every class of the layers below. Adding the same function twice adds it once.
using BindFunction = void (*)(lua_State*);
void AddBindings(BindFunction bind);

void BindEngine(lua_State* L);     // scene objects, transforms, vectors, colour, time, log, application
void BindApp(lua_State* L);        // application shell
void BindHotUpdate(lua_State* L);  // resource index helpers
void BindAssets(lua_State* L);     // asset bundles
void BindFramework(lua_State* L);  // OrinFramework components
void BindScriptHost(lua_State* L); // LuaMgr and the scene callback adapters
void BindNet(lua_State* L);        // game server connection, HTTP helper
void BindSdk(lua_State* L);        // SDK wrapper
void BindModeration(lua_State* L); // word filter, cloud scan
void BindUi(lua_State* L);         // the engine UI, the listeners and the screen helpers
void BindUiWidgets(lua_State* L);  // scroll areas, lists, pages, charts, vertical text, joystick
void BindUiHelpers(lua_State* L);  // curves, tweens, input, list views, HUD texts and small components
void BindRender(lua_State* L);     // rendering, capture, fog and clouds, renderer features, diagnostics
void BindEffects(lua_State* L);    // particles, sky, lights, path finding, weather, effect and scene helpers

} // namespace halvor
