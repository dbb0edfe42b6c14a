// The engine's benchmarks: the main-thread queue and routine resumption, each against a baseline.
#include <benchmark/benchmark.h>

#include "BenchTable.h"

// Rows refer to benchmarks by registered name, so a renamed benchmark needs its row changed too.
// The suffixes /4096 and /64 are the names the library gives to the Arg values.
int main(int argc, char** argv) {
    using halvor::bench::Goal;
    // The returned status becomes the exit code of the program.
    return halvor::bench::RunAndPrint(argc, argv,
                                      {
                                          {"MainThread post + frame drain, per callable, vs a locked vector",
                                           "BM_MainThreadQueue", "BM_LockedVector", Goal::AtMost(1.5)},
                                          {"Player idle frame, whole (empty hand-over queue), vs a bare lock-and-check",
                                           "BM_IdleFrame", "BM_LockAndCheck", Goal::None()},
                                          {"routine resume per routine and frame, 4096 routines vs 64",
                                           "BM_ResumeRoutines/4096", "BM_ResumeRoutines/64", Goal::AtMost(1.5)},
                                      });
}
