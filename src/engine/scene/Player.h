// The frame loop: owns the scene objects, the time, the routines and the clock. The real clock sleeps
// between frames to hold the target frame rate; the manual clock steps frames with chosen durations.
// Main thread only: the thread that creates the player is the main thread while it runs (MainThread.h).
//
// One frame, in order:
//   1. input of the frame: the event source (the window) hands over its events, then the keys that
//      went down are taken; a simulated host posts the messages due this frame;
//   2. hand-overs: what other threads posted to MainThread runs, in posting order (finished bundle
//      work, the host's messages, the web requests' received bytes and completions, the web view's
//      replies, script callbacks called on other threads); so this frame's behaviours see every
//      result that was ready when it began;
//   3. last frame's gizmo lines go; the time advances (frame count, scaled and unscaled time);
//   4. first run of behaviours enabled since the last frame, then every behaviour's per-frame call;
//   5. routines waiting on a frame, time or condition resume;
//   6. every behaviour's late per-frame call, the GUI pass, the gizmo pass while the debug view is
//      on, then the render step;
//   7. routines waiting for the end of the frame resume;
//   8. objects destroyed during the frame go.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/RoutineHandle.h"
#include "engine/scene/Time.h"

namespace engine {

class SceneObject;
class Behaviour;
class EventSource;
class Routine;

enum class ClockKind { Real, Manual };

class Player {
public:
    explicit Player(ClockKind clock = ClockKind::Manual);
    ~Player();
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    static Player* Current();

    ClockKind clock() const { return clock_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    TimeState& time() { return time_; }

    // Manual clock: one frame that lasted `seconds` of unscaled time.
    void Step(double seconds = 1.0 / 60.0);
    void StepFrames(int frames, double secondsEach = 1.0 / 60.0);
    // Real clock: frames until a quit is requested, maxFrames (0: no limit) have run, or keepGoing
    // (asked after each frame, when given) answers false.
    void Run(std::int64_t maxFrames = 0, const std::function<bool()>& keepGoing = {});

    void RequestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // The quit notices to every behaviour; once.
    void NotifyQuit();
    void NotifyPause(bool paused);

    // A new scene: every root object not kept across scene loads is destroyed at once.
    void LoadScene(const std::string& name);
    const std::string& sceneName() const { return sceneName_; }
    std::vector<SceneObject*> RootObjects() const;

    // Runs once per frame after the GUI pass, before end-of-frame routines: where the renderer draws.
    void SetRenderStep(std::function<void()> step) { renderStep_ = std::move(step); }
    // Pumped first in every frame (none: no outside input); a close it reports ends the run after that
    // frame. The source stays alive while it is set.
    void SetEventSource(EventSource* source) { events_ = source; }

    // Routines; used by Behaviour.
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Behaviour* owner);
    std::size_t RunningRoutineCount() const;

private:
    friend class SceneObject;
    friend class Behaviour;
    friend class Transform;
    struct RunningRoutine; // in Player.cpp, so that this header needs no coroutine types
    enum class Phase { Frame, EndOfFrame };

    void Frame(double unscaledSeconds);
    void ResumeRoutines(Phase phase);
    bool Ready(const RunningRoutine& routine, Phase phase) const;
    void Advance(std::size_t index); // resumes routines_[index] up to its next wait or its end
    void Finish(RunningRoutine& routine);
    void Stop(RunningRoutine& routine);
    static void DestroyChain(RunningRoutine& routine); // and empties its handle
    void Register(Behaviour* behaviour);
    void Unregister(Behaviour* behaviour);
    void AddRoot(std::shared_ptr<SceneObject> object);
    std::shared_ptr<SceneObject> TakeRoot(SceneObject* object);
    void QueueDestroy(SceneObject* object);
    void FlushDestroys();

    ClockKind clock_;
    int targetFrameRate_ = 60;
    TimeState time_;
    double startedAt_ = 0;
    bool quitRequested_ = false;
    bool quitNotified_ = false;
    std::string sceneName_ = "Start";
    std::vector<std::shared_ptr<SceneObject>> roots_;
    std::vector<Behaviour*> behaviours_;
    std::vector<RunningRoutine> routines_;
    std::uint64_t nextRoutineId_ = 1;
    std::vector<std::weak_ptr<SceneObject>> pendingDestroy_;
    bool tearingDown_ = false;
    std::function<void()> renderStep_;
    EventSource* events_ = nullptr;
};

} // namespace engine
