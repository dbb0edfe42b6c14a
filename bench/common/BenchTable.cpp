/*
 * Turns finished benchmark runs into a table that compares costs per operation. The benchmark
 * library hands its runs to ReportRuns, which reduces each to a cost in nanoseconds and an
 * optional allocation figure, stored by run name. Add then pairs two stored results into a row, so
 * it has to come after the runs; a pair with a missing side adds nothing. Print formats the rows
 * for standard output and, if asked by the environment, appends the same text to a file.
 */
#include "BenchTable.h"

#include <cstdio>
#include <cstdlib>

namespace halvor::bench {
namespace {

// Nanoseconds are scaled by size, so 1500 becomes "1.50 us"; any other unit is printed unscaled
// with three significant digits.
std::string Amount(double value, const std::string& unit) {
    char text[32];
    if (unit != "ns") {
        std::snprintf(text, sizeof text, "%.3g %s", value, unit.c_str());
    } else if (value < 1e3) {
        std::snprintf(text, sizeof text, "%.1f ns", value);
    } else if (value < 1e6) {
        std::snprintf(text, sizeof text, "%.2f us", value / 1e3);
    } else if (value < 1e9) {
        std::snprintf(text, sizeof text, "%.2f ms", value / 1e6);
    } else {
        std::snprintf(text, sizeof text, "%.2f s", value / 1e9);
    }
    return text;
}

// The header and the rows share this one format, which keeps their columns aligned. A measure
// longer than 66 characters pushes its own columns to the right.
std::string Line(const std::string& measure, const std::string& ours, const std::string& baseline,
                 const std::string& ratio, const std::string& goal, const std::string& allocs, const std::string& met) {
    char text[512];
    std::snprintf(text, sizeof text, "%-66s %11s %11s %7s %7s %9s  %s\n", measure.c_str(), ours.c_str(),
                  baseline.c_str(), ratio.c_str(), goal.c_str(), allocs.c_str(), met.c_str());
    return text;
}

std::string Format(const Row& row) {
    const bool speed = row.goal.kind == Goal::Kind::AtLeast;
    // With ours at 50 ns and a baseline of 100 ns this gives 2 under an "at least" goal and 0.5
    // otherwise.
    const double ratio = speed ? row.baseline / row.ours : row.ours / row.baseline;
    char ratioText[16], goalText[16] = "-", allocText[16] = "-";
    std::snprintf(ratioText, sizeof ratioText, "%.3gx", ratio);
    if (row.goal.kind != Goal::Kind::None)
        std::snprintf(goalText, sizeof goalText, "%s%.2g", speed ? ">=" : "<=", row.goal.value);
    if (!std::isnan(row.allocsPerOp)) std::snprintf(allocText, sizeof allocText, "%.3f", row.allocsPerOp);
    std::string met;
    // The unrounded ratio is tested, so 1.3004 prints as "1.3x" and still misses a goal of 1.3.
    if (row.goal.kind != Goal::Kind::None)
        met = (speed ? ratio >= row.goal.value : ratio <= row.goal.value) ? "met" : "NOT MET";
    return Line(row.measure, Amount(row.ours, row.unit), Amount(row.baseline, row.unit), ratioText, goalText, allocText,
                met);
}

} // namespace

// Call it after the timed loop, when the iteration count is final. For example, 3000 allocations
// over 3 iterations of 1000 operations give 1.000; a negative start value leaves the counter out
// and the table shows "-".
void SetPerOp(benchmark::State& state, double opsPerIteration, long long allocationsBefore) {
    state.counters["ops"] = opsPerIteration;
    if (allocationsBefore >= 0)
        state.counters["allocs/op"] = static_cast<double>(AllocationCount() - allocationsBefore) /
                                      (static_cast<double>(state.iterations()) * opsPerIteration);
}

void Table::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        // A repeated run stands for itself by its median.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        // With five repetitions, the single runs, the mean and the deviation are all skipped and
        // only the median is stored.
        if (!median && !(run.run_type == Run::RT_Iteration && run.repetitions <= 1)) continue;
        if (run.error_occurred) continue;
        Result result;
        auto ops = run.counters.find("ops");
        // The reported time is in the run's own unit: 2 ms times 1e9 / 1e3 is 2e6 ns, and with
        // 1000 operations that is 2000 ns each.
        result.cost = run.GetAdjustedRealTime() * (1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit)) /
                      (ops == run.counters.end() ? 1.0 : ops->second.value);
        if (auto allocs = run.counters.find("allocs/op"); allocs != run.counters.end()) result.allocs = allocs->second;
        results_[run.run_name.str()] = result;
    }
}

// An exact name wins. Otherwise the first name in map order that starts with the run name and a
// slash is taken, so "X" finds "X/real_time" but not "XY".
const Table::Result* Table::Find(const std::string& run) const {
    if (auto it = results_.find(run); it != results_.end()) return &it->second;
    for (const auto& [name, result] : results_)
        if (name.rfind(run + "/", 0) == 0) return &result;
    return nullptr;
}

double Table::CostOf(const std::string& run) const {
    const Result* result = Find(run);
    return result ? result->cost : 0;
}

double Table::AllocsOf(const std::string& run) const {
    const Result* result = Find(run);
    return result ? result->allocs : NAN;
}

void Table::Add(const std::string& measure, const std::string& ours, const std::string& baseline, Goal goal) {
    const Result* a = Find(ours);
    const Result* b = Find(baseline);
    if (a && b) rows_.push_back({measure, a->cost, b->cost, goal, a->allocs});
}

void Table::Print() const {
    std::string text;
    // Skipping costs of zero also keeps Format from dividing by zero.
    for (const Row& row : rows_)
        if (row.ours > 0 && row.baseline > 0) text += Format(row);
    if (text.empty()) return;
    const std::string header = Line("measure", "ours", "baseline", "ratio", "goal", "allocs/op", "");
    std::printf("\n%s%s", header.c_str(), text.c_str());
    std::fflush(stdout);
    const char* path = std::getenv("HALVOR_BENCH_TABLE");
    if (!path || !*path) return;
    if (FILE* file = std::fopen(path, "a")) {
        // In append mode the initial position need not be the end, so ftell could not tell an
        // empty file without this seek.
        std::fseek(file, 0, SEEK_END); // the first program of a run writes the header
        if (std::ftell(file) == 0) std::fputs(header.c_str(), file);
        std::fputs(text.c_str(), file);
        std::fclose(file);
    }
}

int RunAndPrint(int argc, char** argv, const std::vector<Comparison>& comparisons,
                const std::function<void(Table&)>& more) {
    // Removes the library's own flags from argv before the benchmarks run.
    benchmark::Initialize(&argc, argv);
    Table table;
    benchmark::RunSpecifiedBenchmarks(&table);
    for (const Comparison& row : comparisons) table.Add(row.measure, row.ours, row.baseline, row.goal);
    if (more) more(table);
    table.Print();
    benchmark::Shutdown();
    return 0;
}

} // namespace halvor::bench
