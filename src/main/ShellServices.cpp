#include "main/ShellServices.h"

#include <memory>

#include "app/AppMgr.h"
#include "app/AppMgrBindings.h"
#include "assets/AssetBundleMgr.h"
#include "hotupdate/UpdateMain.h"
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

void RegisterUpdateServices() {
    UpdateMain::SetHooks({nullptr, [] { AppMgr::GetResVersion(); }});
    AppMgr::SetUpdateDriver({&UpdateMain::Start, &UpdateMain::Destroy});
}

void RegisterShellServices() {
    AppMgr::InstallStartUp();
    RegisterAssetServices();
    RegisterScriptServices();
    RegisterUpdateServices();
}

} // namespace halvor
