#include "app/Settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/io/PackagedFiles.h"

namespace halvor {

Settings& Settings::Current() {
    static Settings settings;
    return settings;
}

namespace {

// One setting the file may hold: where it sits, the type it must have and the field it fills.
struct Field {
    std::string table;
    std::string key;
    toml::node_type type;
    std::function<void(Settings&, const toml::node&)> take;

    std::string Name() const { return table + "." + key; }
};

Field Text(const char* table, const char* key, std::string Settings::*member) {
    return {table, key, toml::node_type::string,
            [member](Settings& s, const toml::node& node) { s.*member = *node.value<std::string>(); }};
}

Field Number(const char* table, const char* key, int Settings::*member) {
    return {table, key, toml::node_type::integer,
            [member](Settings& s, const toml::node& node) { s.*member = *node.value<int>(); }};
}

// Every setting the file knows; a key not in this list is a typo, not something to pass over.
const std::vector<Field>& Fields() {
    static const std::vector<Field> fields = [] {
        std::vector<Field> f = {
            Text("server", "game_server_url", &Settings::gameServerUrl),
            Text("analytics", "step_report_host", &Settings::analyticsHost),
            Text("analytics", "statistics_host", &Settings::statisticsHost),
            Number("security", "scrambler_shift", &Settings::scramblerShift),
            Text("hotupdate", "index_public_key", &Settings::indexPublicKey),
            Text("sdk", "implementation", &Settings::sdkImplementation),
            Text("app", "platform", &Settings::platform),
            Text("app", "data_dir", &Settings::dataDir),
            Text("app", "persistent_dir", &Settings::persistentDir),
            Text("app", "package_dir", &Settings::packageDir),
            Text("app", "device_model", &Settings::deviceModel),
            Text("moderation", "scan_region", &Settings::scanRegion),
            Text("moderation", "scan_endpoint", &Settings::scanEndpoint),
            Text("moderation", "scan_protocol", &Settings::scanProtocol),
            Number("moderation", "scan_timeout_ms", &Settings::scanTimeoutMs),
            Text("moderation", "scan_access_key_id", &Settings::scanAccessKeyId),
            Text("moderation", "scan_access_key_secret", &Settings::scanAccessKeySecret),
        };
        for (const auto& [channel, url] : Settings{}.testContentUrls)
            f.push_back({"hotupdate", "test_content_url_" + std::to_string(channel), toml::node_type::string,
                         [channel = channel](Settings& s, const toml::node& node) {
                             s.testContentUrls[channel] = *node.value<std::string>();
                         }});
        return f;
    }();
    return fields;
}

std::size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// " (did you mean X?)" for the known name nearest to `name`, or nothing when none is near.
// `names` gives each candidate as (what to compare with, what to show).
std::string Hint(std::string_view name, const std::vector<std::pair<std::string, std::string>>& names) {
    std::size_t best = std::max<std::size_t>(2, name.size() / 3) + 1;
    std::string shown;
    for (const auto& [compared, show] : names)
        if (std::size_t d = EditDistance(name, compared); d < best) best = d, shown = show;
    return shown.empty() ? "" : " (did you mean " + shown + "?)";
}

std::string KeyHint(const std::string& table, const std::string& key) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& f : Fields()) {
        names.emplace_back(f.Name(), f.Name());
        names.emplace_back(table.empty() ? f.key : table + "." + f.key, f.Name()); // the right key in the wrong table
    }
    return Hint(table.empty() ? key : table + "." + key, names);
}

std::string TableHint(const std::string& table) {
    std::vector<std::pair<std::string, std::string>> names;
    for (const auto& f : Fields()) names.emplace_back(f.table, "[" + f.table + "]");
    return Hint(table, names);
}

const char* TypeName(toml::node_type type) {
    switch (type) {
    case toml::node_type::string: return "a string";
    case toml::node_type::integer: return "an integer";
    case toml::node_type::floating_point: return "a number with a fraction";
    case toml::node_type::boolean: return "true or false";
    case toml::node_type::table: return "a table";
    case toml::node_type::array: return "an array";
    default: return "a date or time";
    }
}

// Checks one known table's keys and takes their values into `s`; adds a line for each problem.
void TakeTable(const std::string& name, const toml::table& table, Settings& s, const std::string& source,
               std::vector<std::string>& problems) {
    for (const auto& [key, node] : table) {
        const std::string where = source + ":" + std::to_string(key.source().begin.line) + ": ";
        const std::string bare(key.str());
        const std::string full = name + "." + bare;
        auto field = std::find_if(Fields().begin(), Fields().end(),
                                  [&](const Field& f) { return f.table == name && f.key == bare; });
        if (field == Fields().end())
            problems.push_back(where + "unknown key " + full + KeyHint(name, bare));
        else if (node.type() != field->type)
            problems.push_back(where + full + " must be " + TypeName(field->type) + ", not " + TypeName(node.type()));
        else if (field->type == toml::node_type::integer && !node.value<int>())
            problems.push_back(where + full + " is out of range");
        else
            field->take(s, node);
    }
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
        const auto& at = e.source().begin;
        throw std::runtime_error(source + ":" + std::to_string(at.line) + ":" + std::to_string(at.column) + ": " +
                                 std::string(e.description()));
    }
    // Taken into a copy: a file with any problem changes nothing.
    Settings s = Current();
    std::vector<std::string> problems;
    for (const auto& [key, node] : table) {
        const std::string name(key.str());
        const std::string where = source + ":" + std::to_string(key.source().begin.line) + ": ";
        const bool known = std::any_of(Fields().begin(), Fields().end(), [&](const Field& f) { return f.table == name; });
        if (!node.is_table())
            problems.push_back(where + (known ? "[" + name + "] must be a table" : "unknown key " + name + KeyHint("", name)));
        else if (!known)
            problems.push_back(where + "unknown table [" + name + "]" + TableHint(name));
        else
            TakeTable(name, *node.as_table(), s, source, problems);
    }
    if (!problems.empty()) {
        std::string message = problems[0];
        for (std::size_t i = 1; i < problems.size(); ++i) message += "\n" + problems[i];
        throw std::runtime_error(message);
    }
    Current() = s;
}

std::vector<std::string> Settings::SecurityWarnings() const {
    std::vector<std::string> warnings;
    if (indexPublicKey.empty())
        warnings.push_back("setting hotupdate.index_public_key is empty: content indexes are not signature-checked, "
                           "unsigned content (scripts included) is accepted");
    if (scanProtocol == "http")
        warnings.push_back("setting moderation.scan_protocol is \"http\": text scan requests and their credentials "
                           "travel unencrypted and the scan service is not authenticated");
    return warnings;
}

} // namespace halvor
