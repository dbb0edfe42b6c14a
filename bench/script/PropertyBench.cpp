// Script property access on a component: a transform's position read and written back from a Lua loop,
// the hot path of scripts that move objects.
#include <benchmark/benchmark.h>

#include "BenchTable.h"
#include "engine/scene/Player.h"
#include "script/LuaState.h"
#include "script/bindings/Bindings.h"

namespace {

constexpr int kAccessesPerRun = 10000;

struct TransformFixture {
    TransformFixture() {
        halvor::RegisterBindings(state.L());
        state.DoString(R"(
            local t = Engine.SceneObject.New('Mover').transform
            function RunPosition(n)
                for i = 1, n do
                    local p = t.position
                    p.x = p.x + 1
                    t.position = p
                end
            end
        )",
                       "bench");
    }
    void Run() {
        lua_getglobal(state.L(), "RunPosition");
        lua_pushinteger(state.L(), kAccessesPerRun);
        lua_call(state.L(), 1, 0);
    }
    engine::Player player{engine::ClockKind::Manual};
    halvor::LuaState state;
};

// One operation is a get and a set of the property.
void BM_TransformPositionGetSet(benchmark::State& bench) {
    TransformFixture fixture;
    const long long before = AllocationCount();
    for (auto _ : bench) fixture.Run();
    halvor::bench::SetPerOp(bench, kAccessesPerRun, before);
}

BENCHMARK(BM_TransformPositionGetSet);

} // namespace
