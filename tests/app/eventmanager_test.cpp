// The application event manager: listener identity, immediate dispatch, the double queue with its
// per-frame budget, aborting, and the records it carries.
#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/DateUtils.h"
#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

using namespace halvor;

namespace {

// The manager uses ids only as keys, so any two different ones would do.
constexpr std::uint32_t A = Events::UpdateStart;
constexpr std::uint32_t B = Events::UpdateSuccess;

// The fixed stamp of 0 keeps these records apart from those QueueSimpleEvent stamps with the
// current time.
std::shared_ptr<IEventData> Simple(std::uint32_t id) { return std::make_shared<SimpleEventData>(id, 0); }

// Records what each handler saw, as "<tag>:<id>".
struct Recorder {
    std::vector<std::string> seen;
    // The handler writes into this recorder through a pointer, so the recorder must be alive
    // whenever an event is dispatched.
    EventHandler Tag(std::string tag) {
        return halvor::EventHandler(
            [this, tag](EventArg e) { seen.push_back(tag + ":" + std::to_string(e->GetEventType())); });
    }
};

struct Counter {
    int calls = 0;
    void On(EventArg) { ++calls; }
    // Bound to method and object instead of wrapping a lambda, so each call returns a handler
    // equal to the last one for this object. The identity tests need that to add a duplicate or
    // remove a listener.
    EventHandler Handler() { return EventHandler::Bind<&Counter::On>(this); }
};

std::string Name(std::uint32_t id) { return std::to_string(id); }

class EventManagerTest : public ::testing::Test {
protected:
    EventManager mgr;
    Recorder rec;
};

} // namespace

// A handler's identity is its object together with its method. The second add of the same pair is
// refused and leaves one call per event, while the same method on another object is a listener of
// its own.
TEST_F(EventManagerTest, SameHandlerIsAddedOnceButTheSameMethodOnTwoObjectsCountsTwice) {
    Counter first, second;
    EXPECT_TRUE(mgr.AddListener(A, first.Handler()));
    EXPECT_FALSE(mgr.AddListener(A, first.Handler()));
    EXPECT_TRUE(mgr.AddListener(A, second.Handler()));
    EXPECT_TRUE(mgr.AddListener(B, first.Handler())); // another id is another list

    EXPECT_TRUE(mgr.TriggerEvent(Simple(A)));
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
}

TEST_F(EventManagerTest, RemoveAnswersFalseOnlyForAnIdNeverAdded) {
    Counter counter, stranger;
    EXPECT_FALSE(mgr.RemoveListener(A, counter.Handler()));

    mgr.AddListener(A, counter.Handler());
    // The stranger was never added, but the answer is still true: it says that the id is known,
    // not that something was removed. The trigger below shows that the real listener stayed.
    EXPECT_TRUE(mgr.RemoveListener(A, stranger.Handler()));
    mgr.TriggerEvent(Simple(A));
    EXPECT_EQ(counter.calls, 1);

    EXPECT_TRUE(mgr.RemoveListener(A, counter.Handler()));
    EXPECT_TRUE(mgr.RemoveListener(A, counter.Handler())); // the id stays known with an empty callback
    // Triggering goes by whether there is a handler to call, so a known id with none left answers
    // false.
    EXPECT_FALSE(mgr.TriggerEvent(Simple(A)));
    EXPECT_EQ(counter.calls, 1);
}

TEST_F(EventManagerTest, AnEmptyHandlerAddsNoListener) {
    Counter counter;
    EXPECT_TRUE(mgr.AddListener(A, EventHandler{})); // appends nothing; the id becomes known
    EXPECT_FALSE(mgr.TriggerEvent(Simple(A)));
    EXPECT_FALSE(mgr.QueueEvent(Simple(A)));
    EXPECT_TRUE(mgr.RemoveListener(A, counter.Handler()));

    // An empty handler next to a real one changes nothing. The two calls counted at the end are
    // one from the trigger and one from the drain.
    mgr.AddListener(B, counter.Handler());
    EXPECT_TRUE(mgr.AddListener(B, EventHandler{}));
    EXPECT_TRUE(mgr.TriggerEvent(Simple(B)));
    EXPECT_TRUE(mgr.QueueEvent(Simple(B)));
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(counter.calls, 2);
}

TEST_F(EventManagerTest, TriggerRefusesEmptyRecordsAndIdsWithoutListener) {
    EXPECT_FALSE(mgr.TriggerEvent(nullptr));
    EXPECT_FALSE(mgr.TriggerEvent(Simple(A)));
    EXPECT_FALSE(mgr.QueueEvent(nullptr));
    EXPECT_FALSE(mgr.QueueEvent(Simple(A)));
    EXPECT_FALSE(mgr.QueueSimpleEvent(A));
    // None of the refused records got into the queue, and draining an empty queue counts as
    // complete.
    EXPECT_TRUE(mgr.Update(0));
}

// A dispatch works on the handler list as it stood at the start. The first handler removes
// "second" and adds "late", yet "second" still runs in this round and "late" waits for the next. A
// handler may therefore still be called once after its removal.
TEST_F(EventManagerTest, DispatchRunsTheHandlersStoredWhenItBegan) {
    // Kept in a variable so that the handler removed inside the dispatch is the very one that was
    // added.
    EventHandler second = rec.Tag("second");
    EventHandler late = rec.Tag("late");
    mgr.AddListener(A, halvor::EventHandler([&](EventArg) {
                        rec.seen.push_back("first");
                        mgr.RemoveListener(A, second);
                        mgr.AddListener(A, late);
                    }));
    mgr.AddListener(A, second);

    EXPECT_TRUE(mgr.TriggerEvent(Simple(A)));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"first", "second:" + Name(A)}));

    rec.seen.clear();
    // "first" runs its remove and add again here, but the list it walks already holds the change
    // from the first round.
    mgr.TriggerEvent(Simple(A));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"first", "late:" + Name(A)}));
}

// The manager does not catch what a handler throws: the handlers after it are skipped, and the
// exception comes out of TriggerEvent, so the caller has to be ready for it.
TEST_F(EventManagerTest, AThrowingHandlerStopsItsRecordAndReachesTheCaller) {
    mgr.AddListener(A, halvor::EventHandler([](EventArg) { throw std::runtime_error("handler failed"); }));
    mgr.AddListener(A, rec.Tag("after"));
    EXPECT_THROW(mgr.TriggerEvent(Simple(A)), std::runtime_error);
    EXPECT_TRUE(rec.seen.empty());
}

TEST_F(EventManagerTest, AThrowingHandlerInADrainKeepsTheRecordsBehindIt) {
    mgr.AddListener(A, halvor::EventHandler([](EventArg) { throw std::runtime_error("handler failed"); }));
    mgr.AddListener(B, rec.Tag("b"));
    mgr.QueueEvent(Simple(A));
    mgr.QueueEvent(Simple(B));

    // The failing record is already off the queue when its handler throws. If it were still there,
    // the next Update would throw again and B would never be reached.
    EXPECT_THROW(mgr.Update(0), std::runtime_error);
    EXPECT_TRUE(rec.seen.empty());
    // Picks up behind the failed record, with B still waiting.
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"b:" + Name(B)}));
}

TEST_F(EventManagerTest, DrainDispatchesInQueueOrder) {
    mgr.AddListener(A, rec.Tag("a"));
    mgr.AddListener(B, rec.Tag("b"));
    mgr.QueueEvent(Simple(B));
    mgr.QueueEvent(Simple(A));
    mgr.QueueSimpleEvent(B);
    // Queueing only stores the records; no handler runs before the drain.
    EXPECT_TRUE(rec.seen.empty());

    // An argument of 0 drains the whole queue in one call. True says that nothing was left over.
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"b:" + Name(B), "a:" + Name(A), "b:" + Name(B)}));
    rec.seen.clear();
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_TRUE(rec.seen.empty());
}

// Queueing checks for a listener, and the drain looks again. A record nobody listens to any more
// is passed over without stopping the ones behind it.
TEST_F(EventManagerTest, ARecordWhoseListenerLeftBeforeTheDrainIsSkipped) {
    Counter counter;
    mgr.AddListener(A, counter.Handler());
    mgr.AddListener(B, rec.Tag("b"));
    EXPECT_TRUE(mgr.QueueEvent(Simple(A)));
    mgr.QueueEvent(Simple(B));
    mgr.RemoveListener(A, counter.Handler());

    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(counter.calls, 0);
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"b:" + Name(B)}));
}

// A drain first makes the other queue the active one, so what a handler queues lands there and
// waits. With a single queue this handler would keep its own drain going forever.
TEST_F(EventManagerTest, AHandlerQueueingItsOwnIdWaitsForTheNextDrain) {
    int calls = 0;
    mgr.AddListener(A, halvor::EventHandler([&](EventArg) {
                        ++calls;
                        mgr.QueueSimpleEvent(A);
                    }));
    mgr.QueueSimpleEvent(A);

    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(calls, 2);
}

TEST_F(EventManagerTest, UpdateOnAnEmptyActiveQueueDoesNotSwitchQueues) {
    // A drain from inside a handler finds the fresh queue empty; had it switched back, it would have
    // cleared the queue still being drained and lost B.
    mgr.AddListener(A, halvor::EventHandler([&](EventArg) {
                        rec.seen.push_back("a");
                        EXPECT_TRUE(mgr.Update(0));
                    }));
    mgr.AddListener(B, rec.Tag("b"));
    mgr.QueueEvent(Simple(A));
    mgr.QueueEvent(Simple(B));

    // Both records have to come out of this one outer call, although the handler for A drains in
    // the middle of it.
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(rec.seen, (std::vector<std::string>{"a", "b:" + Name(B)}));
}

// The first drain runs a and then b: aborting B has no effect, because that record already sits in
// the queue being drained. Of the two new C records the abort takes the one stamped 1, so the
// second drain delivers only c2.
TEST_F(EventManagerTest, AbortTouchesOnlyTheActiveQueue) {
    constexpr std::uint32_t C = Events::UpdateFail;
    std::vector<std::string> order;
    // The timestamp tells the two C records apart.
    auto tagged = [&order](std::string tag) {
        return EventHandler([&order, tag](EventArg e) {
            const double stamp = e->GetTimeStamp();
            // A stamp of 0 prints the bare tag and any other is appended, so the record stamped 2
            // appears as "c2".
            order.push_back(stamp == 0 ? tag : tag + std::to_string(static_cast<int>(stamp)));
        });
    };
    mgr.AddListener(B, tagged("b"));
    mgr.AddListener(C, tagged("c"));
    mgr.AddListener(A, halvor::EventHandler([&](EventArg) {
                        order.push_back("a");
                        mgr.QueueEvent(std::make_shared<SimpleEventData>(C, 1));
                        mgr.QueueEvent(std::make_shared<SimpleEventData>(C, 2));
                        // B waits in the queue being drained: out of reach. Only the earliest new C goes.
                        EXPECT_TRUE(mgr.AbortEvent(B, true));
                        // With false only the first match is dropped; with true, as for B below,
                        // all of them are.
                        EXPECT_TRUE(mgr.AbortEvent(C, false));
                    }));
    mgr.QueueEvent(Simple(A));
    mgr.QueueEvent(Simple(B));

    EXPECT_TRUE(mgr.Update(0));
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c2"}));

    EXPECT_FALSE(mgr.AbortEvent(Events::DoScript, true)); // no listener
    mgr.QueueEvent(Simple(B));
    mgr.QueueEvent(Simple(B));
    EXPECT_TRUE(mgr.AbortEvent(B, true));
    EXPECT_TRUE(mgr.AbortEvent(B, true)); // nothing left to match is still true
    order.clear();
    EXPECT_TRUE(mgr.Update(0));
    EXPECT_TRUE(order.empty());
}

namespace {

// Drains the manager once per frame with a 20 ms budget, as the start-up phase does.
class Pump : public engine::Behaviour {
public:
    EventManager* mgr = nullptr;
    // One entry per frame: false when the budget ran out with records still waiting, true when the
    // queue was emptied.
    std::vector<bool> results;

protected:
    void OnFrame() override { results.push_back(mgr->Update(20)); }
};

} // namespace

// Frame 1 has 20 ms, and the slow handler alone takes 30, so the drain stops after it and "second"
// and "third" are left. They go in front of "newer", which the slow handler had queued meanwhile,
// so the original order survives. Frame 2 delivers all three, and frame 3 finds nothing to do.
TEST_F(EventManagerTest, ASlowHandlerSpendsTheFrameBudgetAndTheRestMovesAheadOfNewerRecords) {
    engine::Player player(engine::ClockKind::Manual);
    Pump* pump = engine::SceneObject::Create("EventPump")->AddComponent<Pump>();
    // Must be set before the first step, since the pump uses the pointer in each frame.
    pump->mgr = &mgr;

    constexpr std::uint32_t Slow = Events::StartApp, Fast = Events::ShowUpdateText;
    std::vector<std::string> order;
    mgr.AddListener(Slow, halvor::EventHandler([&](EventArg) {
                        order.push_back("slow");
                        // A real sleep is needed: the budget is measured in real time, which the
                        // player's manual clock does not move.
                        std::this_thread::sleep_for(std::chrono::milliseconds(30));
                        mgr.QueueEvent(std::make_shared<MsgEvent>("newer", Fast));
                    }));
    mgr.AddListener(Fast,
                    halvor::EventHandler([&](EventArg e) { order.push_back(static_cast<const MsgEvent&>(*e).Msg()); }));
    mgr.QueueSimpleEvent(Slow);
    mgr.QueueEvent(std::make_shared<MsgEvent>("second", Fast));
    mgr.QueueEvent(std::make_shared<MsgEvent>("third", Fast));

    player.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"slow"}));
    player.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"slow", "second", "third", "newer"}));
    player.Step();
    EXPECT_EQ(pump->results, (std::vector<bool>{false, true, true}));
}

TEST(EventRecordTest, KindsNamesAndCopies) {
    SimpleEventData simple(Events::StartApp, 12.5);
    EXPECT_EQ(simple.GetEventType(), 0xC340DADCu);
    EXPECT_EQ(simple.GetTimeStamp(), 12.5);
    // The same id as above in decimal: 0xC340DADC is 3275807452. It lies above the signed 32-bit
    // range, so a signed conversion would print a negative number here.
    EXPECT_EQ(simple.GetEventName(), "SimpleEvent_Type:3275807452");
    auto copy = simple.DeepCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetEventType(), Events::StartApp);
    // The copy keeps the id but not the stamp of 12.5, so code that needs the original time must
    // read it before copying.
    EXPECT_EQ(copy->GetTimeStamp(), 0);

    MsgEvent msg("请连接WiFi", Events::NotInWifi);
    EXPECT_EQ(msg.Msg(), "请连接WiFi");
    EXPECT_EQ(msg.GetEventType(), Events::NotInWifi);
    EXPECT_EQ(msg.GetTimeStamp(), 0);
    EXPECT_EQ(msg.GetEventName(), "NullEvent");
    // A message record cannot be copied: the result is empty, and a caller has to check for that.
    EXPECT_FALSE(msg.DeepCopy());

    const double before = DateUtils::GetUnixStampNow();
    ProgressEvent progress(3, 10, Events::ShowDownloadProgress);
    EXPECT_EQ(progress.CurCnt(), 3);
    EXPECT_EQ(progress.TotalCnt(), 10);
    // The record stamps itself on construction, so its time must lie between a reading taken
    // before and one taken after.
    EXPECT_GE(progress.GetTimeStamp(), before);
    EXPECT_LE(progress.GetTimeStamp(), DateUtils::GetUnixStampNow());
}

TEST(EventRecordTest, QueuedSimpleEventsAreStampedNow) {
    EventManager mgr;
    double stamp = 0;
    mgr.AddListener(Events::StartApp, halvor::EventHandler([&](EventArg e) { stamp = e->GetTimeStamp(); }));
    const double before = DateUtils::GetUnixStampNow();
    ASSERT_TRUE(mgr.QueueSimpleEvent(Events::StartApp));
    mgr.Update(0);
    // The stamp starts at 0, so this check also fails if the handler was never called.
    EXPECT_GE(stamp, before);
    EXPECT_GT(before, 1.7e9); // a real Unix stamp in seconds
}
