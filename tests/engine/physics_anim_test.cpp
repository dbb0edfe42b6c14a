// Contact notices of the physics step, the fixed-step driver, and the animator with its controllers,
// state listeners and clip events, on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// Writes every contact notice as "<object>:<notice>:<other object>".
class ContactRecorder : public Component, public ContactListener {
public:
    // The list belongs to the fixture and is shared by every recorder of a test, so it shows the
    // order of notices across objects as well as within one.
    explicit ContactRecorder(Calls* calls) : calls_(calls) {}
    void OnTriggerEnter(Collider* other) override { Note("trigger-enter", other); }
    void OnTriggerStay(Collider* other) override { Note("trigger-stay", other); }
    void OnTriggerExit(Collider* other) override { Note("trigger-exit", other); }
    // The comma runs both halves: the notice is written first, then the record is kept for tests
    // that look into its fields.
    void OnCollisionEnter(const Collision& c) override { Note("enter", c.collider), last = c; }
    void OnCollisionStay(const Collision& c) override { Note("stay", c.collider), last = c; }
    void OnCollisionExit(const Collision& c) override { Note("exit", c.collider), last = c; }
    // Overwritten by each collision notice, exits included, so a test must read it before the next
    // step; trigger notices leave it alone.
    Collision last;

private:
    // Reads the other collider's object for its name, so that object must still exist when the
    // notice arrives.
    void Note(const char* what, Collider* other) {
        calls_->push_back(name() + ":" + what + ":" + other->sceneObject()->name());
    }
    Calls* calls_;
};

class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() { Log::SetEcho(false); }

    // A collider starts as a box one unit wide, so two of them 0.5 apart overlap. The recorder
    // goes on before anything a test adds later, which lets it write a notice before a later
    // listener reacts to it.
    Collider* Box(const std::string& name, Vector3 at, bool trigger = false) {
        SceneObject* o = SceneObject::Create(name);
        o->transform()->SetPosition(at);
        o->AddComponent<ContactRecorder>(&calls);
        Collider* c = o->AddComponent<Collider>();
        c->SetTrigger(trigger);
        return c;
    }
    // Hands over the notices and leaves the list empty, so each expectation covers just what
    // happened since the previous call. A bare call discards notices a test does not care about.
    Calls Take() { return std::exchange(calls, {}); }

    // Declared ahead of the player and so destroyed after it: recorders hold a pointer to this
    // list, which has to outlive the objects of the player's scene.
    Calls calls;
    Player player{ClockKind::Manual};
};

} // namespace

TEST_F(PhysicsTest, TriggerContactStartsLastsAndEndsOnBothSides) {
    Collider* zone = Box("zone", {0, 0, 0}, true);
    Collider* hero = Box("hero", {5, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());

    // The hero now spans x 0..1 and the zone -0.5..0.5. Moving the transform sends nothing by
    // itself; the next step finds the overlap.
    hero->transform()->SetPosition({0.5f, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"zone:trigger-enter:hero", "hero:trigger-enter:zone"}));
    // Two steps give two full pairs of stay notices, since a lasting contact is told again in each
    // step.
    Physics::Simulate(0.02f);
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"zone:trigger-stay:hero", "hero:trigger-stay:zone", "zone:trigger-stay:hero",
                             "hero:trigger-stay:zone"}));
    hero->transform()->SetPosition({3, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"zone:trigger-exit:hero", "hero:trigger-exit:zone"}));
    Physics::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());
    (void)zone;
}

TEST_F(PhysicsTest, CollisionRecordCarriesOtherColliderPointNormalAndRelativeVelocity) {
    Collider* ground = Box("ground", {0, 0, 0});
    ground->SetSize({10, 1, 10});
    Collider* ball = Box("ball", {0, 3, 0});
    // Gives the ball a position at y 3 to be measured from. The next step takes its velocity from
    // the move: -2.1 in 0.5 seconds is -4.2.
    Physics::Simulate(0.5f);
    ball->transform()->SetPosition({0, 0.9f, 0}); // fell 2.1 in half a second
    Physics::Simulate(0.5f);
    EXPECT_EQ(Take(), (Calls{"ground:enter:ball", "ball:enter:ground"}));

    // This refers to the recorder's own field, not a copy, so the checks stand before the step
    // that ends the contact and overwrites it.
    const Collision& onBall = ball->sceneObject()->GetComponent<ContactRecorder>()->last;
    EXPECT_EQ(onBall.collider, ground);
    EXPECT_EQ(onBall.thisCollider, ball);
    EXPECT_EQ(onBall.sceneObject(), ground->sceneObject());
    EXPECT_NEAR(onBall.point.y, 0.45f, 1e-5);     // middle of the overlap between y 0.4 and 0.5
    EXPECT_EQ(onBall.normal, (Vector3{0, 1, 0})); // pushes the ball up, out of the ground
    // Relative velocity is the other collider's minus one's own: 0 - (-4.2) = 4.2 for the ball,
    // and the opposite sign for the ground.
    EXPECT_NEAR(onBall.relativeVelocity.y, 4.2f, 1e-4);
    const Collision& onGround = ground->sceneObject()->GetComponent<ContactRecorder>()->last;
    EXPECT_EQ(onGround.normal, (Vector3{0, -1, 0}));
    EXPECT_NEAR(onGround.relativeVelocity.y, -4.2f, 1e-4);

    ball->transform()->SetPosition({0, 4, 0});
    Physics::Simulate(0.5f);
    EXPECT_EQ(Take(), (Calls{"ground:exit:ball", "ball:exit:ground"}));
}

TEST_F(PhysicsTest, ContactEndsWhenAColliderIsDisabledOrItsObjectInactive) {
    Box("a", {0, 0, 0}, true);
    Collider* b = Box("b", {0.5f, 0, 0});
    Physics::Simulate(0.02f);
    Take();
    // A disabled collider still exists, so both sides hear the exit in the next step, the disabled
    // one included. Enabling it again starts a new contact with an enter, not a stay.
    b->SetEnabled(false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"a:trigger-exit:b", "b:trigger-exit:a"}));
    b->SetEnabled(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"a:trigger-enter:b", "b:trigger-enter:a"}));
    b->sceneObject()->SetActive(false);
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"a:trigger-exit:b", "b:trigger-exit:a"}));
}

TEST_F(PhysicsTest, DestroyedColliderLeavesItsContactsSilently) {
    Box("a", {0, 0, 0});
    Collider* b = Box("b", {0.5f, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(Physics::ContactCount(), 1u);
    Take();
    SceneObject::DestroyImmediate(b->sceneObject());
    // The contact is forgotten during the destruction itself, before any further step, and the
    // surviving side gets no exit.
    EXPECT_EQ(Physics::ContactCount(), 0u);
    Physics::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, ListenerThatDestroysTheOtherObjectStopsTheNotices) {
    Collider* bomb = Box("bomb", {0, 0, 0}, true);
    Box("hero", {0.5f, 0, 0});
    struct Detonator : Component, ContactListener {
        void OnTriggerEnter(Collider* other) override { SceneObject::DestroyImmediate(other->sceneObject()); }
    };
    // Added after the recorder from Box, so on the same object the recorder is told first and can
    // still read the hero's name.
    bomb->sceneObject()->AddComponent<Detonator>();
    Physics::Simulate(0.02f);
    // The bomb's recorder heard it first; the hero was gone before it could hear anything.
    EXPECT_EQ(Take(), (Calls{"bomb:trigger-enter:hero"}));
    Physics::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, CollidersOfOneObjectIgnoreEachOther) {
    Collider* a = Box("a", {0, 0, 0});
    // Both boxes fill the same space and one is a trigger, which between two objects would make a
    // contact.
    a->sceneObject()->AddComponent<Collider>()->SetTrigger(true);
    Physics::Simulate(0.02f);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Physics::ContactCount(), 0u);
}

TEST_F(PhysicsTest, TurningIntoATriggerEndsTheCollisionAndStartsATriggerContact) {
    Collider* a = Box("a", {0, 0, 0});
    Box("b", {0.5f, 0, 0});
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"a:enter:b", "b:enter:a"}));
    // The boxes have not moved; just the kind of contact changes. One step closes the old kind on
    // both sides before it opens the new one, and one trigger of the two is enough to make it a
    // trigger contact.
    a->SetTrigger(true);
    Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"a:exit:b", "b:exit:a", "a:trigger-enter:b", "b:trigger-enter:a"}));
}

TEST_F(PhysicsTest, BoxFollowsCentreAndScaleOfItsObject) {
    Collider* a = Box("a", {1, 2, 3});
    a->SetCenter({1, 0, 0});
    // The scale applies to the centre offset and to the size: the middle is (1,2,3) + 2 x (1,0,0)
    // = (3,2,3) and the half size 1, which gives 2..4, 1..3 and 2..4.
    a->transform()->SetLocalScale({2, 2, 2});
    Bounds b = a->bounds();
    EXPECT_EQ(b.min, (Vector3{2, 1, 2}));
    EXPECT_EQ(b.max, (Vector3{4, 3, 4}));
}

TEST_F(PhysicsTest, DriverRunsFixedStepsFromScaledFrameTime) {
    Time::SetFixedDeltaTime(0.02f);
    Physics::StartDriver();
    EXPECT_EQ(Physics::StartDriver(), SceneObject::Find("PhysicsDriver")); // only one
    Box("a", {0, 0, 0}, true);
    Box("b", {0.5f, 0, 0});
    // These 0.01 seconds are not lost: they wait and add to the next frame's 0.03.
    player.Step(0.01f); // less than a step
    EXPECT_TRUE(Take().empty());
    player.Step(0.03f); // 0.04 pending: two steps, enter then stay
    EXPECT_EQ(Take(), (Calls{"a:trigger-enter:b", "b:trigger-enter:a", "a:trigger-stay:b", "b:trigger-stay:a"}));
    // At scale 0 the three frames add no time to what is pending, so no step runs, although the
    // boxes still overlap.
    Time::SetTimeScale(0);
    player.StepFrames(3, 0.05);
    EXPECT_TRUE(Take().empty());
    Time::SetTimeScale(1);
    player.Step(1.0); // a long frame runs a bounded number of steps and drops the rest
    // Each step sends one stay to either side, hence two notices a step. Unbounded, the second
    // would have asked for 50 steps of 0.02.
    EXPECT_EQ(Take().size(), 2u * PhysicsDriver::MaxStepsPerFrame);
    // A frame without time shows that the backlog is gone: had it been kept, more than one step's
    // two notices would come out here.
    player.Step(0.0);
    EXPECT_LE(Take().size(), 2u);
}

// ---- animator ----

namespace {

class StateRecorder : public AnimatorStateListener {
public:
    // The tag opens every line this listener writes, which tells state notices apart from the clip
    // events in the same list.
    explicit StateRecorder(Calls* calls, std::string tag) : calls_(calls), tag_(std::move(tag)) {}
    void OnStateEnter(Animator& a, const AnimatorState& s) override {
        calls_->push_back(tag_ + ":enter:" + s.name + "@" + a.sceneObject()->name());
    }
    void OnStateExit(Animator&, const AnimatorState& s) override { calls_->push_back(tag_ + ":exit:" + s.name); }

private:
    Calls* calls_;
    std::string tag_;
};

// Receives clip events by method name.
class EventRecorder : public Behaviour {
public:
    explicit EventRecorder(Calls* calls) : calls_(calls) {}
    // Lets a test act in the middle of playback, from within the delivery of a clip event.
    std::function<void(const std::string&)> onHit;

protected:
    void OnCreate() override {
        // The handlers keep the pointer to the method name after the loop has ended; that holds
        // because string literals last for the whole program.
        for (const char* method : {"Hit", "Step", "End"})
            RegisterMessage(method, [this, method](const std::string& p) {
                calls_->push_back(std::string(method) + "(" + p + ")");
                // Called after the event has been written, so the Hit is on record even when the
                // hook switches the state or destroys the object.
                if (onHit && std::string(method) == "Hit") onHit(p);
            });
    }

private:
    Calls* calls_;
};

class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        Log::SetEcho(false);
        // Added out of time order on purpose of the checks below, which expect them by time: start
        // at 0, slash at 0.5, end at 1.
        attack->AddEvent({0.5f, "Hit", "slash"});
        attack->AddEvent({0.0f, "Step", "start"});
        attack->AddEvent({1.0f, "End", "attack"});
        walk->AddEvent({0.25f, "Step", "left"});
        walk->AddEvent({0.75f, "Step", "right"});
        // The state added first is the default one, entered when nothing else was asked for.
        controller->AddState("Idle");
        // Attack alone has a listener, so entering or leaving Idle and Walk writes nothing to the
        // list.
        controller->AddState("Attack", attack).listeners.push_back(std::make_shared<StateRecorder>(&calls, "L"));
        controller->AddState("Walk", walk);
        object = SceneObject::Create("hero");
        events = object->AddComponent<EventRecorder>(&calls);
        animator = object->AddComponent<Animator>();
        animator->SetController(controller);
    }
    Calls Take() { return std::exchange(calls, {}); }

    Calls calls;
    Player player{ClockKind::Manual};
    std::shared_ptr<AnimationClip> attack = std::make_shared<AnimationClip>("attack", 1.0f);
    // The last argument makes this clip loop; attack, without it, plays once and stays at its end.
    std::shared_ptr<AnimationClip> walk = std::make_shared<AnimationClip>("walk", 1.0f, true);
    std::shared_ptr<AnimatorController> controller = std::make_shared<AnimatorController>("hero");
    SceneObject* object = nullptr;
    EventRecorder* events = nullptr;
    Animator* animator = nullptr;
};

} // namespace

TEST_F(AnimatorTest, FirstRunEntersTheDefaultState) {
    // Setting the controller in the fixture has not entered a state yet; that waits for the
    // animator's first frame.
    EXPECT_EQ(animator->currentState(), nullptr);
    player.Step();
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, PlayLeavesAndEntersStatesTellingTheirListeners) {
    player.Step();
    EXPECT_TRUE(animator->Play("Attack"));
    EXPECT_EQ(Take(), (Calls{"L:enter:Attack@hero"}));
    EXPECT_TRUE(animator->Play("Attack")); // again: from the start
    EXPECT_EQ(Take(), (Calls{"L:exit:Attack", "L:enter:Attack@hero"}));
    EXPECT_TRUE(animator->Play("Walk"));
    EXPECT_EQ(Take(), (Calls{"L:exit:Attack"}));

    std::vector<std::string> warnings;
    int token = Log::AddListener([&](LogLevel level, const std::string& t) {
        if (level == LogLevel::Warning) warnings.push_back(t);
    });
    EXPECT_FALSE(animator->Play("Fly"));
    // The listener writes to a local vector, so it is taken off before that vector goes out of
    // scope.
    Log::RemoveListener(token);
    EXPECT_EQ(animator->currentStateName(), "Walk");
    EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(AnimatorTest, ClipEventsGoOutByMethodNameAsTimePassesThem) {
    player.Step();
    animator->Play("Attack");
    Take();
    // The event at 0 goes out with the first frame after Play, not from Play itself, and the one
    // at 0.5 is still ahead.
    player.Step(0.25); // passes 0 (entry) only
    EXPECT_EQ(Take(), (Calls{"Step(start)"}));
    // An event exactly at the frame's end belongs to that frame. Both steps of 0.25 are exact in
    // binary, so their sum meets 0.5 without rounding.
    player.Step(0.25); // exactly at 0.5
    EXPECT_EQ(Take(), (Calls{"Hit(slash)"}));
    player.Step(0.75); // past the end: the last event once, then nothing
    player.Step(0.75);
    EXPECT_EQ(Take(), (Calls{"End(attack)"}));
}

TEST_F(AnimatorTest, LoopingClipRepeatsItsEventsAcrossTheWrap) {
    player.Step();
    animator->Play("Walk");
    player.Step(0.5);
    EXPECT_EQ(Take(), (Calls{"Step(left)"}));
    // The clip goes from 0.5 to 1.5: it passes 0.75, wraps at 1, then passes 0.25 of the new
    // cycle, and the events come in that order.
    player.Step(1.0); // 0.75 of this cycle and 0.25 of the next
    EXPECT_EQ(Take(), (Calls{"Step(right)", "Step(left)"}));
}

TEST_F(AnimatorTest, TimeScaleAndSpeedScaleTheClip) {
    player.Step();
    animator->Play("Walk");
    animator->SetSpeed(0.5f);
    player.Step(0.4); // 0.2 of the clip
    EXPECT_TRUE(Take().empty());
    Time::SetTimeScale(2);
    // Both factors multiply: 0.1 x 2 x 0.5 adds 0.1 to the 0.2 already played, which carries the
    // clip past the event at 0.25.
    player.Step(0.1); // 0.3
    EXPECT_EQ(Take(), (Calls{"Step(left)"}));
}

TEST_F(AnimatorTest, PlayingAnotherStateFromAnEventDropsTheRestOfTheOldClip) {
    player.Step();
    animator->Play("Attack");
    Take();
    // The switch happens while the animator is still handing out this frame's events, so the End
    // at 1.0 must no longer follow although the frame's 2 seconds cover it.
    events->onHit = [this](const std::string&) { animator->Play("Idle"); };
    player.Step(2.0); // would pass start, hit and end
    EXPECT_EQ(Take(), (Calls{"Step(start)", "Hit(slash)", "L:exit:Attack"}));
    EXPECT_EQ(animator->currentStateName(), "Idle");
}

TEST_F(AnimatorTest, OverrideControllerPlaysTheSameStatesWithReplacedClips) {
    player.Step();
    animator->Play("Attack");
    Take();
    auto heavy = std::make_shared<AnimationClip>("heavy", 2.0f);
    heavy->AddEvent({1.5f, "Hit", "smash"});
    auto over = std::make_shared<AnimatorOverrideController>(controller);
    // The key is the name of the clip to replace, not of the state that plays it, which is
    // "Attack" with a capital.
    over->SetOverride("attack", heavy);
    animator->SetController(over); // same state object: keeps playing, no notices
    EXPECT_EQ(animator->currentStateName(), "Attack");
    EXPECT_TRUE(Take().empty());
    // Passes 1.5 on the 2-second replacement. None of the original clip's events may come out,
    // though 1.6 lies beyond them all.
    player.Step(1.6);
    EXPECT_EQ(Take(), (Calls{"Hit(smash)"}));
    EXPECT_EQ(over->ClipOf(*controller->FindState("Walk")), walk); // not overridden
    // A null clip takes the replacement away, and the state gets its original clip back.
    over->SetOverride("attack", nullptr);
    EXPECT_EQ(over->ClipOf(*controller->FindState("Attack")), attack);
}

TEST_F(AnimatorTest, ControllerWithoutTheCurrentStateLeavesItAndEntersItsDefault) {
    player.Step();
    animator->Play("Attack");
    Take();
    auto other = std::make_shared<AnimatorController>();
    other->AddState("Swim");
    animator->SetController(other);
    EXPECT_EQ(Take(), (Calls{"L:exit:Attack"}));
    // An animator that has already run enters the new default within SetController, without
    // waiting for a frame.
    EXPECT_EQ(animator->currentStateName(), "Swim");
    animator->SetController(nullptr);
    EXPECT_EQ(animator->currentState(), nullptr);
    player.Step(); // nothing to play
}

TEST_F(AnimatorTest, ObjectDestroyedByAnEventStopsPlayback) {
    player.Step();
    animator->Play("Attack");
    Take();
    // From here on the object, animator and events pointers lead nowhere, so after the step the
    // test looks at the call list alone. Neither the End event nor an exit notice for Attack may
    // appear in it.
    events->onHit = [this](const std::string&) { SceneObject::DestroyImmediate(object); };
    player.Step(2.0);
    EXPECT_EQ(Take(), (Calls{"Step(start)", "Hit(slash)"}));
}
