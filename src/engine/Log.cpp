/*
 * Sends each line to stderr and to the registered listeners. The mutex guards the listener list
 * and keeps echoed lines whole, while the two switches are atomics that can be flipped without it.
 */
#include "engine/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextToken = 1;
};

// Built on first use, so logging works from other static initializers.
LogState& State() {
    static LogState state;
    return state;
}

std::atomic<bool> g_enabled{true};
std::atomic<bool> g_echo{true};

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
    }
    return "";
}

} // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    // A string_view need not end in a zero, which the %s below requires.
    std::string line(text);
    std::vector<Listener> listeners;
    {
        std::lock_guard lock(State().mutex);
        if (g_echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
        listeners.reserve(State().listeners.size());
        // Works on copies, so a listener removed by another thread during a write may still
        // receive that line.
        for (auto& [token, listener] : State().listeners) listeners.push_back(listener);
    }
    // Called outside the lock so a listener may log or unsubscribe.
    for (auto& listener : listeners) listener(level, line);
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }
void Log::SetEcho(bool on) { g_echo = on; }

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    // Tokens count up and are not reused, so removing an old one cannot hit a newer listener.
    int token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

void Log::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    auto& ls = State().listeners;
    std::erase_if(ls, [token](auto& entry) { return entry.first == token; });
}

} // namespace engine
