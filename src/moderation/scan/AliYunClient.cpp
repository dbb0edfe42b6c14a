/*
 * Completes a request with the credentials from the settings and hands it to HttpClient.
 * GetResponse writes into the caller's request, so the host and keys stay in it after the call.
 */
#include "moderation/scan/AliYunClient.h"

#include <stdexcept>

namespace halvor::ScanCore {

AliYunClient::AliYunClient(const ScanSettings& settings)
    : _Profile{settings.regionId, settings.accessKeyId, settings.accessKeySecret}, _RegionEndpoint(settings.endpoint),
      _Http(settings.timeout) {}

std::string AliYunClient::GetResponse(Request& req) const {
    if (_Profile.accessKeyId.empty() || _Profile.accessKeySecret.empty())
        throw std::runtime_error("The text-scan credentials are not set");
    // For a different region the domain already in the request is kept.
    if (_Profile.regionId == ShanghaiRegionId) req.domain = _RegionEndpoint;
    req.accessKeyId = _Profile.accessKeyId;
    req.accessKeySecret = _Profile.accessKeySecret;
    return _Http.GetResponse(req);
}

} // namespace halvor::ScanCore
