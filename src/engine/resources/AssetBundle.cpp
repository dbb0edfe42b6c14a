/*
 * Checks the header and table of a bundle, keeps its bytes in memory and decodes single assets
 * from them on demand. Bytes pass through Parse into an immutable BundleData, which Register
 * publishes in an open list and a name index; a load then runs Find and Decode, and Adopt wires
 * references and caches the object by entry index. Reading, parsing and decoding touch no shared
 * state, so the async variants run them on the thread pool, while registering and adopting change
 * unlocked containers and are handed to the main thread. After Unload a bundle answers loads with
 * null.
 */
#include "engine/resources/AssetBundle.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <unordered_map>

#include "engine/resources/AssetBundleManifest.h"
#include "engine/resources/Inflate.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/resources/Material.h"
#include "engine/scene/Player.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/ThreadPool.h"

namespace engine {

const char* AssetTypeName(AssetType type) {
    switch (type) {
    case AssetType::Text: return "text";
    case AssetType::Texture: return "texture";
    case AssetType::Sprite: return "sprite";
    case AssetType::Material: return "material";
    case AssetType::Prefab: return "prefab";
    case AssetType::Scene: return "scene";
    case AssetType::Manifest: return "manifest";
    }
    return "unknown";
}

// Tries the codes 1 to 7 against AssetTypeName, so the spellings exist in one place and the match
// is case-sensitive. A new kind needs this bound raised, and the range check on the type code in
// Parse as well.
std::optional<AssetType> ParseAssetType(std::string_view name) {
    for (int t = 1; t <= 7; ++t)
        if (name == AssetTypeName(static_cast<AssetType>(t))) return static_cast<AssetType>(t);
    return std::nullopt;
}

// The checked, immutable contents of one bundle; shared with decoding jobs.
struct BundleData {
    // One row of the table. The offset counts from payloadStart, stored is the length inside the
    // bundle and size the length once unpacked; storage 0 means the bytes lie there as they are, 1
    // means a zlib stream. The path may be empty, the name may not.
    struct Entry {
        AssetType type;
        std::uint8_t storage;
        std::string name;
        std::string path;
        std::uint32_t offset, stored, size;
    };
    std::string name;
    std::vector<Entry> entries;
    // The whole bundle, header and table included; payloads stay packed here and are unpacked anew
    // for each decode.
    std::vector<std::uint8_t> bytes;
    std::size_t payloadStart = 0;
};

namespace {

constexpr char kMagic[4] = {'H', 'V', 'B', 'N'};
// Parse accepts exactly this version, so a change of the layout needs a new number here.
constexpr std::uint16_t kVersion = 1;

// Reads little-endian values from a byte range; every read checks the bytes are there.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    bool U8(std::uint8_t& v) {
        return Take(1, [&](const std::uint8_t* p) { v = p[0]; });
    }
    bool U16(std::uint16_t& v) {
        return Take(2, [&](const std::uint8_t* p) { v = static_cast<std::uint16_t>(p[0] | p[1] << 8); });
    }
    // The bytes are widened to 32 unsigned bits before shifting, because a top byte of 0x80 or
    // more shifted by 24 would not fit a signed int. The bytes 78 56 34 12 give 0x12345678.
    bool U32(std::uint32_t& v) {
        return Take(4, [&](const std::uint8_t* p) {
            v = std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
        });
    }
    // A string is a 2-byte length and then that many bytes without a terminator, so it holds at
    // most 65535 bytes.
    bool String(std::string& s) {
        std::uint16_t n;
        return U16(n) && Take(n, [&](const std::uint8_t* p) { s.assign(reinterpret_cast<const char*>(p), n); });
    }
    std::size_t remaining() const { return bytes_.size() - pos_; }

private:
    // Compares with what is left instead of adding n to the position, so a huge n cannot wrap
    // around. On failure the position stays and the output keeps its former value.
    template <class F> bool Take(std::size_t n, F&& f) {
        if (n > remaining()) return false;
        f(bytes_.data() + pos_);
        pos_ += n;
        return true;
    }
    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Validates everything the table claims before handing out the data, so later code indexes the
// bytes without checking again. Returns null with the reason in error. A crc of 0 skips the
// checksum; otherwise it covers all the bytes passed in, header included.
std::shared_ptr<const BundleData> Parse(std::vector<std::uint8_t> bytes, std::uint32_t crc, std::string& error) {
    if (crc != 0 && crc32(0, bytes.data(), static_cast<uInt>(bytes.size())) != crc) {
        error = "CRC mismatch";
        return nullptr;
    }
    if (bytes.size() < 12 || std::memcmp(bytes.data(), kMagic, 4) != 0) {
        error = "not a bundle (bad magic)";
        return nullptr;
    }
    // The fixed header is 12 bytes: magic 4, version 2, reserved 2, table size 4. The length was
    // checked above, so these reads cannot fail and their results are ignored.
    Reader head(std::span<const std::uint8_t>(bytes).subspan(4));
    std::uint16_t version = 0, reserved = 0;
    std::uint32_t tableSize = 0;
    head.U16(version);
    head.U16(reserved);
    head.U32(tableSize);
    if (version != kVersion) {
        error = "unsupported bundle version " + std::to_string(version);
        return nullptr;
    }
    if (tableSize > head.remaining()) {
        error = "table runs past the end of the file";
        return nullptr;
    }
    auto data = std::make_shared<BundleData>();
    // Payloads begin right after the table: a table of 100 bytes puts them at 112, and a file of
    // 500 bytes then leaves 388 for them. The subtraction cannot go below zero because the table
    // size was checked against the rest of the file.
    data->payloadStart = 12 + std::size_t(tableSize);
    const std::uint64_t payloadSize = bytes.size() - data->payloadStart;
    Reader table(std::span<const std::uint8_t>(bytes).subspan(12, tableSize));
    std::uint32_t count = 0;
    if (!table.String(data->name) || data->name.empty() || !table.U32(count)) {
        error = "bad table header";
        return nullptr;
    }
    // Each entry takes at least 19 bytes, so a count the table cannot hold is refused before reserving.
    if (count > table.remaining() / 19) {
        error = "asset count exceeds the table";
        return nullptr;
    }
    // The 19 bytes are two single bytes, two 2-byte string lengths, three 4-byte numbers and at
    // least one byte of name. With 40 bytes left the table can hold 2 entries at most, so a false
    // count cannot force a large allocation.
    data->entries.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        BundleData::Entry e{};
        std::uint8_t type = 0;
        if (!table.U8(type) || !table.U8(e.storage) || !table.String(e.name) || !table.String(e.path) ||
            !table.U32(e.offset) || !table.U32(e.stored) || !table.U32(e.size)) {
            error = "asset entry " + std::to_string(i) + " is cut short";
            return nullptr;
        }
        e.type = static_cast<AssetType>(type);
        if (type < 1 || type > 7 || e.storage > 1 || e.name.empty()) {
            error = "asset entry " + std::to_string(i) + " is malformed";
            return nullptr;
        }
        // The sum is made in 64 bits: offset 0xFFFFFFF0 plus 0x20 stored bytes would wrap to 0x10
        // in 32 bits and pass. An entry stored as it is must also have equal stored and unpacked
        // sizes, since Unpack copies by the stored one.
        if (std::uint64_t(e.offset) + e.stored > payloadSize || e.size > AssetBundle::MaxAssetSize ||
            (e.storage == 0 && e.size != e.stored)) {
            error = "asset entry " + std::to_string(i) + " lies outside the payload area";
            return nullptr;
        }
        data->entries.push_back(std::move(e));
    }
    // The entries must use up the table exactly; leftover bytes mean that the count and the table
    // size disagree.
    if (table.remaining() != 0) {
        error = "table has trailing bytes";
        return nullptr;
    }
    // Moved only now, because the table reader looks into this buffer until the last entry is
    // read.
    data->bytes = std::move(bytes);
    return data;
}

// Relies on the range checks of Parse for the source pointer. A stream that ends short of the
// declared size is refused too, so a result has exactly the length the table promised for it.
std::optional<std::vector<std::uint8_t>> Unpack(const BundleData& data, const BundleData::Entry& e) {
    const std::uint8_t* src = data.bytes.data() + data.payloadStart + e.offset;
    if (e.storage == 0) return std::vector<std::uint8_t>(src, src + e.stored);
    // The declared size is the ceiling while inflating, so a stream that unpacks to more fails as it
    // gets there; the output grows with what really unpacks, not with what the table claims.
    std::string error;
    auto out = Inflate({src, e.stored}, InflateFormat::Zlib, e.size, error, e.size);
    if (!out || out->size() != e.size) return std::nullopt;
    return out;
}

// Parses without exceptions: broken text yields a discarded value, for which is_object() is false,
// so the callers' first test covers syntax errors as well.
nlohmann::json ParseJson(const std::vector<std::uint8_t>& bytes) {
    return nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
}

AssetPtr DecodeSprite(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string& error) {
    auto j = ParseJson(bytes);
    AssetRef ref;
    Rect rect;
    Vector2 pivot{0.5f, 0.5f};
    Vector4 r{}, border{};
    // The order matters: each key is tested with contains before it is indexed, because indexing a
    // missing key of a mutable json object would insert it. Texture and rect are required; the
    // pivot defaults to the middle and the border to zero, but a malformed one fails the sprite.
    if (!j.is_object() || !j.contains("texture") || !ParseAssetRef(j["texture"], ref) || !j.contains("rect") ||
        !FromTemplateValue(j["rect"], r) || (j.contains("pivot") && !FromTemplateValue(j["pivot"], pivot)) ||
        (j.contains("border") && !FromTemplateValue(j["border"], border))) {
        error = "malformed sprite";
        return nullptr;
    }
    rect = {r[0], r[1], r[2], r[3]};
    // The texture stays null here and only its reference is stored; Adopt fills it in later, since
    // looking it up needs the open bundles, which a worker must not touch.
    auto sprite = std::make_shared<Sprite>(name, nullptr, rect, pivot);
    sprite->SetBorder({border[0], border[1], border[2], border[3]});
    // Without a stated kind the lookup is narrowed to textures, so a sprite and its texture may
    // share a name and the reference still finds the texture.
    if (!ref.type) ref.type = AssetType::Texture;
    sprite->SetTextureRef(std::move(ref));
    return sprite;
}

AssetPtr DecodeMaterial(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string& error) {
    auto j = ParseJson(bytes);
    std::string shader;
    if (!j.is_object() || !j.contains("shader") || !FromTemplateValue(j["shader"], shader)) {
        error = "malformed material";
        return nullptr;
    }
    auto m = std::make_shared<Material>(name, shader);
    // Gives null for a group that is absent or not an object, and that group is then skipped. A
    // bad value inside a group, by contrast, clears ok and the whole material is refused after the
    // loops.
    auto group = [&](const char* key) -> const nlohmann::json* {
        auto it = j.find(key);
        return it != j.end() && it->is_object() ? &*it : nullptr;
    };
    bool ok = true;
    if (auto* g = group("floats"))
        for (auto& [k, v] : g->items()) {
            float f = 0;
            ok &= FromTemplateValue(v, f);
            m->SetFloat(k, f);
        }
    if (auto* g = group("colors"))
        for (auto& [k, v] : g->items()) {
            Color c;
            ok &= FromTemplateValue(v, c);
            m->SetColor(k, c);
        }
    if (auto* g = group("vectors"))
        for (auto& [k, v] : g->items()) {
            Vector4 x{};
            ok &= FromTemplateValue(v, x);
            m->SetVector(k, x);
        }
    if (auto* g = group("textures"))
        for (auto& [k, v] : g->items()) {
            AssetRef ref;
            ok &= ParseAssetRef(v, ref);
            if (!ref.type) ref.type = AssetType::Texture;
            // Only the reference is kept, under its property name; Adopt turns it into a texture
            // on the main thread.
            m->textureRefs()[k] = std::move(ref);
        }
    if (!ok) {
        error = "malformed material property";
        return nullptr;
    }
    return m;
}

// Turns one payload into its asset without touching anything shared: safe on a worker thread.
AssetPtr Decode(const BundleData& data, std::size_t index, std::string& error) {
    const auto& e = data.entries[index];
    auto bytes = Unpack(data, e);
    if (!bytes) {
        error = "payload does not unpack";
        return nullptr;
    }
    std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    switch (e.type) {
    case AssetType::Text: return std::make_shared<TextAsset>(e.name, std::move(*bytes));
    case AssetType::Texture: return Texture::Decode(e.name, *bytes, &error);
    case AssetType::Sprite: return DecodeSprite(e.name, *bytes, error);
    case AssetType::Material: return DecodeMaterial(e.name, *bytes, error);
    case AssetType::Prefab: return Prefab::Parse(e.name, text, &error);
    case AssetType::Scene: return Scene::Parse(e.name, text, &error);
    case AssetType::Manifest: return AssetBundleManifest::Parse(e.name, text, &error);
    }
    // No parsed entry gets here, since Parse admits only the codes 1 to 7 and each has a case.
    return nullptr;
}

// Folds only the ASCII letters, independent of the locale; other bytes must match exactly. The
// lengths are compared first, as std::equal reads as many characters from b as a has.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

// Open bundles stay open until unloaded, whether or not anyone still holds them, as in every engine.
std::vector<std::shared_ptr<AssetBundle>>& OpenBundles() {
    static std::vector<std::shared_ptr<AssetBundle>> list;
    return list;
}

// The same bundles by name (names are unique among open bundles), so a reference into another
// bundle and a new open find theirs without scanning the list. The keys are the bundles' own names,
// which live as long as the bundles stay open.
std::unordered_map<std::string_view, AssetBundle*>& OpenBundlesByName() {
    static std::unordered_map<std::string_view, AssetBundle*> byName;
    return byName;
}

// Reads from the offset to the end of the file, so a bundle may follow other data: offset 200 in a
// file of 1000 bytes gives 800. An offset equal to the file size gives an empty buffer, which
// Parse then refuses.
std::optional<std::vector<std::uint8_t>> ReadBundleFile(const std::string& path, std::uint64_t offset,
                                                        std::string& error) {
    std::error_code notFile;
    std::ifstream in;
    // The regular-file test keeps directories out, and its error_code form reports failure without
    // throwing. Opening at the end lets tellg below return the size.
    if (std::filesystem::is_regular_file(path, notFile)) in.open(path, std::ios::binary | std::ios::ate);
    if (!in.is_open() || !in) {
        error = "cannot open " + path;
        return std::nullopt;
    }
    std::uint64_t size = static_cast<std::uint64_t>(in.tellg());
    if (offset > size) {
        error = "offset lies past the end of " + path;
        return std::nullopt;
    }
    if (size - offset > AssetBundle::MaxBundleSize) {
        error = "bundle too large: " + path;
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(size - offset);
    in.seekg(static_cast<std::streamoff>(offset));
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return bytes;
}

// ---- hand-over of background work to the main thread ----

// Runs `finish` on the main thread during a later frame. `live` is false when the player that started
// the work has stopped meanwhile (a test that ended), so the work touches nothing of the next one.
void Deliver(std::uint64_t session, std::function<void(bool live)> finish) {
    MainThread::Post([session, finish = std::move(finish)] { finish(session == MainThread::Session()); });
}

} // namespace

// ---- opening ----

AssetBundle::AssetBundle(std::shared_ptr<const BundleData> data) : data_(std::move(data)) {}

AssetBundle::~AssetBundle() = default;

const std::string& AssetBundle::name() const { return data_->name; }

// Makes parsed data an open bundle, or refuses it with null when the name is taken. Must run on
// the main thread, as the two containers have no lock; the async open therefore calls it only from
// its delivered callback.
std::shared_ptr<AssetBundle> AssetBundle::Register(std::shared_ptr<const BundleData> data, std::string* error) {
    if (OpenBundlesByName().count(data->name)) {
        std::string why = "The AssetBundle '" + data->name +
                          "' can't be loaded because another AssetBundle with the same name is already loaded.";
        Log::Error(why);
        if (error) *error = std::move(why);
        return nullptr;
    }
    auto bundle = std::make_shared<AssetBundle>(std::move(data));
    OpenBundles().push_back(bundle);
    // The key is a view of the name held in the bundle's own data, not a copy, so this entry must
    // be removed while the bundle is still alive, as Unload does.
    OpenBundlesByName().emplace(bundle->name(), bundle.get());
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::vector<std::uint8_t> bytes, std::uint32_t crc,
                                                         std::string* error) {
    std::string why;
    auto data = Parse(std::move(bytes), crc, why);
    if (!data) {
        Log::Error("Failed to read asset bundle: " + why);
        if (error) *error = why;
        return nullptr;
    }
    return Register(std::move(data), error);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path, std::uint32_t crc, std::uint64_t offset,
                                                       std::string* error) {
    std::string why;
    auto bytes = ReadBundleFile(path, offset, why);
    // The parse is skipped when reading failed, so the reason reported below comes from whichever
    // step stopped first.
    auto data = bytes ? Parse(std::move(*bytes), crc, why) : nullptr;
    if (!data) {
        why = "Failed to read asset bundle " + path + ": " + why;
        Log::Error(why);
        if (error) *error = why;
        return nullptr;
    }
    return Register(std::move(data), error);
}

// Reads and parses on a worker and registers during a later frame. The request's fields are
// written on the main thread alone, so polling it there needs no lock. Without a running player it
// returns already finished, with an error.
std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path, std::uint32_t crc,
                                                                         std::uint64_t offset) {
    auto request = std::make_shared<AssetBundleCreateRequest>();
    if (!Player::Current()) {
        request->done_ = true;
        request->error_ = "no running player";
        return request;
    }
    // Taken before the job is posted, so that Deliver compares the session that started the open
    // with the one current at delivery.
    std::uint64_t session = MainThread::Session();
    ThreadPool::Post([request, path, crc, offset, session] {
        std::string why;
        auto bytes = ReadBundleFile(path, offset, why);
        std::shared_ptr<const BundleData> data = bytes ? Parse(std::move(*bytes), crc, why) : nullptr;
        Deliver(session, [request, data, why, path](bool live) {
            request->done_ = true;
            if (!live) {
                request->error_ = "the player that started the open has stopped";
            } else if (!data) {
                request->error_ = "Failed to read asset bundle " + path + ": " + why;
                Log::Error(request->error_);
            } else {
                // Names are checked at this point, not at the request: of two opens of the same
                // bundle in flight, the first delivered wins and the other ends with a null bundle
                // and the error.
                request->bundle_ = Register(data, &request->error_);
            }
        });
    });
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() { return OpenBundles(); }

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Walks a copy of the list, because each Unload erases its bundle from the original.
    for (auto& b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

// Closes the bundle once; further calls do nothing. With the flag set its loaded objects are
// destroyed even for those who still hold them, otherwise they live on with their holders.
// Clearing loaded_ also makes async loads in flight finish without an asset.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!loaded_) return;
    loaded_ = false;
    auto keep = shared_from_this(); // the list may hold the last reference
    std::erase_if(OpenBundles(), [this](auto& b) { return b.get() == this; });
    // Looks up by the bundle's own name, whose storage the keep pointer above still guards after
    // the list let go.
    OpenBundlesByName().erase(name());
    if (unloadAllLoadedObjects) {
        for (auto& [i, a] : objects_) a->Destroy();
        for (auto& [i, a] : textureSprites_) a->Destroy();
    }
    objects_.clear();
    textureSprites_.clear();
}

// ---- assets ----

std::optional<AssetBundle::Match> AssetBundle::Find(const std::string& assetName, std::optional<AssetType> type) const {
    // An asset answers to its name or its path, without regard to ASCII case.
    auto matches = [&](const BundleData::Entry& e) {
        return EqualsIgnoreCase(e.name, assetName) || EqualsIgnoreCase(e.path, assetName);
    };
    const auto& entries = data_->entries;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if ((!type || entries[i].type == *type) && matches(entries[i])) return Match{i, false};
    // Only when no real sprite matches may a texture stand in for one. Asking for "Hero" as a
    // sprite in a bundle that holds just a texture "hero" gives its index with the flag true, and
    // Adopt then builds a sprite around it.
    if (type == AssetType::Sprite)
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].type == AssetType::Texture && matches(entries[i])) return Match{i, true};
    return std::nullopt;
}

bool AssetBundle::Contains(const std::string& assetName) const {
    return loaded_ && Find(assetName, std::nullopt).has_value();
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    if (!loaded_) return names;
    // Lists the path where there is one and the name otherwise; Find accepts both forms.
    for (auto& e : data_->entries) names.push_back(e.path.empty() ? e.name : e.path);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    if (!loaded_) return names;
    for (auto& e : data_->entries)
        if (e.type == AssetType::Scene) names.push_back(e.path.empty() ? e.name : e.path);
    return names;
}

// One texture entry can own two objects under the same index, the texture in objects_ and the
// sprite made from it in textureSprites_, so the flag of the match picks the map.
AssetPtr AssetBundle::Cached(const Match& m) const {
    auto& map = m.spriteOfTexture ? textureSprites_ : objects_;
    auto it = map.find(m.index);
    return it == map.end() ? nullptr : it->second;
}

// Looks only among bundles already open and never opens one. An unresolved reference is logged and
// left null, so the asset that refers to it still loads. The Load called here may adopt another
// asset and come back to this method for its references.
AssetPtr AssetBundle::Resolve(const AssetRef& ref) {
    std::shared_ptr<AssetBundle> owner;
    if (ref.bundle.empty() || ref.bundle == name()) {
        owner = shared_from_this();
    } else if (auto open = OpenBundlesByName().find(ref.bundle); open != OpenBundlesByName().end()) {
        owner = open->second->shared_from_this();
    }
    AssetPtr asset = owner ? owner->Load(ref.asset, ref.type) : nullptr;
    if (!asset)
        Log::Warning("Asset \"" + ref.asset + "\" referenced from bundle " + name() + " is not loaded" +
                     (ref.bundle.empty() ? std::string() : " (bundle " + ref.bundle + ")"));
    return asset;
}

// Wires a freshly decoded asset to what it refers to and makes it the bundle's object for that entry.
AssetPtr AssetBundle::Adopt(const Match& m, AssetPtr decoded) {
    // Comes before the null test: callers may pass null for an entry that is already cached. It
    // also settles races, as when two async loads decode the same entry: the second result is
    // dropped and both get the first object.
    if (AssetPtr existing = Cached(m)) return existing;
    if (!decoded) return nullptr;
    if (m.spriteOfTexture) {
        auto sprite = Sprite::FromTexture(AssetCast<Texture>(decoded));
        // The texture is entered as well, so a later load of it as a texture finds this object
        // instead of decoding again; one already there stays.
        if (!objects_.count(m.index)) objects_[m.index] = decoded;
        return textureSprites_[m.index] = sprite;
    }
    objects_[m.index] = decoded; // entered first, so a reference cycle ends at this object
    // If prefab A refers to B and B back to A, loading A adopts B, whose reference finds A in the
    // cache. B thus receives A while A's own references are still being wired.
    auto resolve = [this](const AssetRef& ref) { return Resolve(ref); };
    if (auto sprite = AssetCast<Sprite>(decoded); sprite && !sprite->textureRef().empty())
        sprite->SetTexture(AssetCast<Texture>(Resolve(sprite->textureRef())));
    if (auto material = AssetCast<Material>(decoded))
        for (auto& [property, ref] : material->textureRefs())
            material->SetTexture(property, AssetCast<Texture>(Resolve(ref)));
    if (auto prefab = AssetCast<Prefab>(decoded)) prefab->ResolveReferences(resolve);
    if (auto scene = AssetCast<Scene>(decoded)) scene->ResolveReferences(resolve);
    return decoded;
}

// Decodes on the calling thread and gives null for an unloaded bundle, an unknown name or a failed
// decode; only the last is logged.
AssetPtr AssetBundle::Load(const std::string& assetName, std::optional<AssetType> type) {
    if (!loaded_) return nullptr;
    auto match = Find(assetName, type);
    if (!match) return nullptr;
    if (AssetPtr cached = Cached(*match)) return cached;
    // The texture is already decoded, so only the sprite around it has to be made.
    if (match->spriteOfTexture && objects_.count(match->index)) return Adopt(*match, objects_[match->index]);
    std::string why;
    AssetPtr decoded = Decode(*data_, match->index, why);
    if (!decoded) {
        Log::Error("Failed to load asset " + assetName + " from bundle " + name() + ": " + why);
        return nullptr;
    }
    return Adopt(*match, std::move(decoded));
}

AssetPtr AssetBundle::LoadAsset(const std::string& assetName) { return Load(assetName, std::nullopt); }
AssetPtr AssetBundle::LoadAsset(const std::string& assetName, AssetType type) { return Load(assetName, type); }

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAsync(const std::string& assetName,
                                                           std::optional<AssetType> type) {
    auto request = std::make_shared<AssetBundleRequest>();
    if (!Player::Current()) {
        request->done_ = true;
        return request;
    }
    std::uint64_t session = MainThread::Session();
    // Held by the finish callback, so the bundle object outlives the job even if it is unloaded
    // meanwhile.
    auto self = shared_from_this();
    auto match = loaded_ ? Find(assetName, type) : std::nullopt;
    // Runs on the main thread for every path that posts work. The request counts as done whatever
    // happens; a stopped session, an unknown name or an unloaded bundle leaves its asset null
    // without a log entry.
    auto finish = [request, self, match, assetName](AssetPtr decoded, std::string why, bool live) {
        request->done_ = true;
        if (!live || !match || !self->loaded_) return;
        // A failed decode is no error if another load has cached the entry meanwhile; Adopt then
        // returns that object.
        if (!decoded && !self->Cached(*match)) {
            Log::Error("Failed to load asset " + assetName + " from bundle " + self->name() + ": " + why);
            return;
        }
        request->asset_ = self->Adopt(*match, std::move(decoded));
    };
    if (!match || Cached(*match) || (match->spriteOfTexture && objects_.count(match->index))) {
        // Nothing to decode: still completes on a later frame, like every load over frames.
        AssetPtr ready =
            match && match->spriteOfTexture && objects_.count(match->index) ? objects_[match->index] : nullptr;
        // For an object already cached ready is null, and Adopt inside finish returns the cached
        // one.
        Deliver(session, [finish, ready](bool live) { finish(ready, "", live); });
        return request;
    }
    // The job works from its own share of the immutable data and an index, and leaves the caches
    // to finish on the main thread.
    ThreadPool::Post([data = data_, index = match->index, session, finish] {
        std::string why;
        AssetPtr decoded = Decode(*data, index, why);
        Deliver(session, [finish, decoded, why](bool live) { finish(decoded, why, live); });
    });
    return request;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName) {
    return LoadAsync(assetName, std::nullopt);
}
std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, AssetType type) {
    return LoadAsync(assetName, type);
}

} // namespace engine
