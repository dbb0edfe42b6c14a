// A Lua state with the pb module for the fuzz targets: a driver script defines Run(data), which each
// input calls; a Lua error in Run is a bug, as the driver catches every error pb may rightly raise.
#pragma once
#include <cstddef>
#include <cstdint>

namespace halvor::fuzz {

void RunPbDriver(const char* driver, const std::uint8_t* data, std::size_t size);

} // namespace halvor::fuzz
