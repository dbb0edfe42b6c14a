#include "script/bindings/Bindings.h"

namespace halvor {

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
}

} // namespace halvor
