// Web requests against a loopback server, stepped by the manual clock.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "common/LoopbackHttpServer.h"
#include "engine/Application.h"
#include "engine/HttpRequest.h"
#include "engine/Log.h"
#include "engine/Player.h"

using namespace engine;

namespace {

class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        http.server().Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(10000, 'x'), "application/octet-stream");
        });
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
        Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
    }
    std::string Url(const std::string& path) { return http.Url(path); }
    // Steps frames until the request is done, for at most five seconds of real time.
    void Finish(const std::shared_ptr<HttpRequest>& r) {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!r->IsDone() && std::chrono::steady_clock::now() < until) {
            player.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(r->IsDone());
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

    auto refused = HttpRequest::Get("http://127.0.0.1:1/x");
    refused->Send();
    Finish(refused);
    EXPECT_EQ(refused->error(), "Cannot connect to destination host");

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
    EXPECT_EQ(post->text(), "application/x-www-form-urlencoded|a=1%202&b=%26");

    auto file = std::filesystem::temp_directory_path() / "halvor-http-file.txt";
    std::ofstream(file) << "local bytes";
    auto local = HttpRequest::Get("file://" + file.string());
    local->Send();
    Finish(local);
    EXPECT_EQ(local->error(), "");
    EXPECT_EQ(local->text(), "local bytes");
}

TEST_F(HttpTest, AbortingFromTheReceiverEndsTheRequest) {
    auto r = HttpRequest::Get(Url("/big"));
    r->SetReceiver([](const std::uint8_t*, std::size_t) { return false; });
    r->Send();
    Finish(r);
    EXPECT_EQ(r->error(), "Request aborted");
}
