// An HTTP server on 127.0.0.1 with an ephemeral port for tests: register routes on server(), then
// Start(); the destructor stops it and joins its thread.
#pragma once
#include <httplib.h>

#include <chrono>
#include <string>
#include <thread>

namespace halvortest {

class LoopbackHttpServer {
public:
    LoopbackHttpServer() {
        // One request per connection, so stopping never waits on an idle kept-alive client.
        server_.set_keep_alive_max_count(1);
    }
    ~LoopbackHttpServer() {
        if (!thread_.joinable()) return;
        server_.stop();
        thread_.join();
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    httplib::Server& server() { return server_; }

    void Start() {
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop() before the accept loop runs would be lost and the join would hang.
        for (int i = 0; i < 5000 && !server_.is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    int port() const { return port_; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string Url(const std::string& path) const { return Base() + path; }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

} // namespace halvortest
