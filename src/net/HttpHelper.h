// Plain HTTP POSTs for the scripts and the SDK facade: two blocking posts that return the reply text,
// and an asynchronous one that reports to a callback on a background thread, cut off after 3 seconds.
#pragma once
#include <optional>
#include <string>

#include "engine/scene/Delegate.h"

namespace halvor {

// (success, reply text or error message).
using HttpRequestCallback = engine::Delegate<void(bool, const std::string&)>;

class HttpHelper {
public:
    // The asynchronous post's watchdog: the whole exchange must finish within this time.
    static constexpr long WatchdogMillis = 3000;

    // Blocking; the reply trimmed of surrounding white space, or "" on any failure (the error is
    // written to standard output).
    static std::string PostDataToUrl(const std::string& urlStr, const std::string& postData);
    static std::string PostJsonToUrl(const std::string& urlStr, const std::string& postData);

    // Returns at once. The callback runs later on the HTTP worker thread with (true, body), or
    // (false, message) on any failure (a script function as the callback is handed to the main
    // thread by the binding layer and runs during a later frame); without a content type no Content-Type header is sent. A URL
    // that cannot be used at all is reported before PostAsync returns.
    static void PostAsync(const std::string& url, const std::string& data,
                          const std::optional<std::string>& contentType, HttpRequestCallback callback);

private:
    static std::string PostToUrl(const std::string& urlStr, const std::string& postData,
                                 const std::string& contentType);
};

} // namespace halvor
