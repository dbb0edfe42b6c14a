#include "script/bindings/Bindings.h"

#include <algorithm>
#include <vector>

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
    for (BindFunction bind : Added()) bind(L);
}

} // namespace halvor
