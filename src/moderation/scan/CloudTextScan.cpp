#include "moderation/scan/CloudTextScan.h"

#include "moderation/scan/Uuid.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <unordered_map>

namespace halvor {
namespace {

using nlohmann::json;

bool HasSuccessCode(const json& node) {
    if (!node.is_object())
        return false;
    auto code = node.find("code");
    return code != node.end() && code->is_number() && *code == CloudTextScan::_SuccessCode;
}

// Leaf values of an unexpected type read as "", which the verdict rules treat as unknown.
std::string TextMember(const json& node, const char* name) {
    auto it = node.find(name);
    if (it == node.end())
        return {};
    if (it->is_string())
        return it->get<std::string>();
    if (it->is_number_integer())
        return it->dump();
    return {};
}

bool IsNonEmptyArray(const json& node, const char* name) {
    auto it = node.find(name);
    return it != node.end() && it->is_array() && !it->empty();
}

bool IsPassLibrary(const std::string& libCode) {
    const auto& codes = CloudTextScan::_PassLibCodeMap;
    return std::find(codes.begin(), codes.end(), libCode) != codes.end();
}

int StatusOf(const json& item) {
    if (!HasSuccessCode(item))
        return static_cast<int>(TextStatus::Block);
    const json& result = item.at("results").at(0);
    std::string suggestion = TextMember(result, "suggestion");
    // A hit in the account's own libraries passes unless one of its contexts comes from a
    // library outside the pass set.
    if (TextMember(result, "label") == CloudTextScan::_CustomFlag && IsNonEmptyArray(result, "details") &&
        IsNonEmptyArray(result["details"][0], "contexts")) {
        suggestion = CloudTextScan::_PassStr;
        for (const json& context : result["details"][0]["contexts"]) {
            if (!context.is_object() || !IsPassLibrary(TextMember(context, "libCode"))) {
                suggestion = CloudTextScan::_BlockStr;
                break;
            }
        }
    }
    if (suggestion == CloudTextScan::_PassStr)
        return static_cast<int>(TextStatus::Pass);
    if (suggestion == CloudTextScan::_ReviewStr)
        return static_cast<int>(TextStatus::Review);
    return static_cast<int>(TextStatus::Block);
}

std::int64_t MillisecondOfNow() {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000;
}

} // namespace

CloudTextScan::CloudTextScan(const ScanCore::ScanSettings& settings) : _Client(settings) {
    _ClientRequest.protocol = settings.protocol;
    _ClientRequest.domain = settings.endpoint;
}

void CloudTextScan::Init() {
    _ClientRequest.AddQueryParameter("clientInfo", ScanCore::ToJson(_ClientInfo).dump());
    _ClientRequest.path = _algoPath;
}

std::optional<std::vector<int>> CloudTextScan::CheckMultiText(const std::vector<std::optional<std::string>>& text) {
    if (text.empty())
        return std::nullopt;
    // Without the path the texts would go to the service's root.
    if (_ClientRequest.path.empty())
        throw std::runtime_error("CloudTextScan.Init must run before the first scan");

    ScanCore::BizData data{std::string(_BizType), _ScanScenes, {}};
    std::unordered_map<std::string, std::size_t> positions;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!text[i] || text[i]->empty())
            continue;
        ScanCore::TextTask task;
        task.content = *text[i];
        task.dataId = ScanCore::NewUuid();
        task.time = MillisecondOfNow();
        positions.emplace(task.dataId, i);
        data.tasks.emplace_back(std::move(task));
    }
    _ClientRequest.bizData = std::move(data);

    const json answer = json::parse(_Client.GetResponse(_ClientRequest), nullptr, false);
    if (answer.is_discarded() || !HasSuccessCode(answer))
        return std::nullopt;

    std::vector<int> result(text.size(), static_cast<int>(TextStatus::Pass));
    try {
        const json& items = answer.at("data");
        if (!items.is_array())
            throw std::runtime_error("Malformed text-scan answer: \"data\" is not an array");
        for (const json& item : items) {
            auto position = item.is_object() ? positions.find(TextMember(item, "dataId")) : positions.end();
            if (position != positions.end())
                result[position->second] = StatusOf(item);
        }
    } catch (const json::exception& error) {
        throw std::runtime_error(fmt::format("Malformed text-scan answer: {}", error.what()));
    }
    return result;
}

} // namespace halvor
