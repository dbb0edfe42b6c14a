#include "main/ShellServices.h"

#include <memory>

#include "app/AppMgr.h"
#include "app/AppMgrBindings.h"
#include "assets/AssetBundleMgr.h"
#include "hotupdate/UpdateMain.h"
#include "main/UpdateTerminal.h"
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

void RegisterUpdateServices(bool terminalLine) {
    UpdateMain::Hooks hooks;
    if (terminalLine) hooks.CreateScreen = [] { return std::make_shared<UpdateTerminal>(); };
    hooks.ContentUpdated = [] { AppMgr::GetResVersion(); };
    UpdateMain::SetHooks(std::move(hooks));
    AppMgr::SetUpdateDriver({&UpdateMain::Start, &UpdateMain::Destroy});
}

void RegisterShellServices(bool terminalLine) {
    AppMgr::InstallStartUp();
    RegisterAssetServices();
    RegisterScriptServices();
    RegisterUpdateServices(terminalLine);
}

} // namespace halvor
