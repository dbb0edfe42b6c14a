// The start scene's framework object: one kept scene object carrying the framework components the
// scripts reach through GameEntry.
#pragma once

namespace engine {
class SceneObject;
}

namespace halvor::OrinFramework {

// Creates "GameFramework" with the reference pool, event, object pool, resource load, entity (rooted
// at the object itself, with the groups "scene", "ui", "role" and "effect"), download, web request,
// timer and web texture components.
engine::SceneObject* CreateFrameworkObject();

} // namespace halvor::OrinFramework
