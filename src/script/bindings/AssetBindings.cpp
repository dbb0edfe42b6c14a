// Asset bundles: the resource manager and the engine's bundles and assets it hands out.
#include "assets/AltasUtils.h"
#include "assets/AssetBundleMgr.h"
#include "assets/LocalResMgr.h"
#include "assets/RefCounter.h"
#include "engine/resources/Texture.h"
#include "assets/PathUtils.h"
#include "engine/resources/AssetBundle.h"
#include "engine/scene/SceneObject.h"
#include "engine/resources/Sprite.h"
#include "engine/resources/TextAsset.h"
#include "script/ScriptNames.h"
#include "engine/resources/AssetBundleManifest.h"
#include "script/binding/Class.h"
#include "script/binding/NilAsEmpty.h"
#include "script/bindings/Bindings.h"

namespace halvor {
namespace {

// Registers Asset first and then the kinds of asset built on it, which take name and destroyed
// from that base. AssetBundle is not an Asset and so declares its own name.
void BindEngineAssets(lua_State* L) {
    lua::Class<engine::Asset>(L, EngineName("Asset"))
        .Property("name", &engine::Asset::name)
        .Property("destroyed", &engine::Asset::destroyed);
    // The bytes are handed over as a std::string, which carries its length and can therefore hold
    // zero bytes. It also makes the property a "string" in the API reference, where a vector of
    // bytes would be listed as "integer[]".
    lua::Class<engine::TextAsset>(L, EngineName("TextAsset"))
        .Base<engine::Asset>()
        .Property("text", &engine::TextAsset::text)
        .Property("bytes", [](const engine::TextAsset& t) { return std::string(t.bytes().begin(), t.bytes().end()); });
    lua::Class<engine::Texture>(L, EngineName("Texture"))
        .Base<engine::Asset>()
        .Property("width", &engine::Texture::width)
        .Property("height", &engine::Texture::height);
    // Has no members of its own; scripts see the properties of Asset and pass the sprite on to
    // other calls.
    lua::Class<engine::Sprite>(L, EngineName("Sprite")).Base<engine::Asset>();
    // LoadAsset goes through a lambda that fixes the script's side to a single name argument. The
    // other methods are bound directly.
    lua::Class<engine::AssetBundle>(L, EngineName("AssetBundle"))
        .Property("name", &engine::AssetBundle::name)
        .Property("isLoaded", &engine::AssetBundle::isLoaded)
        .Method("Contains", &engine::AssetBundle::Contains)
        .Method("GetAllAssetNames", &engine::AssetBundle::GetAllAssetNames)
        .Method("LoadAsset", [](engine::AssetBundle& b, const std::string& name) { return b.LoadAsset(name); })
        .Method("Unload", &engine::AssetBundle::Unload);
}

} // namespace

// Registers the engine's asset types first, then the managers that hand them out, and last the
// path and sprite helpers. IResourceMgr carries the shared loading methods, so the two managers
// below it list just their additions.
void BindAssets(lua_State* L) {
    BindEngineAssets(L);
    lua::Class<engine::AssetBundleManifest>(L, EngineName("AssetBundleManifest"))
        .Method("GetAllAssetBundles", &engine::AssetBundleManifest::GetAllAssetBundles)
        .Method("GetDirectDependencies", &engine::AssetBundleManifest::GetDirectDependencies)
        .Method("GetAllDependencies", &engine::AssetBundleManifest::GetAllDependencies);
    // Callbacks are optional in the script signatures but not in C++, so the lambdas replace a
    // missing one with an empty callback. Loads wrapped in NilAsEmpty need a function pointer: the
    // + before a lambda converts it to one, which works only while the lambda captures nothing.
    lua::Class<IResourceMgr>(L, "IResourceMgr")
        .Property("AssetBundleManifest", &IResourceMgr::AssetBundleManifest)
        .Method("LoadAssetBundle", [](IResourceMgr& m, const std::string& name) { return m.LoadAssetBundle(name); })
        .Method("UnloadAsset", &IResourceMgr::UnloadAsset)
        .Method("UnloadAssetBundle", &IResourceMgr::UnloadAssetBundle)
        .Method("UnloadSceneBundle", &IResourceMgr::UnloadSceneBundle)
        .Method("Reset", &IResourceMgr::Reset)
        .Method("Clear", &IResourceMgr::Clear)
        .Method("GetBundleFile", &IResourceMgr::GetBundleFile)
        .Method("GetBundleFileName", &IResourceMgr::GetBundleFileName)
        // A nil name is an empty one: the loads refuse it with false or nil. A load's callback may be left
        // out (nil): the asset is loaded and held all the same.
        .Method("LoadAsset", lua::NilAsEmpty(+[](IResourceMgr& m, const std::string& path,
                                                std::optional<IResourceMgr::ObjectCallback> onLoadEnd) {
                    return m.LoadAsset(path, onLoadEnd.value_or(IResourceMgr::ObjectCallback{}));
                }))
        .Method("LoadAssetInBundle",
                lua::NilAsEmpty(+[](IResourceMgr& m, const std::string& asset, const std::string& bundle,
                                    std::optional<IResourceMgr::ObjectCallback> onLoadEnd) {
                    // asset comes before bundle, the same order as in LoadSpriteInAtlas.
                    return m.LoadAssetInBundle(asset, bundle, onLoadEnd.value_or(IResourceMgr::ObjectCallback{}));
                }))
        .Method("LoadSpriteInAtlas",
                lua::NilAsEmpty(+[](IResourceMgr& m, const std::string& asset, const std::string& bundle,
                                    std::optional<IResourceMgr::SpriteCallback> onLoadEnd) {
                    return m.LoadSpriteInAtlas(asset, bundle, onLoadEnd.value_or(IResourceMgr::SpriteCallback{}));
                }))
        .Method("LoadSpriteInAtlasImmediately", lua::NilAsEmpty(&IResourceMgr::LoadSpriteInAtlasImmediately))
        .Method("LoadAssetImmediately", lua::NilAsEmpty(&IResourceMgr::LoadAssetImmediately))
        .Method("LoadAssetInBundleImmediately", lua::NilAsEmpty(&IResourceMgr::LoadAssetInBundleImmediately))
        .Method("LoadSpriteAsset", lua::NilAsEmpty(+[](IResourceMgr& m, const std::string& path,
                                                      std::optional<IResourceMgr::SpriteCallback> onLoadEnd) {
                    return m.LoadSpriteAsset(path, onLoadEnd.value_or(IResourceMgr::SpriteCallback{}));
                }))
        .Method("LoadSpriteAssetImmediately", lua::NilAsEmpty(&IResourceMgr::LoadSpriteAssetImmediately))
        .Method("UnloadSpriteAsset", &IResourceMgr::UnloadSpriteAsset)
        .Method("LoadAssetBundle",
                [](IResourceMgr& m, const std::string& name, std::optional<IResourceMgr::DoneCallback> onLoadEnd) {
                    // Second entry under the name LoadAssetBundle. The one above takes a name
                    // alone and calls the C++ overload without a callback; this one calls the
                    // overload with a DoneCallback. Neither is wrapped in NilAsEmpty, so the rule
                    // for nil names does not extend to them.
                    return m.LoadAssetBundle(name, onLoadEnd.value_or(IResourceMgr::DoneCallback{}));
                })
        .Method("LoadSceneBundle", lua::NilAsEmpty(+[](IResourceMgr& m, const std::string& path,
                                                      std::optional<IResourceMgr::DoneCallback> onLoadEnd) {
                    return m.LoadSceneBundle(path, onLoadEnd.value_or(IResourceMgr::DoneCallback{}));
                }));
    // Adds what is specific to bundles to the methods of IResourceMgr. No constructor is bound, so
    // scripts use a manager they are given.
    lua::Class<AssetBundleMgr>(L, "AssetBundleMgr")
        .Base<IResourceMgr>()
        .Method("Init", &AssetBundleMgr::Init)
        .Method("HaveBundle", &AssetBundleMgr::HaveBundle)
        .Method("GetAssetBundleAsync",
                [](AssetBundleMgr& m, const std::string& name, std::optional<AssetBundleMgr::BundleAction> onLoadEnd) {
                    // The form with one callback; the C++ call then falls back on its own handling
                    // for the omitted onLoading argument.
                    return m.GetAssetBundleAsync(name, onLoadEnd.value_or(AssetBundleMgr::BundleAction{}));
                })
        .Method("GetAssetBundleAsync",
                [](AssetBundleMgr& m, const std::string& name, std::optional<AssetBundleMgr::BundleAction> onLoadEnd,
                   std::optional<AssetBundleMgr::BundleAction> onLoading) {
                    // With three arguments, either callback may be nil on its own:
                    // GetAssetBundleAsync(name, nil, f) passes an empty onLoadEnd and f as
                    // onLoading. The order matters, as both have the same type and a swap would
                    // compile.
                    return m.GetAssetBundleAsync(name, onLoadEnd.value_or(AssetBundleMgr::BundleAction{}),
                                                 onLoading.value_or(AssetBundleMgr::BundleAction{}));
                })
        .Method("IsLoading", &AssetBundleMgr::IsLoading)
        .Method("LoadTextAsset", lua::NilAsEmpty(+[](AssetBundleMgr& m, const std::string& path,
                                                    std::optional<IResourceMgr::TextCallback> onLoadEnd) {
                    return m.LoadTextAsset(path, onLoadEnd.value_or(IResourceMgr::TextCallback{}));
                }))
        .Method("LoadTextAssetImmediately", lua::NilAsEmpty(&AssetBundleMgr::LoadTextAssetImmediately));
    // Unlike AssetBundleMgr, scripts can construct this one, without arguments. StartScenePath is
    // bound by the address of the variable, not through accessor functions. The two ShowEntity
    // forms differ by the group argument and require a callback, while HideEntity takes the object
    // alone and passes an empty second argument to C++.
    lua::Class<LocalResMgr>(L, "LocalResMgr")
        .Base<IResourceMgr>()
        .StaticField("StartScenePath", &LocalResMgr::StartScenePath)
        .Constructor<>()
        .Method("Init", &LocalResMgr::Init)
        .Method("LoadAssetWithBundleImmediately", &LocalResMgr::LoadAssetWithBundleImmediately)
        .Method("ShowEntity", [](LocalResMgr& m, const std::string& path,
                                 const LocalResMgr::ShowCallback& cb) { m.ShowEntity(path, cb); })
        .Method("ShowEntity", [](LocalResMgr& m, const std::string& path, const std::string& group,
                                 const LocalResMgr::ShowCallback& cb) { m.ShowEntity(path, group, cb); })
        .Method("HideEntity", [](LocalResMgr& m, engine::SceneObject* o) { m.HideEntity(o, {}); });
    // A Behaviour of which scripts see just the file path, through a setter and a getter method
    // and not as a property.
    lua::Class<RefCounter>(L, "RefCounter")
        .Base<engine::Behaviour>()
        .Method("SetFilePath", &RefCounter::SetFilePath)
        .Method("GetFilePath", &RefCounter::GetFilePath);
    lua::StaticClass(L, "AltasUtils").StaticMethod("CreateSpriteFromTexture", &AltasUtils::CreateSpriteFromTexture);
    // PathToBundleName has a one-string and a two-string overload, so each needs a cast to name
    // the one meant; the cast result is a function pointer that NilAsEmpty can take. GetAssetName
    // is bound without that wrapper, so the nil rule does not cover it.
    lua::StaticClass(L, "PathUtils")
        .Constant("OnlinePrefix", PathUtils::OnlinePrefix)
        .Constant("MorvaPrefix", PathUtils::MorvaPrefix)
        // A nil path or name gives no name, as an empty one does.
        .StaticMethod("PathToBundleName", lua::NilAsEmpty(static_cast<std::string (*)(const std::string&)>(
                                              &PathUtils::PathToBundleName)))
        .StaticMethod("PathToBundleName",
                      lua::NilAsEmpty(static_cast<std::string (*)(const std::string&, const std::string&)>(
                          &PathUtils::PathToBundleName)))
        .StaticMethod("ToChannelBundleName", lua::NilAsEmpty(&PathUtils::ToChannelBundleName))
        .StaticMethod("GetAssetName", &PathUtils::GetAssetName);
}

} // namespace halvor
