// Animation curves, tweens, input, list views, rich text with pictures and world text under "Engine",
// and the shell's animation helpers, floating HUD texts and small screen components under their own
// names, so game scripts drive effects, HUDs, chat lists, calendars and embedded pages.
#include "engine/scene/SceneObject.h"
#include "engine/animation/AnimationCurve.h"
#include "engine/animation/Gradient.h"
#include "engine/platform/Input.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/uikit/TextMesh.h"
#include "engine/animation/ValueTween.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/RectTransform.h"
#include "script/ScriptNames.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "ui/AnimationHelpers.h"
#include "ui/CustomBrowser.h"
#include "ui/HudViews.h"
#include "ui/SmallComponents.h"
#include "ui/TextListView.h"

namespace halvor {
namespace {

using namespace engine;
using namespace engine::ui;

void BindCurvesAndTweens(lua_State* L) {
    lua::Class<AnimationCurve>(L, EngineName("AnimationCurve"))
        .Constructor<>()
        .StaticMethod("Linear", &AnimationCurve::Linear)
        .Method("AddKey",
                [](AnimationCurve& c, float time, float value, std::optional<float> in, std::optional<float> out) {
                    return c.AddKey({time, value, in.value_or(0), out.value_or(0)});
                })
        .Method("Evaluate", &AnimationCurve::Evaluate)
        .Property("length", &AnimationCurve::length);
    lua::Class<Gradient>(L, EngineName("Gradient"))
        .Constructor<>()
        // Colours at their times (0..1) and alphas at theirs.
        .Method("SetKeys",
                [](Gradient& g, std::vector<Color> colors, std::vector<float> colorTimes, std::vector<float> alphas,
                   std::vector<float> alphaTimes) {
                    std::vector<GradientColorKey> c;
                    for (std::size_t i = 0; i < std::min(colors.size(), colorTimes.size()); ++i)
                        c.push_back({colors[i], colorTimes[i]});
                    std::vector<GradientAlphaKey> a;
                    for (std::size_t i = 0; i < std::min(alphas.size(), alphaTimes.size()); ++i)
                        a.push_back({alphas[i], alphaTimes[i]});
                    g.SetKeys(std::move(c), std::move(a));
                })
        .Method("Evaluate", &Gradient::Evaluate);
    auto ease = lua::Enum<Ease>(L, EngineName("Ease"));
    const std::pair<const char*, Ease> eases[] = {
        {"Linear", Ease::Linear},         {"InQuad", Ease::InQuad},       {"OutQuad", Ease::OutQuad},
        {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},     {"OutCubic", Ease::OutCubic},
        {"InOutCubic", Ease::InOutCubic}, {"InSine", Ease::InSine},       {"OutSine", Ease::OutSine},
        {"InOutSine", Ease::InOutSine},   {"InBack", Ease::InBack},       {"OutBack", Ease::OutBack},
        {"InOutBack", Ease::InOutBack},   {"OutBounce", Ease::OutBounce}, {"OutElastic", Ease::OutElastic}};
    for (auto [name, value] : eases) ease.Value(name, value);
    lua::Class<TweenBase>(L, EngineName("TweenBase"))
        .Base<Behaviour>()
        .Method("Kill", &TweenBase::Kill)
        .Method("Restart", &TweenBase::Restart);
    lua::Class<ValueTween>(L, EngineName("ValueTween"))
        .Base<TweenBase>()
        // Either callback may be left out (nil).
        .StaticMethod("Start",
                      [](SceneObject* o, float from, float to, float duration, Ease e,
                         std::optional<std::function<void(float)>> step, std::optional<std::function<void()>> done) {
                          return o ? ValueTween::Start(o, from, to, duration, e, std::move(step).value_or(nullptr),
                                                       std::move(done).value_or(nullptr))
                                   : nullptr;
                      });
    lua::Class<PathTween>(L, EngineName("PathTween"))
        .Base<TweenBase>()
        .Method("PointAt", &PathTween::PointAt)
        .StaticMethod("Start", [](SceneObject* o, std::vector<Vector3> path, float duration, Ease e) {
            return o ? PathTween::Start(o, std::move(path), duration, e) : nullptr;
        });
    lua::StaticClass(L, EngineName("Input"))
        .StaticProperty("acceleration", &Input::acceleration, &Input::SetAcceleration)
        .StaticProperty("mousePosition", &Input::mousePosition)
        .StaticMethod("SetMousePosition", &Input::SetMousePosition)
        .StaticMethod("GetMouseButton", &Input::GetMouseButton)
        .StaticMethod("GetMouseButtonDown", &Input::GetMouseButtonDown)
        .StaticMethod("GetMouseButtonUp", &Input::GetMouseButtonUp)
        .StaticMethod("SetMouseButton", &Input::SetMouseButton);
}

void BindEngineWidgets(lua_State* L) {
    lua::Class<ListView>(L, UiName("ListView"))
        .Base<Behaviour>()
        .Method("SetItemCount", &ListView::SetItemCount)
        .Method("Append", [](ListView& l, std::optional<int> n) { l.Append(n.value_or(1)); })
        .Method("RefreshItem", &ListView::RefreshItem)
        .Method("Clear", &ListView::Clear)
        .Method("ScrollToEnd", &ListView::ScrollToEnd)
        .Method("ItemHeight", &ListView::ItemHeight)
        .Method("ViewOf", &ListView::ViewOf);
    lua::Class<InlineText>(L, UiName("InlineText"))
        .Base<Text>()
        .Method("SetSprite", [](InlineText& t, const std::string& name, std::shared_ptr<Sprite> s) {
            t.sprites[name] = std::move(s);
        });
    lua::Class<MeshRenderer>(L, EngineName("MeshRenderer")).Base<Behaviour>();
    lua::Class<TextMesh>(L, EngineName("TextMesh")).Base<Behaviour>();
}

void BindAnimationHelpers(lua_State* L) {
    lua::Class<ImageAnimation>(L, "ImageAnimation").Base<Behaviour>();
    lua::Class<TweenAlphaUGUI>(L, "TweenAlphaUGUI")
        .Base<UITweener>()
        .StaticMethod("Begin",
                      [](SceneObject* o, float duration, float alpha, std::optional<float> delay) {
                          return TweenAlphaUGUI::Begin(o, duration, alpha, delay.value_or(0));
                      })
        .Method("SetStartToCurrentValue", &TweenAlphaUGUI::SetStartToCurrentValue)
        .Method("SetEndToCurrentValue", &TweenAlphaUGUI::SetEndToCurrentValue);
    lua::Class<TextGradientColor>(L, "TextGradientColor").Base<Behaviour>();
    lua::Class<CustomImage>(L, "CustomImage").Base<Behaviour>();
    lua::Class<BezierMove>(L, "BezierMove").Base<Behaviour>().Method("Reset", &BezierMove::Reset);
    lua::Class<FadeInOut>(L, "FadeInOut")
        .Base<Behaviour>()
        .Method("StartFadeInOut", &FadeInOut::StartFadeInOut)
        .Method("StopFadeInOut", &FadeInOut::StopFadeInOut);
    lua::Class<PhoneShake>(L, "PhoneShake")
        .Base<Behaviour>()
        .Method("StartListenShake", &PhoneShake::StartListenShake)
        .Method("StopListenShake", &PhoneShake::StopListenShake);
}

void BindHuds(lua_State* L) {
    lua::Class<EffectTextHudView>(L, "EffectTextHudView")
        .Base<Behaviour>()
        .Method("Add", &EffectTextHudView::Add)
        .Method("AddDefault", &EffectTextHudView::AddDefault);
    lua::Class<EffectImageHudView>(L, "EffectImageHudView").Base<Behaviour>().Method("Add", &EffectImageHudView::Add);
    // Every Lua number is a number to merge (they are doubles); anything else shows as text.
    lua::Class<WorldPosHud>(L, "WorldPosHud")
        .Base<Behaviour>()
        .Method("Add", [](WorldPosHud& h, double v, Color c, float stay, Vector3 at, Transform* parent, Vector2 max,
                          Vector2 min) { return h.Add(v, c, stay, at, parent, max, min); })
        .Method("Add", [](WorldPosHud& h, std::string v, Color c, float stay, Vector3 at, Transform* parent,
                          Vector2 max, Vector2 min) { return h.Add(std::move(v), c, stay, at, parent, max, min); });
}

void BindSmallComponents(lua_State* L) {
    lua::Class<TextListViewData>(L, "TextListViewData")
        .Field("TextData", &TextListViewData::TextData)
        .Field("Height", &TextListViewData::Height);
    lua::Class<TextListView>(L, "TextListView").Base<Behaviour>().Method("AddLine", &TextListView::AddLine);
    lua::Class<BubbleItem>(L, "BubbleItem").Base<Behaviour>();
    lua::Class<DateTime>(L, "DateTime")
        .Constructor<int, int, int>()
        .Field("Year", &DateTime::Year)
        .Field("Month", &DateTime::Month)
        .Field("Day", &DateTime::Day);
    lua::Class<DMY>(L, "DMY")
        .Base<Behaviour>()
        .Method("SetDay", &DMY::SetDay)
        .Method("SetMonth", &DMY::SetMonth)
        .Method("SetYear", &DMY::SetYear)
        .Method("SetChooseShow", &DMY::SetChooseShow);
    lua::Enum<DMY::E_DisplayType>(L, "DMY.E_DisplayType")
        .Value("Standard", DMY::E_DisplayType::Standard)
        .Value("Chinese", DMY::E_DisplayType::Chinese);
    lua::StaticClass(L, "UISpriteDefine.Simple")
        .Constant("UI_Fill_Orange", std::string(UISpriteDefine::Simple::UI_Fill_Orange))
        .Constant("UI_Frame_Transparent", std::string(UISpriteDefine::Simple::UI_Frame_Transparent));
    lua::Class<ChessEffectSetGongFaName>(L, "ChessEffectSetGongFaName")
        .Base<Behaviour>()
        .Method("SetName", &ChessEffectSetGongFaName::SetName);
    lua::Class<CustomBrowser>(L, "CustomBrowser")
        .Base<Behaviour>()
        .Method("Open", &CustomBrowser::Open)
        .Method("RegisterFunc", &CustomBrowser::RegisterFunc)
        .Method("EvaluateJS", &CustomBrowser::EvaluateJS);
    lua::Class<ParamSet>(L, "ParamSet")
        .Base<Behaviour>()
        .Method("Add", &ParamSet::Add)
        .Method("ContainKey", &ParamSet::ContainKey)
        .Method("Get", &ParamSet::Get);
    lua::Class<CustomTag>(L, "CustomTag").Base<Behaviour>();
    lua::Class<Dict>(L, "Dict").Base<Behaviour>();
    lua::Class<UIWidgetContainer>(L, "UIWidgetContainer").Base<Behaviour>();
    lua::Class<UIInputOnGUI>(L, "UIInputOnGUI").Base<Behaviour>();
    lua::Class<FlyPointData>(L, "FlyPointData").Base<Behaviour>();
    lua::Class<MinMaxRangeAttribute>(L, "MinMaxRangeAttribute")
        .Constructor<float, float>()
        .Field("minLimit", &MinMaxRangeAttribute::minLimit)
        .Field("maxLimit", &MinMaxRangeAttribute::maxLimit);
}

} // namespace

void BindUiHelpers(lua_State* L) {
    BindCurvesAndTweens(L);
    BindEngineWidgets(L);
    BindAnimationHelpers(L);
    BindHuds(L);
    BindSmallComponents(L);
}

} // namespace halvor
