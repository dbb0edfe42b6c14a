#include "net/HttpHelper.h"

#include <curl/curl.h>

#include <iostream>
#include <stdexcept>

#include "engine/io/HttpTransport.h"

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

// Raises an error when the URL cannot be used at all: unparsable, or not a web address (scripts
// choose these URLs: never let them reach local files or other protocols).
void CheckUrl(const std::string& url) {
    std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), &curl_url_cleanup);
    if (!parsed) throw std::runtime_error("cannot parse URLs");
    CURLUcode code = curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0);
    if (code != CURLUE_OK) throw std::runtime_error(curl_url_strerror(code));
    const std::string s = scheme;
    curl_free(scheme);
    if (s != "http" && s != "https") throw std::runtime_error("Unsupported protocol: " + s);
}

engine::HttpExchange PostExchange(const std::string& url, const std::string& body,
                                  const std::optional<std::string>& contentType, bool keepAlive, long timeoutMillis) {
    engine::HttpExchange x;
    x.url = url;
    x.method = "POST";
    x.body = body;
    // An empty value removes the header curl would add by itself.
    x.headers.emplace_back("Content-Type", contentType.value_or(""));
    x.maxRedirects = 50;
    x.http11 = true;
    x.keepAlive = keepAlive;
    x.timeoutMillis = timeoutMillis;
    return x;
}

// (success, reply or the clearest text of the failure); a reply of 400 or above is a failure, as the
// platform's request treats it.
std::pair<bool, std::string> Result(engine::HttpOutcome&& outcome) {
    if (outcome.failure != engine::HttpFailure::None) return {false, outcome.detail};
    if (outcome.status >= 400) return {false, "The requested URL returned error: " + std::to_string(outcome.status)};
    return {true, std::move(outcome.body)};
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
        CheckUrl(urlStr);
        auto [ok, text] = Result(engine::HttpTransport::Perform(
            PostExchange(urlStr, postData, contentType, /*keepAlive=*/false, BlockingTimeoutMillis)));
        if (!ok) throw std::runtime_error(text);
        return Trim(text);
    } catch (const std::exception& e) {
        std::cout << e.what() << std::endl;
        return {};
    }
}

void HttpHelper::PostAsync(const std::string& url, const std::string& data,
                           const std::optional<std::string>& contentType, HttpRequestCallback callback) {
    try {
        CheckUrl(url);
    } catch (const std::exception& e) {
        if (callback) callback(false, e.what());
        return;
    }
    engine::HttpHooks hooks;
    if (callback) {
        hooks.done = [callback](engine::HttpOutcome&& outcome) {
            auto [ok, text] = Result(std::move(outcome));
            callback(ok, text);
        };
    }
    // The watchdog is curl's own limit on the whole exchange: connecting, sending and the reply.
    engine::HttpTransport::Start(PostExchange(url, data, contentType, /*keepAlive=*/true, WatchdogMillis),
                                 std::move(hooks));
}

} // namespace halvor
