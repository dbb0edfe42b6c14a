/*
 * Turns the service's JSON reply into one verdict per text that was sent. Read checks the outer
 * success code, starts from Pass for every position and lets StatusOf overwrite those whose data
 * id it recognises. StatusOf leans to Block: a failed item or an unknown suggestion blocks. Broken
 * structure surfaces as a json exception, which Read turns into its own error.
 */
#include "moderation/scan/ScanAnswer.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <stdexcept>

#include "moderation/scan/CloudTextScan.h"

namespace halvor::ScanCore {
namespace {

using nlohmann::json;

// A code sent as a string does not count as success, and neither does a node that is not an
// object.
bool HasSuccessCode(const json& node) {
    if (!node.is_object()) return false;
    auto code = node.find("code");
    return code != node.end() && code->is_number() && *code == CloudTextScan::_SuccessCode;
}

// Leaf values of an unexpected type read as "", which the verdict rules treat as unknown.
std::string TextMember(const json& node, const char* name) {
    auto it = node.find(name);
    if (it == node.end()) return {};
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return it->dump();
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
    if (!HasSuccessCode(item)) return static_cast<int>(TextStatus::Block);
    // at() throws when "results" is missing, not an array or empty, and Read reports that as a
    // malformed answer.
    const json& result = item.at("results").at(0);
    std::string suggestion = TextMember(result, "suggestion");
    // A hit in the account's own libraries passes unless one of its contexts comes from a
    // library outside the pass set.
    if (TextMember(result, "label") == CloudTextScan::_CustomFlag && IsNonEmptyArray(result, "details") &&
        IsNonEmptyArray(result["details"][0], "contexts")) {
        // This replaces whatever the service suggested. With two contexts, one from a pass library
        // and one from another, the second flips the verdict to Block and ends the loop.
        suggestion = CloudTextScan::_PassStr;
        for (const json& context : result["details"][0]["contexts"]) {
            if (!context.is_object() || !IsPassLibrary(TextMember(context, "libCode"))) {
                suggestion = CloudTextScan::_BlockStr;
                break;
            }
        }
    }
    if (suggestion == CloudTextScan::_PassStr) return static_cast<int>(TextStatus::Pass);
    if (suggestion == CloudTextScan::_ReviewStr) return static_cast<int>(TextStatus::Review);
    return static_cast<int>(TextStatus::Block);
}

} // namespace

std::optional<std::vector<int>> ScanAnswer::Read(std::string_view answer,
                                                 const std::unordered_map<std::string, std::size_t>& positions,
                                                 std::size_t count) {
    const json parsed = json::parse(answer, nullptr, false);
    if (parsed.is_discarded() || !HasSuccessCode(parsed)) return std::nullopt;

    std::vector<int> result(count, static_cast<int>(TextStatus::Pass));
    try {
        const json& items = parsed.at("data");
        if (!items.is_array()) throw std::runtime_error("Malformed text-scan answer: \"data\" is not an array");
        for (const json& item : items) {
            // Ids that were not sent are skipped without looking at their verdict; when an id
            // comes twice, the later item wins. With count 3 and only the item for position 2
            // blocked, the result is Pass, Pass, Block.
            auto position = item.is_object() ? positions.find(TextMember(item, "dataId")) : positions.end();
            if (position != positions.end() && position->second < count) result[position->second] = StatusOf(item);
        }
    } catch (const json::exception& error) {
        throw std::runtime_error(fmt::format("Malformed text-scan answer: {}", error.what()));
    }
    return result;
}

} // namespace halvor::ScanCore
