// The scene callback adapters: life cycle, contacts, animation events and state entries reaching script
// callbacks, the object list, and the override controller helper, on the manual clock.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Log.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "script/adapters/AnimaEventView.h"
#include "script/adapters/AnimaStateListener.h"
#include "script/adapters/AnimatorUtils.h"
#include "script/adapters/MonoColliderStayView.h"
#include "script/adapters/MonoColliderView.h"
#include "script/adapters/MonoDelegateView.h"
#include "script/adapters/MonoGameObjectGot.h"
#include "script/adapters/MonoTriggerStayView.h"
#include "script/adapters/MonoTriggerView.h"

using namespace halvor;
using engine::SceneObject;

namespace {

using Calls = std::vector<std::string>;

// Checks that engine notices, physics contacts, animation events and state entries arrive at the
// callbacks set on the adapter components. Callbacks and the log listener append short texts to
// one list, calls, so a single comparison covers both what happened and in which order. Tests
// drive time themselves through player.Step or Physics::Simulate, then use Take to read and empty
// the list. Because log lines of every level are recorded too, an empty list also means that
// nothing was logged.
class AdapterTest : public ::testing::Test {
protected:
    AdapterTest() {
        engine::Log::SetEcho(false);
        token_ = engine::Log::AddListener(
            [this](engine::LogLevel, const std::string& text) { calls.push_back("log " + text); });
    }
    ~AdapterTest() override { engine::Log::RemoveListener(token_); }

    // Leaves the list empty, so each expectation covers only what happened since the previous
    // Take.
    Calls Take() { return std::exchange(calls, {}); }
    // The returned function holds this fixture's pointer, so it must not be called after the
    // fixture is gone.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
    void SetAll(MonoDelegateView* v) {
        v->OnAwakeAction = Note("awake");
        v->OnStartAction = Note("start");
        v->OnEnableAction = Note("enable");
        v->OnDisableAction = Note("disable");
        v->OnDestroyAction = Note("destroy");
    }

    Calls calls;
    // Declared after calls and therefore destroyed before it: a callback fired while the player
    // goes away still has a list to write to.
    engine::Player player{engine::ClockKind::Manual};

private:
    int token_ = 0;
};

} // namespace

TEST_F(AdapterTest, DelegateViewForwardsTheLifeCycleInOrder) {
    // The object starts inactive so the callbacks are in place before its creation call.
    SceneObject* object = SceneObject::Create("view");
    object->SetActive(false);
    auto* view = object->AddComponent<MonoDelegateView>();
    SetAll(view);
    // Adding a component to an inactive object does not wake it, so nothing has been reported yet.
    EXPECT_TRUE(Take().empty());
    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"awake", "enable"}));
    // Two steps, yet one "start": it belongs to the first frame after waking and does not repeat.
    player.Step();
    player.Step();
    EXPECT_EQ(Take(), (Calls{"start"}));
    // Switching off and on again repeats neither "awake" nor "start".
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"disable", "enable"}));
    SceneObject::Destroy(object);
    EXPECT_TRUE(Take().empty()); // at the end of the frame
    player.Step();
    EXPECT_EQ(Take(), (Calls{"disable", "destroy"}));
}

TEST_F(AdapterTest, DestroyedDelegateViewCallsOnDestroyOnceAndNothingSetAfterwards) {
    SceneObject* object = SceneObject::Create("view");
    // Without this reference the step after Destroy could free the object, and view would dangle
    // in the checks below.
    std::shared_ptr<SceneObject> keep = object->shared_from_this(); // so the view can still be reached
    auto* view = object->AddComponent<MonoDelegateView>();
    int destroyed = 0;
    view->OnDestroyAction = [&] {
        ++destroyed;
        // Tries to set a new callback from inside the running one; the field must still end up
        // empty and the note must not be called.
        view->OnDestroyAction = Note("set inside the destroy call");
    };
    SceneObject::Destroy(object);
    player.Step();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(view->OnDestroyAction);

    // Every callback is set again on the dead view. Neither switching the object nor destroying it
    // twice more may reach them, so destroyed stays at 1.
    SetAll(view);
    object->SetActive(false);
    object->SetActive(true);
    SceneObject::Destroy(object);
    SceneObject::DestroyImmediate(object);
    player.StepFrames(2);
    keep.reset();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdapterTest, UnsetCallbacksMakeEveryNoticeANoOp) {
    SceneObject* object = SceneObject::Create("bare");
    object->AddComponent<MonoDelegateView>();
    auto* events = object->AddComponent<AnimaEventView>();
    object->AddComponent<engine::Collider>()->SetTrigger(true);
    object->AddComponent<MonoTriggerView>();
    object->AddComponent<MonoTriggerStayView>();
    SceneObject::Create("other")->AddComponent<engine::Collider>();
    // Neither object has been moved, so the colliders overlap: the first pass gives the enter
    // notice and the second the stay notice.
    engine::Physics::Simulate(0.02f);
    engine::Physics::Simulate(0.02f);
    // OnAnimaEnd and OnExitAnima are left out because they log even without a callback, which
    // would fill the list checked below.
    events->OnAnimaStart("x");
    events->OnAnimaTrigger("x");
    events->OnEnterAnima("x");
    player.Step();
    SceneObject::DestroyImmediate(object);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdapterTest, TriggerViewsHearEnterStayAndExitWithTheOtherCollider) {
    SceneObject* zone = SceneObject::Create("zone");
    auto* zoneCollider = zone->AddComponent<engine::Collider>();
    zoneCollider->SetTrigger(true);
    // Reaches 2 units from the centre on each axis, so a hero at x = 10 is outside and one at x =
    // 1 is inside.
    zoneCollider->SetSize({4, 4, 4});
    auto* trigger = zone->AddComponent<MonoTriggerView>();
    auto* stay = zone->AddComponent<MonoTriggerStayView>();
    SceneObject* hero = SceneObject::Create("hero");
    hero->transform()->SetPosition({10, 0, 0});
    auto* heroCollider = hero->AddComponent<engine::Collider>();

    std::vector<engine::Collider*> seen;
    trigger->OnEnterAction = [&](engine::Collider* c) { calls.push_back("enter " + c->name()), seen.push_back(c); };
    trigger->OnExitAction = [&](engine::Collider* c) { calls.push_back("exit " + c->name()); };
    stay->OnStayAction = [&](engine::Collider* c) { calls.push_back("stay " + c->name()); };

    // The first pass runs with the hero outside and reports nothing. Of the next three, the first
    // gives "enter" and the other two "stay"; the pass after moving away gives "exit". Entering
    // and leaving passes carry no "stay" of their own.
    engine::Physics::Simulate(0.02f);
    hero->transform()->SetPosition({1, 0, 0});
    engine::Physics::Simulate(0.02f);
    engine::Physics::Simulate(0.02f);
    engine::Physics::Simulate(0.02f);
    hero->transform()->SetPosition({10, 0, 0});
    engine::Physics::Simulate(0.02f);
    EXPECT_EQ(Take(), (Calls{"enter hero", "stay hero", "stay hero", "exit hero"}));
    // One entry, and the very collider of the hero: the callback receives the other side, not the
    // zone's own collider.
    EXPECT_EQ(seen, (std::vector<engine::Collider*>{heroCollider}));

    // Destroying the views forgets their callbacks.
    std::shared_ptr<SceneObject> keep = zone->shared_from_this();
    // The reference held in keep leaves both views readable after the destruction.
    SceneObject::DestroyImmediate(zone);
    EXPECT_FALSE(trigger->OnEnterAction);
    EXPECT_FALSE(trigger->OnExitAction);
    EXPECT_FALSE(stay->OnStayAction);
}

TEST_F(AdapterTest, ColliderViewsHearSolidCollisionsWithTheRecord) {
    SceneObject* wall = SceneObject::Create("wall");
    wall->AddComponent<engine::Collider>()->SetSize({1, 10, 10});
    auto* view = wall->AddComponent<MonoColliderView>();
    auto* stay = wall->AddComponent<MonoColliderStayView>();
    SceneObject* cart = SceneObject::Create("cart");
    cart->transform()->SetPosition({-3, 0, 0});
    auto* cartCollider = cart->AddComponent<engine::Collider>();

    engine::Collision entered;
    view->OnEnterAction = [&](const engine::Collision& c) {
        // Copies the record, so it can be examined after the callback has returned.
        calls.push_back("enter " + c.sceneObject()->name()), entered = c;
    };
    view->OnExitAction = [&](const engine::Collision& c) { calls.push_back("exit " + c.sceneObject()->name()); };
    stay->OnStayAction = [&](const engine::Collision& c) { calls.push_back("stay " + c.sceneObject()->name()); };

    // Records the cart at x = -3 before the move. The speed then follows from the change of
    // position: (-0.9 - -3) / 0.1 = 21.
    engine::Physics::Simulate(0.1f);
    cart->transform()->SetPosition({-0.9f, 0, 0}); // moving right at 21 per second
    engine::Physics::Simulate(0.1f);
    engine::Physics::Simulate(0.1f);
    EXPECT_EQ(entered.collider, cartCollider);
    EXPECT_NEAR(entered.relativeVelocity.x, 21.0f, 1e-3);
    // The cart is left of the wall, so the normal points along +x, from the cart towards the wall.
    EXPECT_EQ(entered.normal, (engine::Vector3{1, 0, 0}));
    // Ends the contact, so the trigger check below starts with the two apart.
    cart->transform()->SetPosition({-5, 0, 0});
    engine::Physics::Simulate(0.1f);
    EXPECT_EQ(Take(), (Calls{"enter cart", "stay cart", "exit cart"}));

    // A trigger on either side is no collision.
    cartCollider->SetTrigger(true);
    cart->transform()->SetPosition({0, 0, 0});
    // The cart now sits in the middle of the wall, so only the trigger flag can keep the collision
    // views silent.
    engine::Physics::Simulate(0.1f);
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdapterTest, AnimaEventViewForwardsEventsByMethodNameAndLogsEndAndExit) {
    SceneObject* object = SceneObject::Create("hero");
    auto* view = object->AddComponent<AnimaEventView>();
    auto note = [this](const char* what) {
        return [this, what](const std::string& p) { calls.push_back(std::string(what) + " " + p); };
    };
    view->OnAnimaStartAction = note("start");
    view->OnAnimaTriggerAction = note("trigger");
    view->OnAnimaEndAction = note("end");
    view->OnEnterAnimaAction = note("enter");
    view->OnExitAnimaAction = note("exit");

    // SendMessage finds the method by its name and returns true when a component took the message.
    for (const char* method : {"OnAnimaStart", "OnAnimaTrigger", "OnAnimaEnd", "OnEnterAnima", "OnExitAnima"})
        EXPECT_TRUE(object->SendMessage(method, "atk"));
    // The end event logs before its callback runs; the exit event logs once before and once after.
    // The other three log nothing.
    EXPECT_EQ(Take(), (Calls{"start atk", "trigger atk", "log OnAnimaEndOnAnimaEnd : atk", "end atk", "enter atk",
                             "log OnExitAnimaOnExitAnima : atk", "exit atk", "log OnExitAnimaOnExitAnima2 : atk"}));

    // The log lines do not depend on a callback being set.
    view->OnAnimaEndAction = {};
    view->OnExitAnimaAction = {};
    object->SendMessage("OnAnimaEnd", "x");
    object->SendMessage("OnExitAnima", "x");
    EXPECT_EQ(Take(), (Calls{"log OnAnimaEndOnAnimaEnd : x", "log OnExitAnimaOnExitAnima : x",
                             "log OnExitAnimaOnExitAnima2 : x"}));

    std::shared_ptr<SceneObject> keep = object->shared_from_this();
    SceneObject::DestroyImmediate(object);
    EXPECT_FALSE(view->OnAnimaStartAction || view->OnAnimaTriggerAction || view->OnEnterAnimaAction);
}

TEST_F(AdapterTest, ClipEventsReachTheAnimaEventView) {
    auto clip = std::make_shared<engine::AnimationClip>("attack", 1.0f);
    clip->AddEvent({0.1f, "OnAnimaStart", "attack"});
    clip->AddEvent({0.5f, "OnAnimaTrigger", "hit"});
    clip->AddEvent({1.0f, "OnAnimaEnd", "attack"});
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Attack", clip);
    SceneObject* object = SceneObject::Create("hero");
    auto* view = object->AddComponent<AnimaEventView>();
    view->OnAnimaStartAction = [this](const std::string& p) { calls.push_back("start " + p); };
    view->OnAnimaTriggerAction = [this](const std::string& p) { calls.push_back("trigger " + p); };
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // A zero-length step lets the animator enter its state without using up any clip time.
    player.Step(0.0);
    // Six steps of 0.2 run to 1.2 seconds. The events at 0.1, 0.5 and 1.0 fall into the first,
    // third and fifth step, and none comes twice.
    player.StepFrames(6, 0.2);
    // No end callback is set, so the last event shows up only through its log line.
    EXPECT_EQ(Take(), (Calls{"start attack", "trigger hit", "log OnAnimaEndOnAnimaEnd : attack"}));
}

TEST_F(AdapterTest, StateListenerSendsOnEnterAnimaWithItsStateNameOnEntryOnly) {
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Idle");
    auto listener = std::make_shared<AnimaStateListener>();
    // Differs from the state's name "Skill" on purpose: the message must carry this text, not the
    // name in the controller.
    listener->StateName = "Skill_01";
    controller->AddState("Skill", std::make_shared<engine::AnimationClip>("skill")).listeners.push_back(listener);

    SceneObject* object = SceneObject::Create("hero");
    auto* view = object->AddComponent<AnimaEventView>();
    view->OnEnterAnimaAction = [this](const std::string& p) { calls.push_back("enter " + p); };
    // Set so that a message sent on leaving the state would show up in the list.
    view->OnExitAnimaAction = [this](const std::string& p) { calls.push_back("exit " + p); };
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Enters Idle, which has no listener, hence the empty list.
    player.Step();
    EXPECT_TRUE(Take().empty());
    animator->Play("Skill");
    // No step lies between Play and this check: the message is sent during the Play call itself.
    EXPECT_EQ(Take(), (Calls{"enter Skill_01"}));
    animator->Play("Idle"); // leaving says nothing
    EXPECT_TRUE(Take().empty());

    // Without an event view the message simply finds no taker.
    SceneObject* plain = SceneObject::Create("plain");
    auto* other = plain->AddComponent<engine::Animator>();
    // Shares the controller, and with it the listener, with the first animator. An empty list also
    // shows that the hero's view is not told about another object's state.
    other->SetController(controller);
    EXPECT_TRUE(other->Play("Skill"));
    EXPECT_TRUE(Take().empty());
}

TEST_F(AdapterTest, GameObjectListByIndex) {
    SceneObject* holder = SceneObject::Create("list");
    auto* got = holder->AddComponent<MonoGameObjectGot>();
    SceneObject* a = SceneObject::Create("a");
    SceneObject* b = SceneObject::Create("b");
    got->GameObjects = {a, b};

    struct Case {
        int index;
        SceneObject* expected;
    };
    // An index at or past the end gives null, here 2 and 100 for a list of two. A negative one
    // throws instead.
    for (const Case& c : {Case{0, a}, Case{1, b}, Case{2, nullptr}, Case{100, nullptr}})
        EXPECT_EQ(got->GetByIndex(c.index), c.expected) << c.index;
    EXPECT_THROW(got->GetByIndex(-1), std::out_of_range);

    EXPECT_EQ(&got->GetAllGameObjects(), &got->GameObjects); // the list itself
    // A copy: the push_back below goes through the returned reference, so the component's list
    // grows to three while this stays at two.
    std::vector<SceneObject*> copy = got->GetAllGameObjectArray();
    got->GetAllGameObjects().push_back(holder);
    EXPECT_EQ(got->GetByIndex(2), holder);
    EXPECT_EQ(copy.size(), 2u);

    MonoGameObjectGot* empty = SceneObject::Create("empty")->AddComponent<MonoGameObjectGot>();
    EXPECT_EQ(empty->GetByIndex(0), nullptr);
    EXPECT_TRUE(empty->GetAllGameObjectArray().empty());
}

TEST_F(AdapterTest, SetAnimatorOverrideControllerWrapsOnceAndThenReturnsTheSameOne) {
    EXPECT_EQ(AnimatorUtils::SetAnimatorOverrideController(nullptr), nullptr);

    auto attack = std::make_shared<engine::AnimationClip>("attack");
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Attack", attack);
    auto* animator = SceneObject::Create("hero")->AddComponent<engine::Animator>();
    animator->SetController(controller);
    // Lets the animator enter Attack first, so the check below can tell whether wrapping the
    // controller disturbs the current state.
    player.Step();

    auto first = AnimatorUtils::SetAnimatorOverrideController(animator);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->runtimeController(), controller);
    EXPECT_EQ(animator->controller(), first);
    EXPECT_EQ(animator->currentStateName(), "Attack"); // still playing
    auto second = AnimatorUtils::SetAnimatorOverrideController(animator);
    // The second call must hand back the existing wrapper; wrapping it again would put one
    // override controller around another and lose sight of overrides already set.
    EXPECT_EQ(second, first);

    // Clips swapped per character through it.
    auto heavy = std::make_shared<engine::AnimationClip>("heavy");
    // The key is the name of the original clip, "attack", not of the state "Attack". The state
    // then resolves to the new clip without being played again.
    second->SetOverride("attack", heavy);
    EXPECT_EQ(animator->controller()->ClipOf(*animator->currentState()), heavy);

    // An animator without a controller gets an empty override controller.
    auto* bare = SceneObject::Create("bare")->AddComponent<engine::Animator>();
    auto wrapper = AnimatorUtils::SetAnimatorOverrideController(bare);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->runtimeController(), nullptr);
    EXPECT_EQ(bare->controller(), wrapper);
}
