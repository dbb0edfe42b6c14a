// The scroll area, the rectangle mask and the shell's widgets as scripts see them: the virtualised
// lists, the paged view, the star chart, the polygon image, the vertical text effect and the joystick.
#include <optional>

#include "engine/scene/SceneObject.h"
#include "engine/graphics/Camera.h"

#include "engine/uikit/MeshGraphic.h"
#include "engine/uikit/RectMask2D.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/ScrollRect.h"
#include "script/ScriptNames.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "ui/AttrStarImage.h"
#include "ui/JoyStick.h"
#include "ui/NewVirticalText.h"
#include "ui/PolygonImage.h"
#include "ui/ScrollList.h"
#include "ui/ScrollPage.h"

namespace halvor {
namespace {

using namespace engine;
using namespace engine::ui;

// The engine's own types are registered under names made by UiName, while the shell's widgets
// further down use plain ones. onValueChanged is a member object and not a method, so lambdas
// reach its Add, Remove and Clear; only the removal hands a result back to the script.
void BindScrollArea(lua_State* L) {
    lua::Class<ScrollRect>(L, UiName("ScrollRect"))
        .Base<Behaviour>()
        .Method("StopMovement", &ScrollRect::StopMovement)
        .Method("AddValueChangedListener", [](ScrollRect& s, Delegate<void(Vector2)> fn) { s.onValueChanged.Add(fn); })
        .Method("RemoveValueChangedListener",
                [](ScrollRect& s, Delegate<void(Vector2)> fn) { return s.onValueChanged.Remove(fn); })
        .Method("RemoveAllValueChangedListeners", [](ScrollRect& s) { s.onValueChanged.Clear(); });
    lua::Enum<ScrollRect::MovementType>(L, UiName("ScrollRect.MovementType"))
        .Value("Unrestricted", ScrollRect::MovementType::Unrestricted)
        .Value("Elastic", ScrollRect::MovementType::Elastic)
        .Value("Clamped", ScrollRect::MovementType::Clamped);
    lua::Class<RectMask2D>(L, UiName("RectMask2D")).Base<Behaviour>();
    lua::Class<MeshGraphic>(L, UiName("MeshGraphic")).Base<Graphic>().Method("ClearMesh", &MeshGraphic::ClearMesh);
}

// Scripts see the strings and not the C++ names, so a spelling such as SetVerticle has to stay as
// it is here even if the C++ method is renamed. Both align enums have a Middle, and these are
// separate values of separate types.
void BindLists(lua_State* L) {
    lua::Enum<Arrangement>(L, "Arrangement")
        .Value("Horizontal", Arrangement::Horizontal)
        .Value("Vertical", Arrangement::Vertical);
    lua::Enum<HorizontalAlign>(L, "HorizontalAlign")
        .Value("Left", HorizontalAlign::Left)
        .Value("Middle", HorizontalAlign::Middle)
        .Value("Right", HorizontalAlign::Right);
    lua::Enum<VerticalAlign>(L, "VerticalAlign")
        .Value("Top", VerticalAlign::Top)
        .Value("Middle", VerticalAlign::Middle)
        .Value("Bottom", VerticalAlign::Bottom);
    // ReBuild goes through a lambda that passes no arguments on. The second argument of
    // SetChildCount may be left out: a script's SetChildCount(20) becomes SetChildCount(20,
    // false), and SetChildCount(20, true) passes its true through.
    lua::Class<ScrollList>(L, "ScrollList")
        .Base<Behaviour>()
        .Method("Init", &ScrollList::Init)
        .Method("ReBuild", [](ScrollList& l) { l.ReBuild(); })
        .Method("SetItem", &ScrollList::SetItem)
        .Method("SetChildCount", [](ScrollList& l, int value,
                                    std::optional<bool> force) { l.SetChildCount(value, force.value_or(false)); })
        .Method("AddChild", &ScrollList::AddChild)
        .Method("RemoveChild", &ScrollList::RemoveChild)
        .Method("SetViewPort", &ScrollList::SetViewPort)
        .Method("SetMaxPerLine", &ScrollList::SetMaxPerLine)
        .Method("SetArrangement", &ScrollList::SetArrangement)
        .Method("SetHorizontal", &ScrollList::SetHorizontal)
        .Method("SetVerticle", &ScrollList::SetVerticle)
        .Method("SetSizeDelta", &ScrollList::SetSizeDelta)
        .Method("BackTop", &ScrollList::BackTop)
        .Method("BackBottom", &ScrollList::BackBottom)
        .Method("FocusOnItem", &ScrollList::FocusOnItem)
        .Method("RefreshViewItem", &ScrollList::RefreshViewItem)
        .Method("OnValueChanged", &ScrollList::OnValueChanged);
    // Adds no methods of its own; what scripts can call on it comes from ScrollList, registered
    // just above.
    lua::Class<ExScrollList>(L, "ExScrollList").Base<ScrollList>();
}

// These are bound straight from the member pointers, so the C++ signatures set the arguments
// scripts must pass; changing one changes the script interface.
void BindPages(lua_State* L) {
    lua::Class<ScrollPage>(L, "ScrollPage")
        .Base<Behaviour>()
        .Method("Init", &ScrollPage::Init)
        .Method("MoveToIndex", &ScrollPage::MoveToIndex)
        .Method("BtnLeftGo", &ScrollPage::BtnLeftGo)
        .Method("BtnRightGo", &ScrollPage::BtnRightGo)
        .Method("ResetPage", &ScrollPage::ResetPage)
        .Method("SetEasyTurn", &ScrollPage::SetEasyTurn);
}

// AttrStarImage has MeshGraphic as its base, which also gives scripts ClearMesh on the chart.
// PolygonImage is based on Graphic directly and so does not get it.
void BindCharts(lua_State* L) {
    lua::Class<AttrStarImage>(L, "AttrStarImage")
        .Base<MeshGraphic>()
        .Method("SetMax", &AttrStarImage::SetMax)
        .Method("SetValue", &AttrStarImage::SetValue)
        .Method("UpdateDisplay", &AttrStarImage::UpdateDisplay)
        .Method("Hide", &AttrStarImage::Hide)
        .Method("Test", &AttrStarImage::Test);
    // The empty constructor lets scripts create an edge themselves. EdgeCount is given a getter
    // and no setter.
    lua::Class<PolygonImageEdge>(L, "PolygonImageEdge")
        .Constructor<>()
        .Property(
            "Weights",
            [](const PolygonImageEdge& e) {
                // Absent weights read as nil. Otherwise the vector is copied, so changes a script
                // makes to the list it got do not reach the edge until it assigns Weights again.
                // Assigning nil passes a null pointer to SetWeights; other lists are passed by an
                // address that is valid only during that call.
                return e.Weights() ? std::optional<std::vector<float>>(*e.Weights()) : std::nullopt;
            },
            [](PolygonImageEdge& e, std::optional<std::vector<float>> w) { e.SetWeights(w ? &*w : nullptr); })
        .Property("EdgeCount", &PolygonImageEdge::EdgeCount);
    lua::Class<PolygonImage>(L, "PolygonImage")
        .Base<Graphic>()
        .Method("SetEdgeWeights",
                [](PolygonImage& p, std::optional<std::vector<std::string>> data) {
                    // A nil or left out list makes no call at all and keeps the present weights.
                    // An empty list is still passed on.
                    if (data) p.SetEdgeWeights(*data);
                })
        .Method("IsRaycastLocationValid", &PolygonImage::IsRaycastLocationValid);
}

void BindTextAndStick(lua_State* L) {
    lua::Class<NewVirticalText>(L, "NewVirticalText").Base<Behaviour>();
    lua::Class<JoyStick>(L, "JoyStick")
        .Base<Behaviour>()
        .Method("InitHandlePos", &JoyStick::InitHandlePos)
        .Method("SetActive", &JoyStick::SetActive)
        .Method("SetDir", &JoyStick::SetDir);
}

} // namespace

// BindScrollArea runs before BindCharts, so MeshGraphic is registered by the time AttrStarImage
// names it as its base.
void BindUiWidgets(lua_State* L) {
    BindScrollArea(L);
    BindLists(L);
    BindPages(L);
    BindCharts(L);
    BindTextAndStick(L);
}

} // namespace halvor
