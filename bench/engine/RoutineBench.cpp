// Resuming routines, per routine and frame, with many routines beside few: a pass that stays linear
// in the number of routines costs the same per routine at any count.
#include <benchmark/benchmark.h>

#include "BenchTable.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace {

class Host : public engine::Behaviour {};

engine::Routine EveryFrame(long long& ticks) {
    for (;;) {
        co_await engine::NextFrame{};
        ++ticks;
    }
}

void BM_ResumeRoutines(benchmark::State& state) {
    engine::Log::SetEcho(false);
    const auto count = static_cast<int>(state.range(0));
    long long ticks = 0;
    {
        engine::Player player(engine::ClockKind::Manual);
        auto* host = engine::SceneObject::Create("host")->AddComponent<Host>();
        for (int i = 0; i < count; ++i) host->StartRoutine(EveryFrame(ticks));
        player.Step();
        const long long before = AllocationCount();
        for (auto _ : state) player.Step();
        halvor::bench::SetPerOp(state, count, before);
    }
    benchmark::DoNotOptimize(ticks);
}
BENCHMARK(BM_ResumeRoutines)->Arg(64)->Arg(4096);

} // namespace
