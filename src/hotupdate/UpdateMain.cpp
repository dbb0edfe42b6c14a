/*
 * Drives the content update at start-up, from the local version files to the event that starts the
 * application. A network check in mode 1 leads to the update address and the version check, one in
 * mode 2 to the download. The Hotfixer's notices can come from other threads, so they go into a
 * queue that FrameRoutine empties on the main thread, where Handle turns them into events or the
 * next step. The user's answers come back as events too. Start makes the single driver, and
 * Destroy must end it before another can start.
 */
#include "hotupdate/UpdateMain.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "app/NumberText.h"
#include "app/Settings.h"
#include "engine/platform/Application.h"
#include "engine/scene/Log.h"
#include "engine/io/PackagedFiles.h"
#include "engine/scene/MainThread.h"
#include "framework/GameEntry.h"
#include "hotupdate/index/FileUtils.h"
#include "hotupdate/HotfixDownloadBinding.h"
#include "hotupdate/HotfixHelper.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "sdk/SDKWrapper.h"

namespace halvor {
namespace fs = std::filesystem;

namespace {

// Kept outside the driver, so hooks set before Start survive Destroy and serve the next driver as
// well.
UpdateMain::Hooks& TheHooks() {
    static UpdateMain::Hooks hooks;
    return hooks;
}

IEventMgr& Events_() { return EventManager::Shared(); }

void Queue(std::shared_ptr<IEventData> record) { Events_().QueueEvent(std::move(record)); }

// The packaged text, or an error: the local version files cannot be made without it.
std::string Packaged(const std::string& name) {
    auto text = engine::PackagedFiles::ReadAllText(name);
    if (!text) throw std::runtime_error("the packaged " + name + " cannot be read");
    return *text;
}

// Turns a failed write into an exception, so that the one catch in Begin handles it together with
// an unreadable packaged file.
void SaveLocal(const std::string& name, const std::string& text) {
    if (!FileUtils::SaveLocalFile("", name, text)) throw std::runtime_error(name + " cannot be written");
}

} // namespace

void UpdateMain::SetHooks(Hooks hooks) {
    engine::MainThread::Check("UpdateMain::SetHooks");
    TheHooks() = std::move(hooks);
}

void UpdateMain::Start() {
    engine::MainThread::Check("UpdateMain::Start");
    const int channel = SDK::SDKWrapper::Instance().GetChannel();
    // These channels skip the update: the application is told to start and no driver or screen is
    // made.
    if (channel == 30002 || channel == 30003) {
        Events_().QueueSimpleEvent(Events::StartApp);
        return;
    }
    // A second Start while a driver exists does nothing, so there is one set of listeners and
    // routines.
    if (_inst) return;
    std::shared_ptr<void> screen = TheHooks().CreateScreen ? TheHooks().CreateScreen() : nullptr;
    _inst.reset(new UpdateMain());
    // Each driver gets its own number, by which a late address answer meant for an earlier driver
    // is recognised and dropped.
    _inst->_generation = ++_started;
    _inst->_screen = std::move(screen);
    _inst->Begin();
}

void UpdateMain::Destroy() {
    engine::MainThread::Check("UpdateMain::Destroy");
    if (!_inst) return;
    // The listeners are bound to the raw driver pointer, so End must remove them before the driver
    // is deleted.
    _inst->End();
    _inst.reset();
}

UpdateMain::~UpdateMain() = default;

// Prepares the local version files before anything else, because the Hotfixer is later given their
// paths. When that fails, DickFull is queued and no listener or routine is set up; the driver
// itself remains until Destroy.
void UpdateMain::Begin() {
    engine::MainThread::Check("UpdateMain::Begin");
    try {
        std::error_code ec;
        const std::string& localFile = AppConst::UpdateVersionFilePath();
        std::int32_t local = 0;
        // A missing, unreadable or empty file counts as version 0, which is older than a packaged
        // version of 1 or more.
        if (fs::exists(localFile, ec)) local = ParseInt32Or(engine::ReadFileText(localFile).value_or(""), 0);
        const std::int32_t packaged = ParseInt32Or(Packaged(AppConst::UpdateVersionFileName()), 0);
        // The application was replaced by one carrying newer content than the last download.
        const std::string root = AppConst::DataPath();
        // With local 5 and packaged 8 the content root is removed; with 8 and 8 it stays.
        if (local < packaged && fs::exists(root, ec)) {
            engine::Log::Info(
                fmt::format("local content {} is older than the packaged {}: removing {}", local, packaged, root));
            // These overloads throw on failure, unlike the exists calls given an error code, so a
            // half-done removal ends in the catch below.
            fs::remove_all(root);
            fs::create_directories(root);
            ResourceFileMgr::Init();
        }
        // The files are missing on a first run, or when they lay under the root just removed.
        // Existing ones are left alone, since they describe the content already downloaded.
        if (!fs::exists(localFile))
            SaveLocal(AppConst::UpdateVersionFileName(), Packaged(AppConst::UpdateVersionFileName()));
        if (!fs::exists(AppConst::VersionFilePath()))
            SaveLocal(AppConst::VersionFileName(), Packaged(AppConst::VersionFileName()));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("the local version files cannot be prepared: ") + e.what());
        Events_().QueueSimpleEvent(Events::DickFull);
        return;
    }
    Events_().AddListener(Events::RetryUpdate, EventHandler::Bind<&UpdateMain::OnRetryUpdate>(this));
    Events_().AddListener(Events::UpdateWithoutWifi, EventHandler::Bind<&UpdateMain::OnWifiUpdate>(this));
    Events_().AddListener(Events::ReGetHotfixUrl, EventHandler::Bind<&UpdateMain::OnReGetHotfixUrl>(this));
    _routines.push_back(AppBehaviour::StartCorotuneGlobal(FrameRoutine()));
    RunNetworkCheck(1);
}

// Keeps the routine's handle, so that End can stop a check that is still waiting for its frame.
void UpdateMain::RunNetworkCheck(int mode) {
    _routines.push_back(AppBehaviour::StartCorotuneGlobal(NetworkCheck(mode)));
}

// Mode 1 goes on to the address and the version check on any connection. The other mode comes
// before a download: on mobile data it queues NotInWifi with the size and stops, and the
// UpdateWithoutWifi event resumes at StartUpdate; otherwise the download starts at once. The
// question cannot come in mode 1, as PrepareDownload sets _totalMb only after a check.
engine::Routine UpdateMain::NetworkCheck(int mode) {
    co_await engine::NextFrame{};
    const auto reach = engine::Application::internetReachability();
    if (reach == engine::NetworkReachability::NotReachable) {
        Events_().QueueSimpleEvent(Events::NetNotConnect);
    } else if (mode == 1) {
        Events_().QueueSimpleEvent(Events::UpdateStart);
        GetHotfixUrl();
    } else if (reach == engine::NetworkReachability::ReachableViaCarrierDataNetwork) {
        Queue(std::make_shared<MsgEvent>(
            fmt::format("更新文件总大小<color=#FF0000FF>{:.2f}</color>M,\n当前没有连接WIFI,确定继续更新吗?", _totalMb),
            Events::NotInWifi));
    } else {
        StartUpdate();
    }
}

void UpdateMain::GetHotfixUrl() {
    auto& sdk = SDK::SDKWrapper::Instance();
    // The answer may come after this driver ended (a second request while the first was under way).
    const std::uint64_t generation = _generation;
    // The callback holds the number rather than this, and looks up _inst when it runs, so it never
    // touches a deleted driver.
    HotfixHelper::GetHotfixUrl(sdk.GetChannel(), sdk.GetAppVersion(),
                               engine::Delegate<void(bool)>([generation](bool success) {
                                   if (_inst && _inst->_generation == generation) _inst->GetHotfixUrlCallback(success);
                               }));
}

// After a failure nothing more happens here until a ReGetHotfixUrl or RetryUpdate event asks
// again. ForceUpdate ends the update without comparing any content.
void UpdateMain::GetHotfixUrlCallback(bool success) {
    if (!success)
        Events_().QueueSimpleEvent(Events::GetHotfixUrlFail);
    else if (HotfixHelper::ForceUpdate)
        FinishUpdate();
    else
        StartCheck();
}

// A settings entry for the channel takes precedence over the address held by HotfixHelper.
std::string UpdateMain::ContentBaseUrl(int channel) {
    const auto& tests = Settings::Current().testContentUrls;
    auto it = tests.find(channel);
    return it != tests.end() ? it->second : HotfixHelper::HotFixUrl;
}

void UpdateMain::StartCheck() {
    // The engine is made once per driver and reused by later checks. Attaching the notices again
    // would queue each record twice.
    if (!_fix) {
        const std::string base = ContentBaseUrl(SDK::SDKWrapper::Instance().GetChannel());
        auto* downloads = OrinFramework::GameEntry::Download();
        // The file names are appended directly, so the base must end in a slash: "a/" gives
        // "a/version.txt".
        _fix =
            Hotfixer::Create(base + "version.txt", base + "files.txt", AppConst::UpdateVersionFilePath(),
                             AppConst::VersionFilePath(), downloads ? DownloadsThrough(*downloads) : HotfixDownloads{});
        AttachNotices();
    }
    _fix->CheckUpdate();
}

void UpdateMain::AttachNotices() {
    // Any thread: one record appended under the queue's lock, nothing else.
    auto queue = _queueEvt;
    // The handlers capture the queue and not the driver, so a notice raised on another thread does
    // not touch the driver's members. The scoped handles in _notices keep them attached until End
    // clears the list.
    _notices.push_back(_fix->OnCheck.AddScoped(
        Hotfixer::CheckNotice::Handler([queue](Hotfixer::CheckState state, std::int64_t totalBytes, std::int32_t) {
            queue->Push(std::make_unique<HotfixCheckEvent>(state, totalBytes));
        })));
    _notices.push_back(_fix->OnUpdate.AddScoped(Hotfixer::UpdateNotice::Handler(
        [queue](Hotfixer::UpdateState state, float progress, std::int64_t received, std::int64_t total,
                std::int32_t done, std::int32_t count) {
            queue->Push(std::make_unique<HotfixUpdateEvent>(state, progress, static_cast<float>(received),
                                                            static_cast<float>(total), done, count));
        })));
    _notices.push_back(_fix->OnMove.AddScoped(
        Hotfixer::MoveNotice::Handler([queue](Hotfixer::MoveEventArg arg, float progress) {
            queue->Push(std::make_unique<HotfixMoveEvent>(arg, progress));
        })));
    _notices.push_back(_fix->HotfixCompleted.AddScoped(Hotfixer::CompletedNotice::Handler(
        [queue](Hotfixer::CompletedEventArg arg) { queue->Push(std::make_unique<HotfixCompleteEvent>(arg)); })));
}

// Handles at most one record at the end of each frame, so ten waiting records take ten frames.
engine::Routine UpdateMain::FrameRoutine() {
    co_await engine::NextFrame{};
    while (!_stopCo) {
        co_await engine::EndOfFrame{};
        // The flag may have been set during the wait, for example by FinishUpdate, and no further
        // record may then be handled.
        if (_stopCo) break;
        if (auto record = _queueEvt->Next()) Handle(*record);
    }
}

void UpdateMain::Handle(const HotfixEvent& record) {
    using CheckState = Hotfixer::CheckState;
    // Type decides which class the record is cast to. The casts are unchecked, so a record's Type
    // must match its class.
    switch (record.Type) {
    case HotfixEventType::Check: {
        const auto& check = static_cast<const HotfixCheckEvent&>(record);
        // Deprecated ends like NoUpdate: the application starts with the content it has. None and
        // Checking need no action.
        if (check.State == CheckState::Deprecated || check.State == CheckState::NoUpdate)
            FinishUpdate();
        else if (check.State == CheckState::NeedUpdate)
            PrepareDownload(check.TotalBytes);
        else if (check.State == CheckState::CheckFail)
            Events_().QueueSimpleEvent(Events::HotfixCheckFail);
        break;
    }
    case HotfixEventType::Update: {
        const auto& update = static_cast<const HotfixUpdateEvent&>(record);
        // The other update states raise no event here.
        if (update.State == Hotfixer::UpdateState::UpdateProgress)
            Queue(std::make_shared<ProgressEvent>(update.DownCount, update.TotalCount, Events::ShowDownloadProgress));
        else if (update.State == Hotfixer::UpdateState::UpdateSuccess)
            Queue(std::make_shared<MsgEvent>("更新即将完成,请稍候...", Events::ShowUpdateText));
        break;
    }
    case HotfixEventType::Move: {
        // Nearest integer, ties to even (the default rounding mode).
        const auto permyriad =
            static_cast<std::int32_t>(std::lrint(static_cast<const HotfixMoveEvent&>(record).Progress * 10000.0f));
        // Progress is sent in whole parts of 10000, so 0.25 becomes 2500 of 10000.
        Queue(std::make_shared<ProgressEvent>(permyriad, 10000, Events::ShowMoveProgress));
        break;
    }
    case HotfixEventType::Complete:
        if (static_cast<const HotfixCompleteEvent&>(record).Arg == Hotfixer::CompletedEventArg::Success) {
            // The new files are recorded before the hook runs and before StartApp is queued, so
            // both come after the file index has been told of them.
            ResourceFileMgr::SetStorageFiles(_newFiles);
            if (TheHooks().ContentUpdated) TheHooks().ContentUpdated();
            FinishUpdate();
        } else {
            // Lets OnRetryUpdate clear _updateStart; otherwise the next StartUpdate would return
            // without downloading.
            _updateFailed = true;
            Events_().QueueSimpleEvent(Events::UpdateFail);
        }
        break;
    }
}

// Keeps the size for the messages, where 1572864 bytes show as 1.50, and the file names for
// SetStorageFiles after success. The download itself waits for the network check in mode 2.
void UpdateMain::PrepareDownload(std::int64_t totalBytes) {
    _totalMb = static_cast<float>(static_cast<double>(totalBytes) / (1024.0 * 1024.0));
    _newFiles = _fix->NewFiles();
    RunNetworkCheck(2);
}

// Without an address it asks for one first, and the flow then passes through the version check
// again. _updateStart keeps a repeated event from starting the download twice.
void UpdateMain::StartUpdate() {
    if (HotfixHelper::HotFixUrl.empty()) return GetHotfixUrl();
    if (_updateStart) return;
    _updateStart = true;
    Queue(std::make_shared<MsgEvent>(fmt::format("正在下载更新文件({:.2f}M)", _totalMb), Events::ShowUpdateText));
    if (_fix) _fix->StartUpdate(AppConst::DataPath() + "tmp/", AppConst::DataPath(), HotfixHelper::HotFixUrl);
}

void UpdateMain::OnWifiUpdate(EventArg) { StartUpdate(); }

void UpdateMain::OnRetryUpdate(EventArg) {
    // No download has started yet, so a retry begins again at the network check. This also covers
    // a failed address request or version check.
    if (!_updateStart) return RunNetworkCheck(1);
    // After a failed move or save the check runs again, and the download it asks for may start once more.
    if (_updateFailed) {
        _updateFailed = false;
        _updateStart = false;
    }
    if (_fix) _fix->Retry();
}

void UpdateMain::OnReGetHotfixUrl(EventArg) { GetHotfixUrl(); }

// Also reached when nothing was downloaded, so UpdateSuccess does not mean that there are new
// files. Setting _stopCo ends FrameRoutine, and records still queued are not handled.
// UpdateSuccess is queued ahead of StartApp.
void UpdateMain::FinishUpdate() {
    engine::MainThread::Check("UpdateMain::FinishUpdate");
    _stopCo = true;
    Events_().QueueSimpleEvent(Events::UpdateSuccess);
    Events_().QueueSimpleEvent(Events::StartApp);
}

// Undoes Begin and StartCheck. Each RemoveListener must name the same event and method as its
// AddListener, so a listener added there needs its line here.
void UpdateMain::End() {
    Events_().RemoveListener(Events::RetryUpdate, EventHandler::Bind<&UpdateMain::OnRetryUpdate>(this));
    Events_().RemoveListener(Events::UpdateWithoutWifi, EventHandler::Bind<&UpdateMain::OnWifiUpdate>(this));
    Events_().RemoveListener(Events::ReGetHotfixUrl, EventHandler::Bind<&UpdateMain::OnReGetHotfixUrl>(this));
    // Detached before the queue is cleared, so that later notices do not fill it again.
    _notices.clear();
    _queueEvt->Clear();
    _stopCo = true;
    for (auto handle : _routines) AppBehaviour::StopCorotuneGlobal(handle);
    _routines.clear();
    _newFiles.clear();
    // Gives up the driver's reference only; the engine is shared and lives on while something else
    // still holds it.
    _fix.reset();
    _screen.reset();
}

} // namespace halvor
