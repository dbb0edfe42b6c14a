// Frame loop, life cycle, routines and delegates on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/scene/Delegate.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Player.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

// Steps a player by hand and compares the exact order in which hooks, routines, input and
// delegates run. The helper behaviours and the fake event source append short texts through this
// pointer, which the fixture aims at its own list before each test. Routines receive that list by
// reference instead and write to it directly. The delegate tests at the end need neither the
// player nor the list and count calls on plain objects.
std::vector<std::string>* g_calls = nullptr;

// Turns each life cycle hook into a "tag:hook" entry, so a test can compare one list and see
// order, repetition and missing calls together.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string tag) : tag_(std::move(tag)) {}

protected:
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstRun() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnQuit() override { Note("quit"); }

private:
    // Dereferences the pointer unchecked, so a Recorder may only live inside a test that uses
    // Fixture.
    void Note(const char* what) { g_calls->push_back(tag_ + ":" + what); }
    std::string tag_;
};

class Fixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetEcho(false);
        g_calls = &calls;
    }
    std::vector<std::string> calls;
    Player player{ClockKind::Manual}; // destroyed first, while calls still lives
};

using Calls = std::vector<std::string>;

} // namespace

// On an active object, creation and enabling happen inside AddComponent, while the first-run hook
// waits for the first frame and runs just once, ahead of that frame's own hook.
TEST_F(Fixture, LifeCycleRunsInOrder) {
    auto* obj = SceneObject::Create("a");
    obj->AddComponent<Recorder>("a");
    EXPECT_EQ(calls, (Calls{"a:create", "a:enable"}));
    player.Step();
    player.Step();
    EXPECT_EQ(calls, (Calls{"a:create", "a:enable", "a:first", "a:frame", "a:late", "a:frame", "a:late"}));
    calls.clear();
    SceneObject::Destroy(obj);
    EXPECT_TRUE(calls.empty()) << "destroying is deferred to the end of the frame";
    player.Step();
    // The object still takes part in the frame that removes it: its frame and late hooks run
    // before it is disabled and destroyed.
    EXPECT_EQ(calls, (Calls{"a:frame", "a:late", "a:disable", "a:destroy"}));
    EXPECT_EQ(SceneObject::Find("a"), nullptr);
}

TEST_F(Fixture, ChildrenDestroyedWithTheirParentAreDisabledFirst) {
    auto* parent = SceneObject::Create("p");
    auto* child = SceneObject::Create("c", parent->transform());
    auto* hidden = SceneObject::Create("h", parent->transform());
    child->AddComponent<Recorder>("c");
    hidden->AddComponent<Recorder>("h");
    // The resulting disable entry is wiped by the clear below, so a repeated one during
    // destruction would show up.
    hidden->SetActive(false); // already disabled: no second notice
    calls.clear();
    SceneObject::DestroyImmediate(parent);
    EXPECT_EQ(calls, (Calls{"c:disable", "c:destroy", "h:destroy"}));
}

// A component added beneath an inactive parent receives no hook at all until the parent is
// activated; then creation and enabling run together.
TEST_F(Fixture, InactiveObjectDefersCreationAndChildrenFollowParent) {
    auto* parent = SceneObject::Create("p");
    parent->SetActive(false);
    auto* child = SceneObject::Create("c", parent->transform());
    child->AddComponent<Recorder>("c");
    EXPECT_TRUE(calls.empty());
    parent->SetActive(true);
    EXPECT_EQ(calls, (Calls{"c:create", "c:enable"}));
    calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(calls, (Calls{"c:disable"}));
    EXPECT_EQ(SceneObject::Find("c"), nullptr) << "find sees active objects only";
    parent->SetActive(true);
    EXPECT_EQ(SceneObject::Find("p/c"), child);
}

TEST_F(Fixture, SceneLoadKeepsOnlyKeptObjects) {
    auto* kept = SceneObject::Create("kept");
    SceneObject::KeepAcrossSceneLoads(kept);
    SceneObject::Create("gone");
    // Takes effect at once; no frame is stepped before the lookups.
    player.LoadScene("Next");
    EXPECT_EQ(SceneObject::Find("kept"), kept);
    EXPECT_EQ(SceneObject::Find("gone"), nullptr);
}

TEST_F(Fixture, TransformKeepsWorldPlacementWhenReparented) {
    auto* a = SceneObject::Create("a");
    auto* b = SceneObject::Create("b");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetLocalScale({2, 2, 2});
    b->transform()->SetPosition({12, 4, 0});
    // Keeps the world position and recomputes the local one from the parent at x 10 with scale 2:
    // (12 - 10) / 2 = 1 and (4 - 0) / 2 = 2.
    b->transform()->SetParent(a->transform());
    EXPECT_FLOAT_EQ(b->transform()->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(b->transform()->localPosition().y, 2.0f);
    EXPECT_FLOAT_EQ(b->transform()->position().y, 4.0f);
    // With false the local numbers are kept instead, so the local x of 1 becomes the world x.
    b->transform()->SetParent(nullptr, false);
    EXPECT_FLOAT_EQ(b->transform()->position().x, 1.0f);
}

TEST_F(Fixture, TimeScaleAffectsScaledTimeOnly) {
    player.Step(0.5);
    // Only the second frame runs at scale 0: scaled time stays at 0.5 while unscaled time reaches
    // 1.0, and the frame is still counted.
    Time::SetTimeScale(0);
    player.Step(0.5);
    EXPECT_DOUBLE_EQ(Time::time(), 0.5);
    EXPECT_DOUBLE_EQ(Time::unscaledTime(), 1.0);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(Fixture, EscapeKeyIsDownForOneFrame) {
    player.Step();
    // Pressed between two frames, the key counts as down for the whole next frame and is cleared
    // by the one after it.
    Input::PressKey(KeyCode::Escape);
    player.Step();
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    player.Step();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

namespace {
// Hands over a key and a press of the pointer at each pump, and a close at the pump given.
class FakeEvents : public EventSource {
public:
    explicit FakeEvents(int closeAtPump) : closeAtPump_(closeAtPump) {}
    bool Pump() override {
        g_calls->push_back("pump");
        Input::PressKey(KeyCode::A);
        Input::SetMouseButton(0, true);
        // Counts before comparing, so pumps are numbered from 1. Returning false asks the player
        // to close.
        return ++pumps_ != closeAtPump_;
    }

private:
    int closeAtPump_, pumps_ = 0;
};

// Notes what the frame's input holds when its per-frame call runs.
class InputReader : public Behaviour {
protected:
    // Reads only the "down" edges, so a button that stays held shows up as a press in its first
    // frame alone.
    void OnFrame() override {
        g_calls->push_back(std::string("frame") + (Input::GetKeyDown(KeyCode::A) ? " A" : "") +
                           (Input::GetMouseButtonDown(0) ? " press" : ""));
    }
};
} // namespace

TEST_F(Fixture, EventsArePumpedFirstAndSeenByTheSameFrame) {
    SceneObject::Create("reader")->AddComponent<InputReader>();
    FakeEvents events(3);
    player.SetEventSource(&events);
    MainThread::Post([] { g_calls->push_back("hand-over"); }); // phase 2 comes after the pump
    // Asks for five frames but gets three, because the close at the third pump ends the run once
    // that frame is complete.
    player.StepFrames(5);
    // Detached before the extra step, which therefore logs a frame without a pump and without the
    // key.
    player.SetEventSource(nullptr);
    player.Step();
    EXPECT_EQ(calls, (Calls{"pump", "hand-over", "frame A press", "pump", "frame A", "pump", "frame A", "frame"}))
        << "the pointer is held from the first pump on; the close at the third pump ends the run after its frame";
    EXPECT_TRUE(player.quitRequested());
    Input::SetMouseButton(0, false);
}

namespace {
class Host : public Behaviour {};

// Each entry after the first carries the frame number at which the routine resumed. The list is
// held by reference across the waits, so it must outlive the routine.
Routine Steps(std::vector<std::string>& out) {
    out.push_back("start");
    co_await NextFrame{};
    out.push_back("next:" + std::to_string(Time::frameCount()));
    co_await WaitSeconds{1.0};
    out.push_back("scaled:" + std::to_string(Time::frameCount()));
    co_await EndOfFrame{};
    out.push_back("end:" + std::to_string(Time::frameCount()));
}

Routine Child(std::vector<std::string>& out) {
    out.push_back("child");
    co_await NextFrame{};
    out.push_back("child-done");
}

Routine Parent(std::vector<std::string>& out) {
    co_await Child(out);
    out.push_back("parent-after");
}
} // namespace

TEST_F(Fixture, RoutineWaitsResumeAtTheirPoints) {
    auto* host = SceneObject::Create("h")->AddComponent<Host>();
    host->StartRoutine(Steps(calls));
    EXPECT_EQ(calls, (Calls{"start"})) << "a routine runs at once up to its first wait";
    // The wait of 1 s starts in frame 1 at 0.4 s and is due at 1.4 s. Frame 3 at 1.2 s is too
    // early, so frame 4 at 1.6 s resumes it, and the end-of-frame wait finishes in that same
    // frame.
    player.StepFrames(4, 0.4); // frames 1..4 at 0.4 s, 0.8 s, 1.2 s, 1.6 s
    EXPECT_EQ(calls, (Calls{"start", "next:1", "scaled:4", "end:4"}));
    EXPECT_EQ(player.RunningRoutineCount(), 0u);
}

TEST_F(Fixture, NestedRoutineStartsAtOnceAndResumesParent) {
    auto* host = SceneObject::Create("h")->AddComponent<Host>();
    host->StartRoutine(Parent(calls));
    EXPECT_EQ(calls, (Calls{"child"}));
    player.Step();
    // The parent continues in the same frame in which its child ends; nesting costs no extra
    // frame.
    EXPECT_EQ(calls, (Calls{"child", "child-done", "parent-after"}));
}

namespace {
// Throws only after a wait, so the error arises while the player is stepping and not inside
// StartRoutine.
Routine Failing(std::vector<std::string>& out) {
    out.push_back("child");
    co_await NextFrame{};
    throw std::runtime_error("boom");
}

// depth 0 is the failing routine itself; each level above awaits the one below and notes what follows.
Routine Level(std::vector<std::string>& out, int depth, bool catches) {
    if (depth == 0) {
        co_await Failing(out);
    } else if (catches) {
        try {
            // Passes false downwards, so only the topmost level can catch. An error from the
            // awaited routine is thrown again at this co_await.
            co_await Level(out, depth - 1, false);
        } catch (const std::exception& e) {
            out.push_back(std::string("caught:") + e.what());
        }
        // C++ does not allow co_await inside a catch handler, so the wait stands after it. It also
        // shows that a parent can go on waiting after a caught error.
        co_await NextFrame{};
    } else {
        co_await Level(out, depth - 1, false);
    }
    out.push_back("after:" + std::to_string(depth));
}
} // namespace

TEST_F(Fixture, NestedRoutineErrorEndsEveryParentThatDoesNotCatchIt) {
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    // With depth 2 and no catch the error passes through three levels, yet it is logged once and
    // no "after" entry appears. When the top level catches it, nothing is logged as an error.
    const struct {
        int depth;
        bool topCatches;
        Calls calls;
        Calls errors;
    } cases[] = {
        {0, false, {"child"}, {"Routine failed: boom"}},
        {2, false, {"child"}, {"Routine failed: boom"}},
        {2, true, {"child", "caught:boom", "after:2"}, {}},
    };
    for (const auto& c : cases) {
        calls.clear();
        errors.clear();
        auto* host = SceneObject::Create("h")->AddComponent<Host>();
        host->StartRoutine(Level(calls, c.depth, c.topCatches));
        // The first frame raises the error and the second resumes a parent that caught it; the
        // third is spare.
        player.StepFrames(3);
        EXPECT_EQ(calls, c.calls) << "depth " << c.depth;
        EXPECT_EQ(errors, c.errors) << "depth " << c.depth;
        EXPECT_EQ(player.RunningRoutineCount(), 0u);
    }
    Log::RemoveListener(listener);
}

TEST_F(Fixture, ARoutineStoppedWhileItRunsEndsAtItsNextWait) {
    auto* host = SceneObject::Create("h")->AddComponent<Host>();
    RoutineHandle self;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda needs a
    // name and must outlive the routine. Its first wait also lets StartRoutine return and fill in
    // self before it is read.
    auto stopsItself = [&]() -> Routine {
        co_await NextFrame{};
        // Stopping does not cut the running code short: the next line still runs, and the routine
        // ends at the wait after it.
        host->StopRoutine(self);
        calls.push_back("after-stop");
        co_await NextFrame{};
        calls.push_back("never");
    };
    self = host->StartRoutine(stopsItself());
    player.StepFrames(3);
    EXPECT_EQ(calls, (Calls{"after-stop"}));
    EXPECT_EQ(player.RunningRoutineCount(), 0u);
}

TEST_F(Fixture, RoutinesStopWithTheirObject) {
    auto* obj = SceneObject::Create("h");
    auto* host = obj->AddComponent<Host>();
    host->StartRoutine(Steps(calls));
    EXPECT_EQ(player.RunningRoutineCount(), 1u);
    // Deactivating ends the routine for good, without a frame step. Reactivating the object does
    // not bring it back, so a new one is started below.
    obj->SetActive(false);
    EXPECT_EQ(player.RunningRoutineCount(), 0u);
    obj->SetActive(true);
    host->StartRoutine(Steps(calls));
    SceneObject::DestroyImmediate(obj);
    EXPECT_EQ(player.RunningRoutineCount(), 0u);
}

namespace {
struct Counter {
    int hits = 0;
    void Hit() { ++hits; }
};
} // namespace

// Two delegates bound separately to the same object and method are equal. A lambda delegate equals
// only its own copies, so whoever wants to remove one has to keep it.
TEST(Delegate, IdentityIsTargetAndMethod) {
    Counter a, b;
    auto da = Delegate<void()>::Bind<&Counter::Hit>(&a);
    EXPECT_TRUE(da == Delegate<void()>::Bind<&Counter::Hit>(&a));
    EXPECT_FALSE(da == Delegate<void()>::Bind<&Counter::Hit>(&b));
    Delegate<void()> lambda([] {});
    Delegate<void()> copy = lambda;
    Delegate<void()> other([] {});
    EXPECT_TRUE(lambda == copy);
    EXPECT_FALSE(lambda == other);
    EXPECT_FALSE(static_cast<bool>(Delegate<void()>{}));
    // Only on purpose: an unseen conversion would make an identity nobody can name for Remove.
    static_assert(!std::is_convertible_v<decltype([] {}), Delegate<void()>>);
    static_assert(std::is_constructible_v<Delegate<void()>, decltype([] {})>);
}

TEST(Delegate, CopiesCallTheSameCallableWhateverItsSize) {
    int calls = 0;
    Delegate<int(int)> small([&calls](int x) { return ++calls + x; }); // small, kept inside too
    Delegate<int(int)> smallCopy = small;
    EXPECT_EQ(small(10), 11);
    EXPECT_EQ(smallCopy(10), 12);
    int counter = 0;
    // The count is captured by value, so the results 1 and then 2 can only come from both
    // delegates using one stored callable.
    Delegate<int()> stateful([counter]() mutable { return ++counter; }); // its state is shared by copies
    Delegate<int()> statefulCopy = stateful;
    EXPECT_EQ(stateful(), 1);
    EXPECT_EQ(statefulCopy(), 2);
    const std::string text(64, 'x');
    // The text is copied in while calls is read at call time. It stands at 2 after the two calls
    // above, hence 64 + 2 = 66.
    Delegate<std::size_t()> large([text, &calls] { return text.size() + static_cast<std::size_t>(calls); });
    Delegate<std::size_t()> largeCopy = large;
    EXPECT_EQ(largeCopy(), 66u);
    EXPECT_TRUE(large == largeCopy);
}

TEST(Delegate, MulticastOrderRemovalAndSnapshot) {
    std::vector<int> order;
    MulticastDelegate<void()> multi;
    Delegate<void()> one([&] { order.push_back(1); });
    Delegate<void()> two([&] { order.push_back(2); });
    Delegate<void()> late([&] { order.push_back(3); });
    // Changes the list while it is being called. After the first call it holds one, remover, one,
    // late, since two was removed and late appended.
    Delegate<void()> remover([&] {
        multi.Remove(two);
        multi.Add(late);
    });
    multi.Add(one);
    multi.Add(remover);
    multi.Add(two);
    multi.Add(one);
    multi();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 1})) << "the list as it stood when the call began";
    order.clear();
    // Leaves one, remover, late, so the next call gives 1 and 3. The late handler that remover
    // appends again during that call does not run in it.
    multi.Remove(one); // takes out the last registration
    multi();
    EXPECT_EQ(order, (std::vector<int>{1, 3}));
}

namespace {
// A listener that holds its own registration, the way the lifetime rule asks of a bound object.
struct Listener {
    int hits = 0;
    // Declared after hits and so destroyed before it, which ends the registration while the rest
    // of the object is still there.
    ScopedConnection connection;
    void Hit() { ++hits; }
    // Registers the address of this object, so a Listener must stay where it was built; the test
    // keeps it on the heap.
    explicit Listener(MulticastDelegate<void()>& source)
        : connection(source.AddScoped(Delegate<void()>::Bind<&Listener::Hit>(this))) {}
};
} // namespace

TEST(Delegate, AScopedConnectionRemovesItsRegistrationWhenItEnds) {
    MulticastDelegate<void()> multi;
    Counter plain;
    multi.Add(Delegate<void()>::Bind<&Counter::Hit>(&plain));
    auto listener = std::make_unique<Listener>(multi);
    multi();
    EXPECT_EQ(listener->hits, 1);
    listener.reset(); // calling it now would reach a dead object
    multi();
    EXPECT_EQ(multi.Count(), 1u);
    // Hit by both calls, while the listener was there only for the first.
    EXPECT_EQ(plain.hits, 2);

    // A move hands the registration over: the moved-from one removes nothing, the new one removes it.
    Counter counter;
    ScopedConnection first = multi.AddScoped(Delegate<void()>::Bind<&Counter::Hit>(&counter));
    ScopedConnection second = std::move(first);
    first.Disconnect();
    EXPECT_FALSE(first.Connected());
    EXPECT_TRUE(second.Connected());
    multi();
    EXPECT_EQ(counter.hits, 1);
    second = ScopedConnection(); // assigning over a connection ends it
    multi();
    EXPECT_EQ(counter.hits, 1);
    EXPECT_EQ(multi.Count(), 1u);
}

TEST(Delegate, AScopedConnectionOutlivingItsMulticastIsHarmless) {
    Counter counter;
    // Declared outside the block so that it outlives the multicast inside it.
    ScopedConnection connection;
    {
        MulticastDelegate<void()> multi;
        connection = multi.AddScoped(Delegate<void()>::Bind<&Counter::Hit>(&counter));
        EXPECT_TRUE(connection.Connected());
    }
    EXPECT_FALSE(connection.Connected());
    connection.Disconnect(); // the multicast is gone: nothing to touch (AddressSanitizer watches)

    // A moved multicast takes its connections along; a copy has the handlers but not the connections.
    auto moved = std::make_unique<MulticastDelegate<void()>>();
    connection = moved->AddScoped(Delegate<void()>::Bind<&Counter::Hit>(&counter));
    MulticastDelegate<void()> target = std::move(*moved);
    // Destroying the emptied source must not end the connection, which by now belongs to target.
    moved.reset();
    MulticastDelegate<void()> copy = target;
    EXPECT_TRUE(connection.Connected());
    connection.Disconnect();
    EXPECT_EQ(target.Count(), 0u);
    // The handler came along with the copy, but disconnecting reached only target.
    EXPECT_EQ(copy.Count(), 1u);
}
