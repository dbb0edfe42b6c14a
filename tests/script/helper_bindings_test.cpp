// Game scripts driving the animation helpers, the floating HUD texts and the small components through
// their bindings, on the manual clock.
#include <gtest/gtest.h>

#include "ScreenScriptTest.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/scene/Player.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

using HelperBindingsTest = ScreenScriptTest;

TEST_F(HelperBindingsTest, HelpersTweensAndShakeFromScripts) {
    Run(R"(
        mover = E.SceneObject.New("Mover"):AddComponent("BezierMove")
        mover.smooth = false
        mover.center = E.Vector3(10, 10, 0)
        mover.to = E.Vector3(20, 0, 0)
        steps = {}
        E.ValueTween.Start(E.SceneObject.New("T"), 0, 1, 0.5, E.Ease.InQuad, function(v) steps[#steps + 1] = v end, function() done = true end)
        shakes = 0
        shake = E.SceneObject.New("Phone"):AddComponent("PhoneShake")
        shake.OnShaked = function() shakes = shakes + 1 end
        shake:StartListenShake(1.5)
        E.Input.acceleration = E.Vector3(0.2, 0, -1)
    )");
    // Five frames of 0.05 s are 0.25 s and bring the mover halfway along its curve.
    player.StepFrames(5, 0.05);
    EXPECT_EQ(Eval("mover.t"), "0.5");
    // The x reading jumps from 0.2 to 1.8 and then stays there for the remaining frames. Just one
    // shake may be counted, so a reading that is held does not fire again.
    Run("E.Input.acceleration = E.Vector3(1.8, 0, -1)");
    player.StepFrames(1, 0.05);
    // A frame places the object at the t it finds and moves t on afterwards. At t = 0.5 the curve
    // gives x = 0.5 * 10 + 0.25 * 20 = 10.
    EXPECT_EQ(Eval("mover.transform.localPosition.x"), "10");
    // Ten more frames make 0.8 s in all, past the end of both the curve and the 0.5 s tween. The
    // mover then switches itself off, and the last tween step is exactly 1.
    player.StepFrames(10, 0.05);
    EXPECT_EQ(Eval("tostring(mover.enabled) .. ' ' .. shakes .. ' ' .. tostring(done) .. ' ' .. steps[#steps]"),
              "false 1 true 1");
    // The acceleration is static input state, so it goes back to plain gravity for the tests that
    // follow.
    engine::Input::SetAcceleration({0, 0, -1});
}

TEST_F(HelperBindingsTest, FloatingNumbersMergeTheScriptsDoubles) {
    Run(R"(
        local o = E.SceneObject.New("Hud", root.transform)
        E.RectTransform.Of(o)
        hud = o:AddComponent("WorldPosHud")
        local function add(v) hud:Add(v, E.Color(1, 0, 0, 1), 0.5, E.Vector3(0, 0, 0), root.transform, E.Vector2(0.5, 0.5), E.Vector2(0.5, 0.5)) end
        add(-10) add(-10) add(2.5) add("Miss") add(0)
        -- The entries moved under the parent given.
        shown = {}
        for i = 0, root.transform.childCount - 1 do
            local text = root.transform:GetChild(i).gameObject:GetComponent("Text")
            if text then shown[#shown + 1] = text.text end
        end
    )");
    // The two -10 merge into -20. 2.5 has the other sign, so it gets its own entry, shown without
    // its fraction. Text gets an entry as it is, and 0 adds none.
    EXPECT_EQ(Eval("table.concat(shown, ',')"), "-20,+2,Miss");
    // Five calls leave three entries, so merged and empty ones are not counted.
    EXPECT_EQ(Eval("hud.counter"), "3");
    EXPECT_EQ(Eval("tostring(hud.isVisible)"), "true");
    // One long frame of 4 s outlasts the entries, and the HUD hides itself when none is left.
    player.StepFrames(1, 4.0);
    EXPECT_EQ(Eval("tostring(hud.isVisible)"), "false");
}

TEST_F(HelperBindingsTest, SmallComponentsFromScripts) {
    Run(R"(
        local o = E.SceneObject.New("Params")
        params = o:AddComponent("ParamSet")
        params:Add("hp", "100") params:Add("mp", "5") params:Add("hp", "120")
        local cell = E.SceneObject.New("Cell", root.transform)
        E.SceneObject.New("Text", cell.transform):AddComponent("Text")
        dmy = cell:AddComponent("DMY")
        dmy:SetMonth(DateTime(2024, 9, 1), DMY.E_DisplayType.Standard)
        range = MinMaxRangeAttribute(1, 5)
    )");
    // Adding hp again replaces its value in place: mp is still the second value, so no third entry
    // was made.
    EXPECT_EQ(Eval("params:Get('hp') .. ',' .. params.Values[2] .. ',' .. tostring(params:ContainKey('none'))"),
              "120,5,false");
    // SetMonth keeps the date and also writes the month's short name into the Text of the cell's
    // child.
    EXPECT_EQ(
        Eval("dmy.DateTime.Month .. ' ' .. dmy.gameObject.transform:GetChild(0).gameObject:GetComponent('Text').text"),
        "9 Sept.");
    EXPECT_EQ(Eval("UISpriteDefine.Simple.UI_Fill_Orange"), "PNG/AA/UI_Fill_Orange");
    EXPECT_EQ(Eval("range.maxLimit - range.minLimit"), "4");
}

} // namespace
