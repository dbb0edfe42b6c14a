// Plugs the script host into the shell at boot: the application manager creates a LuaMgr when it
// starts the scripts.
#pragma once

namespace halvor {

void RegisterScriptServices();

} // namespace halvor
