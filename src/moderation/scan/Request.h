// One signed call to the moderation service: target, API version, credentials, body and query.
#pragma once
#include "moderation/scan/BizData.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace halvor::ScanCore {

class Request {
public:
    Request() = default;
    Request(BizData bizData, std::string path);

    std::string httpMethod = "POST";
    // TLS by default: the answer decides whether chat is shown, so the peer must be authenticated.
    std::string protocol = "https";
    std::string domain;
    std::string path;
    std::string version = "2017-01-12";
    std::string accessKeyId;
    std::string accessKeySecret;
    std::string signatureMethod = "HMAC-SHA1";
    std::string signatureVersion = "1.0";
    std::optional<BizData> bizData;
    // Name/value pairs in insertion order; the signature covers them in this order.
    std::vector<std::pair<std::string, std::string>> queryMap;

    // Raises an error when the name exists already.
    void AddQueryParameter(const std::string& key, const std::string& value);
    void SetQueryParameter(const std::string& key, const std::string& value);
    // "?name=value&..." without percent-encoding, or "" without parameters.
    std::string GetQueryString() const;
};

} // namespace halvor::ScanCore
