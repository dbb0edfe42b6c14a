// A Lua function run as a routine on a behaviour: it runs as a coroutine that resumes once per frame;
// `coroutine.yield(seconds)` waits that many seconds of game time first. An error ends it, logged with
// its traceback. This is how scripts hand routines to the shell (AppBehaviour.StartCorotuneGlobal).
#pragma once
#include "engine/scene/Routine.h"
#include "script/binding/Ref.h"

namespace halvor {

engine::Routine LuaRoutine(lua::Ref function);

} // namespace halvor
