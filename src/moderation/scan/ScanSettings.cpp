/*
 * Builds the scan client's settings in layers: struct defaults, then the settings file, then
 * environment variables. The protocol is checked after the overrides, so a bad one raises an error
 * whichever source it came from.
 */
#include "moderation/scan/ScanSettings.h"

#include <charconv>
#include <cstdlib>
#include <stdexcept>

#include "app/Settings.h"

namespace halvor::ScanCore {
namespace {

// An unset or empty variable leaves the field as it was, so it cannot be used to clear a value.
void ReadVariable(const char* name, std::string& field) {
    if (const char* value = std::getenv(name); value != nullptr && *value != '\0') field = value;
}

} // namespace

ScanSettings ScanSettings::FromEnvironment() {
    // The settings file first; the environment overrides it.
    const Settings& file = Settings::Current();
    ScanSettings settings;
    settings.accessKeyId = file.scanAccessKeyId;
    settings.accessKeySecret = file.scanAccessKeySecret;
    settings.regionId = file.scanRegion;
    settings.endpoint = file.scanEndpoint;
    settings.protocol = file.scanProtocol;
    // Zero or less in the file keeps the struct's 5000 ms, whereas the environment variable raises
    // an error for such a value.
    if (file.scanTimeoutMs > 0) settings.timeout = std::chrono::milliseconds(file.scanTimeoutMs);
    ReadVariable("HALVOR_SCAN_ACCESS_KEY_ID", settings.accessKeyId);
    ReadVariable("HALVOR_SCAN_ACCESS_KEY_SECRET", settings.accessKeySecret);
    ReadVariable("HALVOR_SCAN_REGION", settings.regionId);
    ReadVariable("HALVOR_SCAN_ENDPOINT", settings.endpoint);
    ReadVariable("HALVOR_SCAN_PROTOCOL", settings.protocol);
    if (settings.protocol != "https" && settings.protocol != "http")
        throw std::runtime_error("the scan protocol must be \"https\" or \"http\"");

    std::string timeout;
    ReadVariable("HALVOR_SCAN_TIMEOUT_MS", timeout);
    if (!timeout.empty()) {
        long long ms = 0;
        auto [end, error] = std::from_chars(timeout.data(), timeout.data() + timeout.size(), ms);
        // The whole text must be a number: "5000ms" stops at the 'm' and is refused, as are a
        // leading blank or '+', 0 and a value too large for long long.
        if (error != std::errc() || end != timeout.data() + timeout.size() || ms <= 0)
            throw std::runtime_error("HALVOR_SCAN_TIMEOUT_MS must be a positive number of milliseconds");
        settings.timeout = std::chrono::milliseconds(ms);
    }
    return settings;
}

} // namespace halvor::ScanCore
