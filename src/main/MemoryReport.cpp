#include "main/MemoryReport.h"

#include <malloc.h>
#include <unistd.h>

#include <fmt/format.h>

#include <fstream>

#include "app/startup/AppMgr.h"
#include "engine/scene/Log.h"
#include "script/LuaMgr.h"

namespace halvor {
namespace {

constexpr double MB = 1024.0 * 1024.0;

double ResidentMb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / MB;
}

// In use, not what the allocator keeps for reuse: freed memory still resident counts as the rest.
double ShellHeapMb() {
    const struct mallinfo2 info = ::mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / MB;
}

// What collectgarbage("count") says; 0 before the scripts start. The Lua runtime has its own
// allocator, so this is not part of the shell's heap.
double LuaHeapMb() {
    auto* mgr = dynamic_cast<LuaMgr*>(AppMgr::ScriptManager());
    lua_State* L = mgr ? mgr->State() : nullptr;
    if (!L) return 0;
    return (lua_gc(L, LUA_GCCOUNT, 0) * 1024.0 + lua_gc(L, LUA_GCCOUNTB, 0)) / MB;
}

} // namespace

MemoryReport::MemoryReport(double everySeconds)
    : every_(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
          std::chrono::duration<double>(everySeconds))) {}

void MemoryReport::Tick() {
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + every_;
    const double rss = ResidentMb(), heap = ShellHeapMb(), lua = LuaHeapMb();
    engine::Log::Info(fmt::format("memory: rss {:.1f} MB, shell heap {:.1f} MB, lua heap {:.1f} MB, rest {:.1f} MB",
                                  rss, heap, lua, rss - heap - lua));
}

} // namespace halvor
