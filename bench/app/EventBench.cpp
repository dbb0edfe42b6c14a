// The application event manager's immediate dispatch and queue-plus-drain, per event, beside a plain
// vector of std::function called in a loop with the same handlers.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <vector>

#include "BenchTable.h"

#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"

namespace {

using halvor::EventArg;
using halvor::EventHandler;

// One measured operation is one event, and each event makes three handler calls on both sides, so
// the ratio compares dispatch rather than handler work.
constexpr int kHandlers = 3;
constexpr int kEventsPerRun = 1000;
constexpr std::uint32_t kId = halvor::Events::ShowDownloadProgress;

struct Sink {
    std::int64_t total = 0;
    // Adds to a running total so that every call has an effect; the benchmarks then pass
    // sinks[0].total to DoNotOptimize, which keeps the calls from being removed.
    void On(EventArg e) { total += e->GetEventType(); }
};

std::shared_ptr<halvor::IEventData> Record() { return std::make_shared<halvor::ProgressEvent>(1, 2, kId); }

void BM_FunctionVector(benchmark::State& state) {
    Sink sinks[kHandlers];
    std::vector<std::function<void(EventArg)>> handlers;
    // The lambdas hold references into sinks, which is declared first and therefore outlives the
    // vector.
    for (Sink& sink : sinks) handlers.emplace_back([&sink](EventArg e) { sink.On(e); });
    const auto record = Record();
    // Read after the handlers and the record are built, so their allocations stay out of the
    // figure.
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerRun; ++i)
            for (auto& handler : handlers) handler(record);
        benchmark::DoNotOptimize(sinks[0].total);
    }
    halvor::bench::SetPerOp(state, kEventsPerRun, before);
}

struct Manager {
    Manager() {
        // The delegates keep the addresses of this object's own sinks, so a Manager has to stay
        // where it was built. The sinks are already constructed here, although declared after mgr,
        // because all members are initialised before the constructor body runs.
        for (Sink& sink : sinks) mgr.AddListener(kId, EventHandler::Bind<&Sink::On>(&sink));
        // Other ids in the map, as at start-up.
        for (std::uint32_t other :
             {halvor::Events::StartApp, halvor::Events::UpdateFail, halvor::Events::NetNotConnect})
            mgr.AddListener(other, EventHandler::Bind<&Sink::On>(&sinks[0]));
    }
    halvor::EventManager mgr;
    Sink sinks[kHandlers];
};

void BM_TriggerEvent(benchmark::State& state) {
    Manager m;
    const auto record = Record();
    m.mgr.TriggerEvent(record); // warm-up
    const long long before = AllocationCount();
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerRun; ++i) m.mgr.TriggerEvent(record);
        benchmark::DoNotOptimize(m.sinks[0].total);
    }
    halvor::bench::SetPerOp(state, kEventsPerRun, before);
}

void QueueAndDrain(benchmark::State& state, std::int64_t budgetMillis) {
    Manager m;
    const auto record = Record();
    // One run queues 1000 copies of the same record pointer and then calls Update once, so the
    // cost per event covers both queueing and dispatch.
    auto run = [&] {
        for (int i = 0; i < kEventsPerRun; ++i) m.mgr.QueueEvent(record);
        m.mgr.Update(budgetMillis);
        benchmark::DoNotOptimize(m.sinks[0].total);
    };
    run(); // warm-up: the queue reaches its size
    const long long before = AllocationCount();
    for (auto _ : state) run();
    halvor::bench::SetPerOp(state, kEventsPerRun, before);
}

void BM_QueueAndDrain(benchmark::State& state) { QueueAndDrain(state, 0); }
// With the start-up budget the stopwatch is read after every dispatch.
void BM_QueueAndDrainBudget20ms(benchmark::State& state) { QueueAndDrain(state, 20); }

// Rows are looked up by these function names. Renaming one without changing the strings in main
// makes its row vanish from the table without an error.
BENCHMARK(BM_FunctionVector);
BENCHMARK(BM_TriggerEvent);
BENCHMARK(BM_QueueAndDrain);
BENCHMARK(BM_QueueAndDrainBudget20ms);

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    return halvor::bench::RunAndPrint(argc, argv,
                                      {
                                          {"EventManager TriggerEvent vs a std::function loop", "BM_TriggerEvent",
                                           "BM_FunctionVector", Goal::AtMost(1.3)},
                                          {"EventManager queue+drain vs a std::function loop", "BM_QueueAndDrain",
                                           "BM_FunctionVector", Goal::AtMost(2)},
                                          {"EventManager queue+drain, 20 ms budget, vs a std::function loop",
                                           "BM_QueueAndDrainBudget20ms", "BM_FunctionVector", Goal::AtMost(2.5)},
                                      });
}
