/*
 * Finds script bytes for the Lua runtime by one of two routes, chosen in ReadFile by beZip_. The
 * bundle route turns the name into a bundle and an asset, looks the bundle up in zipMap_ and
 * decodes a copy; the folder route tries the search paths in order and returns the first file it
 * can read, as it is. The single loader lives in Slot, made on demand by Instance.
 */
#include "script/LuaFileUtils.h"

#include <algorithm>

#include "app/AppConst.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/io/SafePath.h"
#include "engine/resources/TextAsset.h"
#include "hotupdate/index/GzipUtils.h"
#include "script/EncodeMapByte.h"
#include "script/ScriptNames.h"

namespace halvor {
namespace {

std::unique_ptr<LuaFileUtils>& Slot() {
    static std::unique_ptr<LuaFileUtils> instance;
    return instance;
}

} // namespace

LuaFileUtils& LuaFileUtils::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<LuaFileUtils>();
    return *slot;
}

// A reference taken from Instance dangles after this, so the loader must be fetched again.
void LuaFileUtils::Dispose() { Slot().reset(); }

LuaFileUtils::~LuaFileUtils() {
    for (auto& [name, bundle] : zipMap_)
        if (bundle) bundle->Unload(true);
}

void LuaFileUtils::AddSearchPath(const std::string& path) {
    if (std::find(searchPaths_.begin(), searchPaths_.end(), path) == searchPaths_.end()) searchPaths_.push_back(path);
}

void LuaFileUtils::RemoveSearchPath(const std::string& path) {
    searchPaths_.erase(std::remove(searchPaths_.begin(), searchPaths_.end(), path), searchPaths_.end());
}

void LuaFileUtils::AddSearchBundle(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle) {
    // Registering the same bundle twice must leave it open, hence the inequality test below. An
    // empty pointer still takes the slot, so HasSearchBundle reports the name while ReadFromBundle
    // finds nothing.
    auto& slot = zipMap_[name];
    // A bundle registered again under its name replaces the one before.
    if (slot && slot != bundle) slot->Unload(true);
    slot = std::move(bundle);
}

std::vector<std::uint8_t> LuaFileUtils::DecodeScript(std::vector<std::uint8_t> bytes) {
    Utility::EncodeMapByte::DecodeLuaBytes(bytes, 0, static_cast<int>(bytes.size()));
    return GzipUtils::Decompress(bytes, MaxScriptSize);
}

std::optional<std::vector<std::uint8_t>> LuaFileUtils::ReadFile(const std::string& fileName) {
    return beZip_ ? ReadFromBundle(fileName) : ReadFromFolders(fileName);
}

std::optional<std::vector<std::uint8_t>> LuaFileUtils::ReadFromBundle(const std::string& fileName) {
    // The edition is read at each call, so a change of AppConst::IsMorva applies to the next
    // bundle read.
    const ScriptLocation where = ScriptNames::Locate(fileName, AppConst::IsMorva());
    auto it = zipMap_.find(where.bundle);
    if (it == zipMap_.end() || !it->second) return std::nullopt;
    auto text = it->second->LoadAsset<engine::TextAsset>(where.asset);
    if (!text) return std::nullopt;
    try {
        // The bundle keeps its one copy of the asset; ours is decoded from a copy of the bytes so a
        // second read of the same script finds them unchanged.
        return DecodeScript(text->bytes());
    } catch (const std::exception& e) {
        engine::Log::Error("script " + fileName + " in bundle " + where.bundle + " is damaged: " + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<std::uint8_t>> LuaFileUtils::ReadFromFolders(const std::string& fileName) const {
    std::string name = fileName;
    // The length test comes first because size() - 4 would wrap around for a name such as "ui";
    // that becomes "ui.lua", while "ui.lua" stays as it is.
    if (name.size() < 4 || name.compare(name.size() - 4, 4, ".lua") != 0) name += ".lua";
    for (const std::string& root : searchPaths_) {
        auto path = engine::JoinUnderRoot(root, name);
        if (!path) continue;
        if (auto bytes = engine::ReadFileBytes(*path)) return bytes;
    }
    return std::nullopt;
}

} // namespace halvor
