// Throughput of the sensitive-word filter over 1 MiB of chat lines with a 20,000-word list, beside
// a per-word search and Hyperscan over the same normalised text, plus compile and load times.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unordered_set>

#include <unistd.h>

#ifdef HALVOR_HAVE_HYPERSCAN
#include <hs/hs.h>
#endif

#include "BenchTable.h"
#include "ChatCorpus.h"
#include "engine/scene/Log.h"
#include "moderation/IllegalWordsSearch.h"
#include "moderation/Utf16Codec.h"

namespace halvor::bench {
namespace {

// Measures a word filter on raw chat text against two other searches that work on text already
// normalised by the filter's own character mapping. Shared builds the corpus, the compiled filter,
// the normalised copies and a saved word file once, and the benchmarks read from it. The per-line
// and whole-text variants go over the same lines, either one call per line or one call for
// everything. Compile and load times use the same word list and the saved file, which main removes
// after the run.
struct Data {
    ChatCorpus corpus;
    std::string text;                     // all lines, '\n'-separated
    std::vector<std::string> normalLines; // the lines after the filter's character normalisation
    std::string normalText;
    // The position of a word in this vector is also its Hyperscan pattern id, which MaskMatch uses
    // to look up its length, so the order must not change once the database is built.
    std::vector<std::string> normalWords; // normalised, distinct, non-empty
    IllegalWordsSearch search;
    std::filesystem::path file;
    std::size_t fileBytes = 0;
};

// Maps the text one UTF-16 unit at a time, so the number of units stays the same while the UTF-8
// length may change. Lines and words go through the same mapping, which lets a plain byte
// comparison find what the filter finds by mapping characters itself.
std::string Normalise(const IllegalWordsSearch& search, std::string_view text) {
    std::u16string wide = Utf16Codec::FromUtf8(text);
    for (char16_t& c : wide) c = search.ToSenseWord(c);
    return Utf16Codec::ToUtf8(wide);
}

// Built on the first call, which main makes before any benchmark runs, so none of this work is
// timed. The object is never deleted, and references to it stay valid until the process ends.
Data& Shared() {
    static Data* data = [] {
        engine::Log::SetEcho(false);
        auto* d = new Data;
        d->corpus = MakeChatCorpus(1 << 20, 20000, 20261222);
        // The keywords are set before the first call to Normalise, which reads its character
        // mapping from this same search object.
        d->search.SetKeywords(d->corpus.words);
        for (const auto& line : d->corpus.lines) {
            d->text += line;
            d->text += '\n';
            d->normalLines.push_back(Normalise(d->search, line));
            d->normalText += d->normalLines.back();
            // The separator is added after normalisation and so stays a plain line break. It keeps
            // a word without a line break from matching across the end of one line and the start
            // of the next.
            d->normalText += '\n';
        }
        std::unordered_set<std::string> seen;
        for (const auto& word : d->corpus.words) {
            std::string w = Normalise(d->search, word);
            // Words that differ in the list can become equal once normalised, and a second copy
            // would be counted twice by both baselines. An empty word must go as well: find would
            // report it at every position.
            if (!w.empty() && seen.insert(w).second) d->normalWords.push_back(std::move(w));
        }
        d->file = std::filesystem::temp_directory_path() / ("bench_IllegalBit_" + std::to_string(::getpid()) + ".iws");
        d->search.Save(d->file);
        d->fileBytes = std::filesystem::file_size(d->file);
        return d;
    }();
    return *data;
}

void SetBytes(benchmark::State& state, std::size_t bytes) {
    // The total over all iterations, from which the library works out the bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

// A pass over every line of the corpus: cost and allocations per line in the table.
void PerLine(benchmark::State& state, long long allocationsBefore = -1) {
    // The filter benchmarks pass the allocation count taken after their warm-up pass, while the
    // Hyperscan ones leave it at -1. The byte total is that of the raw lines in both cases,
    // although Hyperscan reads the normalised ones, so throughput refers to the same chat text.
    halvor::bench::SetPerOp(state, static_cast<double>(Shared().corpus.lines.size()), allocationsBefore);
    SetBytes(state, Shared().corpus.bytes);
}

// --- the filter -------------------------------------------------------------------------------

void Filter_ContainsAny_PerLine(benchmark::State& state) {
    Data& d = Shared();
    std::size_t hits = 0;
    for (const auto& line : d.corpus.lines) hits += d.search.ContainsAny(line); // warms the per-thread buffers
    const long long before = AllocationCount();
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) hits += d.search.ContainsAny(line);
    benchmark::DoNotOptimize(hits);
    PerLine(state, before);
}

void Filter_FindAll_PerLine(benchmark::State& state) {
    Data& d = Shared();
    std::size_t found = 0;
    // An untimed pass first, as in the ContainsAny benchmark, so buffers that grow on first use
    // are not counted as allocations per line.
    for (const auto& line : d.corpus.lines) found += d.search.FindAll(line).size();
    const long long before = AllocationCount();
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) found += d.search.FindAll(line).size();
    benchmark::DoNotOptimize(found);
    PerLine(state, before);
}

void Filter_Replace_PerLine(benchmark::State& state) {
    Data& d = Shared();
    std::size_t length = 0;
    for (const auto& line : d.corpus.lines) length += d.search.Replace(line).size();
    const long long before = AllocationCount();
    for (auto _ : state)
        for (const auto& line : d.corpus.lines) length += d.search.Replace(line).size();
    benchmark::DoNotOptimize(length);
    PerLine(state, before);
}

// One operation is the whole text in a single call, with no warm-up pass, so allocations made by
// the first call are included. The byte count is text.size(), which is larger than the per-line
// total by one line break for each line.
void Filter_Replace_Whole(benchmark::State& state) {
    Data& d = Shared();
    std::size_t length = 0;
    const long long before = AllocationCount();
    for (auto _ : state) length += d.search.Replace(d.text).size();
    benchmark::DoNotOptimize(length);
    halvor::bench::SetPerOp(state, 1, before);
    SetBytes(state, d.text.size());
}

void Filter_FindAll_Whole(benchmark::State& state) {
    Data& d = Shared();
    std::size_t found = 0;
    const long long before = AllocationCount();
    for (auto _ : state) found += d.search.FindAll(d.text).size();
    benchmark::DoNotOptimize(found);
    halvor::bench::SetPerOp(state, 1, before);
    // A separate search after the timed loop supplies the match count, because found adds up over
    // all iterations.
    state.counters["matches"] = static_cast<double>(d.search.FindAll(d.text).size());
    SetBytes(state, d.text.size());
}

// --- baseline (a): every word looked for on its own -------------------------------------------

void Naive_PerWord_Whole(benchmark::State& state) {
    Data& d = Shared();
    // 64 KiB of the normalised text keeps one pass over 20,000 words to a fraction of a second.
    const std::string_view slice = std::string_view(d.normalText).substr(0, 64 * 1024);
    // Searching on from at + 1 also counts overlapping occurrences: "aa" is found twice in "aaa",
    // at 0 and at 1.
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& word : d.normalWords)
            for (std::size_t at = slice.find(word); at != std::string_view::npos; at = slice.find(word, at + 1))
                ++found;
    benchmark::DoNotOptimize(found);
    // The slice as a fraction of the whole text, so the table compares the cost of the whole text.
    halvor::bench::SetPerOp(state, static_cast<double>(slice.size()) / static_cast<double>(d.normalText.size()));
    // Throughput uses the slice's own size and needs no scaling. The cost per operation does: for
    // a text of 1 MiB the fraction is 65,536 / 1,048,576 = 0.0625, so the whole text is put at 16
    // times the cost of the slice.
    SetBytes(state, slice.size());
}

// --- baseline (b): Hyperscan with the same literals --------------------------------------------

#ifdef HALVOR_HAVE_HYPERSCAN
struct Hyperscan {
    hs_database_t* db = nullptr;
    hs_scratch_t* scratch = nullptr;
};

// Compiled once, on the first call. Each benchmark takes its reference before the timed loop, so
// the compile time doesn't enter the scan figures.
Hyperscan& SharedHyperscan() {
    static Hyperscan* hs = [] {
        Data& d = Shared();
        auto* h = new Hyperscan;
        std::vector<const char*> expressions;
        std::vector<std::size_t> lengths;
        // Flags of 0 ask for every match and no start offset, so the callbacks can rely only on
        // the end of a match. The four arrays run in parallel, one entry per word.
        std::vector<unsigned> ids, flags(d.normalWords.size(), 0);
        for (std::size_t i = 0; i < d.normalWords.size(); ++i) {
            // Only the pointer is stored, and the length goes along with it, so the word strings
            // must stay in place until the compile call returns.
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
        // Hyperscan needs a scratch space for each scan under way at the same time. One is enough
        // here, because the benchmarks run their scans one after another on a single thread.
        hs_alloc_scratch(h->db, &h->scratch);
        return h;
    }();
    return *hs;
}

// Returning 0 tells Hyperscan to go on, so each match in the buffer adds one to the counter behind
// context.
int CountMatch(unsigned, unsigned long long, unsigned long long, unsigned, void* context) {
    ++*static_cast<std::size_t*>(context);
    return 0;
}
// A result other than 0 ends the scan at the first match, and hs_scan then returns
// HS_SCAN_TERMINATED. The ContainsAny benchmark counts a line as a hit by that code.
int StopAtMatch(unsigned, unsigned long long, unsigned long long, unsigned, void*) { return 1; }

void Hyperscan_ContainsAny_PerLine(benchmark::State& state) {
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t hits = 0;
    for (auto _ : state)
        for (const auto& line : d.normalLines)
            hits += hs_scan(h.db, line.data(), static_cast<unsigned>(line.size()), 0, h.scratch, StopAtMatch,
                            nullptr) == HS_SCAN_TERMINATED;
    benchmark::DoNotOptimize(hits);
    PerLine(state);
}

void Hyperscan_FindAll_PerLine(benchmark::State& state) {
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t found = 0;
    for (auto _ : state)
        for (const auto& line : d.normalLines)
            hs_scan(h.db, line.data(), static_cast<unsigned>(line.size()), 0, h.scratch, CountMatch, &found);
    benchmark::DoNotOptimize(found);
    PerLine(state);
}

// What a replace needs at least: the matches found and the text copied into a new string, with each
// match overwritten (its start is its end less the length of the word, the pattern's id).
struct Masking {
    std::string out;
    // Points at the shared normalised words and owns nothing; the vector must be the one the
    // database was compiled from.
    const std::vector<std::string>* words;
};

int MaskMatch(unsigned id, unsigned long long, unsigned long long to, unsigned, void* context) {
    auto& masking = *static_cast<Masking*>(context);
    // A word of 6 bytes that ends at 10 overwrites bytes 4 to 9. There is one star per byte, so a
    // character of three UTF-8 bytes becomes three stars and the length of the text never changes.
    for (auto at = to - (*masking.words)[id].size(); at < to; ++at) masking.out[at] = '*';
    return 0;
}

std::size_t HyperscanReplace(Hyperscan& h, const std::string& text) {
    // The copy is made first, and the scan then reads the original text while the callback writes
    // to the copy. Stars already written can't hide a later match that overlaps them.
    Masking masking{text, &Shared().normalWords};
    hs_scan(h.db, text.data(), static_cast<unsigned>(text.size()), 0, h.scratch, MaskMatch, &masking);
    return masking.out.size();
}

void Hyperscan_Replace_PerLine(benchmark::State& state) {
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t length = 0;
    for (auto _ : state)
        for (const auto& line : d.normalLines) length += HyperscanReplace(h, line);
    benchmark::DoNotOptimize(length);
    PerLine(state);
}

void Hyperscan_Replace_Whole(benchmark::State& state) {
    Data& d = Shared();
    Hyperscan& h = SharedHyperscan();
    std::size_t length = 0;
    for (auto _ : state) length += HyperscanReplace(h, d.normalText);
    benchmark::DoNotOptimize(length);
    // The size is that of the normalised text with its line breaks, since this is what the scan
    // and the copy go over.
    SetBytes(state, d.normalText.size());
}

void Hyperscan_FindAll_Whole(benchmark::State& state) {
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

void Compile_WordList(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        // A new object each time, so the figure covers construction, compiling the full word list
        // and destruction.
        IllegalWordsSearch search;
        search.SetKeywords(d.corpus.words);
        benchmark::DoNotOptimize(search.CellCount());
    }
    // Read from the shared filter, which was compiled from the same words. The file size is in
    // decimal megabytes, not MiB.
    state.counters["cells"] = static_cast<double>(d.search.CellCount());
    state.counters["file_MB"] = static_cast<double>(d.fileBytes) / 1e6;
}

// The buffer gets the file's full size before a single read, so it doesn't grow while reading.
// Both load benchmarks use this function, so the difference between them is the cost of Load and
// of the search object.
std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(path));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

void Load_RawRead(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(ReadFile(d.file).size());
    SetBytes(state, d.fileBytes);
}

void Load_Init(benchmark::State& state) {
    Data& d = Shared();
    for (auto _ : state) {
        IllegalWordsSearch search;
        // The read is part of the timed work. A ratio of 2 to the raw read therefore means that
        // loading costs as much again as reading the file.
        search.Load(ReadFile(d.file));
        benchmark::DoNotOptimize(search.CellCount());
    }
    SetBytes(state, d.fileBytes);
}

BENCHMARK(Filter_ContainsAny_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FindAll_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_Replace_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_FindAll_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(Filter_Replace_Whole)->Unit(benchmark::kMillisecond);
// The number of passes is fixed because each one is long: up to 20,000 words over 64 KiB come to
// about 1.3 billion bytes to search.
BENCHMARK(Naive_PerWord_Whole)->Unit(benchmark::kMillisecond)->Iterations(2);
#ifdef HALVOR_HAVE_HYPERSCAN
BENCHMARK(Hyperscan_ContainsAny_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_FindAll_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_FindAll_Whole)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_Replace_PerLine)->Unit(benchmark::kMillisecond);
BENCHMARK(Hyperscan_Replace_Whole)->Unit(benchmark::kMillisecond);
#endif
BENCHMARK(Compile_WordList)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Load_RawRead)->Unit(benchmark::kMillisecond);
BENCHMARK(Load_Init)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace halvor::bench

int main(int argc, char** argv) {
    using namespace halvor::bench;
    // This first call does all the preparation, so the corpus line can be printed before the
    // benchmarks start.
    const Data& d = Shared();
    std::printf("corpus: %zu lines, %.2f MiB; words: %zu; compiled: %zu cells, %.1f MB file\n", d.corpus.lines.size(),
                double(d.corpus.bytes) / (1 << 20), d.corpus.words.size(), d.search.CellCount(),
                double(d.fileBytes) / 1e6);
    // The second and third strings of a row must match the names under which the benchmarks are
    // registered. The Hyperscan ones are registered only when HALVOR_HAVE_HYPERSCAN is defined.
    const int status = RunAndPrint(
        argc, argv,
        {
            {"word filter ContainsAny per line vs Hyperscan", "Filter_ContainsAny_PerLine",
             "Hyperscan_ContainsAny_PerLine", Goal::AtLeast(1.5)},
            {"word filter FindAll per line vs Hyperscan", "Filter_FindAll_PerLine", "Hyperscan_FindAll_PerLine",
             Goal::AtLeast(1.5)},
            {"word filter Replace per line vs Hyperscan + copy", "Filter_Replace_PerLine", "Hyperscan_Replace_PerLine",
             Goal::AtLeast(1.5)},
            {"word filter FindAll, whole 1 MiB text, vs Hyperscan", "Filter_FindAll_Whole", "Hyperscan_FindAll_Whole",
             Goal::AtLeast(1.5)},
            {"word filter Replace, whole 1 MiB text, vs Hyperscan + copy", "Filter_Replace_Whole",
             "Hyperscan_Replace_Whole", Goal::AtLeast(1.5)},
            {"word filter FindAll, whole text, vs a search per word", "Filter_FindAll_Whole", "Naive_PerWord_Whole",
             Goal::None()},
            {"word file Init (read + load) vs a raw read of the file", "Load_Init", "Load_RawRead", Goal::AtMost(2)},
        });
    // Comes after the run because both load benchmarks read this file in every iteration.
    std::filesystem::remove(d.file);
    return status;
}
