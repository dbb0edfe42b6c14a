// Game scripts building and driving a screen through the UI bindings: rectangles, texts, images,
// buttons, the listeners with their long tap, injected pointer input and the screen helpers.
#include <gtest/gtest.h>

#include "ScreenScriptTest.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/Time.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

// The button is anchored to the lower left corner of its parent and centred on (300, 400) with a
// size of 200 x 100, so it covers x 200 to 400 and y 350 to 450. The listeners append to the
// global `calls`, looked up at each call, so a test can start over by assigning a new table.
class UiBindingsTest : public ScreenScriptTest {
protected:
    UiBindingsTest() {
        // The long tap time of 0.1 is measured against this step: it takes five frames.
        engine::Time::SetFixedDeltaTime(0.02f);
        Run(R"(
            local E = Engine
            events = E.SceneObject.New("EventSystem"):AddComponent("EventSystem")
            button = E.SceneObject.New("Button", root.transform)
            local rt = E.RectTransform.Of(button)
            rt.anchorMin = E.Vector2(0, 0)
            rt.anchorMax = E.Vector2(0, 0)
            rt.sizeDelta = E.Vector2(200, 100)
            rt.anchoredPosition = E.Vector2(300, 400)
            image = button:AddComponent("Image")
            image.color = E.Color(1, 0, 0, 1)
            label = E.SceneObject.New("Label", button.transform):AddComponent("Text")
            label.text = "开始"
            label.fontSize = 40
            label.alignment = E.TextAnchor.MiddleCenter
            calls = {}
            local listener = UGUIEventListener.Get(button)
            listener.onClick = function(go) calls[#calls + 1] = "click " .. go.name end
            listener.onDown = function(go, e) calls[#calls + 1] = "down " .. e.position.x end
            listener.onLongTap = function(go, e) calls[#calls + 1] = "longTap" end
            listener:SetLongTapTime(0.1)
        )");
    }
};

TEST_F(UiBindingsTest, ScriptBuiltScreenTakesClicksAndLongTaps) {
    // No frame passes between down and up, so this cannot become a long tap.
    Run("events:PointerDown(Engine.Vector2(300, 400)) events:PointerUp(Engine.Vector2(300, 400))");
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "down 300,click Button");
    Run("calls = {} events:PointerDown(Engine.Vector2(310, 410))");
    // Six frames of 0.02 make 0.12 seconds, just over the long tap time.
    player.StepFrames(6);
    Run("events:PointerUp(Engine.Vector2(310, 410))");
    // Once the long tap has fired, the release no longer counts as a click.
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "down 310,longTap");
    // The time is kept as a float, and 0.1 has no exact float value, hence the digits.
    EXPECT_EQ(Eval("UGUIEventListener.Get(button).LongTapTime"), "0.10000000149012");
    Run("calls = {} UGUIClickListener.Get(button).onClick = function(go, e) calls[#calls + 1] = 'plain ' .. "
        "e.clickCount end");
    Run("events:PointerDown(Engine.Vector2(300, 400)) events:PointerUp(Engine.Vector2(300, 400))");
    // A second kind of listener on the same object does not replace the first: both hear the
    // click, in the order in which they were added. The click count is 1 despite the earlier
    // click.
    EXPECT_EQ(Eval("table.concat(calls, ',')"), "down 300,click Button,plain 1");
}

TEST_F(UiBindingsTest, PropertiesAndHelpers) {
    EXPECT_EQ(Eval("label.text"), "开始");
    // The width depends on the font, so only a range is checked: two characters at size 40 come to
    // roughly 80.
    EXPECT_EQ(Eval("label.preferredWidth > 60 and label.preferredWidth < 100"), "true");
    EXPECT_EQ(Eval("RectTransformUtils.GetRealSize(Engine.RectTransform.Of(button)).x"), "200");
    EXPECT_EQ(Eval("image.color.r"), "1");
    Run("image.type = Engine.UI.Image.Type.Filled image.fillAmount = 2");
    // Values above 1 are cut to 1.
    EXPECT_EQ(Eval("image.fillAmount"), "1");
    Run(R"(
        local box = Engine.SceneObject.New("Box", root.transform)
        local brt = Engine.RectTransform.Of(box)
        brt.sizeDelta = Engine.Vector2(200, 100)
        box:AddComponent("ScaleWithScreen")
        scaled = brt.sizeDelta
        local ok, p = Engine.RectTransformUtility.ScreenPointToLocalPointInRectangle(Engine.RectTransform.Of(button), Engine.Vector2(310, 390), nil)
        local_ok, local_x, local_y = ok, p.x, p.y
    )");
    // The width is multiplied by 9/16 and the height by 16/9: 200 becomes 112.5 and 100 becomes
    // 177.78, printed with the digits of a float.
    EXPECT_EQ(Eval("scaled.x .. 'x' .. scaled.y"), "112.5x177.77778625488");
    // The result is relative to the button's centre: (310, 390) less (300, 400) is (10, -10).
    EXPECT_EQ(Eval("local_ok and local_x .. ',' .. local_y"), "10,-10");
}

// RectTransform.Of gives the object a new transform while the script still holds the old one.
// Writing and reading through the old handle must raise no error and must not disturb the new one.
TEST_F(UiBindingsTest, AnOldTransformHeldByAScriptStaysHarmless) {
    Run(R"(
        local o = Engine.SceneObject.New("Plain", root.transform)
        old = o.transform
        rect = Engine.RectTransform.Of(o)
        old.localPosition = Engine.Vector3(5, 5, 0)
        rect.anchoredPosition = Engine.Vector2(1, 2)
        same = o.transform == rect
    )");
    EXPECT_EQ(Eval("same"), "true");
    EXPECT_EQ(Eval("rect.anchoredPosition.x"), "1");
    // The old handle can still be asked and answers as a transform without children.
    EXPECT_EQ(Eval("old.childCount"), "0");
}

// The click again needs only a down and an up without a frame between them. Assigning the slider's
// value from the script notifies the listener just as a drag would be expected to, and 0.25 is
// exact as a float, so it prints unrounded.
TEST_F(UiBindingsTest, ButtonAndSliderListeners) {
    Run(R"(
        local b = button:AddComponent("Button")
        clicked = 0
        b:AddClickListener(function() clicked = clicked + 1 end)
        events:PointerDown(Engine.Vector2(300, 400)) events:PointerUp(Engine.Vector2(300, 400))
        local s = Engine.SceneObject.New("Slider", root.transform):AddComponent("Slider")
        s:AddValueChangedListener(function(v) seen = v end)
        s.value = 0.25
    )");
    EXPECT_EQ(Eval("clicked"), "1");
    EXPECT_EQ(Eval("seen"), "0.25");
}

} // namespace
