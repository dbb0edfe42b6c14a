/*
 * Turns the records of a scan request into JSON. The BizData overload visits each task, and the
 * type held by the variant picks the overload; that one writes its own content or url first and
 * the shared members after it through AddTaskMembers. ordered_json keeps insertion order, so
 * reordering the assignments reorders the output.
 */
#include "moderation/scan/BizData.h"

namespace halvor::ScanCore {
namespace {

nlohmann::ordered_json Text(const std::string& value) {
    return value.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(value);
}

void AddTaskMembers(nlohmann::ordered_json& out, const Task& task) {
    // An absent record becomes null, while a present one with empty fields becomes an object whose
    // members are all null.
    out["clientInfo"] = task.clientInfo ? ToJson(*task.clientInfo) : nlohmann::ordered_json(nullptr);
    out["dataId"] = Text(task.dataId);
    out["time"] = task.time;
}

} // namespace

nlohmann::ordered_json ToJson(const ClientInfo& info) {
    // A braced list made up of pairs that start with a string is read by the JSON library as an
    // object, not an array.
    return {
        {"sdkVersion", Text(info.sdkVersion)},
        {"cfgVersion", Text(info.cfgVersion)},
        {"userType", Text(info.userType)},
        {"userId", Text(info.userId)},
        {"userNick", Text(info.userNick)},
        {"avatar", Text(info.avatar)},
        {"imei", Text(info.imei)},
        {"imsi", Text(info.imsi)},
        {"umid", Text(info.umid)},
        {"ip", Text(info.ip)},
        {"os", Text(info.os)},
        {"channel", Text(info.channel)},
        {"hostAppName", Text(info.hostAppName)},
        {"hostPackage", Text(info.hostPackage)},
        {"hostVersion", Text(info.hostVersion)},
    };
}

nlohmann::ordered_json ToJson(const TextTask& task) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["content"] = Text(task.content);
    AddTaskMembers(out, task);
    return out;
}

nlohmann::ordered_json ToJson(const ImageTask& task) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["url"] = Text(task.url);
    AddTaskMembers(out, task);
    return out;
}

nlohmann::ordered_json ToJson(const BizData& data) {
    // Starting from an explicit array makes an empty task list come out as [] instead of null.
    nlohmann::ordered_json tasks = nlohmann::ordered_json::array();
    for (const auto& task : data.tasks) tasks.push_back(std::visit([](const auto& t) { return ToJson(t); }, task));
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["bizType"] = Text(data.bizType);
    out["scenes"] = data.scenes;
    out["tasks"] = std::move(tasks);
    return out;
}

} // namespace halvor::ScanCore
