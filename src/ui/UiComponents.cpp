/*
 * Describes UI component types to the engine's type table, giving scripts the names they use for
 * types, fields and properties. Registrations chain builder calls, and a field's last argument
 * sets its reach: Scripted values are for scripts and are not copied, while Everywhere values are
 * also kept by templates and copies. Field groups shared by several views are added by function
 * templates that take and return the builder. RegisterUiComponents is the way in and covers the
 * whole set. The quoted names are what scripts rely on, so they must stay the same when a C++
 * member is renamed.
 */
#include "ui/UiComponents.h"

#include "engine/scene/ComponentType.h"
#include "ui/AnimationHelpers.h"
#include "ui/CustomBrowser.h"
#include "ui/HudViews.h"
#include "ui/ScreenAdaptation.h"
#include "ui/SmallComponents.h"
#include "ui/TextListView.h"
#include "ui/TweenButton.h"
#include "ui/UGUIEventListener.h"
#include "ui/UGUIFollowtarget.h"
#include "ui/WidgetComponents.h"

namespace halvor {

namespace {

using engine::Everywhere;
using engine::Scripted;
using engine::TypeTable;
// Each type registered directly in this file gets this same script access.
constexpr auto Add = engine::ScriptAccess::Add;

// Pointer listeners, the follow target, the press animation and the screen adaptation helpers.
void RegisterListenersAndAdaptation() {
    // Script callbacks stay with the object they were set on: copies start without them.
    TypeTable::Register<UGUIEventListener>("UGUIEventListener")
        .Scripts(Add)
        .Field("onClick", &UGUIEventListener::onClick, Scripted)
        .Field("onDown", &UGUIEventListener::onDown, Scripted)
        .Field("onDrag", &UGUIEventListener::onDrag, Scripted)
        .Field("onDragBegin", &UGUIEventListener::onDragBegin, Scripted)
        .Field("onDragEnd", &UGUIEventListener::onDragEnd, Scripted)
        .Field("onEnter", &UGUIEventListener::onEnter, Scripted)
        .Field("onExit", &UGUIEventListener::onExit, Scripted)
        .Field("onScroll", &UGUIEventListener::onScroll, Scripted)
        .Field("onSelect", &UGUIEventListener::onSelect, Scripted)
        .Field("onUpdateSelect", &UGUIEventListener::onUpdateSelect, Scripted)
        .Field("onSubmit", &UGUIEventListener::onSubmit, Scripted)
        .Field("onUp", &UGUIEventListener::onUp, Scripted)
        .Field("onLongTap", &UGUIEventListener::onLongTap, Scripted)
        .Field("LongTapTime", &UGUIEventListener::LongTapTime, Everywhere);
    // Unlike the full listener's onClick, this one also receives the pointer event.
    TypeTable::Register<UGUIClickListener>("UGUIClickListener")
        .Scripts(Add)
        .Field("onClick", &UGUIClickListener::onClick, Scripted);
    // A copy keeps the time but needs its callback set again. The time starts at 0, which means no
    // long tap until a script or template sets it.
    TypeTable::Register<UGUILongTapListener>("UGUILongTapListener")
        .Scripts(Add)
        .Field("onLongTap", &UGUILongTapListener::onLongTap, Scripted)
        .Field("LongTapTime", &UGUILongTapListener::LongTapTime, Everywhere);
    // The target is a particular object in the scene, so a copy has to be given its own.
    TypeTable::Register<UGUIFollowtarget>("UGUIFollowtarget")
        .Scripts(Add)
        .Field("Target", &UGUIFollowtarget::Target, Scripted);
    // The tween list is not exposed. A button added by a script starts with an empty list and
    // collects the tweens of its own object on creation.
    TypeTable::Register<TweenButton>("TweenButton").Scripts(Add);
    TypeTable::Register<DynamicCanvasScaler>("DynamicCanvasScaler").Scripts(Add);
    TypeTable::Register<ScaleWithScreen>("ScaleWithScreen")
        .Scripts(Add)
        .Field("StandardSize", &ScaleWithScreen::StandardSize, Everywhere);
    TypeTable::Register<VillageImageScale>("VillageImageScale").Scripts(Add);
    TypeTable::Register<UguiScaler>("UguiScaler")
        .Scripts(Add)
        .Field("Factor", &UguiScaler::Factor, Everywhere)
        .Field("Start", &UguiScaler::Start, Everywhere);
    // Style and Set travel with a copy, while ReplaceFont has to be assigned again.
    TypeTable::Register<FontSetHelper>("FontSetHelper")
        .Scripts(Add)
        .Field("Style", &FontSetHelper::Style, Everywhere)
        .Field("Set", &FontSetHelper::Set, Everywhere)
        .Field("ReplaceFont", &FontSetHelper::ReplaceFont, Scripted);
}

void RegisterAnimationHelpers() {
    // A copy keeps the timing and loop settings but not the frames or the playback state, so a
    // script must hand it its sprites.
    TypeTable::Register<ImageAnimation>("ImageAnimation")
        .Scripts(Add)
        .Field("spriteFrames", &ImageAnimation::spriteFrames, Scripted)
        .Field("frameInterval", &ImageAnimation::frameInterval, Everywhere)
        .Field("loop", &ImageAnimation::loop, Everywhere)
        .Field("idx", &ImageAnimation::idx, Scripted)
        .Field("ready", &ImageAnimation::ready, Scripted);
    // The base named here, UITweener, is the type by which TweenButton collects its tweens. The
    // names value and alpha share one getter and setter, so writing either changes both.
    TypeTable::Register<TweenAlphaUGUI>("TweenAlphaUGUI")
        .Base<engine::ui::UITweener>()
        .Scripts(Add)
        .Field("from", &TweenAlphaUGUI::from, Everywhere)
        .Field("to", &TweenAlphaUGUI::to, Everywhere)
        .Field("IncludeChildren", &TweenAlphaUGUI::IncludeChildren, Everywhere)
        .Property("value", &TweenAlphaUGUI::value, &TweenAlphaUGUI::SetValue, Scripted)
        .Property("alpha", &TweenAlphaUGUI::value, &TweenAlphaUGUI::SetValue, Scripted);
    // Scripts see the stored 8-bit colours as Colors.
    auto toColor = [](engine::ui::Color32 c) {
        // Dividing by the float 255.0f avoids integer division and maps 0..255 onto 0..1: 51
        // becomes 0.2 and 255 becomes 1.
        return engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    };
    // The getters capture toColor by value because they run after this function has returned and
    // its local is gone. Writing goes through Color32, which has 8 bits a channel, so a colour
    // read back can differ slightly: 0.5 lies between 127/255 and 128/255 and cannot be stored
    // exactly.
    TypeTable::Register<TextGradientColor>("TextGradientColor")
        .Scripts(Add)
        .Property(
            "topColor", [toColor](const TextGradientColor& g) { return toColor(g.topColor); },
            [](TextGradientColor& g, engine::Color c) { g.topColor = engine::ui::Color32::From(c); }, Scripted)
        .Property(
            "bottomColor", [toColor](const TextGradientColor& g) { return toColor(g.bottomColor); },
            [](TextGradientColor& g, engine::Color c) { g.bottomColor = engine::ui::Color32::From(c); }, Scripted);
    // The end value and duration are settings and travel with copies; the finish callback and
    // tempValue belong to one instance and do not.
    TypeTable::Register<CustomImage>("CustomImage")
        .Scripts(Add)
        .Field("endValue", &CustomImage::endValue, Everywhere)
        .Field("duration", &CustomImage::duration, Everywhere)
        .Field("tweenFinish", &CustomImage::tweenFinish, Scripted)
        .Field("tempValue", &CustomImage::tempValue, Scripted);
    // All fields but t are kept by copies, so a copied move has the same path and settings.
    TypeTable::Register<BezierMove>("BezierMove")
        .Scripts(Add)
        .Field("from", &BezierMove::from, Everywhere)
        .Field("center", &BezierMove::center, Everywhere)
        .Field("to", &BezierMove::to, Everywhere)
        .Field("duration", &BezierMove::duration, Everywhere)
        .Field("smooth", &BezierMove::smooth, Everywhere)
        .Field("isLocalPosition", &BezierMove::isLocalPosition, Everywhere)
        .Field("t", &BezierMove::t, Scripted);
    TypeTable::Register<FadeInOut>("FadeInOut")
        .Scripts(Add)
        .Field("fadeSpeed", &FadeInOut::fadeSpeed, Everywhere)
        .Field("shaderColorName", &FadeInOut::shaderColorName, Everywhere)
        .Field("maxAlpha", &FadeInOut::maxAlpha, Everywhere);
    // Both members are script callbacks, so a copy starts with neither.
    TypeTable::Register<PhoneShake>("PhoneShake")
        .Scripts(Add)
        .Field("OnShaked", &PhoneShake::OnShaked, Scripted)
        .Field("OnShakeVec", &PhoneShake::OnShakeVec, Scripted);
}

// The fields every HUD view has; templates and copies keep only the sizes.
template <class T> engine::ComponentTypeBuilder<T>& HudFields(engine::ComponentTypeBuilder<T>& type) {
    // T needs no common base class, only members with these names; a view lacking one fails to
    // compile. The three curves are not copied and must be set again on a copy. The lambda exposes
    // counter for reading alone, although it is a plain member. Returning the builder lets the
    // caller nest this call and go on chaining.
    return type.Field("alphaCurve", &T::alphaCurve, Scripted)
        .Field("offsetCurve", &T::offsetCurve, Scripted)
        .Field("scaleCurve", &T::scaleCurve, Scripted)
        .Field("maxTextCount", &T::maxTextCount, Everywhere)
        .Field("spacing", &T::spacing, Everywhere)
        .Field("hudTextDepth", &T::hudTextDepth, Scripted)
        .ReadOnlyProperty("counter", [](const T& h) { return h.counter; })
        .ReadOnlyProperty("isVisible", &T::isVisible);
}

// The text style of the two text views; templates and copies keep the size, effect and gradient switch.
template <class T> engine::ComponentTypeBuilder<T>& TextStyleFields(engine::ComponentTypeBuilder<T>& type) {
    // Works like HudFields, by member name, and can wrap its result. The font, font style and
    // colours are left out of copies, so a copy with applyGradient on still needs its gradient
    // colours set.
    return type.Field("trueTypeFont", &T::trueTypeFont, Scripted)
        .Field("fontSize", &T::fontSize, Everywhere)
        .Field("fontStyle", &T::fontStyle, Scripted)
        .Field("effect", &T::effect, Everywhere)
        .Field("effectColor", &T::effectColor, Scripted)
        .Field("applyGradient", &T::applyGradient, Everywhere)
        .Field("gradientTop", &T::gradientTop, Scripted)
        .Field("gradienBottom", &T::gradienBottom, Scripted);
}

// The floating HUD texts, the text list and bubble, the browser view and the small data holders.
void RegisterHudsAndSmallComponents() {
    // Read from the inside out: the type is registered, then given the HUD fields, then the text
    // style, and last the fields of its own.
    TextStyleFields(HudFields(TypeTable::Register<EffectTextHudView>("EffectTextHudView").Scripts(Add)))
        .Field("Templates", &EffectTextHudView::Templates, Scripted)
        .Field("CurveSwitch", &EffectTextHudView::CurveSwitch, Everywhere);
    // An image view has no text, so it takes the HUD fields without the text style.
    HudFields(TypeTable::Register<EffectImageHudView>("EffectImageHudView").Scripts(Add))
        .Field("ImageHudTemplate", &EffectImageHudView::ImageHudTemplate, Scripted)
        .Field("CurveSwitch", &EffectImageHudView::CurveSwitch, Everywhere);
    // The font goes through a getter and setter pair instead of a plain field, so that script
    // writes run SetAmbigiousFont.
    TextStyleFields(HudFields(TypeTable::Register<WorldPosHud>("WorldPosHud").Scripts(Add)))
        .Property("ambigiousFont", &WorldPosHud::ambigiousFont, &WorldPosHud::SetAmbigiousFont, Scripted);
    // Scripts can read both but assign neither. Reading listView calls the accessor that adds a
    // ListView when the object has none.
    TypeTable::Register<TextListView>("TextListView")
        .Scripts(Add)
        .ReadOnlyProperty("lines", &TextListView::lines)
        .ReadOnlyProperty("listView", &TextListView::listView);
    // The sizes travel with a copy, but the label and background references do not, so a copy must
    // be given its own. Until m_InlineText is set, writing Text does nothing and reading it gives
    // the empty string. With both references set, writing Text also resizes the background.
    TypeTable::Register<BubbleItem>("BubbleItem")
        .Scripts(Add)
        .Field("m_MinWidth", &BubbleItem::m_MinWidth, Everywhere)
        .Field("m_MinHeight", &BubbleItem::m_MinHeight, Everywhere)
        .Field("m_PaddingWidth", &BubbleItem::m_PaddingWidth, Everywhere)
        .Field("m_InlineText", &BubbleItem::m_InlineText, Scripted)
        .Field("m_ItemBgRect", &BubbleItem::m_ItemBgRect, Scripted)
        .Property("Text", &BubbleItem::Text, &BubbleItem::SetText, Scripted);
    // Scripts see the member dateTime under the name DateTime. The label and choose image are not
    // exposed, since each cell finds them among its own children on creation.
    TypeTable::Register<DMY>("DMY").Scripts(Add).Field("DateTime", &DMY::dateTime, Scripted);
    TypeTable::Register<ChessEffectSetGongFaName>("ChessEffectSetGongFaName").Scripts(Add);
    // The address and capture interval are settings that copies keep; the load state and frame
    // count can only be read.
    TypeTable::Register<CustomBrowser>("CustomBrowser")
        .Scripts(Add)
        .Field("url", &CustomBrowser::url, Everywhere)
        .Field("captureInterval", &CustomBrowser::captureInterval, Everywhere)
        .ReadOnlyProperty("loaded", &CustomBrowser::loaded)
        .ReadOnlyProperty("framesShown", &CustomBrowser::framesShown);
    // Both lists have the same reach because entries pair up by position; copying one without the
    // other would lose the pairing.
    TypeTable::Register<ParamSet>("ParamSet")
        .Scripts(Add)
        .Field("Keys", &ParamSet::Keys, Everywhere)
        .Field("Values", &ParamSet::Values, Everywhere);
    // These types have no members of their own, so registering the name is all they need.
    TypeTable::Register<CustomTag>("CustomTag").Scripts(Add);
    TypeTable::Register<Dict>("Dict").Scripts(Add);
    TypeTable::Register<UIWidgetContainer>("UIWidgetContainer").Scripts(Add);
    TypeTable::Register<UIInputOnGUI>("UIInputOnGUI").Scripts(Add);
    TypeTable::Register<FlyPointData>("FlyPointData").Scripts(Add);
}

// The widget components are registered by a function from their own header and join the set here,
// which keeps a single call for all UI types.
void RegisterAll() {
    RegisterListenersAndAdaptation();
    RegisterWidgetComponents();
    RegisterAnimationHelpers();
    RegisterHudsAndSmallComponents();
}

} // namespace

// RegisterAll is handed over rather than called, leaving it to the type table to run it.
void RegisterUiComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
