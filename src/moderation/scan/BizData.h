// The body records of a scan request (business type, scenes, items) and their JSON form.
#pragma once
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace halvor::ScanCore {

// Who sent the item; the shell sends every field empty.
struct ClientInfo {
    std::string sdkVersion;
    std::string cfgVersion;
    std::string userType;
    std::string userId;
    std::string userNick;
    std::string avatar;
    std::string imei;
    std::string imsi;
    std::string umid;
    std::string ip;
    std::string os;
    std::string channel;
    std::string hostAppName;
    std::string hostPackage;
    std::string hostVersion;
};

// One item to scan.
struct Task {
    std::optional<ClientInfo> clientInfo;
    std::string dataId; // the caller's id of the item, echoed in the answer
    std::int64_t time = 0;
};

struct TextTask : Task {
    std::string content;
};

struct ImageTask : Task {
    std::string url;
};

struct BizData {
    std::string bizType;
    std::vector<std::string> scenes;
    std::vector<std::variant<TextTask, ImageTask>> tasks;
};

// Members keep the record's field order; empty strings and absent records are written as null.
nlohmann::ordered_json ToJson(const ClientInfo& info);
nlohmann::ordered_json ToJson(const TextTask& task);
nlohmann::ordered_json ToJson(const ImageTask& task);
nlohmann::ordered_json ToJson(const BizData& data);

} // namespace halvor::ScanCore
