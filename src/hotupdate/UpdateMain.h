// The hot-update phase of start-up: prepares the local version files, checks the network, asks for
// the content server's address, runs the hot-update engine, asks before downloading over mobile data,
// and raises the start event once the content is current. It talks to the update screen only through
// application events; the engine's notices reach the main thread through a locked queue drained by a
// per-frame routine. Main thread only, except the notice handlers.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/IEventMgr.h"
#include "engine/scene/Routine.h"
#include "hotupdate/HotfixEventQueue.h"
#include "hotupdate/Hotfixer.h"

namespace halvor {

class UpdateMain {
public:
    // What the layers above bring: the update screen (kept while the driver lives) and the content
    // version's recomputation after an update (AppMgr.GetResVersion).
    struct Hooks {
        std::function<std::shared_ptr<void>()> CreateScreen;
        std::function<void()> ContentUpdated;
    };
    static void SetHooks(Hooks hooks);

    static void Start();
    static void Destroy();
    // The running driver, or nothing.
    static UpdateMain* Instance() { return _inst.get(); }

    ~UpdateMain();
    UpdateMain(const UpdateMain&) = delete;
    UpdateMain& operator=(const UpdateMain&) = delete;

    void Begin();
    void FinishUpdate();
    // The engine, once the first check created it.
    Hotfixer* Fix() const { return _fix.get(); }
    // The base address of the version and index for a channel: a test channel's setting, or the
    // address page's answer.
    static std::string ContentBaseUrl(int channel);

private:
    UpdateMain() = default;
    void End();

    engine::Routine NetworkCheck(int mode);
    engine::Routine FrameRoutine();
    void RunNetworkCheck(int mode);
    void GetHotfixUrl();
    void GetHotfixUrlCallback(bool success);
    void StartCheck();
    void Handle(const HotfixEvent& record);
    void PrepareDownload(std::int64_t totalBytes);
    void StartUpdate();
    void OnRetryUpdate(EventArg);
    void OnWifiUpdate(EventArg);
    void OnReGetHotfixUrl(EventArg);
    void AttachNotices();

    static inline std::unique_ptr<UpdateMain> _inst;
    static inline std::uint64_t _started = 0;

    std::uint64_t _generation = 0;

    bool _stopCo = false;
    bool _updateStart = false;
    // A move or save failed after the download: the retry's check may start the download once more.
    bool _updateFailed = false;
    float _totalMb = 0;
    std::vector<std::string> _newFiles;
    std::shared_ptr<Hotfixer> _fix;
    // Shared with the notice handlers, which may still run on a worker after the driver ended.
    std::shared_ptr<HotfixEventQueue> _queueEvt = std::make_shared<HotfixEventQueue>();
    std::shared_ptr<void> _screen;
    std::vector<engine::RoutineHandle> _routines;

    // The engine's four notices; they end with the driver, though the engine may live on in its jobs.
    std::vector<engine::ScopedConnection> _notices;
};

} // namespace halvor
