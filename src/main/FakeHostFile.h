// Reads a simulated Android host from a TOML file, for `halvor --platform android --fake-host FILE`.
#pragma once
#include <memory>
#include <string>

#include "engine/platform/FakeHost.h"

namespace halvor {

// Throws std::runtime_error naming the file on a bad file.
std::shared_ptr<engine::FakeHost> LoadFakeHost(const std::string& path);

} // namespace halvor
