#include "engine/scene/MainThread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/Log.h"

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::vector<std::function<void()>> posted;
    std::vector<std::function<void()>> running; // kept between drains so steady frames reuse it
    bool open = false;
    std::uint64_t session = 0;
    std::atomic<std::thread::id> owner{}; // read without the lock on every IsCurrent
};

// Never destroyed: a worker thread may still post while static objects are torn down at exit.
Queue& TheQueue() {
    static Queue* queue = new Queue;
    return *queue;
}

} // namespace

bool MainThread::Post(std::function<void()> work) {
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (q.open) {
            q.posted.push_back(std::move(work));
            return true;
        }
    }
    return false; // `work` is destroyed here, outside the lock
}

bool MainThread::IsCurrent() { return TheQueue().owner.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

bool MainThread::IsOtherThread() {
    const std::thread::id owner = TheQueue().owner.load(std::memory_order_relaxed);
    return owner != std::thread::id() && owner != std::this_thread::get_id();
}

void MainThread::FailOffMainThread(const char* entry) {
    // Straight to the standard error: the log's listeners are main-thread code themselves.
    std::fprintf(stderr, "%s called off the main thread; post it with engine::MainThread::Post\n", entry);
    std::fflush(stderr);
    std::abort();
}

std::uint64_t MainThread::Session() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.session;
}

std::size_t MainThread::Pending() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    return q.posted.size();
}

void MainThread::Open() {
    auto& q = TheQueue();
    std::lock_guard lock(q.mutex);
    q.open = true;
    ++q.session;
    q.owner.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void MainThread::Drain() {
    auto& q = TheQueue();
    {
        std::lock_guard lock(q.mutex);
        if (q.posted.empty()) return;
        q.running.swap(q.posted);
    }
    for (auto& work : q.running) {
        try {
            work();
        } catch (const std::exception& e) {
            Log::Error(std::string("main-thread work failed: ") + e.what());
        } catch (...) {
            Log::Error("main-thread work failed");
        }
    }
    q.running.clear();
}

void MainThread::Close() {
    auto& q = TheQueue();
    std::vector<std::function<void()>> dropped;
    {
        std::lock_guard lock(q.mutex);
        q.open = false;
        q.owner.store(std::thread::id(), std::memory_order_relaxed);
        dropped.swap(q.posted);
    }
    // Destroyed here, on the main thread, without running.
}

} // namespace engine
