// The process's memory as a log line every few seconds (--memory-every): resident size, the shell's
// heap as the allocator counts it, and the Lua heap; what a long run needs to see memory over time.
#pragma once
#include <chrono>

namespace halvor {

class MemoryReport {
public:
    explicit MemoryReport(double everySeconds);
    // Once a frame: logs at the first call and whenever the interval has passed since the last line.
    void Tick();

private:
    std::chrono::steady_clock::duration every_;
    std::chrono::steady_clock::time_point next_{};
};

} // namespace halvor
