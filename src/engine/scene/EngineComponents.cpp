/*
 * Fills the type table with the engine's component types, giving each its registered name and the
 * members that can be reached through the table. One function takes the scene, physics, animation
 * and navigation types, another the rendering types; the public entry point runs both and then the
 * UI toolkit's share. Each registration is one chained expression. A field is handed over as a
 * pointer to a data member, while a property brings a getter and, unless it is read-only, a
 * setter, so a write goes through the component's own method.
 */
#include "engine/scene/EngineComponents.h"

#include "engine/animation/Animation.h"
#include "engine/animation/Animator.h"
#include "engine/animation/ValueTween.h"
#include "engine/graphics/Light.h"
#include "engine/graphics/MeshRenderer.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/graphics/ParticleSystemRenderer.h"
#include "engine/graphics/Renderer.h"
#include "engine/graphics/SkinnedMeshRenderer.h"
#include "engine/graphics/SpriteRenderer.h"
#include "engine/graphics/TimeOfDaySky.h"
#include "engine/graphics/Volume.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/resources/Mesh.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/uikit/RawImage.h"

namespace engine {

namespace {

// Shorthand for the access that most entries pass to Scripts. Transform is the one entry that
// passes ScriptAccess::Find instead.
constexpr auto Add = ScriptAccess::Add;

// Scripts know the transform, collider, animator and texture holder by their class names.
void RegisterSceneAndAnimation() {
    // The bases' script properties; templates set a behaviour's "enabled" on their own.
    TypeTable::Register<Component>("Engine.Component")
        .ReadOnlyProperty("gameObject", &Component::sceneObject)
        .ReadOnlyProperty("transform", &Component::transform)
        .ReadOnlyProperty("name", &Component::name);
    // Base links this entry to Component's, so gameObject, transform and name are not listed
    // again. A script's write to "enabled" goes through SetEnabled instead of changing a flag
    // directly, and isActiveAndEnabled can be read but not assigned.
    TypeTable::Register<Behaviour>("Engine.Behaviour")
        .Base<Component>()
        .Property("enabled", &Behaviour::enabled, &Behaviour::SetEnabled, Scripted)
        .ReadOnlyProperty("isActiveAndEnabled", &Behaviour::isActiveAndEnabled);
    // Instantiate copies a transform's place on its own; these are the scripts' view of it.
    TypeTable::Register<Transform>("Engine.Transform")
        .Scripts(ScriptAccess::Find)
        .Property("parent", &Transform::parent, [](Transform& t, Transform* p) { t.SetParent(p); }, Scripted)
        .ReadOnlyProperty("childCount", [](const Transform& t) { return static_cast<int>(t.childCount()); })
        .Property("position", &Transform::position, &Transform::SetPosition, Scripted)
        .Property("localPosition", &Transform::localPosition, &Transform::SetLocalPosition, Scripted)
        .Property("rotation", &Transform::rotation, &Transform::SetRotation, Scripted)
        .Property("localRotation", &Transform::localRotation, &Transform::SetLocalRotation, Scripted)
        .Property("localScale", &Transform::localScale, &Transform::SetLocalScale, Scripted)
        .ReadOnlyProperty("lossyScale", &Transform::lossyScale);
    // The plain texture holder, not the UI graphic "RawImage".
    TypeTable::Register<RawImage>("Engine.RawImage")
        .Scripts(Add)
        .Property("texture", &RawImage::texture, &RawImage::SetTexture, Scripted);
    // Colliders and animators are set up from scripts only.
    TypeTable::Register<Collider>("Engine.Collider")
        .Scripts(Add)
        .Property("isTrigger", &Collider::isTrigger, &Collider::SetTrigger, Scripted)
        .Property("enabled", &Collider::enabled, &Collider::SetEnabled, Scripted)
        .Property("center", &Collider::center, &Collider::SetCenter, Scripted)
        .Property("size", &Collider::size, &Collider::SetSize, Scripted);
    // The controller and the speed are written through their setters. The current state's name has
    // no setter, so a script cannot switch states by assigning to it.
    TypeTable::Register<Animator>("Engine.Animator")
        .Scripts(Add)
        .Property("runtimeAnimatorController", &Animator::controller, &Animator::SetController, Scripted)
        .ReadOnlyProperty("currentStateName", &Animator::currentStateName)
        .Property("speed", &Animator::speed, &Animator::SetSpeed, Scripted);
    // Tweens are started by scripts and run out on their own object: copies leave them out.
    TypeTable::Register<TweenBase>("Engine.TweenBase")
        .Field("duration", &TweenBase::duration, Scripted)
        .Field("delay", &TweenBase::delay, Scripted)
        .Field("ease", &TweenBase::ease, Scripted)
        .Field("ignoreTimeScale", &TweenBase::ignoreTimeScale, Scripted)
        .Field("onComplete", &TweenBase::onComplete, Scripted)
        .ReadOnlyProperty("elapsed", &TweenBase::elapsed)
        .ReadOnlyProperty("finished", &TweenBase::finished);
    // Lists just what a value tween has beyond TweenBase; timing, easing and onComplete come
    // through Base. The null factory gives the table no function for making one, and there is no
    // Scripts call either. "value" is read-only, with "from" and "to" as the writable ends.
    TypeTable::Register<ValueTween>("Engine.ValueTween")
        .Base<TweenBase>()
        .Factory(nullptr)
        .Field("from", &ValueTween::from, Scripted)
        .Field("to", &ValueTween::to, Scripted)
        .Field("onStep", &ValueTween::onStep, Scripted)
        .ReadOnlyProperty("value", &ValueTween::value);
    // Built like ValueTween: shared members through Base and a null factory. It has no read-only
    // value of its own.
    TypeTable::Register<PathTween>("Engine.PathTween")
        .Base<TweenBase>()
        .Factory(nullptr)
        .Field("path", &PathTween::path, Scripted)
        .Field("local", &PathTween::local, Scripted)
        .Field("onStep", &PathTween::onStep, Scripted);
    // From here on the registered names carry no "Engine." prefix. The string is the type's name
    // in the table, so adding the prefix for uniformity would rename the type. The clip is marked
    // Everywhere, so unlike the tweens' fields it is not limited to scripts.
    TypeTable::Register<Animation>("Animation")
        .Scripts(Add)
        .Field("clip", &Animation::clip, Everywhere)
        .ReadOnlyProperty("isPlaying", &Animation::isPlaying);
    // Speed is the one writable member; a script cannot set a route by assigning to destination or
    // path. The lambda for path declares no return type, so it hands back a value even where the
    // method returns a reference.
    TypeTable::Register<NavMeshAgent>("NavMeshAgent")
        .Scripts(Add)
        .Field("speed", &NavMeshAgent::speed, Scripted)
        .ReadOnlyProperty("destination", &NavMeshAgent::destination)
        .ReadOnlyProperty("hasPath", &NavMeshAgent::hasPath)
        .ReadOnlyProperty("path", [](const NavMeshAgent& a) { return a.path(); })
        .ReadOnlyProperty("remainingDistance", &NavMeshAgent::remainingDistance);
}

// Renderer is registered ahead of the two types that name it as their base, the same order as
// Component and Behaviour above.
void RegisterRendering() {
    // material has a getter and no setter, so a script cannot put another material in its place by
    // assigning to it; sharedMaterial is the writable one.
    TypeTable::Register<SpriteRenderer>("SpriteRenderer")
        .Scripts(Add)
        .Field("sprite", &SpriteRenderer::sprite, Everywhere)
        .Field("color", &SpriteRenderer::color, Everywhere)
        .Field("sortingOrder", &SpriteRenderer::sortingOrder, Everywhere)
        .Field("sharedMaterial", &SpriteRenderer::sharedMaterial, Everywhere)
        .ReadOnlyProperty("material", &SpriteRenderer::material);
    // "type" is the one field here passed without a third argument, so it takes Field's default
    // scope; the other three name Everywhere themselves.
    TypeTable::Register<Light>("Light")
        .Scripts(Add)
        .Field("type", &Light::type)
        .Field("color", &Light::color, Everywhere)
        .Field("intensity", &Light::intensity, Everywhere)
        .Field("range", &Light::range, Everywhere);
    // Holds what mesh and skinned mesh renderers have in common: a field added here reaches both
    // entries through Base. SpriteRenderer names no base, which is why it lists a sortingOrder of
    // its own.
    TypeTable::Register<Renderer>("Renderer")
        .Scripts(Add)
        .Field("sharedMaterials", &Renderer::sharedMaterials, Everywhere)
        .Field("lightmapIndex", &Renderer::lightmapIndex, Everywhere)
        .Field("lightmapScaleOffset", &Renderer::lightmapScaleOffset, Everywhere)
        .Field("sortingOrder", &Renderer::sortingOrder, Everywhere);
    // The single sharedMaterial is a property, so assigning to it runs SetSharedMaterial instead
    // of writing a member directly.
    TypeTable::Register<MeshRenderer>("MeshRenderer")
        .Base<Renderer>()
        .Scripts(Add)
        .Field("material", &MeshRenderer::material, Scripted)
        // Its script class names these two of the renderer's as its own as well.
        .Field("sharedMaterials", &MeshRenderer::sharedMaterials, Scripted)
        .Field("sortingOrder", &MeshRenderer::sortingOrder, Scripted)
        .Property("sharedMaterial", &MeshRenderer::sharedMaterial, &MeshRenderer::SetSharedMaterial, Scripted);
    // Adds the mesh and its bone data to what Renderer lists. All three are marked Scripted, like
    // the mesh of MeshFilter below, while the inherited fields keep the Everywhere given in
    // Renderer's entry.
    TypeTable::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer")
        .Base<Renderer>()
        .Scripts(Add)
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh, Scripted)
        .Field("bones", &SkinnedMeshRenderer::bones, Scripted)
        .Field("boneOfVertex", &SkinnedMeshRenderer::boneOfVertex, Scripted);
    TypeTable::Register<MeshFilter>("MeshFilter").Scripts(Add).Field("sharedMesh", &MeshFilter::sharedMesh, Scripted);
    // The ten fields describe the effect and are marked Everywhere. The four read-only properties
    // report how the current run stands and cannot be assigned. The particle count is cast to int,
    // as the transform's child count is.
    TypeTable::Register<ParticleSystem>("ParticleSystem")
        .Scripts(Add)
        .Field("duration", &ParticleSystem::duration, Everywhere)
        .Field("loop", &ParticleSystem::loop, Everywhere)
        .Field("startDelay", &ParticleSystem::startDelay, Everywhere)
        .Field("startLifetime", &ParticleSystem::startLifetime, Everywhere)
        .Field("startSpeed", &ParticleSystem::startSpeed, Everywhere)
        .Field("startSize", &ParticleSystem::startSize, Everywhere)
        .Field("startColor", &ParticleSystem::startColor, Everywhere)
        .Field("rateOverTime", &ParticleSystem::rateOverTime, Everywhere)
        .Field("direction", &ParticleSystem::direction, Everywhere)
        .Field("shapeBox", &ParticleSystem::shapeBox, Everywhere)
        .ReadOnlyProperty("isPlaying", &ParticleSystem::isPlaying)
        .ReadOnlyProperty("isEmitting", &ParticleSystem::isEmitting)
        .ReadOnlyProperty("particleCount", [](const ParticleSystem& p) { return static_cast<int>(p.particleCount()); })
        .ReadOnlyProperty("time", &ParticleSystem::time);
    TypeTable::Register<ParticleSystemRenderer>("ParticleSystemRenderer")
        .Scripts(Add)
        .Field("camera", &ParticleSystemRenderer::camera, Everywhere);
    // The hour is a property so that a write runs SetHour. Sun visibility and sky colour have
    // getters alone, so a script can read them but not overwrite them.
    TypeTable::Register<TimeOfDaySky>("TimeOfDaySky")
        .Scripts(Add)
        .Property("hour", &TimeOfDaySky::hour, &TimeOfDaySky::SetHour, Everywhere)
        .ReadOnlyProperty("sunVisibility", &TimeOfDaySky::sunVisibility)
        .ReadOnlyProperty("skyColor", &TimeOfDaySky::skyColor)
        .Field("dayColor", &TimeOfDaySky::dayColor, Everywhere)
        .Field("nightColor", &TimeOfDaySky::nightColor, Everywhere);
    // The weight is marked Scripted, unlike the sky's writable members just above.
    TypeTable::Register<Volume>("Volume").Scripts(Add).Field("weight", &Volume::weight, Scripted);
}

} // namespace

// Registers by plain calls, not through static objects, so the order is the one written here and
// does not depend on static initialisation. A new engine component needs an entry in one of the
// two functions above, a UI one in the toolkit's.
void RegisterEngineComponents() {
    RegisterSceneAndAnimation();
    RegisterRendering();
    ui::RegisterUiKitComponents();
}

} // namespace engine
