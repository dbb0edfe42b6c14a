// Signs a request with the account secret (HMAC-SHA1 over method, digests, date, acs headers and
// the unencoded path and query) and sends it through the engine's HTTP transport, waiting for the answer within a time limit.
#pragma once
#include "moderation/scan/Request.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace halvor::ScanCore {

class HttpClient {
public:
    using Headers = std::vector<std::pair<std::string, std::string>>;

    explicit HttpClient(std::chrono::milliseconds timeout);

    // Returns the answer's body, also for an error status. Raises an error when no answer
    // arrives (unreachable host, time-out) or the request has no host.
    std::string GetResponse(const Request& request) const;

    // The headers of a signed request whose body has the given Content-MD5.
    static Headers SignatureHeader(const Request& request, const std::string& contentMD5, const std::string& nonce,
                                   std::chrono::system_clock::time_point now);
    // "Tue, 05 Mar 2024 08:09:10 GMT", independent of the process locale.
    static std::string Rfc1123Date(std::chrono::system_clock::time_point time);

private:
    std::chrono::milliseconds _Timeout;
};

} // namespace halvor::ScanCore
