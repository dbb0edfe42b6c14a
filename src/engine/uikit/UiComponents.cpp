/*
 * Enters the UI components and the camera in the type table, under the names by which templates
 * and scripts reach them. Each entry ties a name to a data member or to a getter and setter, and
 * its access mark decides who may use it: unmarked entries serve templates and copies, Scripted
 * ones serve scripts, and Everywhere serves both. Shared properties sit on a base type, which is
 * registered before the types that name it. RegisterUiKitComponents runs the four groups.
 */
#include "engine/graphics/Camera.h"
#include "engine/renderer/RenderTexture.h"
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

namespace {

// Lets scripts add the component to an object. The bases Graphic, Selectable and UITweener go
// without it, as they are there to be derived from.
constexpr auto Add = ScriptAccess::Add;

void RegisterLayout() {
    // The rectangle replaces the object's transform rather than joining it.
    TypeTable::Register<RectTransform>("RectTransform")
        .Scripts(ScriptAccess::Find)
        .Factory([](SceneObject& o) -> Component* { return RectTransform::Of(&o); })
        .Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin, Everywhere)
        .Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax, Everywhere)
        .Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot, Everywhere)
        .Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta, Everywhere)
        .Property("anchoredPosition", &RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition, Everywhere)
        .ReadOnlyProperty("rect", &RectTransform::rect);
    // World texts draw on a canvas of order -1000, so a canvas that should cover them needs a
    // higher sortingOrder. The scale factor has a getter alone here; the writable one belongs to
    // CanvasScaler.
    TypeTable::Register<Canvas>("Canvas")
        .Scripts(Add)
        .Field("sortingOrder", &Canvas::sortingOrder, Everywhere)
        .ReadOnlyProperty("scaleFactor", &Canvas::scaleFactor);
    // The scaleFactor entry is unmarked, unlike the three above it, so it comes from templates and
    // is not offered to scripts.
    TypeTable::Register<CanvasScaler>("CanvasScaler")
        .Scripts(Add)
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode, Everywhere)
        .Field("referenceResolution", &CanvasScaler::referenceResolution, Everywhere)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight, Everywhere)
        .Field("scaleFactor", &CanvasScaler::scaleFactor);
    // The alpha goes through SetAlpha, the setter TweenAlpha also uses for objects without a
    // graphic. The other two are plain members.
    TypeTable::Register<CanvasGroup>("CanvasGroup")
        .Scripts(Add)
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha, Everywhere)
        .Field("interactable", &CanvasGroup::interactable, Everywhere)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts, Everywhere);
    // The selected object is for reading only; the table offers no way to change the selection.
    TypeTable::Register<EventSystem>("EventSystem")
        .Scripts(Add)
        .Field("pixelDragThreshold", &EventSystem::pixelDragThreshold)
        .ReadOnlyProperty("currentSelectedGameObject", &EventSystem::currentSelectedGameObject);
    // The access differs per field: isMain and orthographic-independent extras are split, with
    // isMain left to templates while depth, cullingMask and targetTexture are left to scripts.
    TypeTable::Register<Camera>("Camera")
        .Scripts(Add)
        .Field("isMain", &Camera::isMain)
        .Field("orthographic", &Camera::orthographic, Everywhere)
        .Field("orthographicSize", &Camera::orthographicSize, Everywhere)
        .Field("fieldOfView", &Camera::fieldOfView, Everywhere)
        .Field("backgroundColor", &Camera::backgroundColor, Everywhere)
        .Field("depth", &Camera::depth, Scripted)
        .Field("cullingMask", &Camera::cullingMask, Scripted)
        .Field("targetTexture", &Camera::targetTexture, Scripted);
}

void RegisterScrolling() {
    TypeTable::Register<RectMask2D>("RectMask2D").Scripts(Add);
    // The names content and viewport are each registered twice with different types, and the
    // access mark keeps the two apart, so neither half of a pair can be dropped. The cast on
    // SetNormalizedPosition picks the overload taking a Vector2, because the address of an
    // overloaded method is ambiguous by itself. Velocity and the normalized positions describe a
    // running scroll, so templates do not carry them.
    TypeTable::Register<ScrollRect>("ScrollRect")
        .Scripts(Add)
        // Templates name the content and the viewport by path; scripts hand over the rectangles.
        .Property("content", &ScrollRect::contentPath, &ScrollRect::SetContentPath)
        .Property("viewport", &ScrollRect::viewportPath, &ScrollRect::SetViewportPath)
        .Property("content", &ScrollRect::content, &ScrollRect::SetContent, Scripted)
        .Property("viewport", &ScrollRect::viewport, &ScrollRect::SetViewport, Scripted)
        .Field("horizontal", &ScrollRect::horizontal, Everywhere)
        .Field("vertical", &ScrollRect::vertical, Everywhere)
        .Field("movementType", &ScrollRect::movementType, Everywhere)
        .Field("elasticity", &ScrollRect::elasticity, Everywhere)
        .Field("inertia", &ScrollRect::inertia, Everywhere)
        .Field("decelerationRate", &ScrollRect::decelerationRate, Everywhere)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity, Everywhere)
        .Property("velocity", &ScrollRect::velocity, &ScrollRect::SetVelocity, Scripted)
        .Property("normalizedPosition", &ScrollRect::normalizedPosition,
                  static_cast<void (ScrollRect::*)(Vector2)>(&ScrollRect::SetNormalizedPosition), Scripted)
        .Property("horizontalNormalizedPosition", &ScrollRect::horizontalNormalizedPosition,
                  &ScrollRect::SetHorizontalNormalizedPosition, Scripted)
        .Property("verticalNormalizedPosition", &ScrollRect::verticalNormalizedPosition,
                  &ScrollRect::SetVerticalNormalizedPosition, Scripted);
    // Templates can give the spacing and the height estimate, but templates, templateOf and
    // onShowItem are open to scripts only, so a list described by a template still depends on a
    // script for them.
    TypeTable::Register<ListView>("ListView")
        .Scripts(Add)
        .Field("spacing", &ListView::spacing, Everywhere)
        .Field("estimatedHeight", &ListView::estimatedHeight, Everywhere)
        .Field("stickToEnd", &ListView::stickToEnd, Everywhere)
        .Field("templates", &ListView::templates, Scripted)
        .Field("templateOf", &ListView::templateOf, Scripted)
        .Field("onShowItem", &ListView::onShowItem, Scripted)
        .ReadOnlyProperty("itemCount", &ListView::itemCount)
        .Property("scrollPosition", &ListView::scrollPosition, &ListView::SetScrollPosition, Scripted)
        .ReadOnlyProperty("maxScroll", &ListView::maxScroll)
        .ReadOnlyProperty("atEnd", &ListView::atEnd)
        .ReadOnlyProperty("content", &ListView::content);
}

// What every graphic has is described once, on Graphic.
void RegisterGraphics() {
    // Types that name this one with Base get these entries without listing them again. Colour goes
    // through a setter, while raycastTarget is a plain member.
    TypeTable::Register<Graphic>("Graphic")
        .Property("color", &Graphic::color, &Graphic::SetColor, Everywhere)
        .Field("raycastTarget", &Graphic::raycastTarget, Everywhere)
        .ReadOnlyProperty("rectTransform", &Graphic::rectTransform);
    // The properties with setters must keep using them, since writing the value behind a setter's
    // back would skip whatever it does on a change. overrideSprite is left to scripts, so
    // templates and copies do not carry it.
    TypeTable::Register<Image>("Image")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("sprite", &Image::sprite, &Image::SetSprite, Everywhere)
        .Property("overrideSprite", &Image::overrideSprite, &Image::SetOverrideSprite, Scripted)
        .Property("type", &Image::type, &Image::SetType, Everywhere)
        .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod, Everywhere)
        .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount, Everywhere)
        .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin, Everywhere)
        .Field("fillCenter", &Image::fillCenter)
        .Field("preserveAspect", &Image::preserveAspect, Everywhere);
    TypeTable::Register<RawImage>("RawImage")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("texture", &RawImage::texture, &RawImage::SetTexture, Everywhere);
    // The font has no entry, so a text made through this table keeps Font::Default() until C++
    // code calls SetFont. The preferred sizes are measured anew at each read, with the whole text
    // parsed and broken into lines, so a script should keep the result rather than ask in a loop.
    TypeTable::Register<Text>("Text")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("text", &Text::text, &Text::SetText, Everywhere)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize, Everywhere)
        .Property("fontStyle", &Text::fontStyle, &Text::SetFontStyle, Everywhere)
        .Property("alignment", &Text::alignment, &Text::SetAlignment, Everywhere)
        .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing, Everywhere)
        .Property("supportRichText", &Text::supportRichText, &Text::SetSupportRichText, Everywhere)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow, Everywhere)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow, Everywhere)
        .ReadOnlyProperty("preferredWidth", &Text::preferredWidth)
        .ReadOnlyProperty("preferredHeight", &Text::preferredHeight);
    // The base named here is Graphic, not Text, so nothing registered for Text carries over. The
    // entries wanted are listed again with Text's own accessors, and a property added to Text has
    // to be added here too if it should apply. The name text leads to inlineText instead of
    // Text::text.
    TypeTable::Register<InlineText>("InlineText")
        .Base<Graphic>()
        .Scripts(Add)
        .Property("text", &InlineText::inlineText, &InlineText::SetInlineText, Everywhere)
        .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
        .Property("alignment", &Text::alignment, &Text::SetAlignment)
        .Property("horizontalOverflow", &Text::horizontalOverflow, &Text::SetHorizontalOverflow)
        .Property("verticalOverflow", &Text::verticalOverflow, &Text::SetVerticalOverflow)
        .Field("spriteResolver", &InlineText::spriteResolver, Scripted);
    TypeTable::Register<Shadow>("Shadow")
        .Scripts(Add)
        .Field("effectColor", &Shadow::effectColor, Everywhere)
        .Field("effectDistance", &Shadow::effectDistance, Everywhere);
    // Adds no entries of its own; the colour and distance come from Shadow.
    TypeTable::Register<Outline>("Outline").Base<Shadow>().Scripts(Add);
    // Plain members are enough, because OnLateFrame reads all three each frame and passes them to
    // the label, whose setters notice a change.
    TypeTable::Register<TextMesh>("TextMesh")
        .Scripts(Add)
        .Field("text", &TextMesh::text, Everywhere)
        .Field("color", &TextMesh::color, Everywhere)
        .Field("characterSize", &TextMesh::characterSize, Everywhere);
}

// What every selectable and every tween has is described once, on their bases.
void RegisterWidgets() {
    // The four state colours are unmarked, so templates set the look while scripts can only switch
    // interactable, through its setter.
    TypeTable::Register<Selectable>("Selectable")
        .Property("interactable", &Selectable::interactable, &Selectable::SetInteractable, Everywhere)
        .Field("normalColor", &Selectable::normalColor)
        .Field("highlightedColor", &Selectable::highlightedColor)
        .Field("pressedColor", &Selectable::pressedColor)
        .Field("disabledColor", &Selectable::disabledColor);
    TypeTable::Register<Button>("Button").Base<Selectable>().Scripts(Add);
    // The fill and handle rectangles are named by path only; unlike ScrollRect, there is no second
    // pair through which scripts hand over rectangles. normalizedValue is for scripts, so
    // templates state the value itself.
    TypeTable::Register<Slider>("Slider")
        .Base<Selectable>()
        .Scripts(Add)
        .Property("minValue", &Slider::minValue, &Slider::SetMinValue, Everywhere)
        .Property("maxValue", &Slider::maxValue, &Slider::SetMaxValue, Everywhere)
        .Property("wholeNumbers", &Slider::wholeNumbers, &Slider::SetWholeNumbers, Everywhere)
        .Property("direction", &Slider::direction, &Slider::SetDirection)
        // Templates and copies set the value quietly; scripts tell the listeners.
        .Property("value", &Slider::value, &Slider::SetValueWithoutNotify)
        .Property("value", &Slider::value, &Slider::SetValue, Scripted)
        .Property("normalizedValue", &Slider::normalizedValue, &Slider::SetNormalizedValue, Scripted)
        .Property("fillRect", &Slider::fillRectPath, &Slider::SetFillRectPath)
        .Property("handleRect", &Slider::handleRectPath, &Slider::SetHandleRectPath);
    // Holds what tweens share, but not the easing method, so a new tween kind has to register
    // method itself as TweenAlpha does. Duration and delay can be plain members because OnFrame
    // copies them to the driver each frame.
    TypeTable::Register<UITweener>("UITweener")
        .Field("duration", &UITweener::duration, Everywhere)
        .Field("delay", &UITweener::delay, Everywhere)
        .ReadOnlyProperty("tweenFactor", &UITweener::tweenFactor);
    // Writing value changes the alpha of the graphic or group at once, and the next step of a
    // running tween overwrites it. It is live state rather than a setting, so templates give from
    // and to instead.
    TypeTable::Register<TweenAlpha>("TweenAlpha")
        .Base<UITweener>()
        .Scripts(Add)
        .Field("method", &TweenAlpha::method)
        .Field("from", &TweenAlpha::from, Everywhere)
        .Field("to", &TweenAlpha::to, Everywhere)
        .Property("value", &TweenAlpha::value, &TweenAlpha::SetValue, Scripted);
}

} // namespace

// Nothing registers these types by static initialization, so startup code has to call this before
// a template or script can name them. A new component belongs in one of the four groups, after its
// base.
void RegisterUiKitComponents() {
    RegisterLayout();
    RegisterScrolling();
    RegisterGraphics();
    RegisterWidgets();
}

} // namespace engine::ui
