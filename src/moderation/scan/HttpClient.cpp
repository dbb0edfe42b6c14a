#include "moderation/scan/HttpClient.h"

#include "moderation/scan/Cryptography.h"
#include "moderation/scan/Encode.h"
#include "moderation/scan/Uuid.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace halvor::ScanCore {
namespace {

constexpr const char* JsonType = "application/json";

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using CurlHandle = std::unique_ptr<CURL, CurlDeleter>;
using HeaderList = std::unique_ptr<curl_slist, CurlDeleter>;

void EnsureCurlInitialised() {
    static const CURLcode code = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (code != CURLE_OK)
        throw std::runtime_error("libcurl could not be initialised");
}

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string Escape(CURL* curl, const std::string& text) {
    std::unique_ptr<char, decltype(&curl_free)> escaped(
        curl_easy_escape(curl, text.data(), static_cast<int>(text.size())), &curl_free);
    if (!escaped)
        throw std::runtime_error("could not percent-encode the query");
    return escaped.get();
}

// The signature covers the unencoded query; the wire needs each name and value percent-encoded
// so that braces, quotes and separators inside a value cannot change the URL's structure.
std::string WireQuery(CURL* curl, const Request& request) {
    std::string query;
    for (const auto& [key, value] : request.queryMap) {
        query += query.empty() ? '?' : '&';
        query += Escape(curl, key);
        query += '=';
        query += Escape(curl, value);
    }
    return query;
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout) : _Timeout(timeout) {}

std::string HttpClient::Rfc1123Date(std::chrono::system_clock::time_point time) {
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} GMT", Days[utc.tm_wday], utc.tm_mday,
                       Months[utc.tm_mon], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

HttpClient::Headers HttpClient::SignatureHeader(const Request& request, const std::string& contentMD5,
                                                const std::string& nonce,
                                                std::chrono::system_clock::time_point now) {
    const std::string date = Rfc1123Date(now);
    const std::string textToSign = fmt::format(
        "{}\n{}\n{}\n{}\n{}\n"
        "x-acs-signature-method:{}\nx-acs-signature-nonce:{}\nx-acs-signature-version:{}\nx-acs-version:{}\n"
        "{}{}",
        request.httpMethod, JsonType, contentMD5, JsonType, date, request.signatureMethod, nonce,
        request.signatureVersion, request.version, request.path, request.GetQueryString());
    const std::string signature =
        Encode::Base64Encode(Cryptography::HMACSHA1(textToSign, request.accessKeySecret));
    return {
        {"Accept", JsonType},
        {"Content-Type", JsonType},
        {"Date", date},
        {"Content-MD5", contentMD5},
        {"x-acs-version", request.version},
        {"x-acs-signature-nonce", nonce},
        {"x-acs-signature-version", request.signatureVersion},
        {"x-acs-signature-method", request.signatureMethod},
        {"Authorization", "acs " + request.accessKeyId + ":" + signature},
    };
}

std::string HttpClient::GetResponse(const Request& request) const {
    if (request.domain.empty())
        throw std::runtime_error("The text-scan service host is not set");
    EnsureCurlInitialised();
    CurlHandle curl(curl_easy_init());
    if (!curl)
        throw std::runtime_error("libcurl could not create a request");

    // Player text may hold broken UTF-8; it is sent with replacement characters rather than
    // failing the whole batch. The digest covers the exact text sent.
    const std::string body =
        request.bizData ? ToJson(*request.bizData).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                        : "null";
    const std::string contentMD5 = Encode::Base64Encode(Cryptography::MD5(body));
    const std::string url =
        request.protocol + "://" + request.domain + request.path + WireQuery(curl.get(), request);

    std::vector<std::string> lines;
    for (const auto& [name, value] :
         SignatureHeader(request, contentMD5, NewUuid(), std::chrono::system_clock::now()))
        lines.push_back(name + ": " + value);
    // Without this, libcurl holds larger bodies back for a "100 Continue" round trip.
    lines.emplace_back("Expect:");
    HeaderList headers;
    for (const std::string& line : lines) {
        curl_slist* head = curl_slist_append(headers.get(), line.c_str());
        if (head == nullptr)
            throw std::runtime_error("libcurl could not build the request headers");
        if (!headers)
            headers.reset(head);  // later appends keep the first node as the head
    }

    std::string answer;
    char error[CURL_ERROR_SIZE] = {};
    CURL* c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(_Timeout.count()));
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(_Timeout.count()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    if (request.httpMethod != "POST")
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, request.httpMethod.c_str());
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);

    if (CURLcode code = curl_easy_perform(c); code != CURLE_OK)
        throw std::runtime_error(fmt::format("The text-scan service did not answer: {}",
                                             error[0] != '\0' ? error : curl_easy_strerror(code)));
    return answer;
}

} // namespace halvor::ScanCore
