#include "framework/LoadResourceAgent.h"

#include "app/AppConst.h"
#include "assets/AssetBundleCache.h"
#include "assets/IResourceMgr.h"
#include "hotupdate/index/ResourceFileMgr.h"

namespace halvor::OrinFramework {
namespace {

// Without a resource manager the key is the bundle folder and the name joined by a slash, so "ui"
// becomes the folder name plus "/ui".
std::string BundleFileKey(const std::string& bundleName) {
    if (auto* mgr = IResourceMgr::Current()) return mgr->GetBundleFile(bundleName);
    return AppConst::AssetBundleFolderName + "/" + bundleName;
}

} // namespace

StartTaskStatus LoadResourceAgent::Start(LoadResourceTaskBase* task) {
    m_Task = task;
    m_Task->SetStartTime(LoadClock::now());
    for (const auto& dependency : m_Task->DependencyAssetNames()) {
        if (!AssetBundleCache::IsInCache(dependency)) {
            // A waiting task has not started, so its clock is cleared; the next Start sets it
            // afresh and waiting is not counted as load time.
            m_Task->SetStartTime(std::nullopt);
            return StartTaskStatus::HasToWait;
        }
    }
    const std::string& name = m_Task->AssetBundleName();
    if (s_LoadingResourceNames.count(name)) {
        m_Task->SetStartTime(std::nullopt);
        return StartTaskStatus::HasToWait;
    }
    // A cached bundle costs no load time, so 0 is reported, but it still gains one reference for
    // this task.
    if (auto cached = AssetBundleCache::GetCacheBundle(name)) {
        AssetBundleCache::AddBundleRefCnt(name, 1);
        m_Task->OnLoadAssetSuccess(this, cached, 0);
        m_Task->SetDone(true);
        return StartTaskStatus::Done;
    }
    auto info = ResourceFileMgr::GetFileInfo(BundleFileKey(name));
    if (!info) {
        m_Task->OnLoadAssetFailure(this, LoadResourceStatus::NotExist, name + " not exist");
        m_Task->SetDone(true);
        return StartTaskStatus::Done;
    }
    // Entered only after the file lookup succeeded, so the failure exit above has no name to take
    // back.
    s_LoadingResourceNames.insert(name);
    m_FileAssetBundleCreateRequest = engine::AssetBundle::LoadFromFileAsync(info->LoadPath, 0, AppConst::Offset);
    return StartTaskStatus::CanResume;
}

void LoadResourceAgent::Update(float, float) {
    if (!m_FileAssetBundleCreateRequest || !m_FileAssetBundleCreateRequest->IsDone()) return;
    auto request = m_FileAssetBundleCreateRequest;
    const std::string name = m_Task->AssetBundleName();
    if (auto bundle = request->assetBundle()) {
        s_LoadingResourceNames.erase(name);
        // The bundle is cached and counted before the task hears of it, so whatever reacts to the
        // success already finds it there.
        AssetBundleCache::AddBundleToCache(bundle, name, m_Task->DependencyAssetNames());
        AssetBundleCache::AddSingleBundleRefCount(name, 1);
        m_Task->OnLoadAssetSuccess(this, bundle, SecondsSince(m_Task->StartTime()));
        m_Task->SetDone(true);
        // Drops the request only if it is still the one just handled; a different one stored
        // meanwhile is kept.
        if (m_FileAssetBundleCreateRequest == request) m_FileAssetBundleCreateRequest.reset();
    } else {
        m_Task->OnLoadAssetFailure(this, LoadResourceStatus::NotExist, name + " not exsit!");
        s_LoadingResourceNames.erase(name);
        m_Task->SetDone(true);
        m_FileAssetBundleCreateRequest.reset();
    }
}

void LoadResourceAgent::Reset() {
    m_FileAssetBundleCreateRequest.reset();
    LoadResourceTaskBase* task = m_Task;
    m_Task = nullptr;
    if (task && task->Done() && m_OnTaskFinished) m_OnTaskFinished(task);
}

void LoadResourceAgent::Shutdown() {
    // An open still in flight gives its name back, so a later component may open the bundle.
    if (m_FileAssetBundleCreateRequest && m_Task) s_LoadingResourceNames.erase(m_Task->AssetBundleName());
    m_FileAssetBundleCreateRequest.reset();
    m_Task = nullptr;
}

} // namespace halvor::OrinFramework
