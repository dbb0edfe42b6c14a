// One configured libcurl POST: the easy handle with its headers, reply buffer and error text, shared by
// the blocking and the asynchronous posts.
#pragma once
#include <curl/curl.h>

#include <optional>
#include <string>

namespace halvor {

class CurlRequest {
public:
    // `body` must outlive the transfer. Only http and https are spoken; without a content type the
    // header is left out entirely.
    CurlRequest(const std::string& url, const std::string& body, const std::optional<std::string>& contentType,
                bool keepAlive, long timeoutMillis);
    ~CurlRequest();
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    CURL* handle() const { return handle_; }
    const std::string& reply() const { return reply_; }
    // The clearest text for a failed transfer.
    std::string ErrorMessage(CURLcode code) const;

    // False when the URL cannot be used at all, with the reason in `error`.
    static bool CheckUrl(const std::string& url, std::string& error);

private:
    static size_t Collect(char* data, size_t size, size_t count, void* self);

    CURL* handle_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string reply_;
    char error_[CURL_ERROR_SIZE] = {};
};

} // namespace halvor
