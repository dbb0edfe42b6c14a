// Throughput of the sensitive-word filter over 1 MiB of chat lines with a 20,000-word list, beside
// a per-word search and Hyperscan over the same normalised text, plus compile and load times.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <new>
#include <unordered_set>

#include <unistd.h>

#ifdef HALVOR_HAVE_HYPERSCAN
#include <hs/hs.h>
#endif

#include "ChatCorpus.h"
#include "engine/Log.h"
#include "moderation/IllegalWordsSearch.h"
#include "moderation/Utf16Codec.h"

// The replacement pair below is malloc/free on both sides; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// Heap allocations made while `g_counting` is on, to check that queries do not allocate.
static std::atomic<bool> g_counting{false};
static std::atomic<std::size_t> g_allocations{0};

void* operator new(std::size_t size)
{
    if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace halvor::bench {
namespace {

struct Data {
    ChatCorpus corpus;
    std::string text;                     // all lines, '\n'-separated
    std::vector<std::string> normalLines; // the lines after the filter's character normalisation
    std::string normalText;
    std::vector<std::string> normalWords; // normalised, distinct, non-empty
    IllegalWordsSearch search;
    std::filesystem::path file;
    std::size_t fileBytes = 0;
};

std::string Normalise(const IllegalWordsSearch& search, std::string_view text)
{
    std::u16string wide = Utf16Codec::FromUtf8(text);
    for (char16_t& c : wide) c = search.ToSenseWord(c);
    return Utf16Codec::ToUtf8(wide);
}

Data& Shared()
{
    static Data* data = [] {
        engine::Log::SetEcho(false);
        auto* d = new Data;
        d->corpus = MakeChatCorpus(1 << 20, 20000, 20261222);
        d->search.SetKeywords(d->corpus.words);
        for (const auto& line : d->corpus.lines) {
            d->text += line;
            d->text += '\n';
            d->normalLines.push_back(Normalise(d->search, line));
            d->normalText += d->normalLines.back();
            d->normalText += '\n';
        }
        std::unordered_set<std::string> seen;
        for (const auto& word : d->corpus.words) {
            std::string w = Normalise(d->search, word);
            if (!w.empty() && seen.insert(w).second) d->normalWords.push_back(std::move(w));
        }
        d->file = std::filesystem::temp_directory_path() / ("bench_IllegalBit_" + std::to_string(::getpid()) + ".iws");
        d->search.Save(d->file);
        d->fileBytes = std::filesystem::file_size(d->file);
        return d;
    }();
    return *data;
}

void SetBytes(benchmark::State& state, std::size_t bytes)
{
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// --- the filter -------------------------------------------------------------------------------

void Filter_ContainsAny_PerLine(benchmark::State& state)
{
    Data& d = Shared();
    std::size_t hits = 0;
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) hits += d.search.ContainsAny(line);
    benchmark::DoNotOptimize(hits);
    SetBytes(state, d.corpus.bytes);
}

void Filter_FindAll_PerLine(benchmark::State& state)
{
    Data& d = Shared();
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) found += d.search.FindAll(line).size();
    benchmark::DoNotOptimize(found);
    SetBytes(state, d.corpus.bytes);
}

void Filter_Replace_PerLine(benchmark::State& state)
{
    Data& d = Shared();
    std::size_t length = 0;
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) length += d.search.Replace(line).size();
    benchmark::DoNotOptimize(length);
    SetBytes(state, d.corpus.bytes);
}

void Filter_FindAll_Whole(benchmark::State& state)
{
    Data& d = Shared();
    std::size_t found = 0;
    for (auto _ : state) found += d.search.FindAll(d.text).size();
    benchmark::DoNotOptimize(found);
    state.counters["matches"] = static_cast<double>(d.search.FindAll(d.text).size());
    SetBytes(state, d.text.size());
}

// --- baseline (a): every word looked for on its own -------------------------------------------

void Naive_PerWord_Whole(benchmark::State& state)
{
    Data& d = Shared();
    // 64 KiB of the normalised text keeps one pass over 20,000 words to a fraction of a second.
    const std::string_view slice = std::string_view(d.normalText).substr(0, 64 * 1024);
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& word : d.normalWords)
            for (std::size_t at = slice.find(word); at != std::string_view::npos; at = slice.find(word, at + 1)) ++found;
    benchmark::DoNotOptimize(found);
    SetBytes(state, slice.size());
}

// --- baseline (b): Hyperscan with the same literals --------------------------------------------

#ifdef HALVOR_HAVE_HYPERSCAN
struct Hyperscan {
    hs_database_t* db = nullptr;
    hs_scratch_t* scratch = nullptr;
};

Hyperscan& SharedHyperscan()
{
    static Hyperscan* hs = [] {
        Data& d = Shared();
        auto* h = new Hyperscan;
        std::vector<const char*> expressions;
        std::vector<std::size_t> lengths;
        std::vector<unsigned> ids, flags(d.normalWords.size(), 0);
        for (std::size_t i = 0; i < d.normalWords.size(); ++i) {
            expressions.push_back(d.normalWords[i].data());
            lengths.push_back(d.normalWords[i].size());
            ids.push_back(static_cast<unsigned>(i));
        }
        hs_compile_error_t* error = nullptr;
        if (hs_compile_lit_multi(expressions.data(), flags.data(), ids.data(), lengths.data(),
                                 static_cast<unsigned>(expressions.size()), HS_MODE_BLOCK, nullptr, &h->db,
                                 &error) != HS_SUCCESS) {
            std::fprintf(stderr, "hyperscan: %s\n", error ? error->message : "compile failed");
            std::exit(1);
        }
        hs_alloc_scratch(h->db, &h->scratch);
        return h;
    }();
    return *hs;
}

int CountMatch(unsigned, unsigned long long, unsigned long long, unsigned, void* context)
{
    ++*static_cast<std::size_t*>(context);
    return 0;
}
int StopAtMatch(unsigned, unsigned long long, unsigned long long, unsigned, void*)
{
    return 1;
}

void Hyperscan_ContainsAny_PerLine(benchmark::State& state)
{
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t hits = 0;
    for (auto _ : state)
        for (const auto& line : d.normalLines)
            hits += hs_scan(h.db, line.data(), static_cast<unsigned>(line.size()), 0, h.scratch, StopAtMatch,
                            nullptr) == HS_SCAN_TERMINATED;
    benchmark::DoNotOptimize(hits);
    SetBytes(state, d.corpus.bytes);
}

void Hyperscan_FindAll_PerLine(benchmark::State& state)
{
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& line : d.normalLines)
            hs_scan(h.db, line.data(), static_cast<unsigned>(line.size()), 0, h.scratch, CountMatch, &found);
    benchmark::DoNotOptimize(found);
    SetBytes(state, d.corpus.bytes);
}

void Hyperscan_FindAll_Whole(benchmark::State& state)
{
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t found = 0;
    for (auto _ : state)
        hs_scan(h.db, d.normalText.data(), static_cast<unsigned>(d.normalText.size()), 0, h.scratch, CountMatch,
                &found);
    benchmark::DoNotOptimize(found);
    SetBytes(state, d.normalText.size());
}
#endif

// --- compiling and loading ---------------------------------------------------------------------

void Compile_WordList(benchmark::State& state)
{
    Data& d = Shared();
    for (auto _ : state) {
        IllegalWordsSearch search;
        search.SetKeywords(d.corpus.words);
        benchmark::DoNotOptimize(search.CellCount());
    }
    state.counters["cells"] = static_cast<double>(d.search.CellCount());
    state.counters["file_MB"] = static_cast<double>(d.fileBytes) / 1e6;
}

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void Load_RawRead(benchmark::State& state)
{
    Data& d = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(ReadFile(d.file).size());
    SetBytes(state, d.fileBytes);
}

void Load_Init(benchmark::State& state)
{
    Data& d = Shared();
    for (auto _ : state) {
        IllegalWordsSearch search;
        search.Load(ReadFile(d.file));
        benchmark::DoNotOptimize(search.CellCount());
    }
    SetBytes(state, d.fileBytes);
}

BENCHMARK(Filter_ContainsAny_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FindAll_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_Replace_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FindAll_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(Naive_PerWord_Whole)->Unit(benchmark::kMillisecond)->Iterations(2);
#ifdef HALVOR_HAVE_HYPERSCAN
BENCHMARK(Hyperscan_ContainsAny_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_FindAll_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_FindAll_Whole)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Compile_WordList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Load_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Init)->Unit(benchmark::kMillisecond);

// Keeps the rates and times of every run for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> rate; // MB/s
    std::map<std::string, double> ms;   // per iteration

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // With repetitions, the median stands for the benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median") continue;
            const std::string name = run.run_name.function_name;
            auto it = run.counters.find("bytes_per_second");
            if (it != run.counters.end()) rate[name] = it->second.value / 1e6;
            ms[name] = run.GetAdjustedRealTime();
        }
    }
};

// Heap allocations per query once the per-thread buffers have grown, and per FindAll result.
void ReportAllocations()
{
    Data& d = Shared();
    for (const auto& line : d.corpus.lines) d.search.ContainsAny(line); // warm the buffers
    g_allocations = 0;
    g_counting = true;
    std::size_t hits = 0;
    for (const auto& line : d.corpus.lines) hits += d.search.ContainsAny(line);
    g_counting = false;
    const std::size_t containsAllocations = g_allocations;

    std::size_t results = 0;
    g_allocations = 0;
    g_counting = true;
    for (const auto& line : d.corpus.lines) results += d.search.FindAll(line).size();
    g_counting = false;
    std::printf("\nqueries: %zu lines, %zu with a listed word, %zu matches\n", d.corpus.lines.size(), hits, results);
    std::printf("heap allocations: ContainsAny %zu in %zu queries; FindAll %zu for %zu results\n",
                containsAllocations, d.corpus.lines.size(), std::size_t(g_allocations), results);
}

void PrintRatio(const char* label, double a, double b)
{
    if (a > 0 && b > 0) std::printf("  %-46s %8.2fx\n", label, a / b);
}

} // namespace
} // namespace halvor::bench

int main(int argc, char** argv)
{
    using namespace halvor::bench;
    benchmark::Initialize(&argc, argv);
    const Data& d = Shared();
    std::printf("corpus: %zu lines, %.2f MiB; words: %zu; compiled: %zu cells, %.1f MB file\n", d.corpus.lines.size(),
                double(d.corpus.bytes) / (1 << 20), d.corpus.words.size(), d.search.CellCount(),
                double(d.fileBytes) / 1e6);
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    ReportAllocations();

    auto& r = reporter.rate;
    std::printf("\nthroughput (MB/s): ");
    for (const auto& [name, value] : r) std::printf("%s %.1f; ", name.c_str(), value);
    std::printf("\nratios:\n");
    PrintRatio("ContainsAny per line / Hyperscan per line", r["Filter_ContainsAny_PerLine"], r["Hyperscan_ContainsAny_PerLine"]);
    PrintRatio("FindAll per line / Hyperscan per line", r["Filter_FindAll_PerLine"], r["Hyperscan_FindAll_PerLine"]);
    PrintRatio("Replace per line / Hyperscan per line", r["Filter_Replace_PerLine"], r["Hyperscan_FindAll_PerLine"]);
    PrintRatio("FindAll whole text / Hyperscan whole text", r["Filter_FindAll_Whole"], r["Hyperscan_FindAll_Whole"]);
    PrintRatio("FindAll whole text / per-word search", r["Filter_FindAll_Whole"], r["Naive_PerWord_Whole"]);
    PrintRatio("ContainsAny per line / per-word search", r["Filter_ContainsAny_PerLine"], r["Naive_PerWord_Whole"]);
    std::printf("  %-46s %8.1f ms\n", "compile of the word list", reporter.ms["Compile_WordList"]);
    PrintRatio("Init (read + load) / raw read of the file", reporter.ms["Load_Init"], reporter.ms["Load_RawRead"]);
    std::filesystem::remove(d.file);
    benchmark::Shutdown();
    return 0;
}
