// The engine's benchmarks: the main-thread queue and routine resumption, each against a baseline.
#include <benchmark/benchmark.h>

#include "BenchTable.h"

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    using halvor::bench::Goal;
    halvor::bench::Table table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.Add("MainThread post + frame drain, per callable, vs a locked vector", "BM_MainThreadQueue",
              "BM_LockedVector", Goal::AtMost(1.5));
    table.Add("Player idle frame, whole (empty hand-over queue), vs a bare lock-and-check", "BM_IdleFrame",
              "BM_LockAndCheck", Goal::None());
    table.Add("routine resume per routine and frame, 4096 routines vs 64", "BM_ResumeRoutines/4096",
              "BM_ResumeRoutines/64", Goal::AtMost(1.5));
    table.Print();
    benchmark::Shutdown();
    return 0;
}
