/*
 * Starts a routine on the application's root behaviour when there is one, otherwise on a fallback
 * object that is made at first need and then reused. With neither that behaviour nor a current
 * player, the routine is not started and an empty handle comes back.
 */
#include "assets/RoutineHost.h"

#include <memory>

#include "app/AppBehaviour.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"

namespace halvor {
namespace {

class HostBehaviour : public engine::Behaviour {};

std::weak_ptr<engine::SceneObject>& Fallback() {
    static std::weak_ptr<engine::SceneObject> object;
    return object;
}

} // namespace

engine::RoutineHandle RoutineHost::Start(engine::Routine routine) {
    if (AppBehaviour::Instance()) return AppBehaviour::StartCorotuneGlobal(std::move(routine));
    if (!engine::Player::Current()) return {};
    auto object = Fallback().lock();
    // The weak pointer does not keep the host alive, so it may have expired or still lead to an
    // object marked destroyed; either way a new host takes its place.
    if (!object || object->destroyed()) {
        engine::SceneObject* created = engine::SceneObject::Create("AssetRoutines");
        engine::SceneObject::KeepAcrossSceneLoads(created);
        created->AddComponent<HostBehaviour>();
        Fallback() = created->Weak();
        object = created->Weak().lock();
    }
    return object->GetComponent<HostBehaviour>()->StartRoutine(std::move(routine));
}

} // namespace halvor
