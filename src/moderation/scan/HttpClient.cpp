/*
 * Turns a scan request into a signed HTTP call and returns the body of the answer. GetResponse
 * serialises the records, digests the result, has SignatureHeader sign method, headers, path and
 * query, and hands everything to the transport. What is signed must equal what is sent, so the
 * digest, date and nonce are each made once and used for both. A failure reported by the transport
 * becomes an exception.
 */
#include "moderation/scan/HttpClient.h"

#include "moderation/scan/Cryptography.h"
#include "moderation/scan/Encode.h"
#include "moderation/scan/Uuid.h"

#include <fmt/format.h>

#include <ctime>
#include <stdexcept>

#include "engine/io/HttpTransport.h"

namespace halvor::ScanCore {
namespace {

constexpr const char* JsonType = "application/json";

// The signature covers the unencoded query; the wire needs each name and value percent-encoded
// so that braces, quotes and separators inside a value cannot change the URL's structure.
std::string WireQuery(const Request& request) {
    std::string query;
    for (const auto& [key, value] : request.queryMap) {
        // The first pair is introduced by "?" and later ones by "&"; with no parameters the result
        // is empty and the URL gets no "?".
        query += query.empty() ? '?' : '&';
        query += engine::HttpTransport::Escape(key);
        query += '=';
        query += engine::HttpTransport::Escape(value);
    }
    return query;
}

} // namespace

HttpClient::HttpClient(std::chrono::milliseconds timeout) : _Timeout(timeout) {}

std::string HttpClient::Rfc1123Date(std::chrono::system_clock::time_point time) {
    // Fixed English names, because the header format must not follow the process locale as
    // strftime's names do.
    static constexpr const char* Days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::time_t seconds = std::chrono::system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    // tm_year counts from 1900 and tm_wday from Sunday: time 0 gives "Thu, 01 Jan 1970 00:00:00
    // GMT".
    return fmt::format("{}, {:02} {} {} {:02}:{:02}:{:02} GMT", Days[utc.tm_wday], utc.tm_mday, Months[utc.tm_mon],
                       utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
}

HttpClient::Headers HttpClient::SignatureHeader(const Request& request, const std::string& contentMD5,
                                                const std::string& nonce, std::chrono::system_clock::time_point now) {
    const std::string date = Rfc1123Date(now);
    // The order and the line breaks are part of what is signed. JsonType appears twice, first as
    // the Accept value and then as Content-Type, and the x-acs lines stand in alphabetical order.
    // A value changed here must change in the returned headers too, or the signature no longer
    // matches the request.
    const std::string textToSign = fmt::format(
        "{}\n{}\n{}\n{}\n{}\n"
        "x-acs-signature-method:{}\nx-acs-signature-nonce:{}\nx-acs-signature-version:{}\nx-acs-version:{}\n"
        "{}{}",
        request.httpMethod, JsonType, contentMD5, JsonType, date, request.signatureMethod, nonce,
        request.signatureVersion, request.version, request.path, request.GetQueryString());
    // The raw 20-byte digest is encoded, not its hex form, which gives 28 characters.
    const std::string signature = Encode::Base64Encode(Cryptography::HMACSHA1(textToSign, request.accessKeySecret));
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
    if (request.domain.empty()) throw std::runtime_error("The text-scan service host is not set");

    // Player text may hold broken UTF-8; it is sent with replacement characters rather than
    // failing the whole batch. The digest covers the exact text sent.
    const std::string body =
        request.bizData
            ? ToJson(*request.bizData).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
            : "null";
    // Taken after broken UTF-8 has been replaced. The raw 16 bytes encode to 24 characters.
    const std::string contentMD5 = Encode::Base64Encode(Cryptography::MD5(body));

    engine::HttpExchange exchange;
    exchange.url = request.protocol + "://" + request.domain + request.path + WireQuery(request);
    exchange.method = request.httpMethod;
    exchange.body = body;
    // A fresh nonce and the current time go into each call, so sending the same body again
    // produces a different signature.
    exchange.headers = SignatureHeader(request, contentMD5, NewUuid(), std::chrono::system_clock::now());
    exchange.timeoutMillis = static_cast<long>(_Timeout.count());
    exchange.connectTimeoutMillis = static_cast<long>(_Timeout.count());
    engine::HttpOutcome outcome = engine::HttpTransport::Perform(std::move(exchange));
    if (outcome.failure != engine::HttpFailure::None)
        throw std::runtime_error(fmt::format("The text-scan service did not answer: {}", outcome.detail));
    // The explicit move is needed because a member of a local object is not moved implicitly on
    // return.
    return std::move(outcome.body);
}

} // namespace halvor::ScanCore
