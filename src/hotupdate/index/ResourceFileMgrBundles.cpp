// The bundle openers of the resource file index. Every indexed bundle is encoded: the engine skips the
// header of AppConst::Offset bytes.
#include "app/AppConst.h"
#include "engine/resources/AssetBundle.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace halvor {

std::shared_ptr<engine::AssetBundle> ResourceFileMgr::LoadAssetBundle(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::LoadAssetBundle");
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return engine::AssetBundle::LoadFromFile(info->LoadPath, 0, AppConst::Offset);
}

std::shared_ptr<engine::AssetBundleCreateRequest> ResourceFileMgr::LoadAssetBundleAsync(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::LoadAssetBundleAsync");
    engine::Log::Info("LoadAssetBundleAsync : " + fileName);
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return engine::AssetBundle::LoadFromFileAsync(info->LoadPath, 0, AppConst::Offset);
}

std::shared_ptr<engine::HttpRequest> ResourceFileMgr::LoadAssetBundleWWW(const std::string& fileName) {
    engine::MainThread::Check("ResourceFileMgr::LoadAssetBundleWWW");
    auto info = GetFileInfo(fileName);
    if (!info) return nullptr;
    return engine::HttpRequest::Get(info->InStreamingAssets ? info->LoadPath : "file://" + info->LoadPath);
}

} // namespace halvor
