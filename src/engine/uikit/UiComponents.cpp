#include "engine/graphics/Camera.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/EngineComponents.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/TextMesh.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/EventSystem.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectMask2D.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/ScrollRect.h"
#include "engine/uikit/Text.h"
#include "engine/uikit/Tween.h"

namespace engine::ui {

// The rectangle replaces the object's transform rather than joining it. Graphics and selectables
// describe what their kinds share once.
void RegisterUiKitComponents() {
    constexpr auto Add = ScriptAccess::Add;
    TypeTable::Register<RectTransform>("RectTransform")
        .Scripts(ScriptAccess::Find)
        .Factory([](SceneObject& o) -> Component* { return RectTransform::Of(&o); })
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
    TypeTable::Register<Graphic>("Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget);
    TypeTable::Register<Selectable>("Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    TypeTable::Register<Canvas>("Canvas").Scripts(Add).Field("sortingOrder", &Canvas::sortingOrder);
    TypeTable::Register<CanvasScaler>("CanvasScaler")
        .Scripts(Add)
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    TypeTable::Register<CanvasGroup>("CanvasGroup")
        .Scripts(Add)
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    TypeTable::Register<EventSystem>("EventSystem")
        .Scripts(Add)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    TypeTable::Register<Camera>("Camera")
        .Scripts(Add)
        .Field("isMain", &Camera::isMain)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("backgroundColor", &Camera::backgroundColor);
    TypeTable::Register<Image>("Image")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect);
    TypeTable::Register<RawImage>("RawImage")
        .Base<Graphic>()
        .Scripts(Add)
        .Alias("Engine.RawImage")
        .Property("texture", &RawImage::texture, &RawImage::SetTexture);
    TypeTable::Register<Text>("Text")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("text", &Text::text, &Text::SetText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    TypeTable::Register<Shadow>("Shadow")
        .Scripts(Add)
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance);
    TypeTable::Register<Outline>("Outline").Base<Shadow>().Scripts(Add);
    TypeTable::Register<Button>("Button").Base<Selectable>().Scripts(Add);
    TypeTable::Register<Slider>("Slider")
        .Base<Selectable>()
        .Scripts(Add)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Property("fillRect", &Slider::fillRectPath, &Slider::SetFillRectPath)
        .Property("handleRect", &Slider::handleRectPath, &Slider::SetHandleRectPath);
    TypeTable::Register<TweenAlpha>("TweenAlpha")
        .Scripts(Add)
        .Field("duration", &TweenAlpha::duration)
        .Field("delay", &TweenAlpha::delay)
        .Field("method", &TweenAlpha::method)
        .Field("from", &TweenAlpha::from)
        .Field("to", &TweenAlpha::to);
    TypeTable::Register<RectMask2D>("RectMask2D").Scripts(Add);
    TypeTable::Register<ScrollRect>("ScrollRect")
        .Scripts(Add)
        .Property("content", &ScrollRect::contentPath, &ScrollRect::SetContentPath)
        .Property("viewport", &ScrollRect::viewportPath, &ScrollRect::SetViewportPath)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    TypeTable::Register<InlineText>("InlineText")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("text", &InlineText::inlineText, &InlineText::SetInlineText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    TypeTable::Register<ListView>("ListView")
        .Scripts(Add)
        .Field("spacing", &ListView::spacing)
        .Field("estimatedHeight", &ListView::estimatedHeight)
        .Field("stickToEnd", &ListView::stickToEnd);
    TypeTable::Register<TextMesh>("TextMesh")
        .Scripts(Add)
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize);
}

} // namespace engine::ui
