// The main-thread queue: posts from other threads run on the main thread during the next frame, in
// posting order; nothing runs or survives once the player has stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Counts the frames in which behaviours ran, so a test can tell which frame a post ran in.
class FrameCounter : public Behaviour {
public:
    int frames = 0;

protected:
    void OnFrame() override { ++frames; }
};

} // namespace

TEST(MainThreadQueue, PostsFromOtherThreadsRunOnTheMainThreadBeforeTheNextFramesBehaviours) {
    Log::SetEcho(false);
    Player player;
    auto* counter = SceneObject::Create("counter")->AddComponent<FrameCounter>();
    constexpr int Threads = 4, PerThread = 200;
    std::vector<std::vector<int>> seen(Threads);
    std::atomic<int> offMain{0};
    std::vector<int> framesAtRun;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i)
                EXPECT_TRUE(MainThread::Post([&, t, i] {
                    if (!MainThread::IsCurrent()) ++offMain;
                    seen[t].push_back(i);
                    framesAtRun.push_back(counter->frames);
                }));
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(MainThread::Pending(), static_cast<std::size_t>(Threads * PerThread));
    EXPECT_TRUE(seen[0].empty()); // nothing runs outside the frame

    player.Step();
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(MainThread::Pending(), 0u);
    for (auto& s : seen) {
        ASSERT_EQ(s.size(), static_cast<std::size_t>(PerThread));
        for (int i = 0; i < PerThread; ++i) EXPECT_EQ(s[i], i); // each thread's posting order holds
    }
    for (int f : framesAtRun) EXPECT_EQ(f, 0); // ahead of the first frame's behaviours
}

TEST(MainThreadQueue, WorkPostedWhileDrainingWaitsForTheNextFrame) {
    Player player;
    std::vector<std::int64_t> ranIn;
    std::function<void()> again = [&] {
        ranIn.push_back(Time::frameCount());
        if (ranIn.size() < 3) MainThread::Post(again);
    };
    MainThread::Post(again);
    player.StepFrames(5);
    // The frame count advances after the drain, so the frames are 0, 1, 2.
    EXPECT_EQ(ranIn, (std::vector<std::int64_t>{0, 1, 2}));
}

TEST(MainThreadQueue, AThrowingPostIsLoggedAndTheRestStillRun) {
    Log::SetEcho(false);
    Player player;
    std::vector<std::string> errors;
    int token = Log::AddListener([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Error) errors.push_back(text);
    });
    bool after = false;
    MainThread::Post([] { throw std::runtime_error("boom"); });
    MainThread::Post([&] { after = true; });
    player.Step();
    Log::RemoveListener(token);
    EXPECT_TRUE(after);
    EXPECT_EQ(errors, (std::vector<std::string>{"main-thread work failed: boom"}));
}

TEST(MainThreadQueue, PostsWithoutAPlayerAndPostsPendingAtItsEndAreDroppedUnrun) {
    auto owned = std::make_shared<int>(0);
    std::weak_ptr<int> watch = owned;
    bool ran = false;
    EXPECT_FALSE(MainThread::Post([&ran, owned] { ran = true; }));
    owned.reset();
    EXPECT_TRUE(watch.expired()); // dropped at once, captures released

    owned = std::make_shared<int>(0);
    watch = owned;
    std::uint64_t session;
    {
        Player player;
        session = MainThread::Session();
        EXPECT_TRUE(MainThread::IsCurrent());
        EXPECT_TRUE(MainThread::Post([&ran, owned] { ran = true; }));
        owned.reset();
        EXPECT_FALSE(watch.expired());
    }
    EXPECT_TRUE(watch.expired()); // released by the player's end
    EXPECT_FALSE(MainThread::IsCurrent());
    EXPECT_FALSE(ran);

    Player next;
    EXPECT_EQ(MainThread::Session(), session + 1);
    next.Step();
    EXPECT_FALSE(ran); // nothing of the earlier player reaches the next one
}

TEST(MainThreadQueue, WorkersPostingAcrossThePlayersEndAreSafe) {
    // Workers keep posting while players come and go; each post either runs on its player's main
    // thread or is dropped, and every capture is released (run under ThreadSanitizer).
    std::atomic<bool> stop{false};
    std::atomic<int> ran{0}, offMain{0};
    auto token = std::make_shared<int>(0);
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&, token] {
            while (!stop)
                MainThread::Post([&, token] {
                    if (!MainThread::IsCurrent()) ++offMain;
                    ++ran;
                });
        });
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        Player player;
        // Until some post reached this player (bounded), then the player ends with posts in flight.
        for (int before = ran, k = 0; ran == before && k < 100000; ++k) {
            player.Step();
            std::this_thread::yield();
        }
    }
    stop = true;
    for (auto& w : workers) w.join();
    EXPECT_GE(ran, Rounds);
    EXPECT_EQ(offMain, 0);
    EXPECT_EQ(token.use_count(), 1);
}

// The rule of the main-thread-only classes, checked at their entry points in debug and sanitizer builds.
TEST(MainThreadCheck, AnEntryPointCalledFromAnotherThreadAbortsNamingItAndWhatToDo) {
#if !HALVOR_THREAD_CHECKS
    GTEST_SKIP() << "the main-thread checks are compiled out of this build";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // the statement starts a thread
    EXPECT_DEATH(
        {
            Player player;
            std::thread([&] { player.Step(); }).join();
        },
        "Player::Step called off the main thread; post it with engine::MainThread::Post");
#endif
}

TEST(MainThreadCheck, TheMainThreadIsTheThreadOfEachPlayerInTurn) {
    // Without a player there is no main thread to miss; each player then claims the thread that made it.
    std::thread([] { MainThread::Check("no player yet"); }).join();
    std::thread([] {
        Player player;
        player.Step();
    }).join();
    Player player;
    player.Step();
}
