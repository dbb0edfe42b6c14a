// `halvor --run-script FILE [args]`, inside a shell booted without its start-up sequence: a Lua state
// with every binding and native library, the resource index of the configured package and data
// folders (no update), FILE run with its arguments, then the shell's frames while anything is pending
// for the script (its routines and timers, a global Update, LateUpdate or FixedUpdate, a per-frame
// callback bound on the root behaviour such as an open connection's, HTTP transfers under way and
// the framework's downloads and web requests, work posted to the main thread, the player's
// routines), until AppMgr.Quit() or the frame limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Player;
}

namespace halvor {

// Exit status: 0, or 1 when FILE failed to load or raised an error.
// frames: 0 runs until nothing is pending or the script quits; otherwise at most that many frames
// (counting the first, which always runs).
int RunScriptFile(engine::Player& player, const std::string& file, const std::vector<std::string>& args,
                  std::int64_t frames);

} // namespace halvor
