// The dev server's web services: the pages' answers, ranges of content files, the fault switches and
// the one log line per request.
#include <chrono>
#include <mutex>
#include <thread>

#include "ContentServer.h"
#include "GameServer.h"
#include "engine/io/HttpTransport.h"
#include "hotupdate/index/EncryptUtils.h"
#include "hotupdate_fixture.h"

namespace {

// Runs a ContentServer over a small folder tree and collects its log lines. The server calls the
// log function from its own threads, so `log_` is touched only under `mutex_`.
class DevServerContentTest : public DeviceFolders {
protected:
    // The files are written before the server starts. The 10000 bytes of data.bin are the basis of
    // the sizes in the range and fault tests, and "12" is the version that ver.ashx must answer.
    void SetUp() override {
        DeviceFolders::SetUp();
        Write((root_ / "tree/files.txt").string(), "a.txt|x|10\n");
        Write((root_ / "tree/version.txt").string(), "12");
        Write((root_ / "tree/asset/data.bin").string(), std::string(10000, 'd'));
        halvor::ContentServer::Options options;
        options.contentDir = (root_ / "tree").string();
        server_ = std::make_unique<halvor::ContentServer>(options, [this](const std::string& line) {
            std::lock_guard lock(mutex_);
            log_.push_back(line);
        });
        server_->Start();
    }
    void TearDown() override {
        // The server has to stop here, while its folder, `log_` and `mutex_` still exist. As the
        // first member declared it would otherwise be destroyed last, after the log and the mutex
        // that its callback uses.
        server_.reset();
        DeviceFolders::TearDown();
    }
    // The path is put straight behind RootUrl(), so it is given without a leading slash. An empty
    // range sends no Range header at all, which is a different request from one with an empty
    // header.
    engine::HttpOutcome Get(const std::string& path, const std::string& range = "", const std::string& method = "GET") {
        engine::HttpExchange exchange;
        exchange.url = server_->RootUrl() + path;
        exchange.method = method;
        if (!range.empty()) exchange.headers.emplace_back("Range", range);
        exchange.timeoutMillis = 5000;
        return engine::HttpTransport::Perform(exchange);
    }

    std::unique_ptr<halvor::ContentServer> server_;
    std::mutex mutex_;
    std::vector<std::string> log_;
};

// mvfix.ashx gives the server's own address in scrambled form until a content base replaces it. A
// forced update overrides both with a plain "^", which is why the switch is cleared before the new
// address is read.
TEST_F(DevServerContentTest, PagesAnswerAsTheOperatorsDo) {
    EXPECT_EQ(Get("mvfix.ashx", "", "POST").body, halvor::EncryptUtils::SDEn(server_->RootUrl()));
    server_->SetForceUpdate(true);
    EXPECT_EQ(Get("mvfix.ashx", "", "POST").body, "^");
    server_->SetContentBase("http://cdn.example/");
    server_->SetForceUpdate(false);
    EXPECT_EQ(halvor::EncryptUtils::SDDe(Get("mvfix.ashx", "", "POST").body), "http://cdn.example/");
    EXPECT_EQ(Get("ver.ashx").body, "12");
    EXPECT_EQ(Get("point.ashx", "", "POST").body, halvor::EncryptUtils::SDEn("0"));
    engine::HttpExchange post;
    post.url = server_->RootUrl() + "Statistical.ashx";
    post.method = "POST";
    post.body = "step=3";
    engine::HttpTransport::Perform(post);
    // The posted body is kept word for word and is not split into name and value.
    EXPECT_EQ(server_->Statistics(), std::vector<std::string>{"step=3"});
}

// From offset 4000 on, 10000 - 4000 = 6000 bytes remain. Offset 10000 is one past the last byte,
// 9999, and gets 416. The last path decodes to asset/../files.txt; that file exists in the tree,
// yet a path with a ".." step must be answered like a missing file.
TEST_F(DevServerContentTest, ContentFilesAnswerRanges) {
    struct Case {
        std::string path, range;
        long status;
        std::size_t size;
    };
    for (const Case& c : {Case{"asset/data.bin", "", 200, 10000}, Case{"asset/data.bin", "bytes=4000-", 206, 6000},
                          Case{"asset/data.bin", "bytes=10000-", 416, 0}, Case{"asset/missing.bin", "", 404, 0},
                          Case{"asset/%2E%2E/files.txt", "", 404, 0}}) {
        auto outcome = Get(c.path, c.range);
        EXPECT_EQ(outcome.status, c.status) << c.path << " " << c.range;
        if (c.status != 404) {
            EXPECT_EQ(outcome.body.size(), c.size) << c.path << " " << c.range;
        }
    }
    // The server logs a request once its answer is out, so the last line may come a moment later.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits up to five seconds for one line from each of the five requests. The lock is held only
    // for the look at the size, so the server's threads can add lines during the sleep.
    while (std::chrono::steady_clock::now() < until) {
        {
            std::lock_guard lock(mutex_);
            if (log_.size() >= 5) break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::lock_guard lock(mutex_);
    ASSERT_EQ(log_.size(), 5u);
    // Each answer is logged by the thread that sent it, so the lines may come in any order.
    EXPECT_NE(std::find(log_.begin(), log_.end(), "http GET /asset/data.bin 206 bytes=4000-"), log_.end());
}

// `times` is 1, but the cut data file does not use up the turn of the version file, which still
// gets its own 500 later. After that turn a file is served without that fault again.
TEST_F(DevServerContentTest, FaultSwitchesHitTheChosenFiles) {
    halvor::ContentServer::Faults faults;
    faults.files = {"data"};
    faults.dropAfter = 3000;
    faults.times = 1;
    faults.corrupt = {"data"};
    faults.serverError = {"version"};
    server_->SetFaults(faults);
    auto dropped = Get("asset/data.bin");
    EXPECT_NE(dropped.failure, engine::HttpFailure::None); // cut after 3000 bytes
    auto corrupted = Get("asset/data.bin");                // served whole on the second request
    ASSERT_EQ(corrupted.body.size(), 10000u);
    // The length is right and byte 1 is unchanged, so neither the size nor a look at a few bytes
    // reveals the damage; comparing the whole content does.
    EXPECT_NE(corrupted.body, std::string(10000, 'd'));
    EXPECT_EQ(corrupted.body[1], 'd');
    EXPECT_EQ(Get("version.txt").status, 500);
    EXPECT_EQ(Get("version.txt").status, 200);
    EXPECT_EQ(Get("files.txt").body, "a.txt|x|10\n"); // not chosen

    // Starting from an empty set drops the earlier faults. With no file named, the stall applies
    // to data.bin as well. Only a lower bound is checked, so a slow machine cannot fail the test.
    faults = {};
    faults.stallMillis = 300;
    server_->SetFaults(faults);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Get("asset/data.bin").body.size(), 10000u);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
}

// A port another server holds is refused, never shared: with SO_REUSEPORT both would answer.
TEST(DevServerPorts, APortInUseIsRefusedWithItsNumber) {
    enum Kind { Web, Game };
    struct Case {
        const char* name;
        Kind holder, newcomer;
    };
    // Starts a server of the given kind, leaves it in the matching pointer and returns its port.
    // The caller owns the pointers, which keeps the first server alive while the second one tries.
    // The cast gives both branches the same return type, as a lambda without a declared one
    // requires.
    auto start = [](Kind kind, int port, std::unique_ptr<halvor::ContentServer>& web,
                    std::unique_ptr<halvor::GameServer>& game) {
        if (kind == Web) {
            web = std::make_unique<halvor::ContentServer>(halvor::ContentServer::Options{});
            return web->Start(port);
        }
        game = std::make_unique<halvor::GameServer>();
        return static_cast<int>(game->Start(static_cast<unsigned short>(port)));
    };
    for (Case c : {Case{"web after web", Web, Web}, Case{"game after game", Game, Game},
                   Case{"game after web", Web, Game}, Case{"web after game", Game, Web}}) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<halvor::ContentServer> web1, web2;
        std::unique_ptr<halvor::GameServer> game1, game2;
        // Port 0 lets the system pick a free port. The returned number is then asked for again by
        // the newcomer, so no fixed port has to be free on the machine.
        const int port = start(c.holder, 0, web1, game1);
        try {
            start(c.newcomer, port, web2, game2);
            // Reached only if the second start did not throw.
            ADD_FAILURE() << "a second server started on port " << port;
        } catch (const std::exception& e) {
            EXPECT_EQ(std::string(e.what()), "port " + std::to_string(port) + " is in use");
        }
    }
}

} // namespace
