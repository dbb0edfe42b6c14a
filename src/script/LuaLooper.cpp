/*
 * Drives a Lua state it does not own: SetState hands it over, or takes it away with null.
 * CallGlobal checks the alive flag again before each call, since a script function may stop the
 * engine midway through a frame.
 */
#include "script/LuaLooper.h"

#include "engine/scene/Time.h"
#include "script/ScriptRuntime.h"

namespace halvor {

void LuaLooper::SetState(lua_State* L) {
    L_ = L;
    alive_ = L ? lua::Alive(L) : nullptr;
    fixedTime_ = 0;
}

void LuaLooper::CallGlobal(const char* name, std::initializer_list<double> args) {
    if (!L_ || !alive_ || !*alive_) return;
    lua_getglobal(L_, name);
    if (!lua_isfunction(L_, -1)) {
        lua_pop(L_, 1);
        return;
    }
    for (double a : args) lua_pushnumber(L_, a);
    lua::ProtectedCall(L_, static_cast<int>(args.size()), 0);
}

void LuaLooper::OnFrame() {
    if (!L_ || !alive_ || !*alive_) return;
    ScriptRuntime::TickRoutines(L_, engine::Time::deltaTime());
    const double step = engine::Time::fixedDeltaTime();
    if (step > 0) {
        fixedTime_ += engine::Time::deltaTime();
        int steps = 0;
        // With a step of 0.02, a frame of 0.05 makes two calls and carries about 0.01 over; a
        // frame of 0.3 makes five and drops the rest.
        while (fixedTime_ >= step && steps < MaxFixedStepsPerFrame) {
            fixedTime_ -= step;
            ++steps;
            CallGlobal("FixedUpdate", {step});
        }
        // Time beyond what the steps may catch up on is dropped rather than carried into later frames.
        if (steps == MaxFixedStepsPerFrame && fixedTime_ >= step) fixedTime_ = 0;
    }
    CallGlobal("Update", {engine::Time::deltaTime(), engine::Time::unscaledDeltaTime()});
}

void LuaLooper::OnLateFrame() { CallGlobal("LateUpdate", {}); }

} // namespace halvor
