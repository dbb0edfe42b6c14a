// Plugs the services of the layers below into the start-up at boot: the asset bundle manager becomes
// the resource manager, the Lua host the script manager, the update driver runs the update phase,
// and the application manager's bindings join the scripts' classes.
#pragma once

namespace halvor {

// The resource manager that AppMgr creates at start is an AssetBundleMgr.
void RegisterAssetServices();
// The script manager that AppMgr creates when it starts the scripts is a LuaMgr, whose state also
// sees AppMgr.
void RegisterScriptServices();
// The update driver runs the start-up's update phase; after an update the content version is
// computed again. It shows no screen until ShowUpdateScreen.
void RegisterUpdateServices();
// All three, and the root behaviour's start-up: what the shell needs before its first scene.
void RegisterShellServices();
// The update phase shows the start screen, echoed on the terminal by its console line or by the
// progress line (files, speed, size).
void ShowUpdateScreen(bool console, bool progressLine);
// Ends the update driver (and its screen) if the game did not: before the player stops.
void EndUpdatePhase();

} // namespace halvor
