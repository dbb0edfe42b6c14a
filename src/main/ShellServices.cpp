#include "main/ShellServices.h"

#include <memory>

#include "app/AppMgr.h"
#include "app/AppMgrBindings.h"
#include "assets/AssetBundleMgr.h"
#include "diagnostics/ResourceCheck.h"
#include "script/LuaMgr.h"
#include "script/bindings/Bindings.h"

namespace halvor {

void RegisterAssetServices() {
    AppMgr::SetResourceMgrFactory([] { return std::make_unique<AssetBundleMgr>(); });
}

void RegisterScriptServices() {
    AddBindings(&BindAppMgr);
    AppMgr::SetScriptMgrFactory([] { return std::make_unique<LuaMgr>(); });
}

void RegisterShellServices() {
    AppMgr::InstallStartUp();
    ResourceCheck::SetActions({&AppMgr::PrintLua, &AppMgr::RecordLua, &AppMgr::CompareTwoLuaFile});
    RegisterAssetServices();
    RegisterScriptServices();
}

} // namespace halvor
