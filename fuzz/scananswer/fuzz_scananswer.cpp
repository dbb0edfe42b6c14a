// Feeds arbitrary text to the reader of the text-scan service's answer, as if the service (or whoever
// answers in its place) sent it for three texts with the data ids "a", "b" and "c". It must give one
// known verdict per text, nothing, or its own clear error; never another exception or a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string_view>

#include "moderation/scan/ScanAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::unordered_map<std::string, std::size_t> positions = {{"a", 0}, {"b", 1}, {"c", 2}};
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    try {
        auto verdicts = halvor::ScanCore::ScanAnswer::Read(answer, positions, 3);
        if (!verdicts) return 0;
        if (verdicts->size() != 3) std::abort();
        for (int v : *verdicts)
            if (v < 0 || v > 2) std::abort();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).rfind("Malformed text-scan answer", 0) != 0) std::abort();
    }
    return 0;
}
