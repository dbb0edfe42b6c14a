// The UI as scripts see it: the engine's rectangles, canvases, graphics, texts, widgets, tweens,
// pointer events and camera under "Engine" / "Engine.UI", and the shell's listeners and screen
// adaptation helpers under their own names, so game scripts build and drive screens.
#include "engine/scene/SceneObject.h"
#include "engine/graphics/Camera.h"
#include "engine/resources/Sprite.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/EventSystem.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/RectTransformUtility.h"
#include "engine/uikit/Text.h"
#include "engine/uikit/Tween.h"
#include "script/ScriptNames.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"
#include "ui/ScreenAdaptation.h"
#include "ui/TweenButton.h"
#include "ui/UGUIEventListener.h"
#include "ui/UGUIFollowtarget.h"

namespace halvor {
namespace {

using namespace engine;
using namespace engine::ui;

// Binds the rectangle types, the conversions between screen and rectangle, the camera and the
// canvas classes. The conversion helpers take pointers because a script may pass nil for the
// rectangle, and they test it before use.
void BindLayout(lua_State* L) {
    // The constructor takes no arguments: a script makes an empty Rect and fills the four fields.
    // This is also the type that CameraUtil.CaptureScreenshotIE expects.
    lua::Class<Rect>(L, EngineName("Rect"))
        .Constructor<>()
        .Field("x", &Rect::x)
        .Field("y", &Rect::y)
        .Field("width", &Rect::width)
        .Field("height", &Rect::height);
    lua::Class<RectTransform>(L, EngineName("RectTransform"))
        .Base<Transform>()
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors)
        .Method("GetWorldCorners",
                [](const RectTransform& rt) {
                    // The corners are copied into a vector so that scripts receive them as a list,
                    // in the order in which GetWorldCorners gives them.
                    auto c = rt.GetWorldCorners();
                    return std::vector<Vector3>(c.begin(), c.end());
                })
        .StaticMethod("Of", [](SceneObject* o) { return RectTransform::Of(o); });
    // Results that may be missing come as (ok, value).
    lua::StaticClass(L, EngineName("RectTransformUtility"))
        .StaticMethod("ScreenPointToLocalPointInRectangle",
                      [](RectTransform* rt, Vector2 p, Camera* cam) {
                          // A nil rectangle is not dereferenced: it gives the same empty result as
                          // a failed conversion, so scripts have one case to handle. The camera is
                          // passed on as it comes, nil included.
                          auto local =
                              rt ? RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, p, cam) : std::nullopt;
                          // The flag has to be tested first. On failure the second result is a
                          // default Vector2, which could also be a genuine point, so (true, v) and
                          // (false, v) may carry the same v.
                          return std::make_tuple(local.has_value(), local.value_or(Vector2{}));
                      })
        .StaticMethod("ScreenPointToWorldPointInRectangle",
                      [](RectTransform* rt, Vector2 p, Camera* cam) {
                          // Follows the same pattern as the local version above, with a point in
                          // world space as the result.
                          auto world =
                              rt ? RectTransformUtility::ScreenPointToWorldPointInRectangle(*rt, p, cam) : std::nullopt;
                          return std::make_tuple(world.has_value(), world.value_or(Vector3{}));
                      })
        .StaticMethod("RectangleContainsScreenPoint", [](RectTransform* rt, Vector2 p, Camera* cam) {
            // The test of rt comes first and stops the evaluation, so a nil rectangle contains no
            // point and the answer is false.
            return rt && RectTransformUtility::RectangleContainsScreenPoint(*rt, p, cam);
        });
    // This registration gives Camera its base and the coordinate conversions; the rendering
    // bindings add Render under the same script name. To scripts it is one class, so a rename has
    // to be made in both places.
    lua::Class<Camera>(L, EngineName("Camera"))
        .Base<Behaviour>()
        .StaticProperty("main", &Camera::main)
        .Method("WorldToScreenPoint", &Camera::WorldToScreenPoint)
        .Method("ScreenToWorldPoint", &Camera::ScreenToWorldPoint);
    lua::Class<Canvas>(L, UiName("Canvas"))
        .Base<Behaviour>()
        .StaticMethod("ForceUpdateCanvases", &Canvas::ForceUpdateCanvases);
    lua::Class<CanvasScaler>(L, UiName("CanvasScaler")).Base<Behaviour>();
    lua::Class<CanvasGroup>(L, UiName("CanvasGroup")).Base<Behaviour>();
}

void BindGraphics(lua_State* L) {
    // The three methods are bound once on Graphic. Image, RawImage and Text name it as their base
    // below and so need no entries of their own for them.
    lua::Class<Graphic>(L, UiName("Graphic"))
        .Base<Behaviour>()
        .Method("SetNativeSize", &Graphic::SetNativeSize)
        .Method("SetVerticesDirty", &Graphic::SetVerticesDirty)
        .Method("SetAllDirty", &Graphic::SetAllDirty);
    lua::Class<Image>(L, UiName("Image")).Base<Graphic>();
    // The dot is part of the registered name, so that scripts find the values beside the class, as
    // in Image.Type.Sliced. A value missing from this list has no name in scripts.
    lua::Enum<Image::Type>(L, UiName("Image.Type"))
        .Value("Simple", Image::Type::Simple)
        .Value("Sliced", Image::Type::Sliced)
        .Value("Filled", Image::Type::Filled);
    lua::Class<RawImage>(L, UiName("RawImage")).Base<Graphic>();
    lua::Class<Text>(L, UiName("Text")).Base<Graphic>();
    // Default and name have getters only, so a script can look up the default font but not replace
    // it here.
    lua::Class<Font>(L, UiName("Font"))
        .StaticProperty("Default", [] { return Font::Default(); })
        .Property("name", &Font::name);
    lua::Enum<TextAnchor>(L, EngineName("TextAnchor"))
        .Value("UpperLeft", TextAnchor::UpperLeft)
        .Value("UpperCenter", TextAnchor::UpperCenter)
        .Value("UpperRight", TextAnchor::UpperRight)
        .Value("MiddleLeft", TextAnchor::MiddleLeft)
        .Value("MiddleCenter", TextAnchor::MiddleCenter)
        .Value("MiddleRight", TextAnchor::MiddleRight)
        .Value("LowerLeft", TextAnchor::LowerLeft)
        .Value("LowerCenter", TextAnchor::LowerCenter)
        .Value("LowerRight", TextAnchor::LowerRight);
    lua::Class<Shadow>(L, UiName("Shadow")).Base<Behaviour>();
    // Derives from Shadow and through it from Behaviour, so the chain of bases has two steps.
    lua::Class<Outline>(L, UiName("Outline")).Base<Shadow>();
}

void BindWidgets(lua_State* L) {
    lua::Class<Selectable>(L, UiName("Selectable")).Base<Behaviour>();
    // RemoveClickListener is given the function to look for and returns what Remove reports. A
    // script that means to remove a listener should keep the function in a variable, because
    // writing the same function text a second time makes a new value in Lua.
    lua::Class<Button>(L, UiName("Button"))
        .Base<Selectable>()
        .Method("AddClickListener", [](Button& b, Delegate<void()> fn) { b.onClick.Add(fn); })
        .Method("RemoveClickListener", [](Button& b, Delegate<void()> fn) { return b.onClick.Remove(fn); });
    // Listeners receive the new value as a float. SetValueWithoutNotify is offered beside them for
    // a script that sets the slider itself and does not want its own listener to run in answer.
    lua::Class<Slider>(L, UiName("Slider"))
        .Base<Selectable>()
        .Method("SetValueWithoutNotify", &Slider::SetValueWithoutNotify)
        .Method("AddValueChangedListener", [](Slider& s, Delegate<void(float)> fn) { s.onValueChanged.Add(fn); })
        .Method("RemoveValueChangedListener",
                [](Slider& s, Delegate<void(float)> fn) { return s.onValueChanged.Remove(fn); });
    // Playback is controlled through this base class; TweenAlpha below adds no methods and is
    // driven by the ones bound here.
    lua::Class<UITweener>(L, UiName("UITweener"))
        .Base<Behaviour>()
        .Method("ResetToBeginning", &UITweener::ResetToBeginning)
        .Method("PlayForward", &UITweener::PlayForward)
        .Method("PlayReverse", &UITweener::PlayReverse)
        .Method("Sample", &UITweener::Sample);
    lua::Class<TweenAlpha>(L, UiName("TweenAlpha")).Base<UITweener>();
    // The fields are read-only to scripts, so a handler can look at the pointer's state but cannot
    // assign to these fields.
    lua::Class<PointerEventData>(L, EngineName("PointerEventData"))
        .ReadOnlyField("position", &PointerEventData::position)
        .ReadOnlyField("delta", &PointerEventData::delta)
        .ReadOnlyField("pressPosition", &PointerEventData::pressPosition)
        .ReadOnlyField("scrollDelta", &PointerEventData::scrollDelta)
        .ReadOnlyField("clickCount", &PointerEventData::clickCount)
        .ReadOnlyField("dragging", &PointerEventData::dragging)
        .ReadOnlyField("pointerPress", &PointerEventData::pointerPress)
        .ReadOnlyField("pointerDrag", &PointerEventData::pointerDrag);
    // Scripts and tools can inject pointer input as the window does.
    lua::Class<EventSystem>(L, EngineName("EventSystem"))
        .Base<Behaviour>()
        .StaticProperty("current", &EventSystem::current)
        .Method("PointerDown", &EventSystem::PointerDown)
        .Method("PointerMove", &EventSystem::PointerMove)
        .Method("PointerUp", &EventSystem::PointerUp)
        .Method("Scroll", &EventSystem::Scroll)
        .Method("Submit", &EventSystem::Submit);
}

void BindListeners(lua_State* L) {
    // Scripts obtain each of the three listener types through its static Get, as none has a
    // constructor here. SetLongTapTime exists on this one and on UGUILongTapListener, but not on
    // UGUIClickListener.
    lua::Class<UGUIEventListener>(L, "UGUIEventListener")
        .Base<Behaviour>()
        .StaticMethod("Get", &UGUIEventListener::Get)
        .Method("SetLongTapTime", &UGUIEventListener::SetLongTapTime);
    lua::Class<UGUIClickListener>(L, "UGUIClickListener")
        .Base<Behaviour>()
        .StaticMethod("Get", &UGUIClickListener::Get);
    lua::Class<UGUILongTapListener>(L, "UGUILongTapListener")
        .Base<Behaviour>()
        .StaticMethod("Get", &UGUILongTapListener::Get)
        .Method("SetLongTapTime", &UGUILongTapListener::SetLongTapTime);
    // Target, camera and canvas are handed over by three separate calls, so a script sets up a
    // follower step by step.
    lua::Class<UGUIFollowtarget>(L, "UGUIFollowtarget")
        .Base<Behaviour>()
        .Method("SetTarget", &UGUIFollowtarget::SetTarget)
        .Method("SetCam", &UGUIFollowtarget::SetCam)
        .Method("SetCanvasTrans", &UGUIFollowtarget::SetCanvasTrans);
    lua::Class<TweenButton>(L, "TweenButton").Base<Behaviour>();
}

// The five component classes carry only their base here, so what this function gives scripts on
// them is what Behaviour offers.
void BindAdaptation(lua_State* L) {
    lua::Class<DynamicCanvasScaler>(L, "DynamicCanvasScaler").Base<Behaviour>();
    lua::Class<ScaleWithScreen>(L, "ScaleWithScreen").Base<Behaviour>();
    lua::Class<VillageImageScale>(L, "VillageImageScale").Base<Behaviour>();
    lua::Class<UguiScaler>(L, "UguiScaler").Base<Behaviour>();
    lua::Class<FontSetHelper>(L, "FontSetHelper").Base<Behaviour>();
    lua::StaticClass(L, "RectTransformUtils").StaticMethod("GetRealSize", &RectTransformUtils::GetRealSize);
}

} // namespace

// Runs the five groups on the same state. Where a class and its base are both bound in these
// groups, the base comes first, as with Graphic before Image, Selectable before Button and
// UITweener before TweenAlpha; a new class is best placed in the same way.
void BindUi(lua_State* L) {
    BindLayout(L);
    BindGraphics(L);
    BindWidgets(L);
    BindListeners(L);
    BindAdaptation(L);
}

} // namespace halvor
