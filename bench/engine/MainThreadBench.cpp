// The main-thread queue: callables posted and run by the next frame's drain, per callable, beside a
// plain locked vector of std::function swapped and run (both posted from this thread, so the figure is
// the queue's own cost, not a thread's start); and an idle frame, whose hand-over costs one lock and
// allocates nothing.
#include <benchmark/benchmark.h>

#include <functional>
#include <mutex>
#include <vector>

#include "BenchTable.h"

#include "engine/scene/MainThread.h"
#include "engine/scene/Player.h"

namespace {

constexpr int kPosts = 1000;

void BM_LockedVector(benchmark::State& state) {
    std::mutex mutex;
    std::vector<std::function<void()>> posted, running;
    long long sum = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kPosts; ++i) {
            std::lock_guard lock(mutex);
            posted.push_back([&sum, i] { sum += i; });
        }
        {
            std::lock_guard lock(mutex);
            running.swap(posted);
        }
        for (auto& f : running) f();
        running.clear();
    }
    benchmark::DoNotOptimize(sum);
    halvor::bench::SetPerOp(state, kPosts, before);
}

void BM_MainThreadQueue(benchmark::State& state) {
    engine::Player player;
    long long sum = 0;
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kPosts; ++i) engine::MainThread::Post([&sum, i] { sum += i; });
        player.Step();
    }
    benchmark::DoNotOptimize(sum);
    halvor::bench::SetPerOp(state, kPosts, before);
}

void BM_IdleFrame(benchmark::State& state) {
    engine::Player player;
    const long long before = AllocationCount();
    for (auto _ : state) player.Step();
    halvor::bench::SetPerOp(state, 1, before);
}

void BM_LockAndCheck(benchmark::State& state) {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    const long long before = AllocationCount();
    for (auto _ : state) {
        std::lock_guard lock(mutex);
        benchmark::DoNotOptimize(posted.empty());
    }
    halvor::bench::SetPerOp(state, 1, before);
}

BENCHMARK(BM_LockedVector);
BENCHMARK(BM_MainThreadQueue);
BENCHMARK(BM_IdleFrame);
BENCHMARK(BM_LockAndCheck);

} // namespace
