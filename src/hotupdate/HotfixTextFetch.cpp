#include "hotupdate/HotfixTextFetch.h"

#include "engine/io/HttpTransport.h"
#include "engine/scene/ThreadPool.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor {

namespace {

// UTF-16 of the given byte order as UTF-8; an unpaired surrogate or a lone last byte reads as U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::u16string units(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < units.size(); ++i) {
        const auto first = static_cast<unsigned char>(bytes[2 * i]), second = static_cast<unsigned char>(bytes[2 * i + 1]);
        units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
    }
    std::string out;
    out.reserve(bytes.size());
    AppendUtf8(units, out);
    if (bytes.size() % 2) AppendUtf8(char32_t{0xFFFD}, out);
    return out;
}

} // namespace

std::string HotfixTextFetch::DecodeText(const std::string& bytes) {
    const std::string_view body(bytes);
    if (body.starts_with("\xEF\xBB\xBF")) return ToValidUtf8(body.substr(3));
    if (body.starts_with("\xFF\xFE")) return FromUtf16(body.substr(2), /*bigEndian=*/false);
    if (body.starts_with("\xFE\xFF")) return FromUtf16(body.substr(2), /*bigEndian=*/true);
    return ToValidUtf8(body);
}

void HotfixTextFetch::Fetch(std::string url, std::size_t maxBytes, std::function<void(FetchResult)> done) {
    engine::HttpExchange exchange;
    exchange.url = std::move(url);
    // The response must begin within the first time-out and the body may then take the second.
    exchange.connectTimeoutMillis = ResponseTimeoutMillis;
    exchange.responseTimeoutMillis = ResponseTimeoutMillis;
    exchange.timeoutMillis = ResponseTimeoutMillis + ReadTimeoutMillis;
    exchange.maxRedirects = 5;
    // The body, collected on the transport's worker; an answer longer than any such text can be stops there.
    struct Body {
        std::string bytes;
        bool tooLong = false;
    };
    auto body = std::make_shared<Body>();
    engine::HttpHooks hooks;
    hooks.header = [body](const std::string& name, const std::string&) {
        if (name.empty()) body->bytes.clear(); // a new answer after a redirect
    };
    hooks.body = [body, maxBytes](const char* data, std::size_t size) {
        if (size > maxBytes - body->bytes.size()) {
            body->tooLong = true;
            return false;
        }
        body->bytes.append(data, size);
        return true;
    };
    hooks.done = [body, maxBytes, done = std::move(done)](engine::HttpOutcome&& outcome) mutable {
        FetchResult result;
        if (body->tooLong) {
            result.error = "answer longer than " + std::to_string(maxBytes) + " bytes";
        } else if (outcome.failure != engine::HttpFailure::None) {
            result.error = outcome.detail.empty() ? outcome.summary : outcome.detail;
        } else if (outcome.status < 200 || outcome.status > 299) {
            result.error = "HTTP status " + std::to_string(outcome.status);
        } else {
            result.ok = true;
            result.bytes = std::move(body->bytes);
            result.text = DecodeText(result.bytes);
        }
        // Off the transport's worker, which serves every other transfer.
        engine::ThreadPool::Post(
            [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
    };
    engine::HttpTransport::Start(std::move(exchange), std::move(hooks));
}

} // namespace halvor
