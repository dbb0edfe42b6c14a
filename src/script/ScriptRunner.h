// `halvor --run-script FILE [args]`: the shell's Lua state with every binding and native library, the
// resource index of the configured package and data folders (no update), FILE run with its arguments,
// then the frame loop while the script has something pending, until AppMgr.Quit() or the frame limit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace halvor {

// Exit status: 0, or 1 when FILE failed to load or raised an error, 2 on a bad platform setting.
// frames: 0 runs until the script quits; otherwise at most that many frames (counting the first).
int RunScriptFile(const std::string& file, const std::vector<std::string>& args, std::int64_t frames);

} // namespace halvor
