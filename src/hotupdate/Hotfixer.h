// The hot-update engine: compares the local content version and index with the content server's,
// downloads the new files through the download component, checks and moves them into the local
// content root, saves the new version and index, and cleans up. Each step runs as its own
// thread-pool job, one at a time; downloads run on the main thread. It talks to its owner only
// through four notices, each raised where its step runs (written at each below): mostly on a
// thread-pool job, the download progress on the main thread; never on the HTTP worker, whose answers
// go on to a thread-pool job first. A listener must hand what it learns to the main thread itself.
#pragma once
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hotupdate/HotfixIndex.h"
#include "hotupdate/HotfixNotice.h"
#include "hotupdate/HotfixTextFetch.h"
#include "hotupdate/ResFileInfo.h"

namespace halvor {

class Hotfixer;

// What the engine needs of the download component; called on the main thread only. Subscribe hands
// the component's success and failure notices (with a ResFileInfo as user data) to the engine; the
// success of a download added here carries the MD5 its writer took of the finished file.
struct HotfixDownloads {
    std::function<void(std::weak_ptr<Hotfixer>)> Subscribe;
    std::function<void()> Unsubscribe;
    std::function<void(const std::string& downloadPath, const std::string& downloadUri, bool needRemoveOldFile,
                       std::shared_ptr<ResFileInfo> userData)>
        AddDownload;
    std::function<void(bool pause)> SetDownloadPause;
};

class Hotfixer : public std::enable_shared_from_this<Hotfixer> {
public:
    enum class WorkStep {
        LoadLocalVersion = 1,
        LoadRemoteVersion,
        CompareVersion,
        LoadLocalManifest,
        LoadRemoteManifest,
        CompareManifest,
        DownloadFiles,
        MoveFiles,
        SaveNewVersion,
        CleanUp
    };
    enum class CheckState { None = 1, Checking, CheckFail, Deprecated, NoUpdate, NeedUpdate };
    enum class UpdateState { None = 1, Updating, UpdateProgress, UpdateFail, UpdateSuccess };
    enum class MoveEventArg { Begin = 1, Progress, End };
    enum class CompletedEventArg { Success = 1, MoveFilesFail, SaveVersionFail };

    // Unsubscribes from the download component (on the main thread) unless the clean-up did.
    ~Hotfixer();

    // On the main thread: subscribes to the download component through `downloads`.
    static std::shared_ptr<Hotfixer> Create(std::string versionUrl, std::string manifestUrl,
                                            std::string localVersionFile, std::string localManifestFile,
                                            HotfixDownloads downloads);

    void CheckUpdate();
    void Retry();
    void StartUpdate(std::string tmpDir, std::string destDir, std::string resUrl);
    // Names of the new files, in the order they were found.
    std::vector<std::string> NewFiles() const;

    // The download component's success (with the finished file's MD5) and failure notices, on the main
    // thread.
    void OnDownloadSuccess(const std::shared_ptr<ResFileInfo>& info, const std::string& md5);
    void OnDownloadFailure(const std::shared_ptr<ResFileInfo>& info, const std::string& errorMessage);

    CheckState checkState() const { return _checkState; }
    UpdateState updateState() const { return _updateState; }

    using CheckNotice = HotfixNotice<void(CheckState, std::int64_t, std::int32_t)>;
    using UpdateNotice = HotfixNotice<void(UpdateState, float, std::int64_t, std::int64_t, std::int32_t, std::int32_t)>;
    using MoveNotice = HotfixNotice<void(MoveEventArg, float)>;
    using CompletedNotice = HotfixNotice<void(CompletedEventArg)>;
    // (state, total bytes, total count), on a thread-pool job: the comparing steps' and the
    // continuations of the version, index and signature downloads (HotfixTextFetch runs those there).
    CheckNotice OnCheck;
    // (state, progress, received bytes, total bytes, files done, files total). UpdateProgress, and the
    // UpdateSuccess after the last file, on the main thread, where a file's verified digest comes
    // back; None (the download cannot start) and the UpdateSuccess of an update with no file to
    // fetch, on the download step's thread-pool job.
    UpdateNotice OnUpdate;
    // (arg, progress), on the move step's thread-pool job.
    MoveNotice OnMove;
    // (arg), on a thread-pool job: MoveFilesFail on the move step's, SaveVersionFail on the save
    // step's, Success on the clean-up's.
    CompletedNotice HotfixCompleted;

    static const char* StepName(WorkStep step);

private:
    Hotfixer() = default;

    void Task(WorkStep step);
    void Step();
    void Fetch(const std::string& url, std::size_t maxBytes, std::function<void(const FetchResult&)> next);

    void LoadLocalVersion();
    void LoadRemoteVersion();
    void CompareVersion();
    void LoadLocalManifest();
    void LoadRemoteManifest();
    void CheckSignature(const FetchResult& index);
    void TakeRemoteManifest(const std::string& text);
    void CompareManifest();
    void DownloadFiles();
    void MoveFiles();
    void SaveNewVersion();
    void CleanUp();

    void SetCheck(CheckState state, std::int64_t bytes = 0, std::int32_t count = 0);
    void RaiseUpdate(UpdateState state, float progress, std::int64_t received, std::int64_t total, std::int32_t done,
                     std::int32_t count);
    void Download(const ResFileInfo& info, bool removeOld);
    void Failed(const std::shared_ptr<ResFileInfo>& info, const std::string& errorMessage);
    std::string TmpFile(const ResFileInfo& info) const { return _tmpDir + info.Md5 + "_tmp"; }
    // Where the download component keeps the file's partial data.
    std::string PartialFile(const ResFileInfo& info) const { return TmpFile(info) + ".download"; }

    HotfixDownloads _downloads;
    std::string _versionUrl, _manifestUrl, _localVersionFile, _localManifestFile;
    std::int32_t _localVersion = 0;
    std::int32_t _remoteVersion = 0;
    std::int32_t _deprecated = 0;
    std::string _remoteManifest;
    std::optional<HotfixIndex> _localFileMap;
    std::optional<HotfixIndex> _remoteFileMap;
    std::vector<std::string> _newFiles;
    std::vector<std::string> _deleteFiles;
    std::int64_t _newFileBytes = 0;
    std::int32_t _totalCount = 0;
    std::atomic<CheckState> _checkState{CheckState::None};
    std::atomic<UpdateState> _updateState{UpdateState::None};
    WorkStep _step = WorkStep::LoadLocalVersion;

    std::int64_t _receivedBytes = 0;
    float _receivedProgress = 0;
    std::int32_t _downCount = 0;
    std::vector<ResFileInfo> _downQueue;
    std::vector<std::string> _doneList;
    std::string _tmpDir, _destDir, _resUrl;
    bool _gaveUp = false;
    std::atomic<bool> _unsubscribed{false};
};

} // namespace halvor
