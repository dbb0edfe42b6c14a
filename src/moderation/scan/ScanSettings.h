// Settings of the cloud text-scan client: credentials, region, endpoint host and time-out.
// Taken from the settings file, then from the environment, which overrides it.
#pragma once
#include <chrono>
#include <string>

namespace halvor::ScanCore {

struct ScanSettings {
    std::string accessKeyId;
    std::string accessKeySecret; // never logged, never sent; only signatures made with it leave
    std::string regionId = "cn-shanghai";
    std::string endpoint;           // the service's host for the region, e.g. "green.example.com"
    std::string protocol = "https"; // "http" only for a local stand-in of the service
    // The scan blocks the main thread, so it must give up well before the player notices a hang.
    std::chrono::milliseconds timeout{5000};

    // The [moderation] values of the settings file, overridden by HALVOR_SCAN_ACCESS_KEY_ID,
    // HALVOR_SCAN_ACCESS_KEY_SECRET, HALVOR_SCAN_REGION, HALVOR_SCAN_ENDPOINT, HALVOR_SCAN_PROTOCOL
    // and HALVOR_SCAN_TIMEOUT_MS when set. A malformed protocol or time-out raises an error.
    static ScanSettings FromEnvironment();
};

} // namespace halvor::ScanCore
