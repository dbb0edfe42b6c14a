#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkTest.h"
#include "engine/scene/SceneObject.h"
#include "framework/EventComponent.h"
#include "framework/EventPool.h"
#include "framework/GameEntry.h"
#include "framework/GameFrameworkMultiDictionary.h"

using namespace halvor::OrinFramework;

namespace {

// Global because Clear runs on a pooled record that knows nothing of the fixture; SetUp puts it
// back to zero so that tests don't see each other's releases.
int g_clears = 0;

// Gives handlers one type to cast to, whatever the Kind. The cast in Logger is unchecked, so an
// event that reaches a Logger handler must derive from this.
struct Valued : GameEventArgs {
    int value = 0;
};

// Each Kind is a type of its own whose Id is the number that handlers subscribe to, so a Ping
// reaches the subscribers of 7 and a Pong those of 8.
template <int Kind> struct Args : Valued {
    int Id() const override { return Kind; }
    // The record is reused, so the old value has to go; counting here makes the release visible to
    // a test.
    void Clear() override {
        value = 0;
        ++g_clears;
    }
    // The record passes to the pool with Fire or FireNow and is released there, so tests never
    // release it themselves.
    static Args* Make(int value) {
        auto* e = ReferencePool::Acquire<Args>();
        e->value = value;
        return e;
    }
};
using Ping = Args<7>;
using Pong = Args<8>;

using Pool = EventPool<GameEventArgs>;
using Handler = Pool::EventHandler;

class EventPoolTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        g_clears = 0;
    }
    // A handler that logs "<name>:<value>".
    Handler Logger(const std::string& name) {
        // The name is copied because the handler outlives the argument, while the log is reached
        // through the fixture. Each call builds a distinct handler: two made with the same name
        // don't match in Unsubscribe, so a test that needs the same one again keeps it in a
        // variable.
        return Handler([this, name](void*, GameEventArgs& e) {
            log.push_back(name + ":" + std::to_string(static_cast<Valued&>(e).value));
        });
    }
    // Declared before the pool, so it is destroyed after the pool and its handlers.
    std::vector<std::string> log;
    // Events without a subscriber are dropped quietly and several handlers may share an id, but
    // subscribing one handler twice to an id is still refused.
    Pool pool{EventPoolMode::AllowNoHandler | EventPoolMode::AllowMultiHandler};
};

TEST_F(EventPoolTest, HandlersOfAKindRunInSubscriptionOrder) {
    pool.Subscribe(7, Logger("a"));
    pool.Subscribe(7, Logger("b"));
    pool.Subscribe(8, Logger("other"));
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "b:1"}));
    EXPECT_EQ(g_clears, 1); // the record went back to the reference pool
}

TEST_F(EventPoolTest, FiredEventsWaitForUpdateAndCarryTheirSender) {
    int sender = 0;
    void* seen = nullptr;
    pool.Subscribe(7, Handler([&](void* s, GameEventArgs&) { seen = s; }));
    // The address of a local int serves as an identity only; the handler just stores the pointer
    // for comparison.
    pool.Fire(&sender, Ping::Make(1));
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(pool.EventCount(), 1);
    pool.Update(0.1f, 0.1f);
    EXPECT_EQ(seen, &sender);
    EXPECT_EQ(pool.EventCount(), 0);
}

TEST_F(EventPoolTest, AnEventWithoutHandlersIsDroppedAndItsRecordReleased) {
    pool.Fire(nullptr, Ping::Make(1));
    pool.Update(0, 0);
    EXPECT_EQ(g_clears, 1);
}

TEST_F(EventPoolTest, TheDefaultHandlerTakesKindsWithoutSubscriptions) {
    pool.SetDefaultHandler(Logger("default"));
    pool.Subscribe(8, Logger("pong"));
    // Kind 7 has no subscription, so the default handler gets the event even though kind 8 has
    // one.
    pool.FireNow(nullptr, Ping::Make(3));
    EXPECT_EQ(log, std::vector<std::string>{"default:3"});
}

TEST_F(EventPoolTest, SubscribingTheSameHandlerTwiceFails) {
    Handler a = Logger("a");
    pool.Subscribe(7, a);
    EXPECT_FRAMEWORK_ERROR(pool.Subscribe(7, a), "Event 7 not allow duplicate handler.");
    // The refused second call leaves the first subscription in place, and it counts for id 7
    // alone.
    EXPECT_TRUE(pool.Check(7, a));
    EXPECT_FALSE(pool.Check(8, a));
}

TEST_F(EventPoolTest, DuplicatesAreAllowedWhenTheModeSaysSo) {
    Pool duplicates(EventPoolMode::AllowMultiHandler | EventPoolMode::AllowDuplicateHandler);
    Handler a = Logger("a");
    duplicates.Subscribe(7, a);
    duplicates.Subscribe(7, a);
    duplicates.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, (std::vector<std::string>{"a:1", "a:1"}));
    // Removes one of the two entries, so the next event adds a single line: 2 + 1 = 3 in the log.
    duplicates.Unsubscribe(7, a);
    duplicates.FireNow(nullptr, Ping::Make(2));
    EXPECT_EQ(log.back(), "a:2");
    EXPECT_EQ(log.size(), 3u);
}

TEST_F(EventPoolTest, TheStrictModeAllowsOneHandlerAndNoUnhandledEvent) {
    Pool strict(EventPoolMode::Default);
    strict.Subscribe(7, Logger("a"));
    EXPECT_FRAMEWORK_ERROR(strict.Subscribe(7, Logger("b")), "Event 7 not allow multi handler.");
    EXPECT_FRAMEWORK_ERROR(strict.FireNow(nullptr, Pong::Make(1)), "Event '8' not allow no handler.");
    EXPECT_EQ(g_clears, 1); // released before the error

    strict.Fire(nullptr, Pong::Make(2));
    strict.Fire(nullptr, Ping::Make(3));
    // The Pong is at the front and has left the queue when the error is raised, so it isn't tried
    // again. The Ping behind it stays and is delivered by the second Update.
    EXPECT_FRAMEWORK_ERROR(strict.Update(0, 0), "Event '8' not allow no handler.");
    EXPECT_EQ(strict.EventCount(), 1); // the rest waits for the next update
    strict.Update(0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"a:3"});
}

TEST_F(EventPoolTest, MisuseFailsWithItsMessage) {
    EXPECT_FRAMEWORK_ERROR(pool.Subscribe(7, Handler()), "Event handler is invalid");
    EXPECT_FRAMEWORK_ERROR(pool.Unsubscribe(7, Handler()), "Event handler is invalid");
    EXPECT_FRAMEWORK_ERROR(pool.Check(7, Handler()), "Event handler is invalid");
    EXPECT_FRAMEWORK_ERROR(pool.Fire(nullptr, nullptr), "Event is invalid.");
    EXPECT_FRAMEWORK_ERROR(pool.FireNow(nullptr, nullptr), "Event is invalid.");
    // Makes the two failures below differ: id 7 has no handlers at all, while id 8 has one that
    // isn't the handler passed in.
    pool.Subscribe(8, Logger("a"));
    EXPECT_FRAMEWORK_ERROR(pool.Unsubscribe(7, Logger("a")), "Event '7' not exists specified handler.");
    EXPECT_FRAMEWORK_ERROR(pool.Unsubscribe(8, Logger("a")), "Event '8' not exists specified handler.");
}

TEST_F(EventPoolTest, AHandlerThatUnsubscribesTheNextOneStopsItForThisDelivery) {
    Handler b = Logger("b");
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) {
                       log.push_back("a");
                       // Takes b out while delivery still stands on the handler before it. The
                       // pool must then go on with what follows b, so c still runs and b does not.
                       pool.Unsubscribe(7, b);
                   }));
    pool.Subscribe(7, b);
    pool.Subscribe(7, Logger("c"));
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "c:1"}));
}

TEST_F(EventPoolTest, AHandlerThatUnsubscribesItselfLetsTheOthersRun) {
    // Declared first and assigned afterwards, so the lambda can capture it by reference and find
    // the finished handler when it runs.
    Handler self;
    self = Handler([&](void*, GameEventArgs&) {
        log.push_back("self");
        // The entry being executed disappears here, yet "next" must still get this event. From the
        // second event on, only "next" is left.
        pool.Unsubscribe(7, self);
    });
    pool.Subscribe(7, self);
    pool.Subscribe(7, Logger("next"));
    pool.FireNow(nullptr, Ping::Make(1));
    pool.FireNow(nullptr, Ping::Make(2));
    EXPECT_EQ(log, (std::vector<std::string>{"self", "next:1", "next:2"}));
}

TEST_F(EventPoolTest, RemovingTheLastHandlersDuringDeliveryEndsItCleanly) {
    Handler b = Logger("b");
    Handler a([&](void*, GameEventArgs&) {
        log.push_back("a");
        // Removes the next handler and then the running one, so id 7 has no entries left while its
        // delivery is still under way.
        pool.Unsubscribe(7, b);
        pool.Unsubscribe(7, a);
    });
    pool.Subscribe(7, a);
    pool.Subscribe(7, b);
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    EXPECT_FALSE(pool.Check(7, a));
    pool.FireNow(nullptr, Ping::Make(2)); // no handlers left: dropped
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(EventPoolTest, AHandlerAddedDuringDeliveryRunsUnlessItsAdderWasLast) {
    Handler late = Logger("late");
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) {
                       log.push_back("first");
                       // The new entry lands behind "second", which is still to run, so the same
                       // delivery reaches it.
                       if (!pool.Check(7, late)) pool.Subscribe(7, late);
                   }));
    pool.Subscribe(7, Logger("second"));
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second:1", "late:1"}));

    Pool lonely(EventPoolMode::AllowMultiHandler);
    log.clear();
    lonely.Subscribe(7, Handler([&](void*, GameEventArgs&) {
                         log.push_back("only");
                         // Here the adder is the last handler, so the current delivery ends
                         // without reaching the new one, which first runs for event 3. The check
                         // keeps that second event from subscribing it again, which this mode
                         // refuses.
                         if (!lonely.Check(7, late)) lonely.Subscribe(7, late);
                     }));
    lonely.FireNow(nullptr, Ping::Make(2));
    EXPECT_EQ(log, std::vector<std::string>{"only"});
    lonely.FireNow(nullptr, Ping::Make(3));
    EXPECT_EQ(log, (std::vector<std::string>{"only", "only", "late:3"}));
}

TEST_F(EventPoolTest, RemovingAHandlerFromAnotherKindDoesNotSkipItInThisDelivery) {
    Handler shared = Logger("shared");
    // The same handler is next in line for kind 7 when its entry for kind 8 is removed. Skipping
    // must go by the entry and not by equal handlers, or "shared" would miss this event.
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) { pool.Unsubscribe(8, shared); }));
    pool.Subscribe(7, shared);
    pool.Subscribe(8, shared);
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, std::vector<std::string>{"shared:1"});
    EXPECT_FALSE(pool.Check(8, shared));
}

TEST_F(EventPoolTest, EventsFiredByHandlersDuringUpdateAreDeliveredInTheSameUpdate) {
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) {
                       log.push_back("ping");
                       // Goes to the back of the queue that Update is draining. Both Pings were
                       // queued earlier, so they run first and the two Pongs follow within the
                       // same Update.
                       pool.Fire(nullptr, Pong::Make(2));
                   }));
    pool.Subscribe(8, Logger("pong"));
    pool.Fire(nullptr, Ping::Make(1));
    pool.Fire(nullptr, Ping::Make(1));
    pool.Update(0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"ping", "ping", "pong:2", "pong:2"}));
}

TEST_F(EventPoolTest, AThrowingHandlerLeavesTheRestQueuedForTheNextUpdate) {
    bool fail = true;
    pool.Subscribe(7, Handler([&](void*, GameEventArgs& e) {
                       if (fail) throw std::runtime_error("handler failed");
                       log.push_back(std::to_string(static_cast<Valued&>(e).value));
                   }));
    pool.Fire(nullptr, Ping::Make(1));
    pool.Fire(nullptr, Ping::Make(2));
    // Event 1 is already off the queue when its handler throws, so it is lost for delivery, but
    // its record is still released. That gives one event left here and two clears at the end.
    EXPECT_THROW(pool.Update(0, 0), std::runtime_error);
    EXPECT_EQ(pool.EventCount(), 1);
    fail = false;
    pool.Update(0, 0);
    EXPECT_EQ(log, std::vector<std::string>{"2"});
    EXPECT_EQ(g_clears, 2);
}

TEST_F(EventPoolTest, FireWorksFromAnyThread) {
    std::atomic<int> delivered{0};
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) { delivered.fetch_add(1); }));
    constexpr int kThreads = 4, kEach = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&] {
            // Make runs on the worker threads too, so records are acquired from ReferencePool
            // while Update releases others.
            for (int i = 0; i < kEach; ++i) pool.Fire(nullptr, Ping::Make(i));
        });
    for (int round = 0; round < 50; ++round) pool.Update(0, 0); // delivering while others fire
    for (auto& thread : threads) thread.join();
    // The rounds above may have delivered any share of the events. After the joins nothing more is
    // fired, so this call delivers the remainder and the total must be 4 * 250 = 1000.
    pool.Update(0, 0);
    EXPECT_EQ(delivered.load(), kThreads * kEach);
}

TEST_F(EventPoolTest, ClearAndShutDownDropEverything) {
    pool.Subscribe(7, Logger("a"));
    pool.SetDefaultHandler(Logger("default"));
    pool.Fire(nullptr, Ping::Make(1));
    // Drops the queued event without calling a handler, but still releases its record.
    pool.Clear();
    EXPECT_EQ(pool.EventCount(), 0);
    EXPECT_EQ(g_clears, 1);
    pool.ShutDown();
    EXPECT_FALSE(pool.Check(7, Logger("a")));
    // A surviving subscription would log "a:2" and a surviving default handler "default:2", so the
    // empty log shows that both are gone.
    pool.FireNow(nullptr, Ping::Make(2));
    EXPECT_TRUE(log.empty());
}

TEST_F(EventPoolTest, ShuttingDownFromAHandlerEndsTheDelivery) {
    pool.Subscribe(7, Handler([&](void*, GameEventArgs&) {
                       log.push_back("first");
                       // Empties the handler list under the running delivery, which then must not
                       // go on to "second".
                       pool.ShutDown();
                   }));
    pool.Subscribe(7, Logger("second"));
    pool.FireNow(nullptr, Ping::Make(1));
    EXPECT_EQ(log, std::vector<std::string>{"first"});
}

TEST_F(EventPoolTest, TheComponentDeliversQueuedEventsInItsFrameStep) {
    auto* events = engine::SceneObject::Create("Event")->AddComponent<EventComponent>();
    ASSERT_EQ(GameEntry::Event(), events);
    events->Subscribe(7, Logger("a"));
    events->Fire(events, Ping::Make(5));
    events->Fire(nullptr, Pong::Make(6)); // no handler: dropped silently
    EXPECT_TRUE(log.empty());
    // One frame of the player runs the component's update, which is what delivers the queued
    // events; FireNow below needs no frame.
    player->Step();
    EXPECT_EQ(log, std::vector<std::string>{"a:5"});
    events->FireNow(nullptr, Ping::Make(9));
    EXPECT_EQ(log.back(), "a:9");
}

TEST(GameFrameworkMultiDictionaryTest, RunsStayContiguousAndNodesAreRecycled) {
    GameFrameworkMultiDictionary<int, int> map;
    map.Add(1, 10);
    map.Add(2, 20);
    // Comes after key 2 was added, but must join the run of key 1 behind 10, so a key's values
    // stay together in insertion order.
    map.Add(1, 11);
    auto values = [&](int key) {
        std::vector<int> out;
        if (const auto* range = map.TryGetValue(key))
            for (auto it = range->First; it != range->Terminal; ++it) out.push_back(*it);
        return out;
    };
    EXPECT_EQ(values(1), (std::vector<int>{10, 11}));
    EXPECT_EQ(values(2), std::vector<int>{20});
    // Takes away the value the range starts with, so First has to move on to 11.
    EXPECT_TRUE(map.Remove(1, 10));
    EXPECT_EQ(values(1), std::vector<int>{11});
    EXPECT_FALSE(map.Remove(1, 10));
    // With its last value the key itself goes, leaving only key 2.
    EXPECT_TRUE(map.Remove(1, 11));
    EXPECT_FALSE(map.Contains(1));
    EXPECT_EQ(map.Count(), 1);
    map.Add(3, 30);
    EXPECT_EQ(values(3), std::vector<int>{30});
}

TEST(GameFrameworkLinkedListTest, ARemovedNodeIsReusedByTheNextInsertion) {
    GameFrameworkLinkedList<int> list;
    auto a = list.AddLast(1);
    list.AddLast(2);
    // The address of the stored value identifies the node, which lets the test see that AddFirst
    // took the cached one.
    const int* slot = &*a;
    list.Remove(a);
    EXPECT_EQ(list.CachedNodeCount(), 1);
    auto b = list.AddFirst(3);
    EXPECT_EQ(&*b, slot);
    EXPECT_EQ(list.CachedNodeCount(), 0);
    EXPECT_EQ(std::vector<int>(list.begin(), list.end()), (std::vector<int>{3, 2}));
}

} // namespace
