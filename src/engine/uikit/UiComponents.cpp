#include "engine/graphics/MeshRenderer.h"
#include "engine/uikit/TextMesh.h"
#include "engine/uikit/InlineText.h"
#include "engine/uikit/ListView.h"
#include "engine/uikit/UiComponents.h"

#include "engine/graphics/Camera.h"
#include "engine/scene/Prefab.h"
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
namespace {

// The rectangle replaces the object's transform rather than joining it.
struct RectTransformEntry {
    static void Register() {
        ComponentRegistry::Register<RectTransform>("RectTransform")
            .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin)
            .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax)
            .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot)
            .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta)
            .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition);
        ComponentRegistry::SetFactory("RectTransform",
                                      [](SceneObject& o) -> Component* { return RectTransform::Of(&o); });
    }
};

template <class T> ComponentRegistry::Registration<T> GraphicType(const char* name) {
    return ComponentRegistry::Register<T>(name)
        .Property("color", &Graphic::color, &Graphic::SetColor)
        .Field("raycastTarget", &Graphic::raycastTarget);
}

template <class T> ComponentRegistry::Registration<T> SelectableType(const char* name) {
    return ComponentRegistry::Register<T>(name)
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
}

void RegisterAll() {
    RectTransformEntry::Register();
    ComponentRegistry::Register<Canvas>("Canvas").Field("sortingOrder", &Canvas::sortingOrder);
    ComponentRegistry::Register<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    ComponentRegistry::Register<CanvasGroup>("CanvasGroup")
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    ComponentRegistry::Register<EventSystem>("EventSystem")
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    ComponentRegistry::Register<Camera>("Camera")
        .Field("isMain", &Camera::isMain)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("backgroundColor", &Camera::backgroundColor);
    GraphicType<Image>("Image")
        .Property("sprite", &Image::sprite, &Image::SetSprite)
        .Property("type", &Image::type, &Image::SetType)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect);
    GraphicType<RawImage>("RawImage").Property("texture", &RawImage::texture, &RawImage::SetTexture);
    GraphicType<Text>("Text")
        .Property("text", &Text::text, &Text::SetText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    ComponentRegistry::Register<Shadow>("Shadow")
        .Field("effectColor", &Shadow::effectColor)
        .Field("effectDistance", &Shadow::effectDistance);
    ComponentRegistry::Register<Outline>("Outline")
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance);
    SelectableType<Button>("Button");
    SelectableType<Slider>("Slider")
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers)
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Property("fillRect", &Slider::fillRectPath, &Slider::SetFillRectPath)
        .Property("handleRect", &Slider::handleRectPath, &Slider::SetHandleRectPath);
    ComponentRegistry::Register<TweenAlpha>("TweenAlpha")
        .Field("duration", &TweenAlpha::duration)
        .Field("delay", &TweenAlpha::delay)
        .Field("method", &TweenAlpha::method)
        .Field("from", &TweenAlpha::from)
        .Field("to", &TweenAlpha::to);
    ComponentRegistry::Register<RectMask2D>("RectMask2D");
    ComponentRegistry::Register<ScrollRect>("ScrollRect")
        .Property("content", &ScrollRect::contentPath, &ScrollRect::SetContentPath)
        .Property("viewport", &ScrollRect::viewportPath, &ScrollRect::SetViewportPath)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("movementType", &ScrollRect::movementType)
        .Field("elasticity", &ScrollRect::elasticity)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    GraphicType<InlineText>("InlineText")
        .Property("text", &InlineText::inlineText, &InlineText::SetInlineText)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow);
    ComponentRegistry::Register<ListView>("ListView")
        .Field("spacing", &ListView::spacing)
        .Field("estimatedHeight", &ListView::estimatedHeight)
        .Field("stickToEnd", &ListView::stickToEnd);
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<TextMesh>("TextMesh")
        .Field("text", &TextMesh::text)
        .Field("color", &TextMesh::color)
        .Field("characterSize", &TextMesh::characterSize);
}

} // namespace

// Once per run: widgets that copy templates call this on their first use.
void RegisterComponents() {
    static const bool registered = (RegisterAll(), true);
    (void)registered;
}

} // namespace engine::ui
