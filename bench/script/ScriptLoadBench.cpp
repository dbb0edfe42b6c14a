// Loading a script asset (restore the substituted bytes, gunzip, compile) beside zlib's inflate alone
// on the same gzip bytes.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "hotupdate/index/GzipUtils.h"
#include "script/LuaFileUtils.h"
#include "script/LuaState.h"
#include "script/ScriptBundleBuilder.h"

namespace {

// A game-like module of about 40 KB: tables of data and small functions.
std::string MakeScript() {
    std::string s = "local M = {}\n";
    for (int i = 0; i < 400; ++i) {
        // Prices wrap below 1000: item 150 gets 1050 % 1000 = 50.
        s += "M.item" + std::to_string(i) + " = { id = " + std::to_string(i) + ", name = \"item_" + std::to_string(i) +
             "\", price = " + std::to_string(i * 7 % 1000) + ", tags = { \"a\", \"b\" } }\n";
        // Every tenth item also gets a function, 40 in all, so the compiler sees code as well as
        // data.
        if (i % 10 == 0)
            s += "function M.Price" + std::to_string(i) + "(n) local t = 0 for k = 1, n do t = t + M.item" +
                 std::to_string(i) + ".price * k end return t end\n";
    }
    return s + "return M\n";
}

struct Script {
    std::vector<std::uint8_t> source, gzip, asset;
    // The source must be filled first, since both the gzip bytes and the asset are made from it.
    Script() {
        std::string text = MakeScript();
        source.assign(text.begin(), text.end());
        gzip = halvor::GzipUtils::Compress(source);
        asset = halvor::ScriptBundleBuilder::EncodeScript(source);
    }
};

// Built on the first call and then shared. The benchmarks call it before their loops, so building
// is not timed and they all work on the same script.
const Script& TheScript() {
    static const Script script;
    return script;
}

void BM_ZlibInflate(benchmark::State& bench) {
    const auto& s = TheScript();
    // The uncompressed size is known, so one buffer allocated outside the loop holds the whole
    // output.
    std::vector<std::uint8_t> out(s.source.size());
    for (auto _ : bench) {
        z_stream z{};
        // Adding 16 to the window bits makes zlib expect a gzip header and trailer.
        inflateInit2(&z, 16 + MAX_WBITS);
        z.next_in = const_cast<Bytef*>(s.gzip.data());
        z.avail_in = static_cast<uInt>(s.gzip.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        // With Z_FINISH a single call must produce everything; any result other than Z_STREAM_END
        // counts as failure.
        int rc = inflate(&z, Z_FINISH);
        inflateEnd(&z);
        if (rc != Z_STREAM_END) bench.SkipWithError("inflate failed");
        benchmark::DoNotOptimize(out.data());
    }
    // Rates count uncompressed bytes in all three benchmarks, which makes them comparable.
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(s.source.size()));
}

void BM_ScriptDecodeGunzip(benchmark::State& bench) {
    const auto& s = TheScript();
    for (auto _ : bench) {
        auto source = halvor::LuaFileUtils::DecodeScript(s.asset);
        benchmark::DoNotOptimize(source.data());
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(s.source.size()));
}

void BM_ScriptDecodeGunzipLoad(benchmark::State& bench) {
    const auto& s = TheScript();
    halvor::LuaState state;
    for (auto _ : bench) {
        auto source = halvor::LuaFileUtils::DecodeScript(s.asset);
        // This compiles the chunk but does not run it.
        if (luaL_loadbuffer(state.L(), reinterpret_cast<const char*>(source.data()), source.size(), "@bench") != 0)
            bench.SkipWithError("script does not compile");
        // One value is on the stack either way, the compiled function or the error message, so
        // popping it keeps the reused state from growing.
        lua_pop(state.L(), 1);
    }
    bench.SetBytesProcessed(bench.iterations() * static_cast<std::int64_t>(s.source.size()));
}

BENCHMARK(BM_ZlibInflate);
BENCHMARK(BM_ScriptDecodeGunzip);
BENCHMARK(BM_ScriptDecodeGunzipLoad);

} // namespace
