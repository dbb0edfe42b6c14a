// The one way back to the main thread: any thread posts a callable, the running player drains the
// queue once per frame (see the frame order in Player.h) and runs each callable there, in posting order.
//
// Lifetime: posts are accepted while a player exists. A post made while no player exists is dropped at
// once, and the player's destructor drops what is still pending (the callables are destroyed on the
// main thread without being run): work finishing after the loop has stopped finds nothing left to
// update. The queue itself is never destroyed, so a worker posting during process exit is safe.
//
// The main thread is the thread that created the running player; each player claims its own thread
// (tests create theirs on the test's thread, one after another). While no player exists there is no
// main thread: setting objects up before the first player, or tests without one, break no rule.
#pragma once
#include <cstdint>
#include <functional>

namespace engine {

class MainThread {
public:
    // Any thread. Returns false when the callable was dropped because no player exists.
    static bool Post(std::function<void()> work);
    // True on the thread that created the running player.
    static bool IsCurrent();
    // The rule of a main-thread-only class, at its entry points: MainThread::Check("Player::Step").
    // Reached on another thread while a player runs, it writes "Player::Step called off the main
    // thread; post it with engine::MainThread::Post" to the standard error and aborts. Checked in debug
    // and sanitizer builds (HALVOR_THREAD_CHECKS), compiled out of the optimised ones.
    static void Check([[maybe_unused]] const char* entry) {
#if HALVOR_THREAD_CHECKS
        if (IsOtherThread()) FailOffMainThread(entry);
#endif
    }
    // Counts the players created so far: work started under one player can tell when it finishes
    // under another (a test that ended and the next one that began).
    static std::uint64_t Session();
    // Callables waiting for the next drain; any thread.
    static std::size_t Pending();

private:
    friend class Player;
    static void Open();
    // Runs what was posted before the call; callables posted meanwhile wait for the next drain. A
    // callable that throws is logged and the rest still run.
    static void Drain();
    static void Close();
    // A player runs and the caller is not on its thread.
    static bool IsOtherThread();
    [[noreturn]] static void FailOffMainThread(const char* entry);
};

} // namespace engine
