#include "script/bindings/Bindings.h"

#include <algorithm>
#include <vector>

#include "app/AppComponents.h"
#include "assets/AssetComponents.h"
#include "diagnostics/DiagnosticsComponents.h"
#include "framework/FrameworkComponents.h"
#include "render/RenderComponents.h"
#include "sdk/SdkComponents.h"
#include "ui/UiComponents.h"

namespace halvor {
namespace {

std::vector<BindFunction>& Added() {
    static std::vector<BindFunction> added;
    return added;
}

} // namespace

void AddBindings(BindFunction bind) {
    auto& added = Added();
    if (bind && std::find(added.begin(), added.end(), bind) == added.end()) added.push_back(bind);
}

void RegisterBindings(lua_State* L) {
    // Scripts find every layer's components by name in the engine's type table.
    RegisterAppComponents();
    RegisterAssetComponents();
    OrinFramework::RegisterFrameworkComponents();
    RegisterUiComponents();
    RegisterRenderComponents();
    RegisterDiagnosticsComponents();
    SDK::RegisterSdkComponents();
    // Engine types first: the shell's classes use them as bases and arguments.
    BindEngine(L);
    BindApp(L);
    BindHotUpdate(L);
    BindAssets(L);
    BindFramework(L);
    BindScriptHost(L);
    BindNet(L);
    BindSdk(L);
    BindModeration(L);
    BindUi(L);
    BindUiWidgets(L);
    BindUiHelpers(L);
    BindRender(L);
    BindEffects(L);
    for (BindFunction bind : Added()) bind(L);
}

} // namespace halvor
