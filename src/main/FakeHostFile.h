// Reads a simulated Android host from a TOML file, for `halvor --platform android --fake-host FILE`.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/FakeHost.h"

namespace halvor {

// Throws std::runtime_error naming the file on a bad file.
std::shared_ptr<engine::FakeHost> LoadFakeHost(const std::string& path);

// "wifi", "mobile" or "none" as the engine's reachability; nothing for another name.
std::optional<engine::NetworkReachability> ReachabilityNamed(std::string_view name);

} // namespace halvor
