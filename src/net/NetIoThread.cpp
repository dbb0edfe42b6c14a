/*
 * Runs one io_context on a static thread; the work guard keeps run() from returning while idle.
 */
#include "net/NetIoThread.h"

#include <optional>
#include <thread>

namespace halvor {

namespace {

struct IoThread {
    asio::io_context context{1};
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work{context.get_executor()};
    // Declared last, so context and guard exist before run() starts.
    std::thread thread{[this] { context.run(); }};

    ~IoThread() {
        work.reset();
        context.stop();
        thread.join();
    }
};

} // namespace

asio::io_context& NetIoThread::Context() {
    static IoThread io;
    return io.context;
}

} // namespace halvor
