/*
 * Builds a content tree in memory first and writes it last. Sources are collected and assigned to
 * bundles by rule or by path, references between them are rewritten to asset and bundle names, and
 * the dependencies found on the way go into the manifest. The finished bundles are then opened and
 * loaded as a check before the output folder is touched, so a bad source leaves the previous
 * output in place. Each problem is raised as ContentError, and sorted containers keep the result
 * independent of the order in which the file system lists files.
 */
#include "ContentBuilder.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <vector>

#include "app/AppConst.h"
#include "assets/PathUtils.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/AssetBundleWriter.h"
#include "engine/scene/Log.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/resources/Texture.h"
#include "hotupdate/index/EncryptUtils.h"

namespace halvor::content {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The top-level folders that are searched. Files elsewhere below the source folder are not
// collected, and a reference to one fails as not in the source tree.
const char* const kEditions[] = {"Base", "Online", "Morva"};

// One source file with the bundle it goes into. Path is the key by which other sources refer to
// it, so its case and separators matter.
struct Source {
    std::string path; // below SRC, "/" separators: "Online/Materials/Rock01.mat"
    std::string edition;
    std::string assetName;
    engine::AssetType type;
    std::string bundle;
};

std::vector<std::uint8_t> ReadBytes(const fs::path& p) {
    auto bytes = engine::ReadFileBytes(p.string());
    if (!bytes) throw ContentError("cannot read " + p.string());
    return std::move(*bytes);
}

void WriteBytes(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
    if (!engine::WriteFileReplacing(p.string(), bytes)) throw ContentError("cannot write " + p.string());
}

void WriteText(const fs::path& p, const std::string& text) {
    WriteBytes(p, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of non-ASCII names can be where char is signed.
std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The extension decides the type, whatever its case. Unknown or missing extensions are not an
// error: such files are packed as Text.
engine::AssetType TypeOf(const std::string& ext) {
    std::string e = Lower(ext);
    if (e == ".png" || e == ".jpg" || e == ".jpeg") return engine::AssetType::Texture;
    if (e == ".prefab") return engine::AssetType::Prefab;
    if (e == ".mat") return engine::AssetType::Material;
    if (e == ".sprite") return engine::AssetType::Sprite;
    if (e == ".scene") return engine::AssetType::Scene;
    return engine::AssetType::Text;
}

// "*" matches within one path segment, "**" across segments, "?" one character.
bool Glob(std::string_view pattern, std::string_view text) {
    // The whole path has to be used up, so "*.png" does not match "Base/Atlas.png".
    if (pattern.empty()) return text.empty();
    if (pattern.starts_with("**")) {
        for (std::size_t i = 0; i <= text.size(); ++i)
            if (Glob(pattern.substr(2), text.substr(i))) return true;
        return false;
    }
    if (pattern[0] == '*') {
        for (std::size_t i = 0; i <= text.size(); ++i) {
            if (Glob(pattern.substr(1), text.substr(i))) return true;
            if (i < text.size() && text[i] == '/') break;
        }
        return false;
    }
    if (text.empty()) return false;
    if (pattern[0] == '?' ? text[0] != '/' : pattern[0] == text[0]) return Glob(pattern.substr(1), text.substr(1));
    return false;
}

struct Rule {
    std::string pattern;
    std::string bundle;
};

// Reads PATTERN = BUNDLE lines and keeps their order, since the first matching rule wins. A
// missing file means no rules, and every source then gets a bundle named after its path.
std::vector<Rule> ReadRules(const fs::path& src) {
    std::vector<Rule> rules;
    fs::path file = src / "bundles.txt";
    if (!fs::exists(file)) return rules;
    std::ifstream in(file);
    std::string line;
    static const std::regex kName("[a-z0-9_.\\-]+");
    // The number is raised for blank and comment lines too, so messages give the line as an editor
    // shows it.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto hash = line.find('#');
        // Cut before the line is split, so a '#' can never be part of a pattern or a bundle name.
        if (hash != std::string::npos) line.erase(hash);
        auto trim = [](std::string s) {
            // For a string of blanks the first search finds nothing and everything is erased; the
            // second then yields npos + 1, which is 0, and erases nothing more.
            s.erase(0, s.find_first_not_of(" \t"));
            s.erase(s.find_last_not_of(" \t") + 1);
            return s;
        };
        line = trim(line);
        if (line.empty()) continue;
        auto eq = line.find('=');
        if (eq == std::string::npos)
            throw ContentError("bundles.txt:" + std::to_string(number) + ": expected PATTERN = BUNDLE");
        Rule r{trim(line.substr(0, eq)), trim(line.substr(eq + 1))};
        // The extension is optional in the rules file. It is added before the name is checked, so
        // the check sees the final name.
        if (!r.bundle.ends_with(AppConst::AssetBundle_ExtName)) r.bundle += AppConst::AssetBundle_ExtName;
        if (r.pattern.empty() || !std::regex_match(r.bundle, kName))
            throw ContentError("bundles.txt:" + std::to_string(number) +
                               ": a bundle name is lower-case letters, digits, '_', '.' and '-'");
        rules.push_back(std::move(r));
    }
    return rules;
}

std::vector<Source> CollectSources(const fs::path& src, const std::vector<Rule>& rules) {
    std::vector<Source> sources;
    for (const char* edition : kEditions) {
        fs::path root = src / edition;
        if (!fs::is_directory(root)) continue;
        for (auto& entry : fs::recursive_directory_iterator(root)) {
            if (!entry.is_regular_file()) continue;
            std::string rel = fs::relative(entry.path(), src).generic_string();
            // The edition folder always comes first in the path, so a leading dot at any level
            // below it is preceded by a slash.
            if (rel.find("/.") != std::string::npos) continue; // hidden files and folders
            Source s;
            s.path = rel;
            s.edition = edition;
            fs::path file(rel);
            s.assetName = file.stem().string();
            s.type = TypeOf(file.extension().string());
            // The first rule that matches decides, so narrow patterns have to stand above wide
            // ones.
            for (auto& r : rules)
                if (Glob(r.pattern, rel)) {
                    s.bundle = r.bundle;
                    break;
                }
            // For "Online/Materials/Rock01.mat" the asset path is "Materials/Rock01". The
            // extension is dropped, so a Rock01.png beside it shares the bundle.
            if (s.bundle.empty()) {
                // One bundle per asset path, named as the client names it.
                std::string below = rel.substr(std::string(edition).size() + 1);
                std::string assetPath = (fs::path(below).parent_path() / file.stem()).generic_string();
                if (s.edition == "Base") {
                    // Common content keeps its folder name in the path and takes no prefix; the
                    // other editions are told apart by prefix alone.
                    s.bundle = PathUtils::PathToBundleName("Base/" + assetPath, "");
                } else {
                    // Compares leading letters and not whole folder names, in any case, so a
                    // folder called "Basement" is refused as well.
                    std::string lower = Lower(assetPath);
                    if (lower.starts_with("base") || lower.starts_with("assets"))
                        throw ContentError(
                            rel + ": a path below " + s.edition +
                            " must not begin with \"base\" or \"assets\" (it would be read as common content)");
                    s.bundle = PathUtils::PathToBundleName(assetPath, s.edition == "Morva" ? PathUtils::MorvaPrefix
                                                                                           : PathUtils::OnlinePrefix);
                }
            }
            // The manifest is stored under this name at the end of the build and would replace the
            // content bundle.
            if (s.bundle == AppConst::ManifestBundleName())
                throw ContentError(rel + ": the bundle name \"asset\" is the manifest's");
            sources.push_back(std::move(s));
        }
    }
    // Directory iteration has no defined order. Sorting here fixes the order of assets inside each
    // bundle, and so its bytes.
    std::sort(sources.begin(), sources.end(), [](auto& a, auto& b) { return a.path < b.path; });
    return sources;
}

// Source references { "path": "Base/Ui/Atlas.png", "type": "sprite" } become bundle references
// { "asset": "Atlas", "bundle": "base_ui_atlas.content", "type": "sprite" }.
void ResolveRefs(json& j, const Source& owner, const std::map<std::string, const Source*>& byPath,
                 std::set<std::string>& deps) {
    // Walks the whole document and replaces references in place, adding each foreign bundle to
    // deps.
    if (j.is_object()) {
        auto path = j.find("path");
        // An object counts as a reference only if path is a string and no keys but path and type
        // are present. One with a further key, such as "size", is ordinary data and is searched
        // for nested references.
        bool isRef = path != j.end() && path->is_string() &&
                     std::all_of(j.items().begin(), j.items().end(),
                                 [](auto item) { return item.key() == "path" || item.key() == "type"; });
        if (isRef) {
            auto target = byPath.find(path->get<std::string>());
            if (target == byPath.end())
                throw ContentError(owner.path + ": refers to " + path->get<std::string>() +
                                   ", which is not in the source tree");
            json ref = {{"asset", target->second->assetName}};
            // A target in the owner's own bundle gets no bundle key and no dependency, so a bundle
            // never comes to depend on itself.
            if (target->second->bundle != owner.bundle) {
                ref["bundle"] = target->second->bundle;
                deps.insert(target->second->bundle);
            }
            if (auto type = j.find("type"); type != j.end()) ref["type"] = *type;
            // Assigned last, because path and type are iterators into the old value and end with
            // it.
            j = std::move(ref);
            return;
        }
        for (auto& [key, value] : j.items()) ResolveRefs(value, owner, byPath, deps);
    } else if (j.is_array()) {
        for (auto& value : j) ResolveRefs(value, owner, byPath, deps);
    }
}

// Opens every built bundle with the engine's reader and loads every asset, references across bundles
// included: whatever the client would fail to read fails the build instead.
void Verify(const std::map<std::string, std::vector<std::uint8_t>>& bundles) {
    std::vector<std::string> errors;
    // Warnings count as failures too; only Info lines are let through.
    int token = engine::Log::AddListener([&](engine::LogLevel level, const std::string& line) {
        if (level != engine::LogLevel::Info) errors.push_back(line);
    });
    // All bundles are opened before any asset is loaded, so a reference can reach a bundle that
    // sorts after its owner.
    std::vector<std::pair<std::string, std::shared_ptr<engine::AssetBundle>>> open;
    for (auto& [name, bytes] : bundles) {
        std::string why;
        auto bundle = engine::AssetBundle::LoadFromMemory(bytes, 0, &why);
        if (!bundle) errors.push_back(name + " does not open: " + why);
        open.emplace_back(name, bundle);
    }
    std::string failed;
    for (auto& [name, bundle] : open) {
        if (!bundle) continue;
        // The logged lines do not say which bundle was being loaded. Comparing the count before
        // and after ties the first new error to this one.
        std::size_t before = errors.size();
        for (auto& asset : bundle->GetAllAssetNames()) bundle->LoadAsset(asset);
        if (failed.empty() && errors.size() > before) failed = name + ": " + errors[before];
    }
    for (auto& [name, bundle] : open)
        if (bundle) bundle->Unload(true);
    // The listener writes to a local vector, so it has to be gone before the function ends,
    // whether by return or by the throw below.
    engine::Log::RemoveListener(token);
    if (!errors.empty()) throw ContentError(failed.empty() ? errors.front() : failed);
}

// Returns all direct and indirect dependencies, sorted and without duplicates: if a needs b and b
// needs c, the result for a is b and c.
std::vector<std::string> Closure(const std::string& bundle, const std::map<std::string, std::set<std::string>>& direct,
                                 std::vector<std::string>& stack) {
    // The stack holds only the current path, not everything visited. Two bundles sharing a
    // dependency are therefore fine, while meeting a name again on the same path is a cycle,
    // reported in full.
    if (std::find(stack.begin(), stack.end(), bundle) != stack.end()) {
        std::string cycle;
        for (auto& s : stack) cycle += s + " -> ";
        throw ContentError("bundle dependency cycle: " + cycle + bundle);
    }
    stack.push_back(bundle);
    std::set<std::string> all;
    if (auto it = direct.find(bundle); it != direct.end())
        for (auto& dep : it->second) {
            all.insert(dep);
            for (auto& d : Closure(dep, direct, stack)) all.insert(d);
        }
    stack.pop_back();
    return {all.begin(), all.end()};
}

} // namespace

std::string IndexFolder(const fs::path& out) {
    std::vector<std::string> names;
    for (auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        std::string rel = fs::relative(entry.path(), out).generic_string();
        // These two describe the folder and are left out: files.txt cannot hold its own digest.
        if (rel == "files.txt" || rel == "version.txt") continue;
        names.push_back(rel);
    }
    std::sort(names.begin(), names.end());
    std::string index;
    for (auto& name : names)
        index += name + "|" + EncryptUtils::GetFileMd5((out / name).string()) + "|" +
                 std::to_string(fs::file_size(out / name)) + "\n";
    return index;
}

BuildReport BuildContent(const fs::path& src, const fs::path& out, int version) {
    if (!fs::is_directory(src)) throw ContentError("no content source folder " + src.string());
    if (version < 0) throw ContentError("the version must not be negative");
    // The maps below hold pointers into this vector, so it must not grow or be reordered from here
    // on.
    auto sources = CollectSources(src, ReadRules(src));

    std::map<std::string, const Source*> byPath;
    for (auto& s : sources) byPath[s.path] = &s;
    std::map<std::string, std::vector<const Source*>> bundles; // sorted by bundle name, sources by path
    for (auto& s : sources) bundles[s.bundle].push_back(&s);

    std::map<std::string, std::set<std::string>> direct;
    std::map<std::string, std::vector<std::uint8_t>> built, files;
    for (auto& [bundleName, members] : bundles) {
        engine::AssetBundleWriter writer(bundleName);
        std::set<std::string> seen;
        // Creates the entry even for a bundle without dependencies, so the manifest lists every
        // bundle.
        auto& deps = direct[bundleName];
        for (const Source* s : members) {
            // Names must be unique per type within a bundle, ignoring case: Rock.png and rock.jpg
            // clash, Rock.png and Rock.mat do not.
            if (!seen.insert(std::string(engine::AssetTypeName(s->type)) + ":" + Lower(s->assetName)).second)
                throw ContentError(s->path + ": another " + engine::AssetTypeName(s->type) + " named " + s->assetName +
                                   " is already in " + bundleName);
            auto bytes = ReadBytes(src / s->path);
            if (s->type == engine::AssetType::Prefab || s->type == engine::AssetType::Material ||
                s->type == engine::AssetType::Sprite || s->type == engine::AssetType::Scene) {
                // Parsing is told not to throw, so that a syntax error can be reported with the
                // source's path.
                json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
                if (j.is_discarded()) throw ContentError(s->path + ": not valid JSON");
                ResolveRefs(j, *s, byPath, deps);
                // Writing the parsed document out again drops the source's whitespace and sorts
                // object keys, so reformatting a file does not change its bundle.
                std::string canonical = j.dump();
                bytes.assign(canonical.begin(), canonical.end());
            } else if (s->type == engine::AssetType::Texture) {
                std::string why;
                // Decoded only as a check; the picture's original bytes are what gets packed.
                if (!engine::Texture::Decode(s->assetName, bytes, &why)) throw ContentError(s->path + ": " + why);
            }
            // Pictures are compressed already; everything else is packed.
            writer.Add(s->type, s->assetName, s->path, std::move(bytes), s->type != engine::AssetType::Texture);
        }
        deps.erase(bundleName);
        built[bundleName] = writer.Write();
    }
    std::map<std::string, engine::AssetBundleManifest::Entry> entries;
    // Needs the dependencies of all bundles, so it cannot join the loop above. A cycle stops the
    // build here, before anything is written.
    for (auto& [bundleName, deps] : direct) {
        std::vector<std::string> stack;
        entries[bundleName] = {std::vector<std::string>(deps.begin(), deps.end()), Closure(bundleName, direct, stack)};
    }
    // Works on the bare bundles, before the header bytes are put in front of them for the files on
    // disk.
    Verify(built);
    for (auto& [bundleName, data] : built) {
        std::vector<std::uint8_t> file(AppConst::AssetBundleHeaderData.begin(), AppConst::AssetBundleHeaderData.end());
        file.insert(file.end(), data.begin(), data.end());
        files[AppConst::AssetBundleFolderName + "/" + bundleName] = std::move(file);
    }

    engine::AssetBundleManifest manifest(AppConst::ManifestAssetName, entries);
    engine::AssetBundleWriter manifestWriter(AppConst::ManifestBundleName());
    // The manifest describes the content bundles but has no entry for itself.
    manifestWriter.Add(engine::AssetType::Manifest, AppConst::ManifestAssetName, "", manifest.ToJson());
    files[AppConst::AssetBundleFolderName + "/" + AppConst::ManifestBundleName()] =
        manifestWriter.Write(AppConst::AssetBundleHeaderData);

    // A fresh asset folder, so bundles that no longer exist do not linger in the index.
    fs::remove_all(out / AppConst::AssetBundleFolderName);
    fs::create_directories(out);
    for (auto& [name, bytes] : files) WriteBytes(out / name, bytes);
    WriteText(out / "version.txt", std::to_string(version));
    // Has to come after all the bundles are written, because the index takes digests and sizes
    // from the files on disk. Other files already in the output folder are indexed too.
    WriteText(out / "files.txt", IndexFolder(out));
    return {static_cast<int>(bundles.size()), static_cast<int>(sources.size())};
}

} // namespace halvor::content
