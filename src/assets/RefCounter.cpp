#include "assets/RefCounter.h"

#include "app/AppMgr.h"
#include "assets/IResourceMgr.h"

namespace halvor {

void RefCounter::OnDestroy() {
    if (auto* mgr = AppMgr::ResourceMgr()) mgr->UnloadAsset(_filePath, 1);
}

} // namespace halvor
