#include "hotupdate/HotfixTextFetch.h"

#include "engine/io/HttpTransport.h"
#include "engine/scene/ThreadPool.h"
#include "hotupdate/index/Utf8Text.h"

namespace halvor {

std::string HotfixTextFetch::DecodeText(const std::string& bytes) {
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) return ToValidUtf8(std::string_view(bytes).substr(3));
    return ToValidUtf8(bytes);
}

void HotfixTextFetch::Fetch(std::string url, std::function<void(FetchResult)> done) {
    engine::HttpExchange exchange;
    exchange.url = std::move(url);
    // The response must begin within the first time-out and the body may then take the second.
    exchange.connectTimeoutMillis = ResponseTimeoutMillis;
    exchange.responseTimeoutMillis = ResponseTimeoutMillis;
    exchange.timeoutMillis = ResponseTimeoutMillis + ReadTimeoutMillis;
    exchange.maxRedirects = 5;
    engine::HttpHooks hooks;
    hooks.done = [done = std::move(done)](engine::HttpOutcome&& outcome) mutable {
        FetchResult result;
        if (outcome.failure != engine::HttpFailure::None) {
            result.error = outcome.detail.empty() ? outcome.summary : outcome.detail;
        } else if (outcome.status < 200 || outcome.status > 299) {
            result.error = "HTTP status " + std::to_string(outcome.status);
        } else {
            result.ok = true;
            result.bytes = std::move(outcome.body);
            result.text = DecodeText(result.bytes);
        }
        // Off the transport's worker, which serves every other transfer.
        engine::ThreadPool::Post(
            [done = std::move(done), result = std::move(result)]() mutable { done(std::move(result)); });
    };
    engine::HttpTransport::Start(std::move(exchange), std::move(hooks));
}

} // namespace halvor
