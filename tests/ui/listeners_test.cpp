// The listener components: which callbacks arrive for presses, clicks, drags and long taps, on the
// manual clock.
#include <string>
#include <vector>

#include "engine/graphics/Camera.h"
#include "engine/scene/Time.h"
#include "engine/uikit/Tween.h"
#include "ui/TweenButton.h"
#include "ui/UGUIEventListener.h"
#include "ui/UGUIFollowtarget.h"
#include "ui_fixture.h"

namespace {

using namespace halvor;
using engine::SceneObject;
using engine::ui::PointerEventData;

// Puts one 200 x 100 button in the middle of a known area, hangs a recording callback on its
// listener and compares the order of the recorded names with the expected sequence. Pointer input
// goes in through events, while Frames moves the clock that long taps, tweens and the follow
// component depend on. The calls vector is the shared record, so a test that checks a second press
// clears it first. Later tests use further boxes for the single-purpose listeners, the follow
// component and the button that restarts tweens.
class ListenerTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        button = Box("Button", {500, 500}, {200, 100});
        listener = UGUIEventListener::Get(button);
        // Makes a delegate that checks it was handed the listening object and then logs its own
        // name. Both onClick below and these delegates compare against button, so the field must
        // be set before any event arrives.
        auto record = [this](const char* name) {
            return PointerDelegate([this, name](SceneObject* o, PointerEventData*) {
                EXPECT_EQ(o, button);
                calls.push_back(name);
            });
        };
        listener->onClick = VoidDelegate([this](SceneObject* o) {
            EXPECT_EQ(o, button);
            calls.push_back("click");
        });
        listener->onDown = record("down");
        listener->onUp = record("up");
        listener->onDragBegin = record("dragBegin");
        listener->onDrag = record("drag");
        listener->onDragEnd = record("dragEnd");
        listener->onExit = record("exit");
        listener->onLongTap = record("longTap");
    }
    void Frames(int n) { player.StepFrames(n, 1.0 / 60.0); }

    SceneObject* button = nullptr;
    UGUIEventListener* listener = nullptr;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(ListenerTest, QuickPressGivesDownUpClickAndNoLongTap) {
    events->PointerDown({500, 500});
    Frames(3);
    events->PointerUp({500, 500});
    // Runs well past the long-tap time after the release, to show that the timer ended with the
    // press and does not fire late.
    Frames(40);
    EXPECT_EQ(calls, (Calls{"down", "up", "click"}));
    EXPECT_FALSE(listener->longTapRunning());
}

TEST_F(ListenerTest, HoldFiresLongTapAndSuppressesTheClick) {
    events->PointerDown({500, 500});
    Frames(30);
    events->PointerUp({500, 500});
    // The release is still reported after a long tap, but no click follows it.
    EXPECT_EQ(calls, (Calls{"down", "longTap", "up"}));
    // The long-tap state outlasts the release.
    EXPECT_TRUE(listener->isInLongTap());
}

// The timer counts the fixed step (0.02 s) once per frame: 0.5 s of it are 25 frames, about 0.42 s
// at 60 frames a second.
TEST_F(ListenerTest, LongTapCountsTheFixedStepOncePerFrame) {
    engine::Time::SetFixedDeltaTime(0.02f);
    events->PointerDown({500, 500});
    // 23 steps of 0.02 s make 0.46 s, still short of 0.5 s; the three frames after that bring it
    // to 0.52 s.
    Frames(23);
    EXPECT_EQ(calls, (Calls{"down"}));
    Frames(3);
    EXPECT_EQ(calls, (Calls{"down", "longTap"}));
}

TEST_F(ListenerTest, DragSuppressesTheClickWhileUnderWay) {
    events->PointerDown({500, 500});
    events->PointerMove({540, 500});
    events->PointerMove({560, 500});
    events->PointerUp({560, 500});
    // The button covers x 400 to 600, so both moves stay on it and no exit is logged. The first
    // move gives both the begin and a drag, the second one more drag, and "up" comes before
    // "dragEnd".
    EXPECT_EQ(calls, (Calls{"down", "dragBegin", "drag", "drag", "up", "dragEnd"}));
    EXPECT_FALSE(listener->isInDrag());
    calls.clear();
    Click({500, 500}); // the next press clicks again
    EXPECT_EQ(calls, (Calls{"down", "up", "click"}));
}

TEST_F(ListenerTest, LeavingWhilePressedCancelsTheLongTap) {
    events->PointerDown({500, 500});
    Frames(5);
    events->PointerMove({900, 900}); // off the button: drag begins too
    Frames(40);
    // The exit is logged before the drag starts, and no long tap follows in the 40 frames. The
    // pointer was not released, yet the listener no longer counts as down.
    EXPECT_EQ(calls, (Calls{"down", "exit", "dragBegin", "drag"}));
    EXPECT_FALSE(listener->isDown());
}

TEST_F(ListenerTest, NoTimerWithoutLongTapTimeOrCallback) {
    struct Case {
        float time;
        bool callback;
    } cases[] = {{0, true}, {0.5f, false}};
    for (auto c : cases) {
        listener->SetLongTapTime(c.time);
        if (!c.callback) listener->onLongTap = {};
        events->PointerDown({500, 500});
        EXPECT_FALSE(listener->longTapRunning());
        events->PointerUp({500, 500});
    }
}

TEST_F(ListenerTest, ClickListenerAndLongTapListener) {
    auto* other = Box("Other", {200, 200}, {100, 100});
    int clicks = 0, longTaps = 0;
    UGUIClickListener::Get(other)->onClick = PointerDelegate([&](SceneObject*, PointerEventData* e) {
        EXPECT_NE(e, nullptr);
        ++clicks;
    });
    auto* longTap = UGUILongTapListener::Get(other);
    // A second Get returns the component already on the object instead of adding another.
    EXPECT_EQ(UGUILongTapListener::Get(other), longTap);
    longTap->onLongTap = PointerDelegate([&](SceneObject*, PointerEventData*) { ++longTaps; });
    events->PointerDown({200, 200});
    Frames(40);
    EXPECT_EQ(longTaps, 0) << "LongTapTime is 0 unless set";
    events->PointerUp({200, 200});
    longTap->SetLongTapTime(0.1f);
    events->PointerDown({200, 200});
    // Two frames are too few for the 0.1 s set above, so the release comes first; the ten frames
    // afterwards check that the abandoned timer stays silent.
    Frames(2);
    events->PointerUp({200, 200}); // ends the timer at its next step without a call
    Frames(10);
    EXPECT_EQ(longTaps, 0);
    events->PointerDown({200, 200});
    Frames(10);
    events->PointerUp({200, 200});
    EXPECT_EQ(longTaps, 1);
    // All three presses count, including the last one that also gave a long tap: the click
    // listener is a separate component and is not held back by the long-tap listener on the same
    // object.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ListenerTest, EnterScrollSelectUpdateAndSubmit) {
    auto named = [this](const char* name) {
        return VoidDelegate([this, name](SceneObject*) { calls.push_back(name); });
    };
    listener->onSelect = named("select");
    listener->onUpdateSelect = named("updateSelect");
    listener->onSubmit = named("submit");
    listener->onEnter = PointerDelegate([this](SceneObject*, PointerEventData*) { calls.push_back("enter"); });
    listener->onScroll = PointerDelegate([this](SceneObject*, PointerEventData* e) {
        calls.push_back("scroll " + std::to_string(static_cast<int>(e->scrollDelta.y)));
    });
    events->PointerMove({500, 500});
    events->Scroll({500, 500}, {0, -3});
    events->PointerDown({500, 500}); // selects the listener's object
    events->PointerUp({500, 500});
    // One frame gives exactly one "updateSelect" for the selected object.
    Frames(1);
    events->Submit();
    events->PointerMove({900, 900});
    // Selection is reported before the press itself. The final move gives only an exit, with no
    // drag, because the pointer is already up.
    EXPECT_EQ(calls, (Calls{"enter", "scroll -3", "select", "down", "up", "click", "updateSelect", "submit", "exit"}));
}

TEST_F(ListenerTest, DestroyClearsTheCallbacks) {
    SceneObject::DestroyImmediate(button);
    // Destroying the object must not fire any of its callbacks on the way out.
    EXPECT_TRUE(calls.empty());
    // Presses where the button used to be. The button pointer is invalid from here on, so only the
    // position is used.
    Click({500, 500});
    EXPECT_TRUE(calls.empty());
}

TEST_F(ListenerTest, FollowTargetStaysOverItsTarget) {
    auto* cameraObject = SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 10; // 20 world units over 1920 pixels
    cameraObject->transform()->SetPosition({0, 0, -10});
    auto* target = SceneObject::Create("Hero");
    target->transform()->SetPosition({1, 2, 0});
    auto* plate = Box("Plate", {0, 0}, {50, 20});
    auto* follow = plate->AddComponent<UGUIFollowtarget>();
    follow->SetTarget(target->transform());
    Frames(1);
    // 1920 px over 20 units is 96 px per unit, measured from the screen centre at (540, 960): the
    // target at (1, 2) lands 96 px to the right and 192 px up.
    EXPECT_NEAR(plate->transform()->position().x, 540 + 96, 0.01);
    EXPECT_NEAR(plate->transform()->position().y, 960 + 192, 0.01);
    // A world-space plane seen by the same camera: the point of the plane in front of the target.
    auto* board = SceneObject::Create("Board");
    board->transform()->SetPosition({0, 0, 5});
    follow->SetCanvasTrans(engine::ui::RectTransform::Of(board));
    target->transform()->SetPosition({-1, 3, 0});
    Frames(1);
    EXPECT_NEAR(plate->transform()->position().x, -1, 0.001);
    EXPECT_NEAR(plate->transform()->position().y, 3, 0.001);
    // The camera is orthographic, so going from the target to the plane changes only the depth: x
    // and y stay -1 and 3, and z becomes the board's 5.
    EXPECT_NEAR(plate->transform()->position().z, 5, 0.001);
}

TEST_F(ListenerTest, TweenButtonReplaysItsTweensOnEveryPress) {
    auto* tween = button->AddComponent<engine::ui::TweenAlpha>();
    tween->from = 0.2f;
    tween->to = 1;
    tween->duration = 0.1f;
    button->AddComponent<TweenButton>();
    // Adding the button component switches the tween off, so it does not run before the first
    // press.
    EXPECT_FALSE(tween->enabled());
    events->PointerDown({500, 500});
    EXPECT_TRUE(tween->enabled());
    Frames(1);
    // The first frame after the press shows the start value; time counts from there.
    EXPECT_FLOAT_EQ(tween->value(), 0.2f);
    Frames(10);
    EXPECT_FLOAT_EQ(tween->value(), 1.0f);
    // Ten more frames are about 0.17 s, longer than the 0.1 s duration, so the tween has reached
    // its end and switched itself off.
    EXPECT_FALSE(tween->enabled());
}

} // namespace
