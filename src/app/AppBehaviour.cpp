/*
 * Runs the root behaviour's life cycle and routes the static calls of other code to the one live
 * instance. OnCreate claims _instance, and from then on the static functions add to that
 * instance's delegates, which OnFrame, OnPause and OnQuit fire. A second behaviour marks itself
 * duplicate and stays silent until it is destroyed. The app step save is a countdown that
 * AppStepDelaySave arms and OnFrame runs down.
 */
#include "app/AppBehaviour.h"

#include "app/AppConst.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/Player.h"
#include "engine/io/Preferences.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"

namespace halvor {

// The comparison matters when a duplicate dies: it must not clear the pointer to the first
// behaviour, which is still running.
AppBehaviour::~AppBehaviour() {
    // Never leave the static pointing at a destroyed behaviour.
    if (_instance == this) _instance = nullptr;
}

void AppBehaviour::OnCreate() {
    if (_instance && _instance != this) {
        // Set before the destroy request, so that any frame, pause or quit callback still reaching
        // this object returns early.
        duplicate_ = true;
        engine::SceneObject::Destroy(sceneObject());
        return;
    }
    if (engine::Player* player = engine::Player::Current()) player->SetTargetFrameRate(60);
    AppConst::SetServerURL();
    engine::Application::SetRunInBackground(true);
    // Claimed before Start runs, so the start hook can already add listeners and start routines
    // through the static functions.
    _instance = this;
    engine::SceneObject::KeepAcrossSceneLoads(sceneObject());
    if (mode_ == Mode::Shell && startUp_.Start) startUp_.Start();
}

void AppBehaviour::OnFrame() {
    if (duplicate_) return;
    if (!_updateAction.Empty()) _updateAction();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) _onEscapeKeyDown();
    // The save happens in the first frame after at least 2 seconds have passed since the last arming.
    if (delaySaveArmed_) {
        // With frames of 0.5 s, a countdown of 2.0 reaches 0 in the fourth frame and the fifth one
        // writes. Unscaled time keeps the delay independent of the game's time scale.
        if (delaySave > 0) {
            delaySave -= engine::Time::unscaledDeltaTime();
        } else {
            delaySave = 0;
            delaySaveArmed_ = false;
            if (startUp_.AppStep) engine::Preferences::SetInt("APP_STEP", startUp_.AppStep());
        }
    }
}

void AppBehaviour::OnPause(bool paused) {
    if (duplicate_) return;
    _onAppPause(paused);
}

void AppBehaviour::OnQuit() {
    if (duplicate_) return;
    engine::Log::Info("AppQuit");
    // Listeners run while _instance is still set, so they can remove themselves; by the time the
    // Quit hook runs, the static functions do nothing.
    _onAppQuit();
    _instance = nullptr;
    if (startUp_.Quit) startUp_.Quit();
}

// Calling this again while armed restarts the 2 seconds, so a burst of calls ends in one write.
void AppBehaviour::AppStepDelaySave() {
    delaySave = 2.0f;
    delaySaveArmed_ = true;
}

// Listeners live in the instance, so one added before OnCreate has claimed _instance is dropped
// without notice.
void AppBehaviour::AddEscapeKeyDownListener(const Callback& cb) {
    if (_instance) _instance->_onEscapeKeyDown.Add(cb);
}
void AppBehaviour::RemoveEscapeKeyDownListener(const Callback& cb) {
    if (_instance) _instance->_onEscapeKeyDown.Remove(cb);
}
void AppBehaviour::AddQuitAppListener(const Callback& cb) {
    if (_instance) _instance->_onAppQuit.Add(cb);
}
void AppBehaviour::RemoveQuitAppListener(const Callback& cb) {
    if (_instance) _instance->_onAppQuit.Remove(cb);
}
void AppBehaviour::AddAppPauseListener(const PauseCallback& cb) {
    if (_instance) _instance->_onAppPause.Add(cb);
}
void AppBehaviour::RemoveAppPauseListenerr(const PauseCallback& cb) {
    if (_instance) _instance->_onAppPause.Remove(cb);
}
void AppBehaviour::BindUpdateAction(const Callback& cb) {
    if (_instance && cb) _instance->_updateAction.Add(cb);
}
void AppBehaviour::UnbindUpdateAction(const Callback& cb) {
    if (_instance && cb) _instance->_updateAction.Remove(cb);
}

std::size_t AppBehaviour::UpdateActionCount() { return _instance ? _instance->_updateAction.Count() : 0; }

engine::RoutineHandle AppBehaviour::StartCorotuneGlobal(engine::Routine routine) {
    if (!_instance) return {};
    return _instance->StartRoutine(std::move(routine));
}

// An empty handle is accepted, so the result of a StartCorotuneGlobal call made without an
// instance can be passed here.
void AppBehaviour::StopCorotuneGlobal(engine::RoutineHandle handle) {
    if (_instance && handle) _instance->StopRoutine(handle);
}

std::shared_ptr<RenderPipelineAsset> AppBehaviour::GetRenderPipelineAsset(int index) {
    if (!_instance || index < 0 || static_cast<std::size_t>(index) >= _instance->m_RenderPipelineAssets.size())
        return nullptr;
    return _instance->m_RenderPipelineAssets[static_cast<std::size_t>(index)];
}

void AppBehaviour::SetCoverScene(bool cover) {
    if (!_instance) return;
    auto camera = _instance->m_CameraObject.lock();
    if (!camera || camera->destroyed()) return;
    engine::Transform* placement = camera->transform();
    // An x of 10000 doubles as the "already covered" mark. Without this test a second cover would
    // store the parking position in m_TempPosition and lose the real one.
    if (cover) {
        // Far from everything the scene draws.
        if (placement->position().x == 10000) return;
        _instance->m_TempPosition = placement->position();
        placement->SetPosition({10000, 0, 0});
    } else {
        placement->SetPosition(_instance->m_TempPosition);
    }
}

} // namespace halvor
