/*
 * Sends a batch of texts to the cloud service in one request and has the answer mapped back to
 * input positions. The constructor sets protocol and host, Init adds the client parameter and the
 * path, and each CheckMultiText then replaces the body of that same request record.
 */
#include "moderation/scan/CloudTextScan.h"

#include "engine/scene/MainThread.h"
#include "moderation/scan/ScanAnswer.h"
#include "moderation/scan/Uuid.h"

#include <chrono>
#include <stdexcept>
#include <unordered_map>

namespace halvor {
namespace {

// Yields only the part within the current second, 0 to 999.
std::int64_t MillisecondOfNow() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
}

} // namespace

CloudTextScan::CloudTextScan(const ScanCore::ScanSettings& settings) : _Client(settings) {
    engine::MainThread::Check("CloudTextScan::CloudTextScan");
    _ClientRequest.protocol = settings.protocol;
    _ClientRequest.domain = settings.endpoint;
}

void CloudTextScan::Init() {
    engine::MainThread::Check("CloudTextScan::Init");
    _ClientRequest.AddQueryParameter("clientInfo", ScanCore::ToJson(_ClientInfo).dump());
    _ClientRequest.path = _algoPath;
}

std::optional<std::vector<int>> CloudTextScan::CheckMultiText(const std::vector<std::optional<std::string>>& text) {
    engine::MainThread::Check("CloudTextScan::CheckMultiText");
    if (text.empty()) return std::nullopt;
    // Without the path the texts would go to the service's root.
    if (_ClientRequest.path.empty()) throw std::runtime_error("CloudTextScan.Init must run before the first scan");

    ScanCore::BizData data{std::string(_BizType), _ScanScenes, {}};
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skipped entries get no id or position, so the tasks sent can be fewer than the inputs;
        // text.size() is passed on separately for that reason.
        if (!text[i] || text[i]->empty()) continue;
        ScanCore::TextTask task;
        task.content = *text[i];
        task.dataId = ScanCore::NewUuid();
        task.time = MillisecondOfNow();
        // Must come before the move below, which empties the task's id.
        positions.emplace(task.dataId, i);
        data.tasks.emplace_back(std::move(task));
    }
    _ClientRequest.bizData = std::move(data);

    return ScanCore::ScanAnswer::Read(_Client.GetResponse(_ClientRequest), positions, text.size());
}

} // namespace halvor
