// Boots the shell the way the platform would: settings, folders, the first scene with the root
// behaviour, then the real-clock frame loop until a quit, Ctrl-C or the frame limit.
#pragma once
#include <cstdint>
#include <string>

#include "main/ShellScreen.h"

namespace halvor {

struct ShellOptions {
    std::string configFile;  // empty: "halvor.toml" when present
    std::int64_t frames = 0; // 0: until quit
    ScreenOptions screen;
};

int RunShell(const ShellOptions& options);

} // namespace halvor
