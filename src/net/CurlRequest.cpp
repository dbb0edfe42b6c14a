/*
 * Sets up a libcurl POST that the caller then performs through handle(). The constructor fixes the
 * options, Collect gathers the reply while the transfer runs, and ErrorMessage explains a failure
 * afterwards. The handle keeps pointers to the body, the header list, the error buffer and the
 * object itself, so these must stay in place until the transfer is over.
 */
#include "net/CurlRequest.h"

#include <mutex>
#include <stdexcept>

namespace halvor {
namespace {

constexpr const char* WebProtocols = "http,https";

// Global initialisation must come before the first easy handle; call_once holds back concurrent
// first requests until it is done.
void InitCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

CurlRequest::CurlRequest(const std::string& url, const std::string& body, const std::optional<std::string>& contentType,
                         bool keepAlive, long timeoutMillis) {
    InitCurlOnce();
    handle_ = curl_easy_init();
    if (!handle_) throw std::runtime_error("cannot create an HTTP request");

    // Scripts choose these URLs: never let them reach local files or other protocols.
    curl_easy_setopt(handle_, CURLOPT_PROTOCOLS_STR, WebProtocols);
    // Redirect targets have their own list, which by default admits more than http and https.
    curl_easy_setopt(handle_, CURLOPT_REDIR_PROTOCOLS_STR, WebProtocols);
    curl_easy_setopt(handle_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle_, CURLOPT_MAXREDIRS, 50L);
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(handle_, CURLOPT_POST, 1L);
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, timeoutMillis);
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    // A reply of 400 or above is a failure, as the platform's request treats it.
    curl_easy_setopt(handle_, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &CurlRequest::Collect);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, this);

    // An empty header value removes what curl would add by itself.
    headers_ = curl_slist_append(headers_, contentType ? ("Content-Type: " + *contentType).c_str() : "Content-Type:");
    // For larger bodies curl would otherwise announce "100-continue" and wait for the server
    // before sending.
    headers_ = curl_slist_append(headers_, "Expect:");
    if (!keepAlive) headers_ = curl_slist_append(headers_, "Connection: close");
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
}

CurlRequest::~CurlRequest() {
    // The handle goes first because it still refers to the header list.
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
}

std::string CurlRequest::ErrorMessage(CURLcode code) const {
    return error_[0] != '\0' ? std::string(error_) : std::string(curl_easy_strerror(code));
}

bool CurlRequest::CheckUrl(const std::string& url, std::string& error) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        error = "cannot parse URLs";
        return false;
    }
    // With no flags a URL needs its scheme, so "example.com/x" is refused here; scheme then stays
    // null, which curl_free accepts.
    CURLUcode code = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    char* scheme = nullptr;
    if (code == CURLUE_OK) code = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    bool ok = code == CURLUE_OK;
    if (!ok) {
        error = curl_url_strerror(code);
    } else if (std::string s = scheme; s != "http" && s != "https") {
        error = "Unsupported protocol: " + s;
        ok = false;
    }
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return ok;
}

// Called for each piece of the reply as it arrives; returning a smaller count than was given would
// make curl abort the transfer.
size_t CurlRequest::Collect(char* data, size_t size, size_t count, void* self) {
    static_cast<CurlRequest*>(self)->reply_.append(data, size * count);
    return size * count;
}

} // namespace halvor
