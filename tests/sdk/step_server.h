// The statistics point server of the tests, on 127.0.0.1 with an ephemeral port: records every step
// report and answers with a chosen text.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "common/LoopbackHttpServer.h"

namespace steptest {

class StepServer {
public:
    StepServer() {
        http_.server().Post("/point.ashx", [this](const httplib::Request& req, httplib::Response& res) {
            std::string reply;
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
                reply = reply_;
            }
            changed_.notify_all();
            res.set_content(reply, "text/plain");
        });
        http_.Start();
    }
    std::string Host() const { return http_.Base(); }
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
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> bodies_;
    std::string reply_;
    halvortest::LoopbackHttpServer http_; // last: stopped before what its handler uses goes away
};

} // namespace steptest
