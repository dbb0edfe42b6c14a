// Web requests against a loopback server, stepped by the manual clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <mutex>
#include <set>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/LoopbackHttpServer.h"
#include "engine/platform/Application.h"
#include "engine/io/HttpRequest.h"
#include "engine/io/HttpTransport.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"

using namespace engine;

namespace {

// Waits (bounded) until the condition holds.
template <class F> bool Eventually(F condition, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    auto until = std::chrono::steady_clock::now() + limit;
    // The condition is tested before the deadline, so it runs at least once. It may also do work,
    // as callers step the player inside it.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Gives each test a loopback server with three routes and a player on the manual clock. Requests
// make their progress visible only as frames are stepped, which Finish does.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        // 10000 bytes exceed two full chunks of 4096, so the body needs at least three deliveries.
        http.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "application/octet-stream");
        });
        // Refuses just this one range and otherwise answers with the whole text, which lets the
        // transport test use the same route without a header.
        http.server().Get("/range", [](const httplib::Request& req, httplib::Response& res) {
            if (req.get_header_value("Range") == "bytes=100-") {
                res.status = 416;
                return;
            }
            res.set_content("whole", "text/plain");
        });
        http.server().Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(req.get_header_value("Content-Type") + "|" + req.body, "text/plain");
        });
        http.Start();
    }
    void TearDown() override {
        // Reachability is set on the Application class and not on the player, so the offline
        // test's setting would otherwise reach the next test.
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    std::string Url(const std::string& path) { return http.Url(path); }
    // Steps frames until the request is done, for at most five seconds of real time.
    void Finish(const std::shared_ptr<HttpRequest>& r) {
        // A failed ASSERT leaves only this helper; the calling test goes on with its own checks.
        ASSERT_TRUE(Eventually(
            [&] {
                if (!r->IsDone()) player.Step();
                return r->IsDone();
            },
            std::chrono::seconds(5)));
    }

    Player player{ClockKind::Manual};
    halvortest::LoopbackHttpServer http;
};

} // namespace

TEST_F(HttpTest, BodyArrivesInChunksOfAtMost4096BytesOnTheMainThread) {
    auto r = HttpRequest::Get(Url("/big"));
    std::size_t total = 0, largest = 0;
    auto mainThread = std::this_thread::get_id();
    bool onMain = true;
    // Runs inside Finish on the thread that steps the player, so the captured locals need no lock.
    r->SetReceiver([&](const std::uint8_t*, std::size_t n) {
        total += n;
        largest = std::max(largest, n);
        onMain = onMain && std::this_thread::get_id() == mainThread;
        return true;
    });
    bool completed = false;
    r->SetOnCompleted([&](HttpRequest& done) { completed = done.error().empty(); });
    r->Send();
    Finish(r);
    EXPECT_EQ(total, 10000u);
    EXPECT_LE(largest, HttpRequest::MaxChunk);
    EXPECT_TRUE(onMain);
    EXPECT_TRUE(completed);
    EXPECT_EQ(r->responseCode(), 200);
    EXPECT_EQ(r->expectedBytes(), 10000u);
}

TEST_F(HttpTest, ErrorTextsAreTheOnesCallersCompare) {
    auto range = HttpRequest::Get(Url("/range"));
    range->SetRequestHeader("Range", "bytes=100-");
    range->Send();
    Finish(range);
    EXPECT_EQ(range->error(), "HTTP/1.1 416 Range Not Satisfiable");

    // Relies on nothing listening on port 1 of the local machine.
    auto refused = HttpRequest::Get("http://127.0.0.1:1/x");
    refused->Send();
    Finish(refused);
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");

    // The server is still running here, so the failure comes from the reported reachability alone.
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    auto offline = HttpRequest::Get(Url("/big"));
    offline->Send();
    Finish(offline);
    EXPECT_EQ(offline->error(), "No Internet Connection");
}

TEST_F(HttpTest, PostsCarryTheirBodyAndFilesReadLocally) {
    auto post = HttpRequest::PostForm(Url("/echo"), {{"a", "1 2"}, {"b", "&"}});
    post->Send();
    Finish(post);
    // A space in a form value is sent as %20, not as a plus sign, and an ampersand as %26 so that
    // it cannot split the pair.
    EXPECT_EQ(post->text(), "application/x-www-form-urlencoded|a=1%202&b=%26");

    auto file = std::filesystem::temp_directory_path() / "halvor-http-file.txt";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // request reads it.
    std::ofstream(file) << "local bytes";
    auto local = HttpRequest::Get("file://" + file.string());
    local->Send();
    Finish(local);
    EXPECT_EQ(local->error(), "");
    EXPECT_EQ(local->text(), "local bytes");
}

TEST_F(HttpTest, AbortingFromTheReceiverEndsTheRequest) {
    auto r = HttpRequest::Get(Url("/big"));
    // Returning false from the receiver ends the request with the same error text as calling
    // Abort.
    r->SetReceiver([](const std::uint8_t*, std::size_t) { return false; });
    r->Send();
    Finish(r);
    EXPECT_EQ(r->error(), "Request aborted");
}

namespace {

// Builds a request for the transport directly, below HttpRequest; with only a URL it is a GET
// without body or headers.
HttpExchange Exchange(std::string url, std::string method = "GET", std::string body = {},
                      std::vector<std::pair<std::string, std::string>> headers = {}) {
    HttpExchange x;
    x.url = std::move(url);
    x.method = std::move(method);
    x.body = std::move(body);
    x.headers = std::move(headers);
    return x;
}

} // namespace

TEST_F(HttpTest, RequestsToOneHostReuseTheirConnection) {
    halvortest::LoopbackHttpServer keeping;
    // Well above the five requests below, so the server does not close the connection on its own
    // account in between.
    keeping.server().set_keep_alive_max_count(100);
    keeping.server().set_keep_alive_timeout(1);
    std::mutex mutex;
    std::set<int> clientPorts; // each connection comes from its own port
    // Handlers run on the server's threads, hence the lock around the set shared with the test.
    keeping.server().Get("/n", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        clientPorts.insert(req.remote_port);
        res.set_content("n", "text/plain");
    });
    keeping.Start();
    for (int i = 0; i < 5; ++i) {
        auto r = HttpRequest::Get(keeping.Url("/n"));
        r->Send();
        // Each request is finished before the next begins; requests running side by side could not
        // share one connection in this way.
        Finish(r);
        EXPECT_EQ(r->text(), "n");
    }
    HttpRequest::Shutdown(); // closes the kept connection, so the server stops without waiting on it
    std::lock_guard lock(mutex);
    EXPECT_EQ(clientPorts.size(), 1u);
}

TEST_F(HttpTest, AbortStopsTheBytesAtOnce) {
    halvortest::LoopbackHttpServer slow;
    // Written by a server thread and read by the test, so it has to be atomic.
    std::atomic<bool> serverSawTheEnd{false};
    slow.server().Get("/drip", [&](const httplib::Request&, httplib::Response& res) {
        res.set_chunked_content_provider("application/octet-stream", [&](std::size_t, httplib::DataSink& sink) {
            // Sends 4096 bytes about every 10 ms, at least 3 s in all, so the transfer is still
            // under way when the test aborts it.
            for (int i = 0; i < 300; ++i) {
                if (!sink.write(std::string(4096, 'd').data(), 4096)) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            serverSawTheEnd = true;
            sink.done();
            return true;
        });
    });
    slow.Start();
    auto r = HttpRequest::Get(slow.Url("/drip"));
    std::size_t received = 0;
    bool completed = false;
    r->SetReceiver([&](const std::uint8_t*, std::size_t n) {
        received += n;
        return true;
    });
    r->SetOnCompleted([&](HttpRequest&) { completed = true; });
    r->Send();
    // Steps until the first bytes have arrived, so that the abort hits a running transfer and not
    // a request still connecting.
    ASSERT_TRUE(Eventually([&] {
        player.Step();
        return received > 0;
    }));
    r->Abort();
    const std::size_t atAbort = received;
    // The request is done as soon as Abort returns, with no further frame.
    EXPECT_TRUE(r->IsDone());
    EXPECT_EQ(r->error(), "Request aborted");
    // The server's writes fail soon: the connection is gone, not merely ignored.
    EXPECT_TRUE(Eventually([&] {
        player.Step();
        return serverSawTheEnd.load();
    }));
    // Frames were stepped since the abort, yet the receiver got nothing more. The completion
    // callback stays silent as well.
    EXPECT_EQ(received, atAbort);
    EXPECT_FALSE(completed);
}

TEST_F(HttpTest, TransportCompletesOnItsWorkerAndWaitsForBlockingCallers) {
    std::promise<std::thread::id> where;
    std::promise<std::string> nested;
    HttpHooks hooks;
    // Called on the transport's worker thread, so results go back through promises. The captured
    // locals must live until both are set.
    hooks.done = [&](HttpOutcome&& outcome) {
        where.set_value(std::this_thread::get_id());
        // A blocking call from the worker itself runs there instead of waiting on itself.
        nested.set_value(outcome.failure == HttpFailure::None ? HttpTransport::Perform(Exchange(Url("/range"))).body
                                                              : "");
    };
    // Unlike HttpRequest, this needs no frame steps; the player is not used in this test.
    HttpTransport::Start(Exchange(Url("/big")), std::move(hooks));
    auto thread = where.get_future();
    auto text = nested.get_future();
    // Waits with a limit, so a worker blocked on its own nested call shows up as a failure here.
    // The thread id was set before this value and is therefore ready too.
    ASSERT_EQ(text.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_NE(thread.get(), std::this_thread::get_id());
    EXPECT_EQ(text.get(), "whole");

    HttpOutcome posted = HttpTransport::Perform(Exchange(Url("/echo"), "POST", "b", {{"Content-Type", "text/x"}}));
    EXPECT_EQ(posted.failure, HttpFailure::None);
    EXPECT_EQ(posted.body, "text/x|b");
    // A blocking call reports a refused connection through the outcome, as a failure kind plus a
    // detail text.
    HttpOutcome refused = HttpTransport::Perform(Exchange("http://127.0.0.1:1/"));
    EXPECT_EQ(refused.failure, HttpFailure::CannotConnect);
    EXPECT_FALSE(refused.detail.empty());
}
