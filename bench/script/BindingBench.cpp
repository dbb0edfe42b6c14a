// A static method bound through the binding layer beside a raw lua_CFunction doing the same work,
// both called from a Lua loop.
#include <benchmark/benchmark.h>

#include "BenchTable.h"
#include "script/LuaState.h"
#include "script/binding/Class.h"

namespace {

// Shared by RawMix and the static binding, so those two differ only in how the call gets here from
// Lua.
double Mix(double a, int b) { return a * 0.5 + b; }

// Checks both argument types as it reads them, so the baseline includes that cost too.
int RawMix(lua_State* L) {
    double a = luaL_checknumber(L, 1);
    int b = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushnumber(L, Mix(a, b));
    return 1;
}

// Repeats the formula as a const member function without state, which leaves the method call
// itself as the difference.
struct Mixer {
    double Mix(double a, int b) const { return a * 0.5 + b; }
};

// Many calls per run spread the cost of entering Lua once over 10,000 calls.
constexpr int kCallsPerRun = 10000;

struct Fixture {
    Fixture() {
        halvor::lua::StaticClass(state.L(), "Bench.Math").StaticMethod("Mix", &Mix);
        halvor::lua::Class<Mixer>(state.L(), "Bench.Mixer").Constructor<>().Method("Mix", &Mixer::Mix);
        lua_pushcfunction(state.L(), RawMix);
        lua_setglobal(state.L(), "RawMix");
        // The chunk copies both functions into locals when it runs, so RawMix must already be a
        // global and the loops time no table lookups for them. The mixer is also created once,
        // outside its loop, while the method name is looked up on every call.
        state.DoString(R"(
            local Mix, RawMix = Bench.Math.Mix, RawMix
            function RunBound(n) local s = 0 for i = 1, n do s = s + Mix(s, i) end return s end
            function RunRaw(n) local s = 0 for i = 1, n do s = s + RawMix(s, i) end return s end
            local mixer = Bench.Mixer()
            function RunMethod(n) local s = 0 for i = 1, n do s = s + mixer:Mix(s, i) end return s end
        )",
                       "bench");
    }
    // Leaves the Lua stack as it found it: the call consumes the function and its argument, and
    // the single result is popped after use.
    void Run(const char* function) {
        lua_getglobal(state.L(), function);
        lua_pushinteger(state.L(), kCallsPerRun);
        lua_call(state.L(), 1, 1);
        benchmark::DoNotOptimize(lua_tonumber(state.L(), -1));
        lua_pop(state.L(), 1);
    }
    halvor::LuaState state;
};

void Measure(benchmark::State& bench, const char* function) {
    // State, bindings and script are set up before the timed loop starts.
    Fixture fixture;
    for (auto _ : bench) fixture.Run(function);
    halvor::bench::SetPerOp(bench, kCallsPerRun);
    // Counts single calls, not runs: 100 iterations report 1,000,000 items.
    bench.SetItemsProcessed(bench.iterations() * kCallsPerRun);
}

void BM_RawCFunction(benchmark::State& bench) { Measure(bench, "RunRaw"); }
void BM_BoundStaticMethod(benchmark::State& bench) { Measure(bench, "RunBound"); }
// For comparison: an object method adds the lookup through the object's class and the self check.
void BM_BoundMethod(benchmark::State& bench) { Measure(bench, "RunMethod"); }

BENCHMARK(BM_RawCFunction);
BENCHMARK(BM_BoundStaticMethod);
BENCHMARK(BM_BoundMethod);

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    // The last three rows name benchmarks registered in PropertyBench.cpp and ScriptLoadBench.cpp,
    // so these must be linked into the same program for their results to exist.
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"bound static method call from Lua vs a raw lua_CFunction", "BM_BoundStaticMethod", "BM_RawCFunction",
             Goal::None()},
            {"bound object method call from Lua vs a raw lua_CFunction", "BM_BoundMethod", "BM_RawCFunction",
             Goal::None()},
            // PropertyBench.cpp
            {"Transform.position get+set from Lua vs a raw lua_CFunction call", "BM_TransformPositionGetSet",
             "BM_RawCFunction", Goal::None()},
            // ScriptLoadBench.cpp
            {"script asset decode + gunzip vs zlib inflate", "BM_ScriptDecodeGunzip", "BM_ZlibInflate", Goal::None()},
            {"script asset decode + gunzip + compile vs zlib inflate", "BM_ScriptDecodeGunzipLoad", "BM_ZlibInflate",
             Goal::None()},
        });
}
