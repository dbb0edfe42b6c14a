#include "app/Settings.h"

#include <toml++/toml.h>

#include <stdexcept>
#include <string>

#include "engine/io/PackagedFiles.h"

namespace halvor {

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

namespace {
template <class T> void Take(const toml::table& table, const char* section, const char* key, T& out) {
    if (auto value = table[section][key].value<T>()) out = *value;
}
} // namespace

void Settings::LoadFile(const std::string& path) {
    const auto text = engine::ReadFileText(path);
    if (!text) throw std::runtime_error("settings file " + path + ": cannot be read");
    Load(*text, path);
}

void Settings::Load(std::string_view text, const std::string& source) {
    toml::table table;
    try {
        table = toml::parse(text, source);
    } catch (const toml::parse_error& e) {
        throw std::runtime_error("settings file " + source + ": " + std::string(e.description()));
    }
    Settings& s = Current();
    Take(table, "server", "game_server_url", s.gameServerUrl);
    Take(table, "analytics", "step_report_host", s.analyticsHost);
    Take(table, "analytics", "statistics_host", s.statisticsHost);
    Take(table, "security", "scrambler_shift", s.scramblerShift);
    Take(table, "hotupdate", "index_public_key", s.indexPublicKey);
    for (auto& [channel, url] : s.testContentUrls)
        Take(table, "hotupdate", ("test_content_url_" + std::to_string(channel)).c_str(), url);
    Take(table, "sdk", "implementation", s.sdkImplementation);
    Take(table, "app", "platform", s.platform);
    Take(table, "app", "data_dir", s.dataDir);
    Take(table, "app", "persistent_dir", s.persistentDir);
    Take(table, "app", "package_dir", s.packageDir);
    Take(table, "app", "device_model", s.deviceModel);
    Take(table, "moderation", "scan_region", s.scanRegion);
    Take(table, "moderation", "scan_endpoint", s.scanEndpoint);
    Take(table, "moderation", "scan_protocol", s.scanProtocol);
    Take(table, "moderation", "scan_timeout_ms", s.scanTimeoutMs);
    Take(table, "moderation", "scan_access_key_id", s.scanAccessKeyId);
    Take(table, "moderation", "scan_access_key_secret", s.scanAccessKeySecret);
}

} // namespace halvor
