// The per-frame driver of the scripts, carried by the scene object "LuaLooper". Every frame it calls
// the scripts' routines (coroutine.start, see ScriptRuntime) and then their global frame functions
// when they are defined:
//   FixedUpdate(fixedDeltaTime)  once per fixed step of scaled time that has passed (at most
//                                MaxFixedStepsPerFrame per frame), before Update
//   Update(deltaTime, unscaledDeltaTime)  once per frame
//   LateUpdate()                 once per frame, after every behaviour's per-frame call
// Errors are logged with a traceback and the next frame calls again.
#pragma once
#include <lua.hpp>

#include "engine/scene/Behaviour.h"
#include "script/binding/State.h"

namespace halvor {

class LuaLooper : public engine::Behaviour {
public:
    static constexpr int MaxFixedStepsPerFrame = 5;

    void SetState(lua_State* L);

protected:
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override { L_ = nullptr; }

private:
    // Calls the global function `name` with the numbers given, when it exists.
    void CallGlobal(const char* name, std::initializer_list<double> args);

    lua_State* L_ = nullptr;
    lua::AliveFlag alive_;
    double fixedTime_ = 0;
};

// A component type for scripts to name; it has no behaviour of its own.
class LuaBehaviour : public engine::Behaviour {};

} // namespace halvor
