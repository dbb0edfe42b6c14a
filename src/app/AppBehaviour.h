// The root behaviour of the first scene, kept across scene loads: it starts the shell (through the
// start-up's hooks, registered from above) and hands the engine's per-frame tick, the escape key, pause
// and quit notices and a routine host to the rest of it.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "app/RenderPipelineAsset.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Delegate.h"
#include "engine/scene/Math.h"

namespace halvor {

class AppBehaviour : public engine::Behaviour {
public:
    using Callback = engine::Delegate<void()>;
    using PauseCallback = engine::Delegate<void(bool)>;
    // Shell: on creation the behaviour runs the registered start (the shell's start-up sequence).
    // ScriptRun: the script run mode, which wants every frame service of the root behaviour, its quit
    // and its app step save, but not the start-up sequence.
    enum class Mode { Shell, ScriptRun };

    explicit AppBehaviour(Mode mode = Mode::Shell) : mode_(mode) {}
    ~AppBehaviour() override;

    // What the start-up layer above brings, registered at boot (src/main): the shell's start when the
    // root behaviour is created, its tear-down at quit, and the app step that the delayed save writes.
    struct StartUp {
        std::function<void()> Start;
        std::function<void()> Quit;
        std::function<int()> AppStep;
    };
    static void SetStartUp(StartUp startUp) { startUp_ = std::move(startUp); }

    // The live instance, or nothing. Every static operation below does nothing without one.
    static AppBehaviour* Instance() { return _instance; }

    static void AddEscapeKeyDownListener(const Callback& cb);
    static void RemoveEscapeKeyDownListener(const Callback& cb);
    static void AddQuitAppListener(const Callback& cb);
    static void RemoveQuitAppListener(const Callback& cb);
    static void AddAppPauseListener(const PauseCallback& cb);
    static void RemoveAppPauseListenerr(const PauseCallback& cb);
    static void AddAppFocusListener(const PauseCallback&) {}
    static void RemoveAppFocusListener(const PauseCallback&) {}
    // Per-frame callbacks; an empty callback is ignored.
    static void BindUpdateAction(const Callback& cb);
    static void UnbindUpdateAction(const Callback& cb);
    // Registrations of per-frame callbacks, 0 without an instance.
    static std::size_t UpdateActionCount();

    static engine::RoutineHandle StartCorotuneGlobal(engine::Routine routine);
    static void StopCorotuneGlobal(engine::RoutineHandle handle);

    // Entry `index` of m_RenderPipelineAssets, or nothing when out of range.
    static std::shared_ptr<RenderPipelineAsset> GetRenderPipelineAsset(int index);
    // Hides the 3D scene by moving the camera far away (true), or brings it back (false).
    static void SetCoverScene(bool cover);

    // Arms the delayed save of the app step: "APP_STEP" is written 2 seconds from now.
    void AppStepDelaySave();

    // Set in the scene.
    std::weak_ptr<engine::SceneObject> m_CoverObject;
    std::weak_ptr<engine::SceneObject> m_CameraObject;
    std::vector<std::shared_ptr<RenderPipelineAsset>> m_RenderPipelineAssets;

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnPause(bool paused) override;
    void OnQuit() override;

private:
    static inline AppBehaviour* _instance = nullptr;
    static inline StartUp startUp_;

    Mode mode_;
    engine::Vector3 m_TempPosition;
    engine::MulticastDelegate<void()> _updateAction;
    engine::MulticastDelegate<void()> _onEscapeKeyDown;
    engine::MulticastDelegate<void(bool)> _onAppPause;
    engine::MulticastDelegate<void()> _onAppQuit;
    float delaySave = 0;
    bool delaySaveArmed_ = false;
    bool duplicate_ = false; // a second root behaviour that is on its way out
};

} // namespace halvor
