/*
 * Registers a factory, so a LuaMgr is built only when that is called.
 */
#include "script/ScriptServices.h"

#include <memory>

#include "app/AppMgr.h"
#include "script/LuaMgr.h"

namespace halvor {

void RegisterScriptServices() {
    AppMgr::SetScriptMgrFactory([] { return std::make_unique<LuaMgr>(); });
}

} // namespace halvor
