/*
 * Checks when timers fire, by stepping a manual clock in quarter-second frames and noting the
 * scaled time of each firing. An added timer joins at the next step and a removal takes effect at
 * the end of a step, after the timers have advanced. Most of the tests explore what follows from
 * this order: callbacks that add or remove timers, removals between frames, stopped time and a
 * callback that throws.
 */
#include <stdexcept>
#include <vector>

#include "FrameworkTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "framework/GameEntry.h"
#include "framework/TimerComponent.h"

using namespace halvor::OrinFramework;

namespace {

// Frames of a quarter second: exact in binary, so the accumulated times compare exactly.
constexpr double kFrame = 0.25;

class TimerTest : public FrameworkTest {
protected:
    // The base class has to be set up first, because the component is created in the scene of its
    // player.
    void SetUp() override {
        FrameworkTest::SetUp();
        timers = engine::SceneObject::Create("Timer")->AddComponent<TimerComponent>();
    }
    // Steps frames until `seconds` of unscaled time have passed, noting the time of every firing.
    void Run(double seconds) {
        // The division is cut to whole frames, so Run(4.0) makes 16 steps and a length that is not
        // a multiple of 0.25 loses its remainder.
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) player->Step(kFrame);
    }
    Timer::Action Note() {
        return halvor::OrinFramework::Timer::Action([this] { fired.push_back(engine::Time::time()); });
    }

    TimerComponent* timers = nullptr;
    std::vector<double> fired;
};

TEST_F(TimerTest, TheComponentIsReachedThroughGameEntry) { EXPECT_EQ(GameEntry::Timer(), timers); }

// No frame is stepped, so the ids are given out by AddTimer itself and not when a timer joins.
TEST_F(TimerTest, IdsCountUpFromOne) {
    EXPECT_EQ(timers->AddTimer(0, 1, 1, {}), 1);
    EXPECT_EQ(timers->AddTimer(0, 1, 1, {}), 2);
    EXPECT_EQ(timers->AddTimer(0, 1, 1, {}), 3);
}

// A count of 0 means no limit, which is why only that case leaves a timer active.
struct Schedule {
    float delay, tick;
    int count;
    double runFor;
    std::vector<double> firings; // scaled time at the end of each firing frame
    int left;                    // timers still active afterwards
};

// With delay 0 and tick 1 the first firing comes in the first frame, at 0.25, but the second at
// 1.0 and not 1.25: ticks are counted from when the timer was added. With a tick of 0.1 several
// ticks pass within one frame, yet each frame fires once, giving 0.25 and 0.5.
TEST_F(TimerTest, FiringsFollowDelayTickAndCount) {
    const Schedule cases[] = {
        {0, 1, 3, 4.0, {0.25, 1.0, 2.0}, 0},              // first step, then every second, three times
        {2, 1, 1, 4.0, {2.0}, 0},                         // once, when the delay has passed
        {2, 1, 3, 5.0, {2.0, 3.0, 4.0}, 0},               // delay, then ticks
        {0, 0.5f, 0, 2.0, {0.25, 0.5, 1.0, 1.5, 2.0}, 1}, // forever
        {0, 0.1f, 2, 2.0, {0.25, 0.5}, 0},                // at most one firing per frame
    };
    for (const Schedule& c : cases) {
        SCOPED_TRACE(testing::Message() << "delay " << c.delay << " tick " << c.tick << " count " << c.count);
        // Each case needs a clock that starts at zero, as the expected times are absolute. The old
        // player goes before the new one is made, and the component is created again because the
        // earlier one belonged to the old scene.
        player.reset();
        player = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        timers = engine::SceneObject::Create("Timer")->AddComponent<TimerComponent>();
        fired.clear();
        timers->AddTimer(c.delay, c.tick, c.count, Note());
        Run(c.runFor);
        EXPECT_EQ(fired, c.firings);
        EXPECT_EQ(timers->TimerCount(), c.left);
    }
}

TEST_F(TimerTest, ATimerJoinsAtTheNextStep) {
    timers->AddTimer(0, 1, 1, Note());
    // The timer already has an id but is not counted until a step takes it in.
    EXPECT_EQ(timers->TimerCount(), 0);
    EXPECT_TRUE(fired.empty());
    player->Step(kFrame);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimerTest, RemovingItselfFromItsCallbackEndsItInTheSameStep) {
    int id = 0;
    int runs = 0;
    // The callback reads id by reference. That works because it first runs in a later step, after
    // AddTimer has returned and id has been assigned.
    id = timers->AddTimer(0, 0.25f, 0, halvor::OrinFramework::Timer::Action([&] {
                              ++runs;
                              timers->RemoveTimer(id);
                          }));
    player->Step(kFrame);
    EXPECT_EQ(timers->TimerCount(), 0);
    Run(2.0);
    EXPECT_EQ(runs, 1);
}

// The timer fires at 0.25, is removed, and still fires at 0.5, because the step advances timers
// before it carries out removals. Code that removes a timer between frames must be ready for one
// more call.
TEST_F(TimerTest, ARemovalBetweenStepsLetsTheTimerAdvanceOnceMore) {
    int id = timers->AddTimer(0, 0.25f, 0, Note());
    player->Step(kFrame);
    timers->RemoveTimer(id);
    player->Step(kFrame); // advanced (and due) before it goes
    EXPECT_EQ(fired.size(), 2u);
    EXPECT_EQ(timers->TimerCount(), 0);
    Run(1.0);
    EXPECT_EQ(fired.size(), 2u);
}

// An unknown id leaves the existing timer alone, and the second removal of the same id has no
// further effect. The two firings are the ones at 0.25 and 0.5, the latter in the step that
// removes it.
TEST_F(TimerTest, RemovingUnknownIdsOrTwiceChangesNothing) {
    int id = timers->AddTimer(0, 0.25f, 0, Note());
    timers->RemoveTimer(999);
    player->Step(kFrame);
    EXPECT_EQ(timers->TimerCount(), 1);
    timers->RemoveTimer(id);
    timers->RemoveTimer(id);
    player->Step(kFrame);
    EXPECT_EQ(timers->TimerCount(), 0);
    player->Step(kFrame);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimerTest, WithTimeStoppedOnlyUndelayedFirstFiringsHappen) {
    engine::Time::SetTimeScale(0);
    int immediate = 0, delayed = 0, repeated = 0;
    timers->AddTimer(0, 1, 2, halvor::OrinFramework::Timer::Action([&] { ++immediate; }));
    timers->AddTimer(1, 1, 1, halvor::OrinFramework::Timer::Action([&] { ++delayed; }));
    timers->AddTimer(0, 0.5f, 0, halvor::OrinFramework::Timer::Action([&] { ++repeated; }));
    // Twenty frames pass without any scaled time. The timers without delay fire in the first one,
    // since they need no time to pass, and then wait for a tick that cannot come.
    Run(5.0);
    EXPECT_EQ(immediate, 1);
    EXPECT_EQ(delayed, 0);
    EXPECT_EQ(repeated, 1);
    engine::Time::SetTimeScale(1);
    // Four frames add one second of scaled time, enough for the second firing of the first timer
    // and for the delay of the second.
    Run(1.0);
    EXPECT_EQ(immediate, 2);
    EXPECT_EQ(delayed, 1);
}

TEST_F(TimerTest, ATimerAddedFromACallbackJoinsAtTheNextStep) {
    timers->AddTimer(0, 1, 1, halvor::OrinFramework::Timer::Action([&] { timers->AddTimer(0, 1, 1, Note()); }));
    player->Step(kFrame);
    EXPECT_TRUE(fired.empty());
    player->Step(kFrame);
    // The outer timer fires at 0.25 without noting it; the inner one joins in the second frame and
    // fires there, at 0.5.
    EXPECT_EQ(fired, std::vector<double>{0.5});
}

TEST_F(TimerTest, AThrowingCallbackStopsTheStepAndDelaysRemovals) {
    bool fail = false;
    int later = 0;
    // Added first, so it runs before the other timer, and its exception keeps that one from being
    // reached. The flag is captured by reference so the test can switch the failure on and off.
    timers->AddTimer(0, 0.25f, 0, halvor::OrinFramework::Timer::Action([&] {
                         if (fail) throw std::runtime_error("callback failed");
                     }));
    int doomed = timers->AddTimer(0, 0.25f, 0, halvor::OrinFramework::Timer::Action([&] { ++later; }));
    player->Step(kFrame);
    fail = false;
    player->Step(kFrame);
    EXPECT_EQ(later, 2);
    fail = true;
    timers->RemoveTimer(doomed);
    // The exception leaves through the player's Step and cuts the timer step short before its
    // removals are carried out.
    EXPECT_THROW(player->Step(kFrame), std::runtime_error);
    EXPECT_EQ(later, 2);                // not advanced after the failure
    EXPECT_EQ(timers->TimerCount(), 2); // the removal waits
    fail = false;
    player->Step(kFrame);
    // The doomed timer advances once more in the next complete step and is removed at its end,
    // leaving only the timer that threw.
    EXPECT_EQ(later, 3);
    EXPECT_EQ(timers->TimerCount(), 1);
}

} // namespace
