// The base of every object loaded from a bundle: its name, its kind and whether it was destroyed.
// Assets are shared by pointer; destroying one frees its contents while holders keep a dead husk.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The kinds of asset a bundle can hold; the numbers are the type codes of the bundle file.
enum class AssetType : std::uint8_t {
    Text = 1,
    Texture = 2,
    Sprite = 3,
    Material = 4,
    Prefab = 5,
    Scene = 6,
    Manifest = 7
};

// "text", "texture", "sprite", "material", "prefab", "scene", "manifest".
const char* AssetTypeName(AssetType type);
std::optional<AssetType> ParseAssetType(std::string_view name);

class Asset {
public:
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    AssetType type() const { return type_; }

    // Frees the contents at once; the object stays as an empty, destroyed husk.
    void Destroy() {
        if (destroyed_) return;
        destroyed_ = true;
        ReleaseContents();
    }
    bool destroyed() const { return destroyed_; }

protected:
    Asset(AssetType type, std::string name) : name_(std::move(name)), type_(type) {}
    virtual void ReleaseContents() {}

private:
    std::string name_;
    AssetType type_;
    bool destroyed_ = false;
};

using AssetPtr = std::shared_ptr<Asset>;

// A reference from one asset to another, as written in the bundle: an asset name, the bundle that
// holds it (empty: the same bundle) and optionally the kind wanted. Resolved when the referring asset
// is loaded.
struct AssetRef {
    std::string bundle;
    std::string asset;
    std::optional<AssetType> type;
    bool empty() const { return asset.empty(); }
};

// The asset as T when it is one, else nothing.
template <class T> std::shared_ptr<T> AssetCast(const AssetPtr& asset) { return std::dynamic_pointer_cast<T>(asset); }

} // namespace engine
