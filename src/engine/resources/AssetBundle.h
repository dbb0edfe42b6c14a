// Asset bundles: files of typed, named assets. A bundle opens at once or over frames (the file is read
// and checked off the main thread); its assets load at once or over frames and stay shared until the
// bundle is unloaded. The engine keeps the list of open bundles; two open bundles never share a name.
//
// File format. A bundle file may start with any number of bytes the engine skips (the caller gives the
// offset); the bundle data follows, to the end of the file. All integers are little-endian.
//
//   bundle data:  "HVBN"            4 bytes, magic
//                 version           u16 = 1
//                 reserved          u16 = 0
//                 table size T      u32
//                 table             T bytes
//                 payload area      every byte after the table
//   table:        bundle name       u16 length + UTF-8 bytes (not empty)
//                 asset count       u32
//                 asset entries     count times:
//                   type            u8  (AssetType: 1 text, 2 texture, 3 sprite, 4 material, 5 prefab,
//                                        6 scene, 7 manifest)
//                   storage         u8  (0 stored as is, 1 zlib stream)
//                   name            u16 length + bytes (not empty)
//                   path            u16 length + bytes (the content path it was built from; may be empty)
//                   offset          u32 (from the start of the payload area)
//                   stored size     u32
//                   size            u32 (once unpacked; equal to the stored size when stored as is)
//
// The table must fill exactly T bytes and every payload must lie inside the payload area; anything
// else (and a payload that unpacks to another size, or beyond MaxAssetSize) is refused, never read.
// Payloads: text: the bytes; texture: a PNG or JPEG file; sprite: JSON { "texture": ref, "rect":
// [x, y, w, h], "pivot": [x, y] }; material: JSON { "shader": s, "floats": {}, "colors": {n: [r,g,b,a]},
// "vectors": {n: [x,y,z,w]}, "textures": {n: ref} }; prefab: a template (Prefab.h); scene: Scene.h;
// manifest: AssetBundleManifest.h. A ref is { "asset": name, "bundle": bundle name } ("bundle" left
// out: the same bundle); a ref into another bundle resolves only while that bundle is open.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/resources/Asset.h"
#include "engine/scene/AsyncOperation.h"

namespace engine {

class AssetBundle;
struct BundleData;

// An open that completes on a later frame; assetBundle() is empty and error() says why on failure.
class AssetBundleCreateRequest : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    const std::string& error() const { return error_; }

private:
    friend class AssetBundle;
    bool done_ = false;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
};

// An asset load that completes on a later frame; asset() is empty on failure.
class AssetBundleRequest : public AsyncOperation {
public:
    bool IsDone() const override { return done_; }
    const AssetPtr& asset() const { return asset_; }

private:
    friend class AssetBundle;
    bool done_ = false;
    AssetPtr asset_;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    static constexpr std::uint32_t MaxAssetSize = 256u * 1024 * 1024;
    static constexpr std::uint64_t MaxBundleSize = 2ull * 1024 * 1024 * 1024;

    // Opens the file's bundle data starting `offset` bytes in. A non-zero crc must equal the CRC-32 of
    // the bundle data. Nothing (and the reason in error, which is also logged) on failure.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path, std::uint32_t crc = 0,
                                                     std::uint64_t offset = 0, std::string* error = nullptr);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::vector<std::uint8_t> data, std::uint32_t crc = 0,
                                                       std::string* error = nullptr);
    // The same, completing on a later frame at the earliest. Needs a running Player.
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path, std::uint32_t crc = 0,
                                                                       std::uint64_t offset = 0);

    // Every bundle open now, in opening order. An open bundle stays open until Unload.
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    ~AssetBundle();
    const std::string& name() const;
    bool isLoaded() const { return loaded_; }

    // Matches an asset's name or its content path, ignoring ASCII letter case.
    bool Contains(const std::string& assetName) const;
    // The content paths of every asset (its name where it has no path), in file order.
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;

    // The same object for every load of one asset until the bundle is unloaded. Nothing when missing,
    // unreadable or after Unload. A sprite asked of a texture is a sprite over the whole texture.
    AssetPtr LoadAsset(const std::string& assetName);
    AssetPtr LoadAsset(const std::string& assetName, AssetType type);
    template <class T> std::shared_ptr<T> LoadAsset(const std::string& assetName) {
        return AssetCast<T>(LoadAsset(assetName, T::StaticType));
    }
    // Decoded off the main thread; completes on a later frame.
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName);
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(const std::string& assetName, AssetType type);

    // Closes the bundle. With unloadAllLoadedObjects every asset loaded from it is destroyed;
    // without, they stay usable on their own.
    void Unload(bool unloadAllLoadedObjects);

    explicit AssetBundle(std::shared_ptr<const BundleData> data); // use the Load functions

private:
    struct Match {
        std::size_t index;
        bool spriteOfTexture;
    };
    static std::shared_ptr<AssetBundle> Register(std::shared_ptr<const BundleData> data, std::string* error);
    std::optional<Match> Find(const std::string& assetName, std::optional<AssetType> type) const;
    AssetPtr Load(const std::string& assetName, std::optional<AssetType> type);
    std::shared_ptr<AssetBundleRequest> LoadAsync(const std::string& assetName, std::optional<AssetType> type);
    AssetPtr Adopt(const Match& match, AssetPtr decoded);
    AssetPtr Cached(const Match& match) const;
    AssetPtr Resolve(const AssetRef& ref);

    std::shared_ptr<const BundleData> data_;
    bool loaded_ = true;
    std::map<std::size_t, AssetPtr> objects_;
    std::map<std::size_t, AssetPtr> textureSprites_;
};

} // namespace engine
