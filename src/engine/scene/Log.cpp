/*
 * Prints log lines to the standard error and passes them to registered listeners. The three level
 * methods go through Write, which prints and copies both listener lists under one mutex and calls
 * the copies after releasing it. The on/off and echo switches are atomics, so they can be changed
 * without that lock.
 */
#include "engine/scene/Log.h"

#include <execinfo.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {
namespace {

struct LogState {
    // Guards both lists and nextToken. It is also held while a line is printed, so lines from two
    // threads come out one after the other.
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    std::vector<std::pair<int, Log::MessageListener>> messageListeners;
    // Shared by both lists, so a token stands for one listener across the two.
    int nextToken = 1;
};

// Built on the first call, so code running during static initialisation can already log.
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

LogType TypeOf(LogLevel level) {
    switch (level) {
    case LogLevel::Warning: return LogType::Warning;
    case LogLevel::Error: return LogType::Error;
    default: return LogType::Log;
    }
}

// The calling frames, one per line, below the log's own.
std::string StackTrace() {
    void* frames[32];
    const int count = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, count);
    std::string trace;
    // Frames 0 to 2 are StackTrace, Write and the level method, provided none is inlined: of 10
    // frames, 7 are kept. If names is null the trace stays empty.
    for (int i = 3; names && i < count; ++i) trace += std::string(names[i]) + "\n";
    // The names come in one block, so a single free releases them all.
    std::free(names);
    return trace;
}

} // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
    }
    return "";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
    if (!g_enabled.load(std::memory_order_relaxed)) return;
    // "%s" needs a terminated string, which a view does not promise.
    std::string line(text);
    std::vector<Listener> listeners;
    std::vector<MessageListener> messageListeners;
    {
        std::lock_guard lock(State().mutex);
        if (g_echo) std::fprintf(stderr, "%s%s\n", Prefix(level), line.c_str());
        listeners.reserve(State().listeners.size());
        for (auto& [token, listener] : State().listeners) listeners.push_back(listener);
        for (auto& [token, listener] : State().messageListeners) messageListeners.push_back(listener);
    }
    // Called outside the lock so a listener may log or unsubscribe.
    for (auto& listener : listeners) listener(level, line);
    if (messageListeners.empty()) return;
    const std::string trace = level == LogLevel::Info ? std::string() : StackTrace();
    for (auto& listener : messageListeners) listener(line, trace, TypeOf(level));
}

void Log::SetEnabled(bool on) { g_enabled = on; }
bool Log::Enabled() { return g_enabled; }
void Log::SetEcho(bool on) { g_echo = on; }

int Log::AddListener(Listener listener) {
    std::lock_guard lock(State().mutex);
    int token = State().nextToken++;
    State().listeners.emplace_back(token, std::move(listener));
    return token;
}

int Log::AddMessageListener(MessageListener listener) {
    std::lock_guard lock(State().mutex);
    int token = State().nextToken++;
    State().messageListeners.emplace_back(token, std::move(listener));
    return token;
}

// An unknown token removes nothing. A Write that has already copied the lists may still call the
// removed listener.
void Log::RemoveListener(int token) {
    std::lock_guard lock(State().mutex);
    std::erase_if(State().listeners, [token](auto& entry) { return entry.first == token; });
    std::erase_if(State().messageListeners, [token](auto& entry) { return entry.first == token; });
}

} // namespace engine
