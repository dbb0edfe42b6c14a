// AppMgr as the scripts see it. The script host is below the start-up, so this joins its bindings
// through AddBindings at boot (src/main).
#pragma once

struct lua_State;

namespace halvor {

void BindAppMgr(lua_State* L);

} // namespace halvor
