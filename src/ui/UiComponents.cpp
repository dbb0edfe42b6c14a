#include "ui/UiComponents.h"

#include "engine/scene/Prefab.h"
#include "engine/uikit/UiComponents.h"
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

void RegisterUiComponents() {
    using engine::ComponentRegistry;
    engine::ui::RegisterComponents();
    ComponentRegistry::Register<UGUIEventListener>("UGUIEventListener")
        .Field("LongTapTime", &UGUIEventListener::LongTapTime);
    ComponentRegistry::Register<UGUIClickListener>("UGUIClickListener");
    ComponentRegistry::Register<UGUILongTapListener>("UGUILongTapListener")
        .Field("LongTapTime", &UGUILongTapListener::LongTapTime);
    ComponentRegistry::Register<UGUIFollowtarget>("UGUIFollowtarget");
    ComponentRegistry::Register<TweenButton>("TweenButton");
    ComponentRegistry::Register<DynamicCanvasScaler>("DynamicCanvasScaler");
    ComponentRegistry::Register<ScaleWithScreen>("ScaleWithScreen")
        .Field("StandardSize", &ScaleWithScreen::StandardSize);
    ComponentRegistry::Register<VillageImageScale>("VillageImageScale");
    ComponentRegistry::Register<UguiScaler>("UguiScaler")
        .Field("Factor", &UguiScaler::Factor)
        .Field("Start", &UguiScaler::Start);
    ComponentRegistry::Register<FontSetHelper>("FontSetHelper")
        .Field("Style", &FontSetHelper::Style)
        .Field("Set", &FontSetHelper::Set);
    RegisterWidgetComponents();
    ComponentRegistry::Register<ImageAnimation>("ImageAnimation")
        .Field("frameInterval", &ImageAnimation::frameInterval)
        .Field("loop", &ImageAnimation::loop);
    ComponentRegistry::Register<TweenAlphaUGUI>("TweenAlphaUGUI")
        .Field("duration", &TweenAlphaUGUI::duration)
        .Field("delay", &TweenAlphaUGUI::delay)
        .Field("from", &TweenAlphaUGUI::from)
        .Field("to", &TweenAlphaUGUI::to)
        .Field("IncludeChildren", &TweenAlphaUGUI::IncludeChildren);
    ComponentRegistry::Register<TextGradientColor>("TextGradientColor");
    ComponentRegistry::Register<CustomImage>("CustomImage")
        .Field("endValue", &CustomImage::endValue)
        .Field("duration", &CustomImage::duration);
    ComponentRegistry::Register<BezierMove>("BezierMove")
        .Field("from", &BezierMove::from)
        .Field("center", &BezierMove::center)
        .Field("to", &BezierMove::to)
        .Field("duration", &BezierMove::duration)
        .Field("smooth", &BezierMove::smooth)
        .Field("isLocalPosition", &BezierMove::isLocalPosition);
    ComponentRegistry::Register<FadeInOut>("FadeInOut")
        .Field("fadeSpeed", &FadeInOut::fadeSpeed)
        .Field("shaderColorName", &FadeInOut::shaderColorName)
        .Field("maxAlpha", &FadeInOut::maxAlpha);
    ComponentRegistry::Register<PhoneShake>("PhoneShake");
    ComponentRegistry::Register<EffectTextHudView>("EffectTextHudView")
        .Field("fontSize", &EffectTextHudView::fontSize)
        .Field("maxTextCount", &EffectTextHudView::maxTextCount)
        .Field("spacing", &EffectTextHudView::spacing)
        .Field("effect", &EffectTextHudView::effect)
        .Field("applyGradient", &EffectTextHudView::applyGradient)
        .Field("CurveSwitch", &EffectTextHudView::CurveSwitch);
    ComponentRegistry::Register<EffectImageHudView>("EffectImageHudView")
        .Field("maxTextCount", &EffectImageHudView::maxTextCount)
        .Field("spacing", &EffectImageHudView::spacing)
        .Field("CurveSwitch", &EffectImageHudView::CurveSwitch);
    ComponentRegistry::Register<WorldPosHud>("WorldPosHud")
        .Field("fontSize", &WorldPosHud::fontSize)
        .Field("maxTextCount", &WorldPosHud::maxTextCount)
        .Field("spacing", &WorldPosHud::spacing)
        .Field("effect", &WorldPosHud::effect)
        .Field("applyGradient", &WorldPosHud::applyGradient);
    ComponentRegistry::Register<TextListView>("TextListView");
    ComponentRegistry::Register<BubbleItem>("BubbleItem")
        .Field("m_MinWidth", &BubbleItem::m_MinWidth)
        .Field("m_MinHeight", &BubbleItem::m_MinHeight)
        .Field("m_PaddingWidth", &BubbleItem::m_PaddingWidth);
    ComponentRegistry::Register<DMY>("DMY");
    ComponentRegistry::Register<ChessEffectSetGongFaName>("ChessEffectSetGongFaName");
    ComponentRegistry::Register<CustomBrowser>("CustomBrowser")
        .Field("url", &CustomBrowser::url)
        .Field("captureInterval", &CustomBrowser::captureInterval);
    ComponentRegistry::Register<ParamSet>("ParamSet").Field("Keys", &ParamSet::Keys).Field("Values", &ParamSet::Values);
    ComponentRegistry::Register<CustomTag>("CustomTag");
    ComponentRegistry::Register<Dict>("Dict");
    ComponentRegistry::Register<UIWidgetContainer>("UIWidgetContainer");
    ComponentRegistry::Register<UIInputOnGUI>("UIInputOnGUI");
    ComponentRegistry::Register<FlyPointData>("FlyPointData");
}

} // namespace halvor
