// Hands the settings to the engine at boot: the platform, the folders, the packaged content, the
// preference store and the device model. Shared by the shell and the script run mode.
#pragma once
#include <string>

namespace halvor {

// False (with a logged error) when the settings name an unknown platform.
bool ApplySettingsToEngine();
// The absolute, normalised form of a path from the settings or the command line ("/" separators).
std::string AbsolutePath(const std::string& path);
// Closes what ApplySettingsToEngine opened and stops the engine's worker threads.
void ShutDownEngineServices();

} // namespace halvor
