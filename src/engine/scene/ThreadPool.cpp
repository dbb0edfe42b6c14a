#include "engine/scene/ThreadPool.h"

#include <asio/post.hpp>
#include <asio/thread_pool.hpp>

#include <memory>
#include <mutex>

#include "engine/scene/Log.h"

namespace engine {
namespace {
std::mutex g_mutex;
std::unique_ptr<asio::thread_pool> g_pool;
} // namespace

void ThreadPool::Post(std::function<void()> job) {
    std::lock_guard lock(g_mutex);
    if (!g_pool) g_pool = std::make_unique<asio::thread_pool>(4);
    asio::post(*g_pool, [job = std::move(job)] {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("background job failed: ") + e.what());
        }
    });
}

void ThreadPool::Shutdown() {
    std::unique_ptr<asio::thread_pool> pool;
    {
        std::lock_guard lock(g_mutex);
        pool = std::move(g_pool);
    }
    if (pool) pool->join();
}

} // namespace engine
