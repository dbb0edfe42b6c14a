/*
 * Turns a tree of .lua files into script bundles, in memory first. Build takes the sorted list
 * from Collect, works out which editions look each script up, encodes it once and files that
 * payload under the location ScriptNames::Locate gives for each edition. The bundles are
 * serialized once every script has found its place, and WriteTo then puts the finished bytes on
 * disk.
 */
#include "script/ScriptBundleBuilder.h"

#include <algorithm>
#include <optional>

#include "app/AppConst.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "hotupdate/index/GzipUtils.h"
#include "script/EncodeMapByte.h"
#include "script/ScriptNames.h"

namespace halvor {
namespace fs = std::filesystem;
namespace {

struct Script {
    std::string source;               // path below the scripts root
    std::string name;                 // runtime file name
    std::optional<bool> editionMorva; // set for Online/ and Morva/ scripts
};

// Tests each part of the path, so a script inside a dot folder is skipped as well as a dot file.
// The path must be relative to the root, or a dot folder above the root would hide everything.
bool Hidden(const fs::path& relative) {
    for (const auto& part : relative)
        if (!part.empty() && part.string()[0] == '.') return true;
    return false;
}

std::vector<Script> Collect(const fs::path& root) {
    std::vector<Script> scripts;
    if (!fs::is_directory(root)) return scripts;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".lua") continue;
        fs::path relative = entry.path().lexically_relative(root);
        if (Hidden(relative)) continue;
        Script s;
        s.source = relative.generic_string();
        // Cuts the four characters of ".lua": "Online/Battle/Skill.lua" becomes
        // "Online/Battle/Skill", and strip then leaves "Battle/Skill".
        std::string name = s.source.substr(0, s.source.size() - 4);
        auto strip = [&name](const std::string& folder) {
            // The slash is part of the match, so a folder such as "OnlineShop" keeps its full
            // name.
            if (name.rfind(folder + "/", 0) != 0) return false;
            name = name.substr(folder.size() + 1);
            return true;
        };
        if (strip("Online"))
            s.editionMorva = false;
        else if (strip("Morva"))
            s.editionMorva = true;
        else
            strip("Binding"); // the binding layer's folder is a search path of its own
        s.name = name;
        scripts.push_back(std::move(s));
    }
    // Directory iteration has no fixed order; sorting keeps the asset order, and the script a
    // clash error names, the same from run to run.
    std::sort(scripts.begin(), scripts.end(), [](const Script& a, const Script& b) { return a.source < b.source; });
    return scripts;
}

} // namespace

std::vector<std::uint8_t> ScriptBundleBuilder::EncodeScript(const std::vector<std::uint8_t>& source) {
    std::vector<std::uint8_t> bytes = GzipUtils::Compress(source);
    // Works in place on the compressed bytes, so a reader has to undo the substitution before it
    // unzips.
    Utility::EncodeMapByte::EncodeLuaBytes(bytes, 0);
    return bytes;
}

std::map<std::string, std::vector<std::uint8_t>> ScriptBundleBuilder::Build(const fs::path& scriptsRoot) {
    struct Asset {
        std::string name, source;
        std::vector<std::uint8_t> payload;
    };
    std::map<std::string, std::vector<Asset>> bundles;
    std::map<std::pair<std::string, std::string>, std::string> taken; // (bundle, asset) -> source

    for (const Script& s : Collect(scriptsRoot)) {
        const std::size_t slash = s.name.rfind('/');
        const bool hasFolder = slash != std::string::npos && slash >= 1;
        std::vector<bool> editions;
        // Tests whether the optional is set, not its value: an Online/ script holds false and
        // still enters this branch.
        if (s.editionMorva) {
            if (!hasFolder || ScriptNames::IsSharedName(s.name))
                throw ScriptBundleError(s.source + ": both editions read the name " + s.name +
                                        "; an edition script needs a folder of its own");
            editions = {*s.editionMorva};
        } else if (hasFolder && !ScriptNames::IsSharedName(s.name)) {
            editions = {false, true}; // found by both editions' lookups
        } else {
            // One entry is enough, as both editions look such a name up in the same place.
            editions = {false};
        }
        auto bytes = engine::ReadFileBytes((scriptsRoot / s.source).string());
        if (!bytes) throw ScriptBundleError(s.source + ": cannot be read");
        const std::vector<std::uint8_t> payload = EncodeScript(*bytes);
        for (bool morva : editions) {
            ScriptLocation where = ScriptNames::Locate(s.name, morva);
            // A failed emplace keeps the first entry, so it->second names the earlier source.
            // "A.lua" and "Binding/A.lua" both get the name "A"; the second one in sort order,
            // "Binding/A.lua", is then refused.
            auto [it, fresh] = taken.emplace(std::make_pair(where.bundle, where.asset), s.source);
            if (!fresh)
                throw ScriptBundleError(s.source + ": " + where.bundle + "/" + where.asset + " comes from " +
                                        it->second + " already");
            bundles[where.bundle].push_back({where.asset, s.source, payload});
        }
    }

    std::map<std::string, std::vector<std::uint8_t>> files;
    for (const auto& [bundle, assets] : bundles) {
        const std::string key = AppConst::LuaBundleFolderName + "/" + bundle + AppConst::AssetBundle_ExtName;
        // Named by its key, so no script bundle shares a name with an asset bundle while both are open.
        engine::AssetBundleWriter writer(key);
        for (const Asset& a : assets) writer.Add(engine::AssetType::Text, a.name, a.source, a.payload, false);
        files[key] = writer.Write(AppConst::AssetBundleHeaderData);
    }
    return files;
}

int ScriptBundleBuilder::WriteTo(const fs::path& scriptsRoot, const fs::path& out) {
    auto files = Build(scriptsRoot);
    // Bundles whose scripts are gone would otherwise stay behind. Build comes before this, so an
    // error in the sources throws while the old folder is still there.
    fs::remove_all(out / AppConst::LuaBundleFolderName);
    if (!files.empty()) fs::create_directories(out / AppConst::LuaBundleFolderName);
    for (const auto& [key, bytes] : files) {
        fs::path target = out / key;
        if (!engine::WriteFileReplacing(target.string(), bytes))
            throw ScriptBundleError(target.string() + ": cannot be written");
    }
    return static_cast<int>(files.size());
}

} // namespace halvor
