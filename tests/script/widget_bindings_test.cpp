// Game scripts driving the widgets: a list filled through onItemRender and scrolled by a drag, a
// paged view turned by a drag, the joystick's labels, the polygon's hit test, the star chart's
// markers and the vertical text effect.
#include <gtest/gtest.h>

#include "ScreenScriptTest.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "script/ScriptRuntime.h"
#include "script/bindings/Bindings.h"

namespace {

// The constructor defines Lua helpers that the tests share; E and root must already exist as
// globals when it runs. Box places its object by the centre, measured from the lower left corner
// of the parent.
class WidgetBindingsTest : public ScreenScriptTest {
protected:
    WidgetBindingsTest() {
        // Drag makes a first move of 20 in the direction of travel, so that a drag has begun
        // before the long move to the end point. Drag(540, 900, 540, 1030) goes by way of (540,
        // 920). An axis without travel gets no offset.
        Run(R"(
            events = E.SceneObject.New("EventSystem"):AddComponent("EventSystem")
            function Box(name, parent, x, y, w, h)
                local o = E.SceneObject.New(name, parent.transform)
                local rt = E.RectTransform.Of(o)
                rt.anchorMin = E.Vector2(0, 0)
                rt.anchorMax = E.Vector2(0, 0)
                rt.sizeDelta = E.Vector2(w, h)
                rt.anchoredPosition = E.Vector2(x, y)
                o:AddComponent("Image")
                return o
            end
            -- A window 300 x 500 centred at (540, 960) whose content holds a scroll view.
            function ScrollView(name)
                local view = Box(name, root, 540, 960, 300, 500)
                view:AddComponent("RectMask2D")
                local area = view:AddComponent("ScrollRect")
                local content = E.RectTransform.Of(E.SceneObject.New("Content", view.transform))
                content.anchorMin = E.Vector2(0, 1)
                content.anchorMax = E.Vector2(0, 1)
                content.pivot = E.Vector2(0, 1)
                content.sizeDelta = E.Vector2(300, 500)
                content.anchoredPosition = E.Vector2(0, 0)
                area.content = content
                return view, area, content
            end
            function Drag(x0, y0, x1, y1)
                events:PointerDown(E.Vector2(x0, y0))
                events:PointerMove(E.Vector2(x0 + (x1 > x0 and 20 or x1 < x0 and -20 or 0), y0 + (y1 > y0 and 20 or y1 < y0 and -20 or 0)))
                events:PointerMove(E.Vector2(x1, y1))
                events:PointerUp(E.Vector2(x1, y1))
            end
        )");
    }
};

// The list makes only as many rows as the window needs and reuses them while it scrolls.
// `rendered` records which index was drawn into which object, and it is emptied before each step
// so that only new calls are seen.
TEST_F(WidgetBindingsTest, ListFilledByTheScriptAndScrolledByADrag) {
    Run(R"(
        local view, area = ScrollView("List")
        area.horizontal = false
        area.inertia = false
        local template = Box("Row", root, 0, 0, 280, 90)
        template:SetActive(false)
        list = view:AddComponent("ScrollList")
        rendered = {}
        list.onItemRender = function(index, t) rendered[#rendered + 1] = index .. "=" .. t.gameObject.name end
        list.rowSpace = 10
        list.columuSpace = 10
        list.MaxPerLine = 1
        list.Child = template
        list.ChildCount = 100
    )");
    player.Step();
    // The height is 100 rows of 90 plus 99 gaps of 10, so 9990. The window of 500 shows five rows
    // of 100 each, and one more covers a row that is partly scrolled out, hence six items for a
    // hundred children.
    EXPECT_EQ(Eval("list.totalCount .. ' ' .. #list.items .. ' ' .. list.content.sizeDelta.y"), "6 6 9990");
    EXPECT_EQ(Eval("list.VScrollingNeeded and not list.HScrollingNeeded"), "true");
    Run("rendered = {} Drag(540, 900, 540, 1030)");
    // The drag moves the content by more than one row of 100 and less than two. Row 0 leaves the
    // window and its object is used again for row 6, so there is exactly one render call, and the
    // object's name has become the new index.
    EXPECT_EQ(Eval("list.scrollLineIndex .. ':' .. table.concat(rendered, ',')"), "1:6=6");
    Run("rendered = {} list:FocusOnItem(50)");
    // The start of the visible range is included and its end is not.
    EXPECT_EQ(Eval("list.startIndex <= 50 and 50 < list.endIndex"), "true");
    Run("list:BackTop()");
    EXPECT_EQ(Eval("list.content.anchoredPosition.y"), "0");
    // The three enum values are joined as digits: 1, 2 and 1.
    EXPECT_EQ(Eval("Arrangement.Vertical .. HorizontalAlign.Right .. VerticalAlign.Middle"), "121");
}

// Twelve items at four to a page make three pages, numbered 0 to 2. The content is 900 wide in a
// window of 300, so it can move 600, and the pages rest at positions 0, 0.5 and 1.
TEST_F(WidgetBindingsTest, PagedViewTurnsOnARelease) {
    Run(R"(
        local view, area, content = ScrollView("Pages")
        area.vertical = false
        area.inertia = false
        content.sizeDelta = E.Vector2(900, 500)
        pager = view:AddComponent("ScrollPage")
        pager:SetEasyTurn(0.5)
        pager.PerPageItemCount = 4
        pager.TotalItemCnt = 12
        turned = {}
        pager.OnPageChange = function(page) turned[#turned + 1] = page end
        Drag(540, 960, 540 - 20 - 120, 960)
    )");
    // The drag covers at most 140 of the 600, about 0.23. That is short of 0.25, the midpoint
    // between the first two pages, yet the release turns to page 1.
    EXPECT_EQ(Eval("pager.TotalIndex .. ' ' .. pager.CurIndex .. ' ' .. table.concat(turned, ',')"), "2 1 1");
    // The page change is reported at the release, but the content needs further frames to reach
    // its place.
    player.StepFrames(120);
    // Scaling by 100 and rounding to a whole number allows for a small remainder in the position:
    // page 1 of 0 to 2 rests at 0.5, so 50.
    EXPECT_EQ(Eval("math.floor(E.UI.ScrollRect and "
                   "pager.gameObject:GetComponent('ScrollRect').horizontalNormalizedPosition * 100 + 0.5)"),
              "50");
    Run("pager:BtnRightGo() pager:BtnRightGo()");
    // The first step goes from page 1 to page 2. The second cannot go further, but the last page
    // is reported again.
    EXPECT_EQ(Eval("table.concat(turned, ',')"), "1,2,2");
}

// The knob takes no raycasts, so the pointer reaches the pad beneath it. The handle is assigned
// before InitHandlePos, which works on it. An empty label is written down as "none" so that it
// shows in the joined list.
TEST_F(WidgetBindingsTest, JoystickReportsLabelsToTheScript) {
    Run(R"(
        local pad = Box("Pad", root, 400, 400, 800, 800)
        local knob = Box("Knob", pad, 400, 400, 100, 100)
        knob:GetComponent("Image").raycastTarget = false
        stick = pad:AddComponent("JoyStick")
        stick.handle = E.RectTransform.Of(knob)
        stick:InitHandlePos()
        dirs = {}
        stick.onDirChange = function(label) dirs[#dirs + 1] = label == "" and "none" or label end
        events:PointerDown(E.Vector2(400, 400))
        events:PointerMove(E.Vector2(460, 400))
        events:PointerMove(E.Vector2(100, 400))
        knobX = E.RectTransform.Of(knob).position.x
        events:PointerUp(E.Vector2(100, 400))
    )");
    // Moving right gives UR, moving left DL, and the release the empty label. The pointer went 300
    // to the left of the centre at 400, but the knob stops 170 away, at 230; the script reads this
    // before the release.
    EXPECT_EQ(Eval("table.concat(dirs, ',') .. ' ' .. knobX"), "UR,DL,none 230");
}

// Four widgets set up in one script, which share nothing but the screen and are checked one after
// another.
TEST_F(WidgetBindingsTest, ChartPolygonAndVerticalTextFromScripts) {
    Run(R"(
        local holder = Box("Polygon", root, 540, 960, 100, 100)
        holder:GetComponent("Image").enabled = false
        poly = holder:AddComponent("PolygonImage")
        poly.edgeWeights.Weights = {1, 1, 1, 1}
        poly:SetEdgeWeights({"0.5", "0.5"})
        chart = E.SceneObject.New("Chart", root.transform):AddComponent("AttrStarImage")
        chart:SetMax(5)
        chart:SetValue(2, 40)
        chart:UpdateDisplay()
        local text = E.SceneObject.New("Poem", root.transform):AddComponent("Text")
        text.text = "ab"
        vertical = text.gameObject:AddComponent("NewVirticalText")
        vertical.WriteLine = 3
    )");
    // SetEdgeWeights got two entries, given as strings. They replace the first two weights as
    // numbers, and the other two keep their 1, so the number of edges does not change.
    EXPECT_EQ(Eval("poly.edgeWeights.EdgeCount .. ' ' .. table.concat(poly.edgeWeights.Weights, ',')"),
              "4 0.5,0.5,1,1");
    // The rectangle spans y 910 to 1010, so both points lie in it. The one 45 above the centre is
    // outside the polygon, whose shape is drawn in there by the lower weights; the one 25 below is
    // inside.
    EXPECT_EQ(Eval("tostring(poly:IsRaycastLocationValid(E.Vector2(540, 1005), nil)) .. "
                   "tostring(poly:IsRaycastLocationValid(E.Vector2(540, 935), nil))"),
              "falsetrue");
    // SetValue counts from zero and the Lua list from one, so the value set at 2 is read at 3.
    EXPECT_EQ(Eval("#chart.Attributes .. ' ' .. chart.Attributes[3]"), "5 40");
    EXPECT_EQ(Eval("vertical.WriteLine"), "3");
}

} // namespace
