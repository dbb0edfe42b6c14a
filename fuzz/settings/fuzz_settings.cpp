// Feeds arbitrary text to the settings reader: it must read the file or refuse it with its error.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "app/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    halvor::Settings::Current() = halvor::Settings{};
    try {
        halvor::Settings::Load(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.toml");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
