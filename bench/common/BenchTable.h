// The one benchmark report of the project: rows of measure, ours, baseline, ratio, goal and heap
// allocations per operation, printed by each program and gathered by `./halvor.sh bench` into one table.
//
// Use, in a benchmark program:
//   const long long before = AllocationCount();          // optional: allocations of the timed loop
//   for (auto _ : state) ...;
//   halvor::bench::SetPerOp(state, opsPerIteration, before); // sets the "ops" and "allocs/op" counters
//   ...
//   int main(int argc, char** argv) {
//       return halvor::bench::RunAndPrint(argc, argv, {
//           {"ReferencePool acquire+release vs a locked free list", "RefPool_Framework", "RefPool_Locked",
//            Goal::AtMost(1.3)},
//       }, [](Table& table) {                            // optional: rows measured outside Google Benchmark
//           table.Add({"a figure measured elsewhere", oursNs, baselineNs, Goal::None()});
//       });
//   }
// A program that does not run Google Benchmark fills a Table with rows itself and prints it.
// Ours and baseline are costs (time per operation in ns, or another unit named in the row): a run's
// real time, its median when repeated (--benchmark_repetitions=N), divided by its "ops" counter.
// The ratio is ours/baseline, except under an "at least" goal, where it is the speed ratio
// baseline/ours. Print() appends the rows to the file named by HALVOR_BENCH_TABLE, which the script
// prints at the end; rows whose runs were filtered out are left out.
#pragma once

#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "AllocationCounter.h"

namespace halvor::bench {

struct Goal {
    enum class Kind { None, AtMost, AtLeast };
    Kind kind = Kind::None;
    double value = 0;

    static Goal None() { return {}; }
    static Goal AtMost(double ratio) { return {Kind::AtMost, ratio}; }
    static Goal AtLeast(double ratio) { return {Kind::AtLeast, ratio}; }
};

struct Row {
    std::string measure;
    double ours = 0;     // cost per operation
    double baseline = 0; // the same cost of the baseline, in the same run
    Goal goal;
    double allocsPerOp = NAN; // NAN: not counted
    std::string unit = "ns";  // "ns" is printed scaled (ns, us, ms, s)
};

// Sets the counters the table reads: operations per iteration and, when `allocationsBefore` is given
// (AllocationCount() taken before the timed loop), heap allocations per operation.
void SetPerOp(benchmark::State& state, double opsPerIteration, long long allocationsBefore = -1);

class Table : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override;

    // A row from two runs (names as registered; a run named "X/real_time" is found as "X").
    void Add(const std::string& measure, const std::string& ours, const std::string& baseline, Goal goal);
    void Add(Row row) { rows_.push_back(std::move(row)); }
    // Cost per operation and allocations per operation of a run, 0 and NAN when it did not run.
    double CostOf(const std::string& run) const;
    double AllocsOf(const std::string& run) const;

    void Print() const;

private:
    struct Result {
        double cost = 0;
        double allocs = NAN;
    };
    const Result* Find(const std::string& run) const;

    std::map<std::string, Result> results_;
    std::vector<Row> rows_;
};

// A row from two runs, by their registered names.
struct Comparison {
    std::string measure;
    std::string ours;
    std::string baseline;
    Goal goal;
};

// The main() of a benchmark program: runs the registered benchmarks (taking Google Benchmark's flags),
// adds a row per comparison, then the rows `more` adds, and prints the table. Returns the exit status.
int RunAndPrint(int argc, char** argv, const std::vector<Comparison>& comparisons,
                const std::function<void(Table&)>& more = {});

} // namespace halvor::bench
