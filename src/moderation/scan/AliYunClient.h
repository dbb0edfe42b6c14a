// Fills in the service host of the profile's region and the credentials, then sends the request.
#pragma once
#include "moderation/scan/DefaultProfile.h"
#include "moderation/scan/HttpClient.h"
#include "moderation/scan/Request.h"
#include "moderation/scan/ScanSettings.h"

#include <string>

namespace halvor::ScanCore {

class AliYunClient {
public:
    // The region whose host the settings name.
    static constexpr const char* ShanghaiRegionId = "cn-shanghai";

    explicit AliYunClient(const ScanSettings& settings);

    const DefaultProfile& Profile() const { return _Profile; }

    // Raises an error when the credentials are not set or no answer arrives.
    std::string GetResponse(Request& req) const;

private:
    DefaultProfile _Profile;
    std::string _RegionEndpoint;
    HttpClient _Http;
};

} // namespace halvor::ScanCore
