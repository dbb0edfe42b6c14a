#include "moderation/scan/Uuid.h"

#include <fmt/format.h>

#include "app/IdUtils.h"

namespace halvor::ScanCore {

std::string NewUuid() {
    // The nonce guards against replayed requests, so it comes from the cryptographic generator.
    const auto b = IdUtils::NewUuidBytes();
    return fmt::format("{:02x}{:02x}{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-{:02x}{:02x}-"
                       "{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                       b[0], b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10], b[11], b[12], b[13], b[14],
                       b[15]);
}

} // namespace halvor::ScanCore
