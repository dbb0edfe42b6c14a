/*
 * Skips the release when no resource manager is current at destruction.
 */
#include "assets/RefCounter.h"

#include "assets/IResourceMgr.h"

namespace halvor {

void RefCounter::OnDestroy() {
    if (auto* mgr = IResourceMgr::Current()) mgr->UnloadAsset(_filePath, 1);
}

} // namespace halvor
