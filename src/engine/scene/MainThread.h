// The one way back to the main thread: any thread posts a callable, the running player drains the
// queue once per frame (see the frame order in Player.h) and runs each callable there, in posting order.
//
// Lifetime: posts are accepted while a player exists. A post made while no player exists is dropped at
// once, and the player's destructor drops what is still pending (the callables are destroyed on the
// main thread without being run): work finishing after the loop has stopped finds nothing left to
// update. The queue itself is never destroyed, so a worker posting during process exit is safe.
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
};

} // namespace engine
