// Background jobs on a shared pool of worker threads. Results go back to the main thread through the
// locked queues of their owners.
#pragma once
#include <functional>

namespace engine {

class ThreadPool {
public:
    static void Post(std::function<void()> job);
    // Waits for the queued jobs and stops the workers; the next Post starts a new pool.
    static void Shutdown();
};

} // namespace engine
