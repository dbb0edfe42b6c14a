// The bundle openers of the resource file index.
#include "app/AppConst.h"
#include "assets/LoadResource.h"
#include "engine/HttpRequest.h"
#include "engine/Log.h"
#include "hotupdate/ResourceFileMgr.h"

namespace halvor {

// A name without an index entry gives null and nothing is opened. The flag and AppConst::Offset
// match those of LoadAssetBundleAsync, so change both together.
std::shared_ptr<engine::AssetBundle> ResourceFileMgr::LoadAssetBundle(const std::string& fileName) {
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return Utility::LoadResource::LoadAssetBundle(info->LoadPath, true, AppConst::Offset);
}

std::shared_ptr<engine::AssetBundleCreateRequest> ResourceFileMgr::LoadAssetBundleAsync(const std::string& fileName) {
    engine::Log::Info("LoadAssetBundleAsync : " + fileName);
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return Utility::LoadResource::LoadAssetBundleAsync(info->LoadPath, true, AppConst::Offset);
}

std::shared_ptr<engine::HttpRequest> ResourceFileMgr::LoadAssetBundleWWW(const std::string& fileName) {
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return engine::HttpRequest::Get(info->InStreamingAssets ? info->LoadPath : "file://" + info->LoadPath);
}

} // namespace halvor
