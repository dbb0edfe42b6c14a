#include "main/ShellRunner.h"

#include <atomic>
#include <csignal>

#include "app/AppBehaviour.h"
#include "app/EngineSetup.h"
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

} // namespace

int RunShell(const ShellOptions& options) {
    if (!ApplySettingsToEngine()) return 2;

    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);
    {
        engine::Player player(engine::ClockKind::Real);
        player.LoadScene("Start");
        engine::SceneObject::Create("Interrupts")->AddComponent<InterruptWatcher>();
        engine::Physics::StartDriver();
        OrinFramework::CreateFrameworkObject();
        // The root behaviour starts the shell when it is created, so it comes last.
        engine::SceneObject::Create("AppRoot")->AddComponent<AppBehaviour>();
        player.Run(options.frames);
        player.NotifyQuit();
    }
    ShutDownEngineServices();
    return 0;
}

} // namespace halvor
