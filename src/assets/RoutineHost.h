// Where the asset side runs its routines: the application's root behaviour, or, where the shell runs
// without one (tools, tests), a kept scene object of its own.
#pragma once
#include "engine/scene/Routine.h"

namespace halvor {

class RoutineHost {
public:
    static engine::RoutineHandle Start(engine::Routine routine);
};

} // namespace halvor
