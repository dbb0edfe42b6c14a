// Background jobs on a shared pool of worker threads. Results go back to the main thread through
// MainThread::Post (or the locked queues their owners keep as their own data).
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
