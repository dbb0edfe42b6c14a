// The framework's hot paths beside minimal hand-written baselines in the same program: reference pool
// acquire+release against a free list, event fire+update against a vector of callables, a task pool
// update over 1,000 waiting tasks, object pool spawn+unspawn against a free list per name, and a timer
// step over 10,000 timers against a plain loop. Reports ns per operation, the ratio to the baseline
// and the heap allocations per operation after warm-up in the shared table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "BenchTable.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "framework/EventPool.h"
#include "framework/ObjectPoolComponent.h"
#include "framework/ReferencePool.h"
#include "framework/TaskPool.h"
#include "framework/TimerComponent.h"

using namespace halvor::OrinFramework;

namespace {

// Pairs framework call paths with plain code that does the same job, so that one cost can be
// divided by the other. A benchmark sets up its state and hands one operation as a lambda to
// Measure, which warms it up, runs it in the timed loop and reports the cost. Setup and teardown
// stay outside the lambda and therefore outside the timing. The macros near the end register the
// functions by name, and main picks them by the same names for the rows of its table.
constexpr int kWarmup = 1000;

// Runs `op` for warm-up, then in the timed loop, and reports allocations per operation.
template <class Op> void Measure(benchmark::State& state, int opsPerIteration, Op&& op) {
    // The warm-up runs before the allocation count is taken, so buffers that grow during the first
    // 1,000 calls stay out of the figure. The library may call a benchmark function several times
    // with rising iteration counts, and the warm-up is then repeated each time.
    for (int i = 0; i < kWarmup; ++i) op();
    const long long before = AllocationCount();
    for (auto _ : state) op();
    // One run of op may hold several operations: the event benchmarks pass 64, so their figures
    // are per event and not per frame.
    halvor::bench::SetPerOp(state, opsPerIteration, before);
}

// ---- reference pool ----

struct Record : IReference {
    int value = 0;
    void Clear() override { value = 0; }
};

void RefPool_Baseline(benchmark::State& state) {
    // Seeded with one record and given spare capacity, so the list is never empty at an acquire
    // and push_back never reallocates; the timed path makes no allocation.
    std::vector<Record*> free;
    free.reserve(16);
    free.push_back(new Record());
    Measure(state, 1, [&] {
        Record* r;
        if (free.empty()) {
            r = new Record();
        } else {
            r = free.back();
            free.pop_back();
        }
        r->value = 1;
        // Makes the compiler assume that the record is looked at here, so the write before it
        // can't be dropped as a dead store.
        benchmark::DoNotOptimize(r);
        r->Clear();
        free.push_back(r);
    });
    for (Record* r : free) delete r;
}

void RefPool_LockedBaseline(benchmark::State& state) {
    std::mutex lock;
    std::vector<Record*> free;
    free.reserve(16);
    free.push_back(new Record());
    Measure(state, 1, [&] {
        Record* r = nullptr;
        {
            // The mutex is held for the pop and again for the push, two lockings per operation.
            // Creating and clearing a record happen outside it, and Clear runs before the push, so
            // a record in the list already has value 0.
            std::lock_guard guard(lock);
            if (!free.empty()) {
                r = free.back();
                free.pop_back();
            }
        }
        if (!r) r = new Record();
        r->value = 1;
        benchmark::DoNotOptimize(r);
        r->Clear();
        std::lock_guard guard(lock);
        free.push_back(r);
    });
    for (Record* r : free) delete r;
}

void RefPool_Framework(benchmark::State& state) {
    Measure(state, 1, [] {
        Record* r = ReferencePool::Acquire<Record>();
        r->value = 1;
        benchmark::DoNotOptimize(r);
        // Release takes the place of the explicit Clear and push_back in the baselines; r must not
        // be used after it.
        ReferencePool::Release(r);
    });
}

// ---- event pool ----

constexpr int kEventsPerFrame = 64;

struct Hit : GameEventArgs {
    int damage = 0;
    int Id() const override { return 1; }
    void Clear() override { damage = 0; }
};

// One operation is a whole frame: 64 pointers are queued, handled in order and then cleared. A
// frame adds 0 + 1 + ... + 63 = 2016 to sum, which is read at the end so that the handling can't
// be optimised away.
void Events_Baseline(benchmark::State& state) {
    long long sum = 0;
    std::vector<std::function<void(void*, Hit&)>> handlers;
    handlers.emplace_back([&](void*, Hit& e) { sum += e.damage; });
    std::vector<Hit*> queue;
    queue.reserve(kEventsPerFrame);
    // Sized once and never grown, so the queued pointers stay valid. The queue's clear keeps its
    // capacity, so later frames allocate nothing.
    std::vector<Hit> records(kEventsPerFrame);
    Measure(state, kEventsPerFrame, [&] {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            records[i].damage = i;
            queue.push_back(&records[i]);
        }
        for (Hit* e : queue)
            for (auto& handler : handlers) handler(nullptr, *e);
        for (Hit* e : queue) e->Clear();
        queue.clear();
    });
    benchmark::DoNotOptimize(sum);
}

// The same with the lock a queue fed from any thread needs: one around each push, one around the
// hand-over of the queue to the drain.
void Events_LockedBaseline(benchmark::State& state) {
    long long sum = 0;
    std::vector<std::function<void(void*, Hit&)>> handlers;
    handlers.emplace_back([&](void*, Hit& e) { sum += e.damage; });
    std::mutex lock;
    // Both vectors need the capacity, because the swap makes them trade buffers every frame.
    std::vector<Hit*> queue, draining;
    queue.reserve(kEventsPerFrame);
    draining.reserve(kEventsPerFrame);
    std::vector<Hit> records(kEventsPerFrame);
    Measure(state, kEventsPerFrame, [&] {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            records[i].damage = i;
            std::lock_guard guard(lock);
            queue.push_back(&records[i]);
        }
        {
            // The swap takes constant time, and the handlers then run without the lock. draining
            // was cleared at the end of the previous frame, so queue comes back empty. A frame
            // locks 65 times: 64 pushes and one swap.
            std::lock_guard guard(lock);
            queue.swap(draining);
        }
        for (Hit* e : draining)
            for (auto& handler : handlers) handler(nullptr, *e);
        for (Hit* e : draining) e->Clear();
        draining.clear();
    });
    benchmark::DoNotOptimize(sum);
}

struct HitCounter {
    long long sum = 0;
    // The cast is unchecked. It holds because only Hit events are fired at the pool this handler
    // is subscribed to.
    void OnHit(void*, GameEventArgs& e) { sum += static_cast<Hit&>(e).damage; }
};

void Events_Framework(benchmark::State& state) {
    // Declared before the pool, whose handler is bound to its address, so it is destroyed after
    // the pool.
    HitCounter counter;
    EventPool<GameEventArgs> pool(EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler);
    pool.Subscribe(1, EventPool<GameEventArgs>::EventHandler::Bind<&HitCounter::OnHit>(&counter));
    Measure(state, kEventsPerFrame, [&] {
        for (int i = 0; i < kEventsPerFrame; ++i) {
            // Each event is acquired anew, where the baselines reuse a fixed array, so this figure
            // includes the cost of the reference pool. The loop does not touch an event again once
            // it has gone to Fire.
            Hit* e = ReferencePool::Acquire<Hit>();
            e->damage = i;
            pool.Fire(nullptr, e);
        }
        pool.Update(0.016f, 0.016f);
    });
    benchmark::DoNotOptimize(counter.sum);
}

// ---- task pool: an update offers each of 1,000 waiting tasks to an agent that has to wait ----

constexpr int kWaitingTasks = 1000;

struct Job : TaskBase {
    Job(int id, int priority) : TaskBase(id, priority) {}
};

// Start always answers HasToWait, which keeps the load the same from one update to the next. The
// offers counter gives the calls a result that the benchmarks can read at the end.
struct BusyAgent : ITaskAgent<Job> {
    Job* task = nullptr;
    int offers = 0;
    Job* Task() const override { return task; }
    void Initialize() override {}
    void Update(float, float) override {}
    void Shutdown() override {}
    // Out of line, so the baseline loop makes real calls as the pool does instead of folding them away.
    [[gnu::noinline]] StartTaskStatus Start(Job* job) override {
        task = job;
        ++offers;
        return StartTaskStatus::HasToWait;
    }
    [[gnu::noinline]] void Reset() override { task = nullptr; }
};

std::vector<Job> MakeJobs() {
    std::vector<Job> jobs;
    jobs.reserve(kWaitingTasks);
    // With i % 7 the priorities run from 0 to 6 and are mixed through the ids: job 10 has priority
    // 3. Callers take pointers into the returned vector, so it must not grow afterwards.
    for (int i = 0; i < kWaitingTasks; ++i) jobs.emplace_back(i, i % 7);
    return jobs;
}

void Tasks_Baseline(benchmark::State& state) {
    std::vector<Job> jobs = MakeJobs();
    std::vector<Job*> waiting;
    for (Job& job : jobs) waiting.push_back(&job);
    auto agent = std::make_unique<BusyAgent>();
    ITaskAgent<Job>* free = agent.get();
    Measure(state, 1, [&] {
        benchmark::DoNotOptimize(free); // a real call through the interface, as the pool makes
        // Start never returns CanResume here, so each job costs two virtual calls, 2,000 per
        // update. The jobs are offered in the order of their creation, whatever their priority.
        for (Job* job : waiting) {
            if (free->Start(job) != StartTaskStatus::CanResume) free->Reset();
        }
    });
    benchmark::DoNotOptimize(agent->offers);
}

void Tasks_Framework(benchmark::State& state) {
    std::vector<Job> jobs = MakeJobs();
    TaskPool<Job> pool;
    auto agent = std::make_unique<BusyAgent>();
    // Taken before the move, because agent is null after it. The jobs are declared before the pool
    // for a similar reason: it is given pointers to them, and they outlive it.
    BusyAgent* raw = agent.get();
    pool.AddAgent(std::move(agent));
    for (Job& job : jobs) pool.AddTask(&job);
    Measure(state, 1, [&] { pool.Update(0.016f, 0.016f); });
    benchmark::DoNotOptimize(raw->offers);
}

// ---- object pool: spawn one idle object of a name and unspawn it again ----

constexpr int kNames = 16, kPerName = 4;

// Release has nothing to free, since the targets are ints in a vector that the benchmark owns.
// Create sets the name and target in a second step, because Acquire is called without arguments.
struct Instance : ObjectBase {
    void Release(bool) override {}
    static Instance* Create(const std::string& name, void* target) {
        auto* instance = ReferencePool::Acquire<Instance>();
        instance->Initialize(name, target);
        return instance;
    }
};

std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 0; i < kNames; ++i) names.push_back("Entity/Monster_" + std::to_string(i));
    return names;
}

void Objects_Baseline(benchmark::State& state) {
    std::vector<std::string> names = Names();
    std::vector<int> targets(kNames * kPerName);
    std::unordered_map<std::string, std::vector<int*>> idle;
    // Name n gets the four slots from n * 4 on: n = 2 and k = 3 give target 11. The vector is
    // never resized, so the addresses stay valid.
    for (int n = 0; n < kNames; ++n)
        for (int k = 0; k < kPerName; ++k) idle[names[n]].push_back(&targets[n * kPerName + k]);
    int next = 0;
    Measure(state, 1, [&] {
        // One lookup by name; the object goes back to the list it came from.
        auto& list = idle.at(names[next++ % kNames]);
        if (list.empty()) return;
        // Each list holds four targets and gets its one back before the next lookup, so it never
        // runs empty, and the push reuses the slot just freed without allocating.
        int* target = list.back();
        list.pop_back();
        benchmark::DoNotOptimize(target);
        list.push_back(target);
    });
}

void Objects_Framework(benchmark::State& state) {
    std::vector<std::string> names = Names();
    std::vector<int> targets(kNames * kPerName);
    ObjectPoolComponent::ObjectPool<Instance> pool("Entity Pool Monsters", false, ObjectPoolComponent::Never, 1000,
                                                   ObjectPoolComponent::Never, 0);
    for (int n = 0; n < kNames; ++n)
        for (int k = 0; k < kPerName; ++k) pool.Register(Instance::Create(names[n], &targets[n * kPerName + k]), false);
    int next = 0;
    Measure(state, 1, [&] {
        Instance* instance = pool.Spawn(names[next++ % kNames]);
        benchmark::DoNotOptimize(instance);
        // Unspawn is given the target's address and not the instance; every instance was
        // registered with an address of its own.
        pool.Unspawn(instance->Target());
    });
}

// ---- timers: one frame step over 10,000 repeating timers ----

constexpr int kTimers = 10000;
// The plain loop, the component and the empty frame all take this same step, which keeps the three
// comparable.
constexpr float kFrameSeconds = 1.0f / 60.0f;

void Timers_Baseline(benchmark::State& state) {
    struct PlainTimer {
        float current = 0;
        float tick = 0;
        std::function<void()> action;
    };
    long long firings = 0;
    std::vector<PlainTimer> timers(kTimers);
    for (int i = 0; i < kTimers; ++i) {
        // The periods run from 0.050 to 0.099 s in 50 values with 200 timers each, so the firings
        // are spread over the frames.
        timers[i].tick = 0.05f + 0.001f * (i % 50);
        timers[i].action = [&firings] { ++firings; };
    }
    Measure(state, 1, [&] {
        for (PlainTimer& t : timers) {
            t.current += kFrameSeconds;
            // Subtracting the period keeps the remainder: a timer of 0.070 s first fires on the
            // fifth step, at about 0.0833, and goes on from about 0.0133. A single if is enough,
            // because even the shortest period is longer than a step.
            if (t.current >= t.tick) {
                t.action();
                t.current -= t.tick;
            }
        }
    });
    benchmark::DoNotOptimize(firings);
}

void Timers_Framework(benchmark::State& state) {
    long long firings = 0;
    // firings is declared before the player, so it outlives the player whose steps run the actions
    // that write to it.
    engine::Player player(engine::ClockKind::Manual);
    auto* component = engine::SceneObject::Create("Timer")->AddComponent<TimerComponent>();
    for (int i = 0; i < kTimers; ++i)
        component->AddTimer(0, 0.05f + 0.001f * (i % 50), 0,
                            halvor::OrinFramework::Timer::Action([&firings] { ++firings; }));
    Measure(state, 1, [&] { player.Step(kFrameSeconds); });
    benchmark::DoNotOptimize(firings);
}

// The macro registers a function under its own name before main runs, so renaming one means
// changing the strings in main's rows as well.
BENCHMARK(RefPool_Baseline);
BENCHMARK(RefPool_LockedBaseline);
BENCHMARK(RefPool_Framework);
BENCHMARK(Events_Baseline);
BENCHMARK(Events_LockedBaseline);
BENCHMARK(Events_Framework);
BENCHMARK(Tasks_Baseline);
BENCHMARK(Tasks_Framework);
BENCHMARK(Objects_Baseline);
BENCHMARK(Objects_Framework);
// The engine's own frame, without components: part of every timer step above.
void Frame_Empty(benchmark::State& state) {
    engine::Player player(engine::ClockKind::Manual);
    Measure(state, 1, [&] { player.Step(kFrameSeconds); });
}

BENCHMARK(Timers_Baseline);
BENCHMARK(Timers_Framework);
BENCHMARK(Frame_Empty);

} // namespace

int main(int argc, char** argv) {
    engine::Log::SetEcho(false);
    using halvor::bench::Goal;
    // A row holds a title, the benchmark to report, the one it is compared with and a goal for the
    // ratio. The last row puts the empty frame over the full timer step, so its ratio reads as a
    // share of that step.
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"ReferencePool acquire+release vs an unlocked free list", "RefPool_Framework", "RefPool_Baseline",
             Goal::None()},
            {"ReferencePool acquire+release vs a locked free list", "RefPool_Framework", "RefPool_LockedBaseline",
             Goal::AtMost(1.3)},
            {"EventPool fire+update per event vs an unlocked queue", "Events_Framework", "Events_Baseline",
             Goal::None()},
            {"EventPool fire+update per event vs a locked queue", "Events_Framework", "Events_LockedBaseline",
             Goal::AtMost(2)},
            {"TaskPool update, 1,000 waiting tasks vs a loop", "Tasks_Framework", "Tasks_Baseline", Goal::None()},
            {"object pool spawn+unspawn vs a free list per name", "Objects_Framework", "Objects_Baseline",
             Goal::None()},
            {"TimerComponent step, 10,000 timers vs a plain loop", "Timers_Framework", "Timers_Baseline",
             Goal::AtMost(1.5)},
            {"  the empty engine frame, as a part of that step", "Frame_Empty", "Timers_Framework", Goal::None()},
        });
}
