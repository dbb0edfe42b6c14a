/*
 * Runs the hot update as a chain of steps on pool workers: compare versions, compare indexes,
 * download, move the files into place, save the index and version, clean up. Each step leaves its
 * results in members and ends by posting the next step or raising a notice. The chain rests after
 * NeedUpdate until StartUpdate is called. Downloads are requested and answered on the main thread,
 * and the last good answer hands control back to the workers. The version file is written last, so
 * an update that stops earlier is found again by the next check.
 */
#include "hotupdate/Hotfixer.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include <fmt/format.h>

#include "app/EventManager.h"
#include "app/Events.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/io/FileWriter.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/ThreadPool.h"
#include "hotupdate/IndexSignature.h"

namespace halvor {
namespace fs = std::filesystem;

namespace {

// A failure with exactly this text makes the retry pass removeOld as true. Status 416 means the
// requested byte range cannot be served, for example because it starts past the end of the file,
// so asking for the same range again would fail again.
const char* const RangeNotSatisfiable = "HTTP/1.1 416 Range Not Satisfiable";

// The cache-busting number: local time in whole seconds since 1970-01-01 00:00, rounded.
long long LocalSecondsNow() {
    using namespace std::chrono;
    auto millis = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    std::time_t now = static_cast<std::time_t>(millis / 1000);
    std::tm local{};
    localtime_r(&now, &local);
    // Adding 500 before the division rounds to the nearest second: 1500 ms gives 2, 1499 ms gives
    // 1. The offset then shifts UTC to local time, 3600 for a zone one hour ahead.
    return (millis + 500) / 1000 + local.tm_gmtoff;
}

} // namespace

// Objects are made only as shared_ptr because Task and Fetch call shared_from_this. Subscribe
// comes last, when the members are filled, and receives a weak reference, so the download handlers
// do not keep the engine alive.
std::shared_ptr<Hotfixer> Hotfixer::Create(std::string versionUrl, std::string manifestUrl,
                                           std::string localVersionFile, std::string localManifestFile,
                                           HotfixDownloads downloads) {
    engine::MainThread::Check("Hotfixer::Create");
    std::shared_ptr<Hotfixer> fix(new Hotfixer());
    fix->_versionUrl = std::move(versionUrl);
    fix->_manifestUrl = std::move(manifestUrl);
    fix->_localVersionFile = std::move(localVersionFile);
    fix->_localManifestFile = std::move(localManifestFile);
    fix->_downloads = std::move(downloads);
    if (fix->_downloads.Subscribe) fix->_downloads.Subscribe(fix);
    return fix;
}

// The posted function may run after this object is gone; the one from DownloadsThrough captures
// only the connections. The exchange on _unsubscribed keeps CleanUp and the destructor from both
// posting it.
Hotfixer::~Hotfixer() {
    // The last owner may be a worker job; the component belongs to the main thread.
    if (_downloads.Unsubscribe && !_unsubscribed.exchange(true)) engine::MainThread::Post(_downloads.Unsubscribe);
}

const char* Hotfixer::StepName(WorkStep step) {
    switch (step) {
    case WorkStep::LoadLocalVersion: return "LoadLocalVersion";
    case WorkStep::LoadRemoteVersion: return "LoadRemoteVersion";
    case WorkStep::CompareVersion: return "CompareVersion";
    case WorkStep::LoadLocalManifest: return "LoadLocalManifest";
    case WorkStep::LoadRemoteManifest: return "LoadRemoteManifest";
    case WorkStep::CompareManifest: return "CompareManifest";
    case WorkStep::DownloadFiles: return "DownloadFiles";
    case WorkStep::MoveFiles: return "MoveFiles";
    case WorkStep::SaveNewVersion: return "SaveNewVersion";
    case WorkStep::CleanUp: return "CleanUp";
    }
    return "";
}

void Hotfixer::CheckUpdate() {
    // The exchange lets just one of several simultaneous callers start a check; the others return
    // without a notice.
    CheckState expected = _checkState;
    if (expected == CheckState::Checking || !_checkState.compare_exchange_strong(expected, CheckState::Checking))
        return;
    Task(WorkStep::LoadLocalVersion);
}

void Hotfixer::Retry() { CheckUpdate(); }

// Names come in the order of the remote index. The list is empty before an index has been compared
// and again after CleanUp, which drops both the digests and the map.
std::vector<std::string> Hotfixer::NewFiles() const {
    std::vector<std::string> names;
    if (!_remoteFileMap) return names;
    for (const auto& md5 : _newFiles)
        if (const ResFileInfo* info = _remoteFileMap->Find(md5)) names.push_back(info->FileName);
    return names;
}

// ---- Step runner ----

void Hotfixer::Task(WorkStep step) {
    // A step must call Task last: this overwrites _step, and the posted step may start on another
    // worker before the current one has returned. The captured self keeps the engine alive until
    // the step has run.
    _step = step;
    engine::ThreadPool::Post([self = shared_from_this()] { self->Step(); });
}

void Hotfixer::Step() {
    engine::Log::Info(std::string("_step_step_step_step_step : ") + StepName(_step));
    switch (_step) {
    case WorkStep::LoadLocalVersion: LoadLocalVersion(); break;
    case WorkStep::LoadRemoteVersion: LoadRemoteVersion(); break;
    case WorkStep::CompareVersion: CompareVersion(); break;
    case WorkStep::LoadLocalManifest: LoadLocalManifest(); break;
    case WorkStep::LoadRemoteManifest: LoadRemoteManifest(); break;
    case WorkStep::CompareManifest: CompareManifest(); break;
    case WorkStep::DownloadFiles: DownloadFiles(); break;
    case WorkStep::MoveFiles: MoveFiles(); break;
    case WorkStep::SaveNewVersion: SaveNewVersion(); break;
    case WorkStep::CleanUp: CleanUp(); break;
    }
}

// `next` may capture a bare `this`, since the closure around it holds self. If `next` throws on a
// good result it is called a second time with a failed one, so it must handle !ok without
// throwing; this turns an exception in a check into CheckFail instead of losing it on the worker.
void Hotfixer::Fetch(const std::string& url, std::size_t maxBytes, std::function<void(const FetchResult&)> next) {
    HotfixTextFetch::Fetch(url + "?t=" + std::to_string(LocalSecondsNow()), maxBytes,
                           [self = shared_from_this(), next = std::move(next)](FetchResult result) {
                               if (!result.ok) return next(result);
                               try {
                                   next(result);
                               } catch (const std::exception& e) {
                                   FetchResult failed;
                                   failed.error = e.what();
                                   next(failed);
                               }
                           });
}

void Hotfixer::SetCheck(CheckState state, std::int64_t bytes, std::int32_t count) {
    // The state is stored before the notice goes out, so a listener may call StartUpdate straight
    // from the NeedUpdate notice and pass its test.
    _checkState = state;
    if (OnCheck.HasListeners()) OnCheck.Raise(state, bytes, count);
}

// ---- Check ----

void Hotfixer::LoadLocalVersion() {
    // A missing version file reads as 0, so any positive remote version counts as newer.
    _localVersion = ParseInt32Or(engine::ReadFileText(_localVersionFile).value_or(""), 0);
    Task(WorkStep::LoadRemoteVersion);
}

void Hotfixer::LoadRemoteVersion() {
    Fetch(_versionUrl, HotfixTextFetch::VersionMaxBytes, [this](const FetchResult& r) {
        if (!r.ok) return SetCheck(CheckState::CheckFail);
        _deprecated = 0;
        std::vector<std::string> parts;
        // Splits at commas: "12,1" gives version 12 and deprecated 1, while "12" gives version 12
        // alone. The loop pushes before it can end, so parts[0] exists even for an empty answer.
        for (std::size_t from = 0;;) {
            std::size_t comma = r.text.find(',', from);
            parts.push_back(r.text.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
            if (comma == std::string::npos) break;
            from = comma + 1;
        }
        _remoteVersion = ParseInt32Or(parts[0], 0);
        // The flag is read only when there are exactly two parts; otherwise it stays at the 0 set
        // above.
        if (parts.size() == 2) _deprecated = ParseInt32Or(parts[1], 0);
        Task(WorkStep::CompareVersion);
    });
}

void Hotfixer::CompareVersion() {
    // Tested before the versions, so a deprecated application is reported even when its content is
    // up to date.
    if (_deprecated == 1) return SetCheck(CheckState::Deprecated);
    if (_localVersion < _remoteVersion) return Task(WorkStep::LoadLocalManifest);
    SetCheck(CheckState::NoUpdate);
}

void Hotfixer::LoadLocalManifest() {
    // Starts from an empty index, which stays when the file is missing or does not parse. Every
    // remote entry then counts as new and nothing is listed for deletion.
    _localFileMap = HotfixIndex();
    if (auto text = engine::ReadFileText(_localManifestFile)) {
        std::string error;
        if (auto parsed = HotfixIndex::Parse(*text, &error))
            _localFileMap = std::move(parsed);
        else
            engine::Log::Info("eee : " + error);
    }
    Task(WorkStep::LoadRemoteManifest);
}

void Hotfixer::LoadRemoteManifest() {
    Fetch(_manifestUrl, HotfixTextFetch::IndexMaxBytes, [this](const FetchResult& r) {
        if (!r.ok) return SetCheck(CheckState::CheckFail);
        // With a key configured the index is not parsed until its signature has been verified.
        if (!Settings::Current().indexPublicKey.empty()) return CheckSignature(r);
        TakeRemoteManifest(r.text);
    });
}

// Content can carry scripts: with a publisher key configured, only a signed index is taken.
void Hotfixer::CheckSignature(const FetchResult& index) {
    // Bytes and text are copied because `index` belongs to the first fetch, whose result may be
    // gone when the signature arrives. The signature is checked over the bytes as received, while
    // the decoded text is what gets parsed.
    Fetch(_manifestUrl + ".sig", HotfixTextFetch::SignatureMaxBytes,
          [this, bytes = index.bytes, text = index.text](const FetchResult& r) {
              std::string why;
              if (!r.ok)
                  why = "cannot fetch the signature: " + r.error;
              else if (!IndexSignature::Verify(Settings::Current().indexPublicKey, bytes, r.text, &why))
                  why = "refused: " + why;
              // Both failure branches put a prefix into `why`, so it is empty only when
              // verification succeeded.
              if (!why.empty()) {
                  engine::Log::Error("files.txt.sig " + why);
                  return SetCheck(CheckState::CheckFail);
              }
              TakeRemoteManifest(text);
          });
}

void Hotfixer::TakeRemoteManifest(const std::string& text) {
    std::string error;
    auto parsed = HotfixIndex::Parse(text, &error);
    if (!parsed) {
        engine::Log::Error("LoadRemoteManifest : " + error);
        return SetCheck(CheckState::CheckFail);
    }
    _remoteFileMap = std::move(parsed);
    // The text is kept beside the parsed map because it is later written out as the new local
    // index.
    _remoteManifest = text;
    Task(WorkStep::CompareManifest);
}

void Hotfixer::CompareManifest() {
    _newFiles.clear();
    _deleteFiles.clear();
    _newFileBytes = 0;
    // Files are matched by digest, not by name. With a=1, b=2 locally and a=1, b=3 remotely,
    // digest 3 is to be fetched and the name b lands in the delete list, from which MoveFiles
    // takes it out again.
    for (const auto& info : _remoteFileMap->entries()) {
        if (_localFileMap->Contains(info.Md5)) continue;
        _newFiles.push_back(info.Md5);
        _newFileBytes += info.Size;
    }
    _totalCount = static_cast<std::int32_t>(_newFiles.size());
    for (const auto& info : _localFileMap->entries())
        if (!_remoteFileMap->Contains(info.Md5)) _deleteFiles.push_back(info.FileName);
    // The local index is needed only for this comparison; another check loads it anew.
    _localFileMap.reset();
    if (!_newFiles.empty()) return SetCheck(CheckState::NeedUpdate, _newFileBytes, _totalCount);
    // Nothing to fetch: the new index and version are saved as they are, the version last.
    bool saved = engine::WriteFileReplacing(_localManifestFile, _remoteManifest) &&
                 engine::WriteFileReplacing(_localVersionFile, std::to_string(_remoteVersion));
    SetCheck(saved ? CheckState::NoUpdate : CheckState::CheckFail);
}

// ---- Download ----

void Hotfixer::StartUpdate(std::string tmpDir, std::string destDir, std::string resUrl) {
    // Only NeedUpdate guarantees that the remote index and the list of new files are there for the
    // steps that follow.
    if (_checkState != CheckState::NeedUpdate) return;
    _tmpDir = std::move(tmpDir);
    _destDir = std::move(destDir);
    _resUrl = std::move(resUrl);
    Task(WorkStep::DownloadFiles);
}

void Hotfixer::RaiseUpdate(UpdateState state, float progress, std::int64_t received, std::int64_t total,
                           std::int32_t done, std::int32_t count) {
    if (OnUpdate.HasListeners()) OnUpdate.Raise(state, progress, received, total, done, count);
}

void Hotfixer::DownloadFiles() {
    std::error_code ec;
    fs::create_directories(_tmpDir, ec);
    if (ec || !_remoteFileMap || !_downloads.AddDownload) {
        _updateState = UpdateState::None;
        return RaiseUpdate(UpdateState::None, 0, 0, 0, 0, 0);
    }
    // The check state stays NeedUpdate during the download, so StartUpdate can post this step
    // again; a run that finds Updating returns before it clears the queue and counts in use.
    if (_updateState == UpdateState::Updating) return;
    _updateState = UpdateState::Updating;
    _downQueue.clear();
    _doneList.clear();
    _downCount = 0;
    for (const auto& md5 : _newFiles)
        if (const ResFileInfo* info = _remoteFileMap->Find(md5))
            _downQueue.push_back({info->FileName, info->Md5, info->Size, 0});
    // With nothing to request no success notice would ever arrive to start the move, so the step
    // posts it itself.
    if (_downQueue.empty()) {
        _updateState = UpdateState::UpdateSuccess;
        RaiseUpdate(UpdateState::UpdateSuccess, 0, 0, 0, 0, 0);
        return Task(WorkStep::MoveFiles);
    }
    // The download component belongs to the main thread.
    bool posted = engine::MainThread::Post([self = shared_from_this(), queue = _downQueue] {
        // Works on its own copy of the queue, so the requests do not depend on the member. Each
        // starts with retry count 0.
        for (const auto& info : queue) self->Download(info, false);
    });
    // A refused post means no request will be made; going back to None lets a later StartUpdate
    // try again.
    if (!posted) {
        _updateState = UpdateState::None;
        RaiseUpdate(UpdateState::None, 0, 0, 0, 0, 0);
    }
}

void Hotfixer::Download(const ResFileInfo& info, bool removeOld) {
    // The shared ResFileInfo travels with the request and comes back in its notice, which is how
    // the retry count survives from one attempt to the next.
    _downloads.AddDownload(TmpFile(info), _resUrl + NameWithDigest(info.FileName, info.Md5), removeOld,
                           std::make_shared<ResFileInfo>(info));
}

void Hotfixer::OnDownloadSuccess(const std::shared_ptr<ResFileInfo>& info, const std::string& md5) {
    engine::MainThread::Check("Hotfixer::OnDownloadSuccess");
    // Notices of other transfers may still arrive after giving up; they must neither count nor
    // start retries.
    if (!info || _gaveUp) return;
    // A file is only installed when its bytes are the ones the index names; the download's writer
    // hashed them on its way to disk, so nothing is read again here.
    if (md5 != info->Md5) {
        std::error_code ec;
        // The partial file goes as well, so the retry does not continue from bytes that already
        // gave a wrong digest.
        fs::remove(PartialFile(*info), ec);
        return Failed(info, "MD5 mismatch of " + info->FileName);
    }
    const ResFileInfo* entry = _remoteFileMap ? _remoteFileMap->Find(info->Md5) : nullptr;
    const std::int64_t size = entry ? entry->Size : info->Size;
    _doneList.push_back(info->Md5);
    _receivedBytes += size;
    // With 400 bytes to fetch and 100 received this is 0.25. A total of 0, when all the new files
    // are empty, reports 1 instead of dividing by zero.
    _receivedProgress =
        _newFileBytes > 0 ? static_cast<float>(_receivedBytes) / static_cast<float>(_newFileBytes) : 1.0f;
    _downCount += 1;
    RaiseUpdate(UpdateState::UpdateProgress, _receivedProgress, size, size, _downCount, _totalCount);
    // Retries do not change the queue's size and only verified files raise the count, so the move
    // begins once, after the last file has passed.
    if (_downCount == static_cast<std::int32_t>(_downQueue.size())) {
        _updateState = UpdateState::UpdateSuccess;
        RaiseUpdate(UpdateState::UpdateSuccess, 0, 0, 0, 0, 0);
        Task(WorkStep::MoveFiles);
    }
}

void Hotfixer::OnDownloadFailure(const std::shared_ptr<ResFileInfo>& info, const std::string& errorMessage) {
    engine::MainThread::Check("Hotfixer::OnDownloadFailure");
    if (!info || _gaveUp) return;
    Failed(info, errorMessage);
}

void Hotfixer::Failed(const std::shared_ptr<ResFileInfo>& info, const std::string& errorMessage) {
    std::error_code ec;
    fs::remove(TmpFile(*info), ec);
    // Counts 0, 1 and 2 are retried and 3 gives up, so a file gets four attempts in all. Giving up
    // is announced through the event manager, not through OnUpdate.
    if (info->RetryCount > 2) {
        _gaveUp = true;
        if (_downloads.SetDownloadPause) _downloads.SetDownloadPause(true);
        EventManager::Shared().QueueSimpleEvent(Events::DownloadFailByThreeTimes);
        return;
    }
    engine::Log::Info(fmt::format("retrydownload : {0},  time : {1} , failed by : {2}",
                                  _resUrl + NameWithDigest(info->FileName, info->Md5), info->RetryCount + 1,
                                  errorMessage));
    // A copy is changed because the original is still shared with the notice being handled.
    ResFileInfo again = *info;
    again.RetryCount += 1;
    Download(again, errorMessage == RangeNotSatisfiable);
}

// ---- Move, save, clean up ----

void Hotfixer::MoveFiles() {
    if (OnMove.HasListeners()) OnMove.Raise(MoveEventArg::Begin, 0);
    // The file system calls here are the throwing ones, so any failure ends in the one catch
    // below. The index and version are then not saved, and a later check compares against the old
    // index again.
    try {
        fs::create_directories(_destDir);
        const std::size_t n = _newFiles.size();
        for (std::size_t i = 0; i < n; ++i) {
            const ResFileInfo* info = _remoteFileMap->Find(_newFiles[i]);
            if (!info) throw std::runtime_error("no index entry for " + _newFiles[i]);
            // A changed file is in both lists, its old digest having put its name among the
            // deletions. Without this, CleanUp would delete the file just installed.
            std::erase(_deleteFiles, info->FileName);
            fs::path dest = fs::path(_destDir) / info->FileName;
            fs::create_directories(dest.parent_path());
            fs::remove(dest);
            // A rename does not copy between file systems, so the temporary and destination
            // directories must be on the same one; otherwise it throws.
            fs::rename(TmpFile(*info), dest);
            if (OnMove.HasListeners())
                OnMove.Raise(MoveEventArg::Progress, static_cast<float>(i + 1) / static_cast<float>(n));
        }
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("MoveFiles Exception : ") + e.what());
        if (HotfixCompleted.HasListeners()) HotfixCompleted.Raise(CompletedEventArg::MoveFilesFail);
        return;
    }
    if (OnMove.HasListeners()) OnMove.Raise(MoveEventArg::End, 1);
    Task(WorkStep::SaveNewVersion);
}

void Hotfixer::SaveNewVersion() {
    // Each file is replaced whole (written aside, flushed, renamed over the old one), so a crash
    // leaves the old or the new file; the version changes last, so an interrupted update is checked
    // again at the next start.
    std::string error;
    // The || stops at the first failure: when the index cannot be written, the version file is
    // left untouched.
    if (!engine::WriteFileReplacing(_localManifestFile, _remoteManifest, &error) ||
        !engine::WriteFileReplacing(_localVersionFile, std::to_string(_remoteVersion), &error)) {
        engine::Log::Error("SaveNewVersion : " + error);
        if (HotfixCompleted.HasListeners()) HotfixCompleted.Raise(CompletedEventArg::SaveVersionFail);
        return;
    }
    Task(WorkStep::CleanUp);
}

void Hotfixer::CleanUp() {
    _newFiles.clear();
    _localFileMap.reset();
    _remoteFileMap.reset();
    _remoteManifest.clear();
    _newFileBytes = 0;
    _checkState = CheckState::None;
    _updateState = UpdateState::None;
    try {
        // The downloads are over, so the handlers are released now instead of waiting for the last
        // owner to let go.
        if (_downloads.Unsubscribe && !_unsubscribed.exchange(true)) engine::MainThread::Post(_downloads.Unsubscribe);
        _downQueue.clear();
        _doneList.clear();
        // Dropped files are deleted only after the new index is saved; done earlier, a failed save
        // would leave the old index listing files that are gone.
        for (const auto& name : _deleteFiles) fs::remove(fs::path(_destDir) / name);
        _deleteFiles.clear();
        fs::remove_all(_tmpDir);
    } catch (const std::exception&) {
        // What is left behind is harmless: unlisted files are never read.
    }
    // Raised even when the deletions failed, since the files, index and version are already in
    // place. The states are reset by now, so a listener can start a new check.
    if (HotfixCompleted.HasListeners()) HotfixCompleted.Raise(CompletedEventArg::Success);
}

} // namespace halvor
