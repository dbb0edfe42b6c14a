/*
 * Both bundle loads finish inside the call: the completion, when one is given, runs before true is
 * returned, so a caller must have its state ready before calling.
 */
#include "assets/LocalResMgr.h"

#include "engine/scene/Delegate.h"
#include "engine/scene/SceneObject.h"

namespace halvor {

bool LocalResMgr::LoadAssetBundle(const std::string&, const DoneCallback& onLoadEnd) {
    if (onLoadEnd) onLoadEnd();
    return true;
}

bool LocalResMgr::LoadSceneBundle(const std::string&, const DoneCallback& onLoadEnd) {
    if (onLoadEnd) onLoadEnd();
    return true;
}

void LocalResMgr::HideEntity(engine::SceneObject* gameObject, const std::any&) {
    if (gameObject) engine::SceneObject::Destroy(gameObject);
}

} // namespace halvor
