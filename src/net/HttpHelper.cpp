#include "net/HttpHelper.h"

#include <iostream>
#include <memory>

#include "net/CurlRequest.h"
#include "net/HttpPostWorker.h"

namespace halvor {
namespace {

// The blocking posts have no limit of their own; this keeps a dead server from holding the caller
// for ever, at the platform request's usual 100 seconds.
constexpr long BlockingTimeoutMillis = 100000;

std::string Trim(const std::string& text) {
    constexpr const char* Space = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(Space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(Space) - first + 1);
}

} // namespace

std::string HttpHelper::PostDataToUrl(const std::string& urlStr, const std::string& postData) {
    return PostToUrl(urlStr, postData, "application/x-www-form-urlencoded");
}

std::string HttpHelper::PostJsonToUrl(const std::string& urlStr, const std::string& postData) {
    return PostToUrl(urlStr, postData, "application/json");
}

std::string HttpHelper::PostToUrl(const std::string& urlStr, const std::string& postData,
                                  const std::string& contentType) {
    try {
        std::string error;
        if (!CurlRequest::CheckUrl(urlStr, error)) throw std::runtime_error(error);
        CurlRequest request(urlStr, postData, contentType, /*keepAlive=*/false, BlockingTimeoutMillis);
        const CURLcode code = curl_easy_perform(request.handle());
        if (code != CURLE_OK) throw std::runtime_error(request.ErrorMessage(code));
        return Trim(request.reply());
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return {};
    }
}

void HttpHelper::PostAsync(const std::string& url, const std::string& data,
                           const std::optional<std::string>& contentType, HttpRequestCallback callback) {
    try {
        std::string error;
        if (!CurlRequest::CheckUrl(url, error)) throw std::runtime_error(error);
        auto param = std::make_unique<RequestParam>();
        param->PostData = data;
        param->Callback = callback;
        // The watchdog is curl's own limit on the whole exchange: connecting, sending and the reply.
        param->Request = std::make_unique<CurlRequest>(url, param->PostData, contentType, /*keepAlive=*/true,
                                                       WatchdogMillis);
        HttpPostWorker::Instance().Start(std::move(param));
    } catch (const std::exception& e) {
        if (callback) callback(false, e.what());
    }
}

} // namespace halvor
