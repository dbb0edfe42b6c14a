// The account's credentials and region for signing requests to the moderation service.
#pragma once
#include <string>

namespace halvor::ScanCore {

struct DefaultProfile {
    std::string regionId;
    std::string accessKeyId;
    std::string accessKeySecret;
};

} // namespace halvor::ScanCore
