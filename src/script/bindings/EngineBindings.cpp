// Engine types scripts use directly, under the namespace "Engine".
#include <stdexcept>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/platform/Application.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Log.h"
#include "engine/scene/Math.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "script/binding/Class.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

using namespace engine;

// Scripts name the types the table lets them see; types they may only find cannot be added.
Component* GetComponentByName(SceneObject& o, const std::string& name) {
    // The lookup uses the engine's type table, which the Register...Components calls in
    // RegisterBindings fill before any class is bound. A component type absent from that table
    // cannot be found by name, even if its class is bound.
    const ComponentType* type = TypeTable::Find(name);
    // The && binds tighter than the ?:, so FindOn runs only for a type that exists and is visible
    // to scripts. An unknown name and a hidden type both give null, with no error to tell them
    // apart.
    return type && type->scripts() != ScriptAccess::None ? type->FindOn(o) : nullptr;
}

// Unlike GetComponentByName, a refusal here throws, because a script that adds a component goes on
// to use it. The checks run from least to most specific, so each message fits its case.
Component* AddComponentByName(SceneObject& o, const std::string& name) {
    const ComponentType* type = TypeTable::Find(name);
    // A type hidden from scripts is reported exactly like one that does not exist, in line with
    // the lookup above, which returns null for both.
    if (!type || type->scripts() == ScriptAccess::None) throw std::invalid_argument("unknown component type " + name);
    // Two separate reasons end here: the type is open for finding only, or the engine has no way
    // to create it. For example, a find-only type passes the check above and fails this one, so
    // GetComponent can return it while AddComponent throws.
    if (type->scripts() != ScriptAccess::Add || !type->canCreate())
        throw std::invalid_argument("scripts cannot add a " + name);
    return type->Create(o);
}

// Gives the binding something to test before it uses a component held by a script. The weak
// pointer follows the owning scene object, not the component, and does not keep the object alive.
// A component without an owner yields an empty pointer, which counts as expired from the start.
std::weak_ptr<void> WatchOwner(const Component& c) {
    return c.sceneObject() ? std::weak_ptr<void>(c.sceneObject()->Weak()) : std::weak_ptr<void>{};
}

// The C++ operators are exposed as named methods, Add, Sub, Mul and Equals. The arithmetic ones
// return a new value and leave both operands as they were, so a script has to keep the result: (1,
// 2) Add (3, 4) gives (4, 6).
void BindValues(lua_State* L) {
    // magnitude is a method in C++ but a property in Lua, so scripts read it without parentheses.
    // For (3, 4) it is 5. It has no setter.
    lua::Class<Vector2>(L, EngineName("Vector2"))
        .Constructor<>()
        .Constructor<float, float>()
        .Field("x", &Vector2::x)
        .Field("y", &Vector2::y)
        .Property("magnitude", &Vector2::Magnitude)
        .Method("Add", [](const Vector2& a, const Vector2& b) { return a + b; })
        .Method("Sub", [](const Vector2& a, const Vector2& b) { return a - b; })
        .Method("Mul", [](const Vector2& a, float s) { return a * s; })
        .Method("Equals", [](const Vector2& a, const Vector2& b) { return a == b; });
    // Mul takes a single number. Distance and Scale are static, so they are called on the class
    // with both vectors as arguments and not on one of the vectors.
    lua::Class<Vector3>(L, EngineName("Vector3"))
        .Constructor<>()
        .Constructor<float, float, float>()
        .Field("x", &Vector3::x)
        .Field("y", &Vector3::y)
        .Field("z", &Vector3::z)
        .Property("magnitude", &Vector3::Magnitude)
        .Method("Add", [](const Vector3& a, const Vector3& b) { return a + b; })
        .Method("Sub", [](const Vector3& a, const Vector3& b) { return a - b; })
        .Method("Mul", [](const Vector3& a, float s) { return a * s; })
        .Method("Equals", [](const Vector3& a, const Vector3& b) { return a == b; })
        .StaticMethod("Distance", &Vector3::Distance)
        .StaticMethod("Scale", &Vector3::Scale);
    // C++ overloads * for both uses, so they get separate script names: Mul combines two rotations
    // and Rotate turns a vector. Order matters in Mul, since a:Mul(b) is a * b and rotations do
    // not commute. The only constructor takes no arguments; Euler and identity are the other ways
    // to obtain one.
    lua::Class<Quaternion>(L, EngineName("Quaternion"))
        .Constructor<>()
        .Field("x", &Quaternion::x)
        .Field("y", &Quaternion::y)
        .Field("z", &Quaternion::z)
        .Field("w", &Quaternion::w)
        .Method("Inverse", &Quaternion::Inverse)
        .Method("Mul", [](const Quaternion& a, const Quaternion& b) { return a * b; })
        .Method("Rotate", [](const Quaternion& q, const Vector3& v) { return q * v; })
        .StaticProperty("identity", &Quaternion::Identity)
        .StaticMethod("Euler", &Quaternion::Euler);
    // The three-number constructor leaves alpha to the default of the Color type, while the
    // four-number one sets it.
    lua::Class<Color>(L, EngineName("Color"))
        .Constructor<>()
        .Constructor<float, float, float>()
        .Constructor<float, float, float, float>()
        .Field("r", &Color::r)
        .Field("g", &Color::g)
        .Field("b", &Color::b)
        .Field("a", &Color::a)
        .Method("Equals", [](const Color& p, const Color& q) { return p == q; });
}

// Base classes come before the classes that name them: Component, then Behaviour and Transform.
// Most other binding functions build on these, so this has to run early.
void BindScene(lua_State* L) {
    // The watch is given on the root class of the components and asks WatchOwner for the owner's
    // weak pointer, since a script may hold a component longer than its scene object lives.
    lua::Class<Component>(L, EngineName("Component"))
        .Watch([](Component& c) { return WatchOwner(c); });
    lua::Class<Behaviour>(L, EngineName("Behaviour")).Base<Component>();
    lua::Class<Transform>(L, EngineName("Transform"))
        .Base<Component>()
        .Method("SetParent", [](Transform& t, Transform* p) { t.SetParent(p); })
        .Method("SetParent",
                [](Transform& t, Transform* p, bool worldPositionStays) { t.SetParent(p, worldPositionStays); })
        .Method("GetChild",
                [](const Transform& t, int index) {
                    // Child indexes are zero-based here, unlike Lua tables. With three children, 0
                    // to 2 pass, while 3 and -1 throw. The sign is tested first because the cast
                    // would turn -1 into a huge unsigned number.
                    if (index < 0 || static_cast<std::size_t>(index) >= t.childCount())
                        throw std::out_of_range("Transform child out of bounds");
                    // The cast is harmless at this point, as the check above has already ruled out
                    // negative values.
                    return t.GetChild(static_cast<std::size_t>(index));
                })
        .Method("Find", [](const Transform& t, const std::string& path) { return t.Find(path); })
        .Method("GetSiblingIndex", &Transform::GetSiblingIndex)
        .Method("SetSiblingIndex", &Transform::SetSiblingIndex)
        .Method("SetAsLastSibling", &Transform::SetAsLastSibling)
        .Method("IsChildOf", [](const Transform& t, const Transform* other) { return t.IsChildOf(other); })
        .Method("TransformPoint", &Transform::TransformPoint)
        .Method("InverseTransformPoint", &Transform::InverseTransformPoint);
    // Scene objects have no constructor here; scripts make them with New and look them up with
    // Find. The watch uses the object's own weak pointer, so a script's reference does not keep
    // the object alive. activeSelf and activeInHierarchy are read-only, and SetActive is the way
    // to change the state.
    lua::Class<SceneObject>(L, EngineName("SceneObject"))
        .Watch([](SceneObject& o) { return std::weak_ptr<void>(o.Weak()); })
        .Property("name", &SceneObject::name, [](SceneObject& o, std::string n) { o.SetName(std::move(n)); })
        .Property("layer", &SceneObject::layer, &SceneObject::SetLayer)
        .Property("activeSelf", &SceneObject::activeSelf)
        .Property("activeInHierarchy", &SceneObject::activeInHierarchy)
        .Method("SetActive", &SceneObject::SetActive)
        .Property("transform", [](SceneObject& o) { return o.transform(); })
        .Method("GetComponent", &GetComponentByName)
        .Method("AddComponent", &AddComponentByName)
        .Method("SendMessage", [](SceneObject& o, const std::string& method) { return o.SendMessage(method); })
        .Method("SendMessage", [](SceneObject& o, const std::string& method,
                                  const std::string& arg) { return o.SendMessage(method, arg); })
        .StaticMethod("New", [](const std::string& name) { return SceneObject::Create(name); })
        .StaticMethod("New",
                      [](const std::string& name, Transform* parent) { return SceneObject::Create(name, parent); })
        .StaticMethod("Find", [](const std::string& nameOrPath) { return SceneObject::Find(nameOrPath); })
        .StaticMethod("Destroy",
                      [](SceneObject* o) {
                          // A null object is passed over, so a script can destroy something that
                          // may never have been made without testing it first.
                          if (o) SceneObject::Destroy(o);
                      })
        .StaticMethod("DestroyImmediate",
                      [](SceneObject* o) {
                          // The same null rule as Destroy, so that a script can switch between the
                          // two calls without adding a check.
                          if (o) SceneObject::DestroyImmediate(o);
                      })
        .StaticMethod("KeepAcrossSceneLoads", [](SceneObject* o) {
            // Null is ignored here as well, which leaves the three calls that take an object as
            // their argument consistent.
            if (o) SceneObject::KeepAcrossSceneLoads(o);
        });
}

// Needs BindScene first, because Collider derives from Component and Animator from Behaviour.
void BindContacts(lua_State* L) {
    lua::Class<Collider>(L, EngineName("Collider")).Base<Component>();
    // Handed to callbacks for the length of the call.
    lua::Class<Collision>(L, EngineName("Collision"))
        .ReadOnlyField("collider", &Collision::collider)
        .ReadOnlyField("thisCollider", &Collision::thisCollider)
        .ReadOnlyField("point", &Collision::point)
        .ReadOnlyField("normal", &Collision::normal)
        .ReadOnlyField("relativeVelocity", &Collision::relativeVelocity)
        .Property("gameObject", &Collision::sceneObject);
    // Clips are read-only to scripts. The constructor is added later, by
    // BindParticlesAndAnimation, under this same name, so the two registrations have to keep the
    // same name.
    lua::Class<AnimationClip>(L, EngineName("AnimationClip"))
        .Property("name", &AnimationClip::name)
        .Property("length", &AnimationClip::length)
        .Property("isLooping", &AnimationClip::isLooping);
    // Has no members of its own. It is registered so that the two controller classes below share a
    // base, and it must therefore come before them.
    lua::Class<RuntimeAnimatorController>(L, EngineName("RuntimeAnimatorController"));
    lua::Class<AnimatorController>(L, EngineName("AnimatorController"))
        .Base<RuntimeAnimatorController>()
        .Property("name", &AnimatorController::name);
    // The underlying controller can be read and replaced through one property, while the overrides
    // go through SetOverride and GetOverride. overridesCount is cast from the engine's count to
    // int and has no setter.
    lua::Class<AnimatorOverrideController>(L, EngineName("AnimatorOverrideController"))
        .Base<RuntimeAnimatorController>()
        .Property("runtimeAnimatorController", &AnimatorOverrideController::runtimeController,
                  &AnimatorOverrideController::SetRuntimeController)
        .Method("SetOverride", &AnimatorOverrideController::SetOverride)
        .Method("GetOverride", &AnimatorOverrideController::GetOverride)
        .Property("overridesCount",
                  [](const AnimatorOverrideController& c) { return static_cast<int>(c.overridesCount()); });
    lua::Class<Animator>(L, EngineName("Animator"))
        .Base<Behaviour>()
        .Method("Play", &Animator::Play)
        .Method("HasState", &Animator::HasState);
}

void BindPlatform(lua_State* L) {
    // Only timeScale and fixedDeltaTime are given setters; the other values are read-only. Both
    // setters act on the engine's one clock, so a change affects the whole game and lasts until
    // something sets it back.
    lua::StaticClass(L, EngineName("Time"))
        .StaticProperty("deltaTime", &Time::deltaTime)
        .StaticProperty("unscaledDeltaTime", &Time::unscaledDeltaTime)
        .StaticProperty("time", &Time::time)
        .StaticProperty("unscaledTime", &Time::unscaledTime)
        .StaticProperty("realtimeSinceStartup", &Time::realtimeSinceStartup)
        .StaticProperty("timeScale", &Time::timeScale, &Time::SetTimeScale)
        .StaticProperty("fixedDeltaTime", &Time::fixedDeltaTime, &Time::SetFixedDeltaTime)
        .StaticProperty("frameCount", &Time::frameCount);
    // Engine.Log and the Logger class below end in the same three C++ functions, so
    // Logger.LogWarning and Engine.Log.Warning do the same thing. Logger.enabled sets a flag that
    // belongs to Log itself, not one kept for Logger.
    lua::StaticClass(L, EngineName("Log"))
        .StaticMethod("Info", [](std::string_view text) { Log::Info(text); })
        .StaticMethod("Warning", [](std::string_view text) { Log::Warning(text); })
        .StaticMethod("Error", [](std::string_view text) { Log::Error(text); });
    // The game's logger class: the engine log under the names scripts use, with its on/off switch.
    lua::StaticClass(L, "Logger")
        .StaticMethod("Log", [](std::string_view text) { Log::Info(text); })
        .StaticMethod("LogWarning", [](std::string_view text) { Log::Warning(text); })
        .StaticMethod("LogError", [](std::string_view text) { Log::Error(text); })
        .StaticProperty("enabled", &Log::Enabled, &Log::SetEnabled);
    // Names are listed by hand, so an enumerator added in C++ stays without a script name until it
    // gets a Value line here.
    lua::Enum<RuntimePlatform>(L, EngineName("RuntimePlatform"))
        .Value("LinuxPlayer", RuntimePlatform::LinuxPlayer)
        .Value("WindowsPlayer", RuntimePlatform::WindowsPlayer)
        .Value("WindowsEditor", RuntimePlatform::WindowsEditor)
        .Value("OSXEditor", RuntimePlatform::OSXEditor)
        .Value("LinuxEditor", RuntimePlatform::LinuxEditor)
        .Value("Android", RuntimePlatform::Android)
        .Value("IPhonePlayer", RuntimePlatform::IPhonePlayer);
    lua::Enum<NetworkReachability>(L, EngineName("NetworkReachability"))
        .Value("NotReachable", NetworkReachability::NotReachable)
        .Value("ReachableViaCarrierDataNetwork", NetworkReachability::ReachableViaCarrierDataNetwork)
        .Value("ReachableViaLocalAreaNetwork", NetworkReachability::ReachableViaLocalAreaNetwork);
    // The properties have getters only, so scripts can query the platform and the paths but not
    // change them. OpenURL and Quit are the two entries that act.
    lua::StaticClass(L, EngineName("Application"))
        .StaticProperty("platform", &Application::platform)
        .StaticProperty("isMobilePlatform", &Application::isMobilePlatform)
        .StaticProperty("isEditor", &Application::isEditor)
        .StaticProperty("dataPath", &Application::dataPath)
        .StaticProperty("persistentDataPath", &Application::persistentDataPath)
        .StaticProperty("streamingAssetsPath", &Application::streamingAssetsPath)
        .StaticProperty("internetReachability", &Application::internetReachability)
        .StaticMethod("OpenURL", &Application::OpenURL)
        .StaticMethod("Quit", &Application::Quit);
}

} // namespace

// BindScene must precede BindContacts, which derives from its classes. RegisterBindings calls this
// function before the other binding functions for the same reason: their classes use these types
// as bases and arguments.
void BindEngine(lua_State* L) {
    BindValues(L);
    BindScene(L);
    BindContacts(L);
    BindPlatform(L);
}

} // namespace halvor
