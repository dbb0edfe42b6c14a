/*
 * Hands factories, hooks and function pointers to the start-up, so the managers are built when
 * AppMgr asks for them and not here. The update hooks live in one shared object that registration
 * and ShowUpdateScreen both pass on, so ShowUpdateScreen changes the screen and keeps the version
 * hook.
 */
#include "main/ShellServices.h"

#include <memory>

#include "app/startup/AppMgr.h"
#include "app/startup/AppMgrBindings.h"
#include "assets/AssetBundleMgr.h"
#include "diagnostics/ResourceCheck.h"
#include "hotupdate/UpdateMain.h"
#include "main/UpdateScreen.h"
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

namespace {
// A function-local static, built at the first call; the null first member means no screen.
UpdateMain::Hooks& UpdateHooks() {
    static UpdateMain::Hooks hooks{nullptr, [] { AppMgr::GetResVersion(); }};
    return hooks;
}
} // namespace

void RegisterUpdateServices() {
    UpdateMain::SetHooks(UpdateHooks());
    AppMgr::SetUpdateDriver({&UpdateMain::Start, &UpdateMain::Destroy});
}

void ShowUpdateScreen(bool console, bool progressLine) {
    // The flags are captured by value because the screen is made later, after this call has
    // returned.
    UpdateHooks().CreateScreen = [console, progressLine] {
        return std::make_shared<UpdateScreen>(console, progressLine);
    };
    UpdateMain::SetHooks(UpdateHooks());
}

void EndUpdatePhase() { UpdateMain::Destroy(); }

void RegisterShellServices() {
    AppMgr::InstallStartUp();
    ResourceCheck::SetActions({&AppMgr::PrintLua, &AppMgr::RecordLua, &AppMgr::CompareTwoLuaFile});
    RegisterAssetServices();
    RegisterScriptServices();
    RegisterUpdateServices();
}

} // namespace halvor
