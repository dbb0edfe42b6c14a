// A static method bound through the binding layer beside a raw lua_CFunction doing the same work,
// both called from a Lua loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

#include "script/LuaState.h"
#include "script/binding/Class.h"

namespace {

double Mix(double a, int b) { return a * 0.5 + b; }

int RawMix(lua_State* L) {
    double a = luaL_checknumber(L, 1);
    int b = static_cast<int>(luaL_checkinteger(L, 2));
    lua_pushnumber(L, Mix(a, b));
    return 1;
}

struct Mixer {
    double Mix(double a, int b) const { return a * 0.5 + b; }
};

constexpr int kCallsPerRun = 10000;

struct Fixture {
    Fixture() {
        halvor::lua::StaticClass(state.L(), "Bench.Math").StaticMethod("Mix", &Mix);
        halvor::lua::Class<Mixer>(state.L(), "Bench.Mixer").Constructor<>().Method("Mix", &Mixer::Mix);
        lua_pushcfunction(state.L(), RawMix);
        lua_setglobal(state.L(), "RawMix");
        state.DoString(R"(
            local Mix, RawMix = Bench.Math.Mix, RawMix
            function RunBound(n) local s = 0 for i = 1, n do s = s + Mix(s, i) end return s end
            function RunRaw(n) local s = 0 for i = 1, n do s = s + RawMix(s, i) end return s end
            local mixer = Bench.Mixer()
            function RunMethod(n) local s = 0 for i = 1, n do s = s + mixer:Mix(s, i) end return s end
        )", "bench");
    }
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
    Fixture fixture;
    for (auto _ : bench) fixture.Run(function);
    bench.SetItemsProcessed(bench.iterations() * kCallsPerRun);
}

void BM_RawCFunction(benchmark::State& bench) { Measure(bench, "RunRaw"); }
void BM_BoundStaticMethod(benchmark::State& bench) { Measure(bench, "RunBound"); }
// For comparison: an object method adds the lookup through the object's class and the self check.
void BM_BoundMethod(benchmark::State& bench) { Measure(bench, "RunMethod"); }

BENCHMARK(BM_RawCFunction);
BENCHMARK(BM_BoundStaticMethod);
BENCHMARK(BM_BoundMethod);

// Prints the ratios after the regular report: bound calls beside the raw function, script loading
// beside zlib's inflate alone (ScriptLoadBench.cpp).
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        double raw = Per("BM_RawCFunction", kCallsPerRun), bound = Per("BM_BoundStaticMethod", kCallsPerRun),
               method = Per("BM_BoundMethod", kCallsPerRun);
        if (raw > 0 && bound > 0)
            std::printf("raw lua_CFunction %.1f ns/call, bound static method %.1f ns/call, ratio %.2f "
                        "(object method %.1f ns/call, ratio %.2f)\n",
                        raw, bound, bound / raw, method, method / raw);
        double inflate = Per("BM_ZlibInflate", 1), gunzip = Per("BM_ScriptDecodeGunzip", 1),
               load = Per("BM_ScriptDecodeGunzipLoad", 1);
        if (inflate > 0 && gunzip > 0 && load > 0)
            std::printf("zlib inflate %.1f us, decode + gunzip %.1f us (ratio %.2f), decode + gunzip + load %.1f us "
                        "(ratio %.2f)\n",
                        inflate / 1000, gunzip / 1000, gunzip / inflate, load / 1000, load / inflate);
    }

private:
    double Per(const std::string& name, int count) const {
        auto it = times_.find(name);
        return it == times_.end() ? 0 : it->second / count;
    }
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
