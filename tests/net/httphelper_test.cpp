// The HTTP helper against a real server on 127.0.0.1: blocking posts, asynchronous posts with their
// watchdog, failures, and the statistics progress record.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Settings.h"
#include "common/LoopbackHttpServer.h"
#include "common/LoopbackPort.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/io/Preferences.h"
#include "net/GameDataAnalysisTool.h"
#include "net/HttpHelper.h"
#include "sdk/SDKInterfacePC.h"
#include "sdk/SDKWrapper.h"
#include "sdk/SdkUtils.h"

using namespace halvor;
using namespace std::chrono_literals;

namespace {

// What the server saw of one request.
struct Seen {
    std::string path, body, contentType, connection, version;
    // Kept beside the text because a missing header and an empty one both read back as an empty
    // string.
    bool hasContentType = false;
};

// A loopback server on an ephemeral port. "/slow" answers after 5 seconds unless released first.
class LocalServer {
public:
    // Each handler records the request before it fills in the reply, so once a client has its
    // answer the matching entry is already in `seen_`. The routes are registered before Start() so
    // that no request can arrive ahead of its handler.
    LocalServer() {
        // Runs on the server's threads, hence the lock. The handlers copy this lambda, but it
        // holds just `this`, so the copies all append to the same list.
        auto record = [this](const httplib::Request& req) {
            std::lock_guard lock(mutex_);
            // Positional initialisation: the order must follow the fields of Seen, with the flag
            // last.
            seen_.push_back({req.path, req.body, req.get_header_value("Content-Type"),
                             req.get_header_value("Connection"), req.version, req.has_header("Content-Type")});
            arrived_.notify_all();
        };
        http_.server().Post("/echo", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("  ok \r\n", "text/plain");
        });
        http_.server().Post("/zero", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("0", "text/plain");
        });
        http_.server().Post("/missing", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.status = 404;
        });
        // record() must finish before the lock below is taken, since it locks the same
        // non-recursive mutex. While the handler waits the mutex is free again, so WaitFor() and
        // the destructor can still get in.
        http_.server().Post("/slow", [this, record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, 5s, [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        http_.server().Post("/Statistical.ashx", [record](const httplib::Request& req, httplib::Response& res) {
            record(req);
            res.set_content("0", "text/plain");
        });
        http_.Start();
    }

    // Frees a "/slow" handler that is still waiting, so stopping the server need not sit out the 5
    // seconds. The flag changes under the mutex; otherwise a handler that had just tested it, but
    // was not yet asleep, could miss the notification.
    ~LocalServer() {
        {
            std::lock_guard lock(mutex_);
            release_ = true;
        }
        released_.notify_all();
    }

    std::string Base() const { return http_.Base(); }
    std::string Url(const std::string& path) const { return Base() + path; }

    // Waits (bounded) for the n-th request to arrive.
    Seen WaitFor(std::size_t n) {
        std::unique_lock lock(mutex_);
        // n counts from 1 over the server's whole life, so a test's second request is WaitFor(2),
        // whatever its path. Zero is not a valid n, as it would index before the first entry. On a
        // time-out an empty Seen comes back, and the caller's comparisons fail instead of the test
        // hanging.
        if (!arrived_.wait_for(lock, 5s, [&] { return seen_.size() >= n; })) return {};
        return seen_[n - 1];
    }

private:
    // Guards `seen_` and `release_`, which the server's threads and the test thread share.
    std::mutex mutex_;
    std::condition_variable arrived_, released_;
    std::vector<Seen> seen_;
    bool release_ = false;
    halvortest::LoopbackHttpServer http_; // last: stopped before what its handlers use goes away
};

// An address where nothing listens: a loopback port that was just bound and let go.
std::string ClosedUrl() { return "http://127.0.0.1:" + std::to_string(halvortest::FreeLoopbackPort()) + "/"; }

// One asynchronous outcome, and the thread it arrived on.
struct Outcome {
    bool success = false;
    std::string text;
    std::thread::id thread;
};

// Turns one callback into something a test can wait for. It serves a single request: a second call
// would throw from set_value, and Get() cannot be used again once it has returned an outcome. The
// callback points back at this object, which therefore has to outlive the request.
class AsyncWait {
public:
    HttpRequestCallback Callback() {
        return halvor::HttpRequestCallback([this](bool success, const std::string& text) {
            promise_.set_value({success, text, std::this_thread::get_id()});
        });
    }
    std::optional<Outcome> Get(std::chrono::milliseconds limit = 5000ms) {
        // A time-out leaves the future untouched, so Get() may be called again after nullopt.
        if (future_.wait_for(limit) != std::future_status::ready) return std::nullopt;
        return future_.get();
    }

private:
    std::promise<Outcome> promise_;
    // Must stay below `promise_`, because members are initialised in declaration order and this
    // one reads the promise.
    std::future<Outcome> future_ = promise_.get_future();
};

} // namespace

// The "/echo" route answers with "  ok \r\n", so getting "ok" shows that blanks and line ends are
// cut on both sides. The Chinese characters must arrive as the same bytes, without
// percent-encoding.
TEST(HttpHelperTest, BlockingPostsSendTheirTypeWithoutKeepAliveAndTrimTheReply) {
    LocalServer server;
    EXPECT_EQ(HttpHelper::PostDataToUrl(server.Url("/echo"), "a=1&b=中文"), "ok");
    const Seen form = server.WaitFor(1);
    EXPECT_EQ(form.body, "a=1&b=中文");
    EXPECT_EQ(form.contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(form.connection, "close");
    EXPECT_EQ(form.version, "HTTP/1.1");

    EXPECT_EQ(HttpHelper::PostJsonToUrl(server.Url("/echo"), R"({"k":1})"), "ok");
    const Seen json = server.WaitFor(2);
    EXPECT_EQ(json.body, R"({"k":1})");
    EXPECT_EQ(json.contentType, "application/json");
}

// A blocking post has no error result, so a failure shows up as an empty reply plus text on
// standard output. Each case names a word that text has to contain.
TEST(HttpHelperTest, BlockingPostFailuresGiveAnEmptyTextAndWriteTheError) {
    LocalServer server;
    struct Case {
        std::string url;
        const char* mentions;
    };
    const Case cases[] = {
        {ClosedUrl(), "127.0.0.1"},       // unreachable host
        {server.Url("/missing"), "404"},  // an error status is a failure
        {"file:///etc/hostname", "file"}, // not a web address
        {"not a url at all", ""},
    };
    for (const Case& c : cases) {
        testing::internal::CaptureStdout();
        const std::string reply = HttpHelper::PostJsonToUrl(c.url, "{}");
        // Capturing ends before the expectations run, so that their own failure messages are not
        // swallowed.
        const std::string console = testing::internal::GetCapturedStdout();
        EXPECT_EQ(reply, "") << c.url;
        EXPECT_FALSE(console.empty()) << c.url;
        // An empty `mentions` is found at position 0 in whatever was printed, so for the last case
        // the check above is the one that counts.
        EXPECT_NE(console.find(c.mentions), std::string::npos) << c.url << ": " << console;
    }
}

TEST(HttpHelperTest, AsyncPostDeliversTheReplyOnABackgroundThread) {
    LocalServer server;
    AsyncWait wait;
    HttpHelper::PostAsync(server.Url("/zero"), "step;1", "text/plain", wait.Callback());
    // The outcome is asserted before it is dereferenced, since a callback that does not come
    // within 5 seconds yields nullopt.
    const auto outcome = wait.Get();
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(outcome->success);
    EXPECT_EQ(outcome->text, "0");
    EXPECT_NE(outcome->thread, std::this_thread::get_id());
    const Seen seen = server.WaitFor(1);
    EXPECT_EQ(seen.body, "step;1");
    EXPECT_EQ(seen.contentType, "text/plain");
}

TEST(HttpHelperTest, AsyncPostWithoutContentTypeSendsNone) {
    LocalServer server;
    AsyncWait wait;
    HttpHelper::PostAsync(server.Url("/zero"), "x", std::nullopt, wait.Callback());
    ASSERT_TRUE(wait.Get());
    EXPECT_FALSE(server.WaitFor(1).hasContentType);

    // No callback at all is allowed; the post still goes out.
    HttpHelper::PostAsync(server.Url("/zero"), "quiet", std::nullopt, {});
    // With no callback there is no outcome to wait for, so the arrival at the server is the
    // evidence. It is request 2 because the post above was the first.
    EXPECT_EQ(server.WaitFor(2).body, "quiet");
}

// The server would answer after 5 s, so a failure that arrives within 4.8 s must come from the
// client's side. The lower bound of 2.9 s shows that the post was given time and did not fail at
// once.
TEST(HttpHelperTest, TheWatchdogAbortsAReplyThatTakesFiveSeconds) {
    LocalServer server;
    AsyncWait wait;
    // Read before the post starts, so the measured time cannot come out shorter than the real
    // wait.
    const auto started = std::chrono::steady_clock::now();
    HttpHelper::PostAsync(server.Url("/slow"), "x", std::nullopt, wait.Callback());
    const auto outcome = wait.Get(4800ms); // before the server's answer
    ASSERT_TRUE(outcome);
    EXPECT_FALSE(outcome->success);
    EXPECT_FALSE(outcome->text.empty());
    EXPECT_GE(std::chrono::steady_clock::now() - started, 2900ms);
}

// Each request gets an AsyncWait of its own, because one can take a single outcome. The
// unreachable address and the 404 are reported like any other reply, with `success` false and the
// reason as text.
TEST(HttpHelperTest, AsyncFailuresReachTheCallback) {
    LocalServer server;
    {
        AsyncWait wait;
        HttpHelper::PostAsync(ClosedUrl(), "x", std::nullopt, wait.Callback());
        const auto outcome = wait.Get();
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->success);
        EXPECT_FALSE(outcome->text.empty());
    }
    {
        AsyncWait wait;
        HttpHelper::PostAsync(server.Url("/missing"), "x", std::nullopt, wait.Callback());
        const auto outcome = wait.Get();
        ASSERT_TRUE(outcome);
        EXPECT_FALSE(outcome->success);
        EXPECT_NE(outcome->text.find("404"), std::string::npos) << outcome->text;
    }
    // A URL that cannot be used is reported before PostAsync returns, on the caller's thread.
    for (const char* url : {"file:///etc/hostname", "::nonsense::"}) {
        AsyncWait wait;
        HttpHelper::PostAsync(url, "x", std::nullopt, wait.Callback());
        // A limit of zero just polls: the outcome is there only if the callback ran inside
        // PostAsync.
        const auto outcome = wait.Get(0ms);
        ASSERT_TRUE(outcome) << url;
        EXPECT_FALSE(outcome->success);
        EXPECT_EQ(outcome->thread, std::this_thread::get_id());
    }
}

TEST(GameDataAnalysisToolTest, PostToServerSendsTheFixedBody) {
    LocalServer server;
    std::vector<std::string> lines;
    engine::Log::SetEcho(false);
    // The listener writes to the local `lines` by reference, so it has to be removed before that
    // vector goes out of scope.
    const int token =
        engine::Log::AddListener([&](engine::LogLevel, const std::string& line) { lines.push_back(line); });

    // The arguments land in the body in this order: 3 is "version", 7 "cp", "abc" "m", 2 "s" and 5
    // "t".
    GameDataAnalysisTool::PostToServer(server.Url("/Statistical.ashx"), 3, 7, "abc", 2, 5);
    const Seen seen = server.WaitFor(1);
    engine::Log::RemoveListener(token);

    const std::string body = R"({ "version":3,"cp":7,"m":"abc","s":2,"t":5})";
    // Pins the exact text, including the single blank after the opening brace; without that blank
    // it would be 42 characters.
    EXPECT_EQ(body.size(), 43u);
    EXPECT_EQ(seen.body, body);
    EXPECT_EQ(seen.contentType, "application/json;charset=utf-8");
    EXPECT_EQ(lines, (std::vector<std::string>{"SendAnalysisData:" + body}));
}

TEST(GameDataAnalysisToolTest, ReportGameDataWithoutAnSdkPostsNothing) {
    std::vector<std::string> errors;
    engine::Log::SetEcho(false);
    const int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) errors.push_back(line);
    });
    // An empty source leaves no SDK to ask for version, channel and device, so the report ends
    // with one error line.
    GameDataAnalysisTool::SetSenderSource({});
    GameDataAnalysisTool::ReportGameData(1, 2); // no request is made, so no address is needed
    engine::Log::RemoveListener(token);
    EXPECT_EQ(errors, (std::vector<std::string>{"ReportGameData: no SDK to report as"}));
}

namespace {

// Fixed answers that can be recognised in the posted body: 12 becomes "version", 30000 "cp" and
// "dev-1" "m".
class ReportingSdk : public SDK::SDKInterfacePC {
public:
    int GetAppVersion() override { return 12; }
    int GetChannel() override { return 30000; }
    std::string GetUDID() override { return "dev-1"; }
};

} // namespace

TEST(GameDataAnalysisToolTest, ReportGameDataUsesTheSdkAndTheStatisticsSetting) {
    LocalServer server;
    // The process id keeps test processes that run at the same time from sharing one preferences
    // file.
    const auto prefs = std::filesystem::temp_directory_path() / ("halvor-net-" + std::to_string(::getpid()) + ".db");
    engine::Preferences::Open(prefs.string());
    // A full copy, taken before the host is changed, so that the end of the test can put the
    // shared settings back.
    const Settings saved = Settings::Current();
    Settings::Current().statisticsHost = server.Base();
    SDK::SDKWrapper::ResetForTests(std::make_unique<ReportingSdk>());
    // Has to exist before InitSdkSystem() is called.
    engine::Player player(engine::ClockKind::Manual); // the SDK's callback receiver is a scene object
    SdkUtils::InitSdkSystem();

    EXPECT_EQ(GameDataAnalysisTool::DataAnalysisUrl(), server.Base() + "/Statistical.ashx");
    GameDataAnalysisTool::ReportGameData(4, 9);
    const Seen first = server.WaitFor(1);
    EXPECT_EQ(first.path, "/Statistical.ashx");
    EXPECT_EQ(first.body, R"({ "version":12,"cp":30000,"m":"dev-1","s":4,"t":9})");

    // SetUrl replaces the whole address, path included: the next report goes to "/zero" and
    // nothing is appended.
    GameDataAnalysisTool::SetUrl(server.Url("/zero"));
    EXPECT_EQ(GameDataAnalysisTool::DataAnalysisUrl(), server.Url("/zero"));
    GameDataAnalysisTool::ReportGameData(1, 0);
    EXPECT_EQ(server.WaitFor(2).path, "/zero");

    SDK::SDKWrapper::ResetForTests();
    Settings::Current() = saved;
    // Closed before the file beneath it is deleted.
    engine::Preferences::Close();
    std::filesystem::remove(prefs);
}
