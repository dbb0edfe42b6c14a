#include "main/ShellRunner.h"

#include <atomic>
#include <csignal>

#include "app/AppBehaviour.h"
#include "app/AppMgr.h"
#include "app/EngineSetup.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "engine/ui/EventSystem.h"
#include "hotupdate/UpdateConsole.h"
#include "hotupdate/UpdateView.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Player.h"
#include "engine/SceneObject.h"
#include "framework/FrameworkObject.h"

namespace halvor {
namespace {

std::atomic<bool> g_interrupted{false};

extern "C" void OnInterrupt(int) { g_interrupted = true; }

// Turns Ctrl-C into an ordinary quit at the next frame.
class InterruptWatcher : public engine::Behaviour {
protected:
    void OnFrame() override {
        if (g_interrupted) engine::Player::Current()->RequestQuit();
    }
};

// Until the content update is built, the start screen stands in for it: shown at boot for a moment,
// then the start event, and the screen gives way when the resources are ready.
class StartScreenDriver {
public:
    explicit StartScreenDriver(bool console) {
        if (console) console_ = std::make_unique<UpdateConsole>();
    }
    AppMgr::UpdateDriver Driver() {
        return {[this] { Start(); }, [this] { view_.reset(); }};
    }

private:
    void Start() {
        view_ = std::make_unique<UpdateView>(UpdateView::Info{AppMgr::GetChannelInfo(), AppMgr::GetVersionInfo()},
                                             console_ ? console_->Echo() : UpdateView::Echo{});
        auto& events = EventManager::Shared();
        events.TriggerEvent(std::make_shared<SimpleEventData>(Events::UpdateStart, 0));
        AppBehaviour::StartCorotuneGlobal([]() -> engine::Routine {
            co_await engine::WaitRealSeconds{1};
            auto& events = EventManager::Shared();
            events.TriggerEvent(std::make_shared<SimpleEventData>(Events::UpdateSuccess, 0));
            events.QueueEvent(std::make_shared<SimpleEventData>(Events::StartApp, 0));
        }());
    }

    std::unique_ptr<UpdateConsole> console_;
    std::unique_ptr<UpdateView> view_;
};

} // namespace

int RunShell(const ShellOptions& options) {
    if (!ApplySettingsToEngine()) return 2;

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    {
        std::unique_ptr<ShellScreen> screen = ShellScreen::Create(options.screen);
        // Without a window the update also shows on the terminal.
        StartScreenDriver startScreen(!screen || !screen->windowed());
        AppMgr::SetUpdateDriver(startScreen.Driver());
        engine::Player player(engine::ClockKind::Real);
        if (screen)
            player.SetRenderStep([&] {
                if (!screen->Frame()) player.RequestQuit();
            });
        player.LoadScene("Start");
        engine::SceneObject::Create("Interrupts")->AddComponent<InterruptWatcher>();
        engine::SceneObject* events = engine::SceneObject::Create("EventSystem");
        events->AddComponent<engine::ui::EventSystem>();
        engine::SceneObject::KeepAcrossSceneLoads(events);
        engine::Physics::StartDriver();
        OrinFramework::CreateFrameworkObject();
        // The root behaviour starts the shell when it is created, so it comes last.
        engine::SceneObject::Create("AppRoot")->AddComponent<AppBehaviour>();
        player.Run(options.frames);
        player.NotifyQuit();
        if (screen) screen->Finish();
        AppMgr::SetUpdateDriver({});
    }
    ShutDownEngineServices();
    return 0;
}

} // namespace halvor
