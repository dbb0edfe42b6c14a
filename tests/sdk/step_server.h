// The statistics point server of the tests, on 127.0.0.1 with an ephemeral port: records every step
// report and answers with a chosen text.
#pragma once
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace steptest {

class StepServer {
public:
    StepServer() {
        server_.Post("/point.ashx", [this](const httplib::Request& req, httplib::Response& res) {
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                reply = reply_;
            }
            changed_.notify_all();
            res.set_content(reply, "text/plain");
        });
        server_.set_keep_alive_max_count(1); // one report per connection, so stopping never waits
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the loop runs would be lost and the join would hang.
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~StepServer() {
        server_.stop();
        thread_.join();
    }
    std::string Host() const { return "http://127.0.0.1:" + std::to_string(port_); }
    void Reply(std::string text) {
        std::lock_guard lock(mutex_);
        reply_ = std::move(text);
    }
    // Waits (bounded) until n reports arrived; returns what arrived.
    std::vector<std::string> WaitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::seconds(5), [&] { return bodies_.size() >= n; });
        return bodies_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> bodies_;
    std::string reply_;
};

} // namespace steptest
