#include "main/ShellBoot.h"

#include <atomic>
#include <csignal>

#include "app/EngineSetup.h"
#include "engine/physics/Physics.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/EventSystem.h"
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

std::unique_ptr<ShellBoot> ShellBoot::Start(AppBehaviour::Mode mode) {
    if (!ApplySettingsToEngine()) return nullptr;
    std::signal(SIGINT, OnInterrupt);
    std::signal(SIGTERM, OnInterrupt);

    std::unique_ptr<ShellBoot> boot(new ShellBoot);
    boot->player_ = std::make_unique<engine::Player>(engine::ClockKind::Real);
    boot->player_->LoadScene("Start");
    engine::SceneObject::Create("Interrupts")->AddComponent<InterruptWatcher>();
    engine::Physics::StartDriver();
    OrinFramework::CreateFrameworkObject();
    // Pointer input (the window's, or injected) reaches the UI through it.
    engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    // The root behaviour starts the shell when it is created, so it comes last.
    engine::SceneObject::Create("AppRoot")->AddComponent<AppBehaviour>(mode);
    return boot;
}

ShellBoot::~ShellBoot() {
    player_->NotifyQuit();
    player_.reset();
    ShutDownEngineServices();
}

} // namespace halvor
