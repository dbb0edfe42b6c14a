/*
 * Describes AppBehaviour to the engine's type table so that scripts can find it and read or
 * replace its scene objects and pipeline assets.
 */
#include "app/AppComponents.h"

#include "app/AppBehaviour.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace halvor {
namespace {

// Turns a script's raw pointer into the weak reference the behaviour stores; null clears the
// reference.
std::weak_ptr<engine::SceneObject> WeakOf(engine::SceneObject* o) {
    return o ? o->Weak() : std::weak_ptr<engine::SceneObject>{};
}

// The root behaviour is set up by the start-up; scripts read and replace its objects.
void RegisterAll() {
    using engine::SceneObject;
    using engine::Scripted;
    // The two objects go through accessors because they are held weakly: a getter yields null once
    // its object is gone, and assigning one from a script does not keep it alive.
    engine::TypeTable::Register<AppBehaviour>("AppBehaviour")
        .Scripts(engine::ScriptAccess::Find)
        .Property(
            "m_CoverObject", [](const AppBehaviour& b) { return b.m_CoverObject.lock().get(); },
            [](AppBehaviour& b, SceneObject* o) { b.m_CoverObject = WeakOf(o); }, Scripted)
        .Property(
            "m_CameraObject", [](const AppBehaviour& b) { return b.m_CameraObject.lock().get(); },
            [](AppBehaviour& b, SceneObject* o) { b.m_CameraObject = WeakOf(o); }, Scripted)
        .Field("m_RenderPipelineAssets", &AppBehaviour::m_RenderPipelineAssets, Scripted);
}
} // namespace

void RegisterAppComponents() { engine::TypeTable::Once(RegisterAll); }

} // namespace halvor
