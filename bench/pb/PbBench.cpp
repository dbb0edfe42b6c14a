// Encode and decode of a player with 20 items, a map of stats and Chinese text: through pb from a Lua
// loop, through the module scripts had before, and through libprotobuf's generated code.
#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "BenchTable.h"
#include "game.pb.h"
#include "pb/previous/PreviousPbModule.h"
#include "script/LuaLibraries.h"
#include "script/LuaState.h"

namespace {

// Calls made by the Lua loop for each entry from C++. This spreads the cost of the entry over 100
// calls, and MeasureLua divides by the same number.
constexpr int kCallsPerRun = 100;

// The set-up part runs once and checks the inputs: pb must decode its own bytes, and both modules
// must encode the player to the same length. Only lengths are compared; protobuf does not fix the
// order of map entries, so equal messages may differ in their bytes. The four functions at the end
// are the timed loops, and they are global so that C++ can fetch them by name.
const char* kScript = R"(
local pb, previous, descriptor = require 'pb', PreviousPb, PbBenchDescriptor
assert(pb.loadfile(descriptor))
assert(previous.loadfile(descriptor))
local items = {}
for i = 1, 20 do
    items[i] = { id = 1000 + i, name = '神圣之剑·第' .. i .. '把', count = i * 3, quality = i % 5, bound = i % 2 == 0,
                 gems = { 101, 202, 303 }, expires = 1700000000 + i }
end
local player = {
    id = 10001234, name = '龙之骑士·艾琳', level = 87, gold = 1234567890123, guild = '星辰公会', items = items,
    stats = { ['攻击'] = 1520, ['防御'] = 980, ['生命'] = 15000, ['暴击'] = 25, ['速度'] = 130, ['命中'] = 95,
              ['闪避'] = 40, ['魔法'] = 700 },
    titles = { '屠龙者', '传奇冒险家' }, x = 102.5, y = -33.25,
}
PlayerBytes = pb.encode('game.Player', player)
local decoded = pb.decode('game.Player', PlayerBytes)
assert(decoded.items[20].name == items[20].name and decoded.stats['生命'] == 15000)
assert(#previous.encode('game.Player', player) == #PlayerBytes)
function PbEncode(n) local s for _ = 1, n do s = pb.encode('game.Player', player) end return s end
function PbDecode(n) local t for _ = 1, n do t = pb.decode('game.Player', PlayerBytes) end return t end
function PreviousEncode(n) local s for _ = 1, n do s = previous.encode('game.Player', player) end return s end
function PreviousDecode(n) local t for _ = 1, n do t = previous.decode('game.Player', PlayerBytes) end return t end
)";

// Prepares one Lua state and one generated message holding the same player. The order in the
// constructor matters: the libraries and the two globals must exist before the script runs, and
// the script must have run before PlayerBytes can be read.
struct Fixture {
    Fixture() {
        halvor::LuaLibraries::OpenAll(state.L());
        halvor::previous::OpenPb(state.L());
        // Takes the value that OpenPb left on top of the stack and stores it under the name the
        // script reads.
        lua_setglobal(state.L(), "PreviousPb");
        lua_pushstring(state.L(), PB_BENCH_DESCRIPTOR);
        lua_setglobal(state.L(), "PbBenchDescriptor");
        if (!state.DoString(kScript, "pb bench")) throw std::runtime_error("the pb bench script failed");
        lua_getglobal(state.L(), "PlayerBytes");
        size_t length = 0;
        const char* data = lua_tolstring(state.L(), -1, &length);
        // Copied before the pop, since Lua may free the string once nothing refers to it. The
        // explicit length matters because encoded bytes can contain zeros.
        bytes.assign(data, length);
        lua_pop(state.L(), 1);
        // Checks that the generated code accepts the bytes made by pb, and fills the message that
        // the generated encode benchmark serializes.
        if (!player.ParseFromString(bytes)) throw std::runtime_error("generated code cannot parse pb's bytes");
    }
    // Calls a global script function with the loop count and discards its one result, so the stack
    // is as high afterwards as before.
    void Run(const char* function) {
        lua_getglobal(state.L(), function);
        lua_pushinteger(state.L(), kCallsPerRun);
        lua_call(state.L(), 1, 1);
        lua_pop(state.L(), 1);
    }
    halvor::LuaState state;
    std::string bytes;
    game::Player player;
};

// Built by the first benchmark that asks for it, before its timed loop.
Fixture& Shared() {
    static Fixture fixture;
    return fixture;
}

void MeasureLua(benchmark::State& bench, const char* function) {
    Fixture& fixture = Shared();
    // Read after Shared() has returned, so the allocations of the set-up are not counted.
    const long long before = AllocationCount();
    for (auto _ : bench) fixture.Run(function);
    halvor::bench::SetPerOp(bench, kCallsPerRun, before);
}

void BM_PbEncode(benchmark::State& bench) { MeasureLua(bench, "PbEncode"); }
void BM_PbDecode(benchmark::State& bench) { MeasureLua(bench, "PbDecode"); }
void BM_PreviousEncode(benchmark::State& bench) { MeasureLua(bench, "PreviousEncode"); }
void BM_PreviousDecode(benchmark::State& bench) { MeasureLua(bench, "PreviousDecode"); }

void BM_GeneratedEncode(benchmark::State& bench) {
    Fixture& fixture = Shared();
    // Declared outside the loop, so its capacity is reused and the string does not have to grow
    // again after the first iteration.
    std::string out;
    const long long before = AllocationCount();
    for (auto _ : bench) {
        fixture.player.SerializeToString(&out);
        benchmark::DoNotOptimize(out.data());
    }
    halvor::bench::SetPerOp(bench, 1, before);
}

void BM_GeneratedDecode(benchmark::State& bench) {
    Fixture& fixture = Shared();
    const long long before = AllocationCount();
    for (auto _ : bench) {
        // A new message for each parse, so the cost of creating its nested objects counts, as it
        // does for the Lua decoders, which return new tables.
        game::Player player;
        benchmark::DoNotOptimize(player.ParseFromString(fixture.bytes));
    }
    halvor::bench::SetPerOp(bench, 1, before);
}

BENCHMARK(BM_GeneratedEncode);
BENCHMARK(BM_GeneratedDecode);
BENCHMARK(BM_PbEncode);
BENCHMARK(BM_PbDecode);
BENCHMARK(BM_PreviousEncode);
BENCHMARK(BM_PreviousDecode);

} // namespace

int main(int argc, char** argv) {
    using halvor::bench::Goal;
    // The names must match the registered functions. Several rows reuse a benchmark, so one
    // measurement can appear against different baselines.
    return halvor::bench::RunAndPrint(
        argc, argv,
        {
            {"pb.encode of a game message from Lua vs generated C++ serializing", "BM_PbEncode", "BM_GeneratedEncode",
             Goal::AtMost(8)},
            {"pb.decode of a game message from Lua vs generated C++ parsing", "BM_PbDecode", "BM_GeneratedDecode",
             Goal::AtMost(4)},
            {"previous pb module encode vs generated C++ serializing", "BM_PreviousEncode", "BM_GeneratedEncode",
             Goal::None()},
            {"previous pb module decode vs generated C++ parsing", "BM_PreviousDecode", "BM_GeneratedDecode",
             Goal::None()},
            {"pb.encode vs the previous module", "BM_PbEncode", "BM_PreviousEncode", Goal::None()},
            {"pb.decode vs the previous module", "BM_PbDecode", "BM_PreviousDecode", Goal::None()},
        });
}
