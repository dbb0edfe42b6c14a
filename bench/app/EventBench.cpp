// The application event manager's immediate dispatch and queue-plus-drain, per event, beside a plain
// vector of std::function called in a loop with the same handlers.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"

namespace {

using halvor::EventArg;
using halvor::EventHandler;

constexpr int kHandlers = 3;
constexpr int kEventsPerRun = 1000;
constexpr std::uint32_t kId = halvor::Events::ShowDownloadProgress;

struct Sink {
    std::int64_t total = 0;
    void On(EventArg e) { total += e->GetEventType(); }
};

std::shared_ptr<halvor::IEventData> Record() { return std::make_shared<halvor::ProgressEvent>(1, 2, kId); }

void BM_FunctionVector(benchmark::State& state) {
    Sink sinks[kHandlers];
    std::vector<std::function<void(EventArg)>> handlers;
    for (Sink& sink : sinks) handlers.emplace_back([&sink](EventArg e) { sink.On(e); });
    const auto record = Record();
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerRun; ++i)
            for (auto& handler : handlers) handler(record);
        benchmark::DoNotOptimize(sinks[0].total);
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}

struct Manager {
    Manager() {
        for (Sink& sink : sinks) mgr.AddListener(kId, EventHandler::Bind<&Sink::On>(&sink));
        // Other ids in the map, as at start-up.
        for (std::uint32_t other : {halvor::Events::StartApp, halvor::Events::UpdateFail, halvor::Events::NetNotConnect})
            mgr.AddListener(other, EventHandler::Bind<&Sink::On>(&sinks[0]));
    }
    halvor::EventManager mgr;
    Sink sinks[kHandlers];
};

void BM_TriggerEvent(benchmark::State& state) {
    Manager m;
    const auto record = Record();
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerRun; ++i) m.mgr.TriggerEvent(record);
        benchmark::DoNotOptimize(m.sinks[0].total);
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}

void QueueAndDrain(benchmark::State& state, std::int64_t budgetMillis) {
    Manager m;
    const auto record = Record();
    for (auto _ : state) {
        for (int i = 0; i < kEventsPerRun; ++i) m.mgr.QueueEvent(record);
        m.mgr.Update(budgetMillis);
        benchmark::DoNotOptimize(m.sinks[0].total);
    }
    state.SetItemsProcessed(state.iterations() * kEventsPerRun);
}

void BM_QueueAndDrain(benchmark::State& state) { QueueAndDrain(state, 0); }
// With the start-up budget the stopwatch is read after every dispatch.
void BM_QueueAndDrainBudget20ms(benchmark::State& state) { QueueAndDrain(state, 20); }

BENCHMARK(BM_FunctionVector);
BENCHMARK(BM_TriggerEvent);
BENCHMARK(BM_QueueAndDrain);
BENCHMARK(BM_QueueAndDrainBudget20ms);

// Prints ns/event for each and the ratio to the plain loop after the regular report.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) nsPerEvent_[run.benchmark_name()] = run.GetAdjustedRealTime() / kEventsPerRun;
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const double base = nsPerEvent_["BM_FunctionVector"];
        if (base <= 0) return;
        std::printf("per event, %d handlers each: std::function loop %.1f ns\n", kHandlers, base);
        for (const char* name : {"BM_TriggerEvent", "BM_QueueAndDrain", "BM_QueueAndDrainBudget20ms"})
            if (nsPerEvent_.count(name))
                std::printf("  %-28s %.1f ns/event, ratio %.2f\n", name, nsPerEvent_[name], nsPerEvent_[name] / base);
    }

private:
    std::map<std::string, double> nsPerEvent_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
