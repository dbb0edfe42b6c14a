/*
 * Runs the scene frame by frame: it advances the time, calls the registered behaviours in fixed
 * passes, resumes coroutines and carries out queued destroys. Step and Run serve the manual and
 * the real clock, and both end in Frame. One player exists at a time, and the static Time
 * functions read its state through g_current. Callbacks may add, remove or destroy things while a
 * list is walked, so the loops use positions, copies and blanked slots. Each await records what a
 * routine waits for, and ResumeRoutines tests it in later passes.
 */
#include "engine/scene/Player.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "engine/graphics/Gizmos.h"
#include "engine/platform/EventSource.h"
#include "engine/platform/HostBridge.h"
#include "engine/platform/Input.h"
#include "engine/scene/Log.h"
#include "engine/scene/MainThread.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {
namespace {

// Set by the constructor and cleared by the destructor; null means that no player exists.
Player* g_current = nullptr;

double MonotonicSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Without a player this gives a default TimeState, so Time can be read before one is created.
const TimeState& CurrentTime() {
    static const TimeState none;
    return g_current ? g_current->time() : none;
}

} // namespace

// ---- Time ----

float Time::deltaTime() { return CurrentTime().deltaTime; }
float Time::unscaledDeltaTime() { return CurrentTime().unscaledDeltaTime; }
double Time::time() { return CurrentTime().time; }
double Time::unscaledTime() { return CurrentTime().unscaledTime; }
double Time::realtimeSinceStartup() {
    if (g_current && g_current->clock() == ClockKind::Real) return g_current->time().realtime;
    return CurrentTime().realtime;
}
float Time::timeScale() { return CurrentTime().timeScale; }
// A negative scale becomes 0, which halts scaled time. Without a player the call does nothing.
void Time::SetTimeScale(float scale) {
    if (g_current) g_current->time().timeScale = std::max(0.0f, scale);
}
float Time::fixedDeltaTime() { return CurrentTime().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    if (g_current && seconds > 0) g_current->time().fixedDeltaTime = seconds;
}
std::int64_t Time::frameCount() { return CurrentTime().frameCount; }

// ---- Player ----

struct Player::RunningRoutine {
    std::uint64_t id;
    Behaviour* owner;
    Routine::Handle handle; // empty once stopped and destroyed
    bool running = false;   // inside its resume
    bool stopped = false;   // leaves the list at the next pass
};

Player::Player(ClockKind clock) : clock_(clock) {
    // Thrown before anything is changed, so the player already running stays current.
    if (g_current) throw std::logic_error("only one Player runs at a time");
    g_current = this;
    startedAt_ = MonotonicSeconds();
    MainThread::Open();
}

// The order counts: posts are refused first, routines go before the objects they may refer to, and
// g_current is cleared last so that code run by the destroys still finds the player.
Player::~Player() {
    tearingDown_ = true;
    MainThread::Close();
    for (auto& r : routines_) DestroyChain(r);
    routines_.clear();
    // A copy, because destroying a root may take it out of roots_. It also keeps each object's
    // memory alive until the loop is over.
    auto roots = roots_;
    for (auto& root : roots) SceneObject::DestroyImmediate(root.get());
    roots_.clear();
    g_current = nullptr;
}

Player* Player::Current() { return g_current; }

// Under the manual clock, realtime is the sum of the steps and not a clock reading.
void Player::Step(double seconds) {
    engine::MainThread::Check("Player::Step");
    if (clock_ != ClockKind::Manual) throw std::logic_error("Step needs the manual clock");
    time_.realtime += seconds;
    Frame(seconds);
}

void Player::StepFrames(int frames, double secondsEach) {
    engine::MainThread::Check("Player::StepFrames");
    for (int i = 0; i < frames && !quitRequested_; ++i) Step(secondsEach);
}

// A maxFrames of 0 sets no limit. keepGoing is asked after each frame, so it cannot prevent the
// first one.
void Player::Run(std::int64_t maxFrames, const std::function<bool()>& keepGoing) {
    engine::MainThread::Check("Player::Run");
    if (clock_ != ClockKind::Real) throw std::logic_error("Run needs the real clock");
    double last = MonotonicSeconds();
    std::int64_t ran = 0;
    while (!quitRequested_ && (maxFrames == 0 || ran < maxFrames)) {
        double now = MonotonicSeconds();
        time_.realtime = now - startedAt_;
        Frame(std::max(0.0, now - last));
        last = now;
        ++ran;
        if (keepGoing && !keepGoing()) break;
        if (targetFrameRate_ > 0) {
            // Sleep away the rest of the frame: an idle shell uses next to no CPU.
            double next = now + 1.0 / targetFrameRate_;
            // At a target of 50 frames a second, the next frame is due 0.02 s after this one
            // began; if 0.005 s have passed, 0.015 s are slept. An overrun is not made up later,
            // because the next due time counts from that frame's own start.
            double wait = next - MonotonicSeconds();
            if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        }
    }
}

void Player::Frame(double unscaledSeconds) {
    // When Pump returns false a quit is requested, but this frame still runs to its end.
    if (events_ && !events_->Pump()) RequestQuit();
    Input::BeginFrame();
    HostBridge::BeginFrame(time_.frameCount + 1); // the frame that is starting
    // Comes before the time is advanced, so posted work still sees the previous frame's count and
    // times.
    MainThread::Drain();
    Gizmos::Clear(); // last frame's lines were drawn with it
    time_.frameCount += 1;
    time_.unscaledDeltaTime = static_cast<float>(unscaledSeconds);
    // A step of 0.02 s at a scale of 0.5 gives a deltaTime of 0.01, while unscaledDeltaTime stays
    // 0.02.
    time_.deltaTime = static_cast<float>(unscaledSeconds * time_.timeScale);
    time_.unscaledTime += unscaledSeconds;
    time_.time += unscaledSeconds * time_.timeScale;

    // First run, in registration order; behaviours added during this pass wait for the next frame.
    std::size_t count = behaviours_.size();
    // Walked by position, since OnFirstRun may register behaviours and make the vector move its
    // storage. A behaviour that is inactive now is tried again in later frames.
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && !b->started_ && b->isActiveAndEnabled()) {
            b->started_ = true;
            b->OnFirstRun();
        }
    }
    // Each pass reaches the running behaviours listed when it began.
    auto pass = [this](void (Behaviour::*call)()) {
        // The length is taken anew for each pass, so started_ is what holds back a behaviour
        // registered since the first-run loop: it gets no OnFrame before its OnFirstRun.
        const std::size_t listed = behaviours_.size();
        for (std::size_t i = 0; i < listed; ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->isActiveAndEnabled()) (b->*call)();
        }
    };
    pass(&Behaviour::OnFrame);
    ResumeRoutines(Phase::Frame);
    pass(&Behaviour::OnLateFrame);
    pass(&Behaviour::OnGui);
    if (Gizmos::debugView) pass(&Behaviour::OnDrawGizmos);
    if (renderStep_) renderStep_();
    ResumeRoutines(Phase::EndOfFrame);
    FlushDestroys();
    // Slots are blanked rather than erased while passes run. No pass is walking the list here, so
    // the blanks can go.
    std::erase(behaviours_, nullptr);
}

void Player::NotifyQuit() {
    engine::MainThread::Check("Player::NotifyQuit");
    if (quitNotified_) return;
    quitNotified_ = true;
    // A callback may unregister another behaviour, so each pointer is looked up in the live list
    // before it is used. The lookup compares addresses and does not touch the object.
    std::vector<Behaviour*> snapshot = behaviours_;
    for (Behaviour* b : snapshot)
        if (b && std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnQuit();
}

// Unlike the quit notice, this can be sent repeatedly. It makes no check for being active or
// started, so inactive behaviours are told as well.
void Player::NotifyPause(bool paused) {
    engine::MainThread::Check("Player::NotifyPause");
    std::vector<Behaviour*> snapshot = behaviours_;
    for (Behaviour* b : snapshot)
        if (b && std::find(behaviours_.begin(), behaviours_.end(), b) != behaviours_.end()) b->OnPause(paused);
}

// Destroys the roots not marked to be kept and records the new name; it creates no objects itself.
void Player::LoadScene(const std::string& name) {
    engine::MainThread::Check("Player::LoadScene");
    auto roots = roots_;
    for (auto& root : roots)
        if (!root->keptAcrossSceneLoads()) SceneObject::DestroyImmediate(root.get());
    sceneName_ = name;
}

std::vector<SceneObject*> Player::RootObjects() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

void Player::AddRoot(std::shared_ptr<SceneObject> object) { roots_.push_back(std::move(object)); }

std::shared_ptr<SceneObject> Player::TakeRoot(SceneObject* object) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& r) { return r.get() == object; });
    if (it == roots_.end()) return {};
    // Moved out before the erase, so ownership passes to the caller instead of ending with the
    // slot. An object that is not a root gives an empty pointer.
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

// Held weakly, so an object already gone by the time of the flush is skipped.
void Player::QueueDestroy(SceneObject* object) { pendingDestroy_.push_back(object->weak_from_this()); }

void Player::FlushDestroys() {
    while (!pendingDestroy_.empty()) {
        // Taken out of the member first, because a destroy may queue further objects; the outer
        // loop repeats until none are left.
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& weak : pending)
            if (auto object = weak.lock()) SceneObject::DestroyImmediate(object.get());
    }
}

void Player::Register(Behaviour* behaviour) { behaviours_.push_back(behaviour); }

// Blanking keeps every other behaviour at its position, which a pass under way relies on; Frame
// removes the blanks at its end.
void Player::Unregister(Behaviour* behaviour) {
    for (auto& b : behaviours_)
        if (b == behaviour) b = nullptr;
}

// ---- Routines ----
//
// A stopped routine stays in the list, without a handle, until the next pass compacts it out, so a
// pass walks the list by position once and finds every routine it resumes without a search.

namespace {
// Follows the child links down to the coroutine to be resumed next; those above it are waiting for
// it. The handle passed in must not be empty.
Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

void LogFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine failed: ") + e.what());
    } catch (...) {
        Log::Error("Routine failed");
    }
}
} // namespace

void Player::DestroyChain(RunningRoutine& routine) {
    // Children first: a parent owns its running child.
    std::vector<Routine::Handle> chain;
    // The exchange empties the entry's handle first, so the same chain cannot be destroyed a
    // second time through it.
    for (Routine::Handle c = std::exchange(routine.handle, {}); c; c = c.promise().child) chain.push_back(c);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) it->destroy();
}

// The routine may already have ended when its handle is returned. Stopping it then does nothing,
// as its entry is marked stopped or has left the list.
RoutineHandle Player::StartRoutine(Behaviour* owner, Routine routine) {
    engine::MainThread::Check("Player::StartRoutine");
    const std::uint64_t id = nextRoutineId_++;
    routines_.push_back({id, owner, routine.Release()});
    // Runs at once up to its first wait, like a call.
    Advance(routines_.size() - 1);
    return RoutineHandle(id);
}

// Resumes the innermost coroutine and loops for as long as control passes between parent and child
// without a real wait. If A awaits B, A suspends on Child, B runs at once, and when B ends A is
// resumed within the same call. It takes a position because a resumed routine may start others and
// move the list's storage.
void Player::Advance(std::size_t index) {
    const Routine::Handle root = routines_[index].handle;
    for (;;) {
        Routine::Handle h = Innermost(root);
        h.promise().wait = Routine::Wait::None;
        routines_[index].running = true;
        h.resume();
        // The list may have grown while it ran, and the routine may have been stopped.
        RunningRoutine& routine = routines_[index];
        routine.running = false;
        // Stopped from within its own resume: Stop could not destroy a coroutine that was running,
        // so it is done here.
        if (routine.stopped) {
            Finish(routine);
            return;
        }
        if (!h.done()) {
            if (h.promise().wait == Routine::Wait::Child) continue; // start the awaited child now
            return;
        }
        if (h == root) {
            if (h.promise().error) LogFailure(h.promise().error);
            Finish(routine);
            return;
        }
        // A finished child hands control, and its exception, back to its parent at once.
        Routine::Handle parent = root;
        while (parent.promise().child != h) parent = parent.promise().child;
        // Unlinked before the destroy below; otherwise a later DestroyChain would follow the link
        // and destroy the child twice.
        parent.promise().child = {};
        parent.promise().error = h.promise().error;
        h.destroy();
    }
}

void Player::Finish(RunningRoutine& routine) {
    DestroyChain(routine);
    routine.stopped = true;
}

void Player::Stop(RunningRoutine& routine) {
    if (routine.stopped) return;
    routine.stopped = true;
    // A running routine is in the middle of a resume: Advance destroys it when it next waits.
    if (!routine.running) DestroyChain(routine);
}

void Player::StopRoutine(RoutineHandle handle) {
    engine::MainThread::Check("Player::StopRoutine");
    auto it = std::find_if(routines_.begin(), routines_.end(), [&](auto& r) { return r.id == handle.Id(); });
    if (it != routines_.end()) Stop(*it);
}

void Player::StopRoutines(const Behaviour* owner) {
    engine::MainThread::Check("Player::StopRoutines");
    for (std::size_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].owner == owner) Stop(routines_[i]);
}

std::size_t Player::RunningRoutineCount() const {
    engine::MainThread::Check("Player::RunningRoutineCount");
    return static_cast<std::size_t>(
        std::count_if(routines_.begin(), routines_.end(), [](auto& r) { return !r.stopped; }));
}

// Judges a routine by its innermost wait. The end-of-frame phase accepts EndOfFrame waits alone,
// so times and conditions are tested in the frame phase. The routine must still have its handle,
// which ResumeRoutines ensures by checking stopped first.
bool Player::Ready(const RunningRoutine& routine, Phase phase) const {
    auto& p = Innermost(routine.handle).promise();
    if (phase == Phase::EndOfFrame) return p.wait == Routine::Wait::EndOfFrame;
    switch (p.wait) {
    case Routine::Wait::None: return true;
    case Routine::Wait::NextFrame: return time_.frameCount > static_cast<std::int64_t>(p.until);
    case Routine::Wait::EndOfFrame: return false;
    case Routine::Wait::ScaledTime: return time_.time >= p.until;
    case Routine::Wait::RealTime: return time_.unscaledTime >= p.until;
    // An empty condition counts as met, so it cannot hold the routine up.
    case Routine::Wait::Condition: return !p.condition || p.condition();
    case Routine::Wait::Child: return false;
    }
    return false;
}

void Player::ResumeRoutines(Phase phase) {
    std::erase_if(routines_, [](auto& r) { return r.stopped && !r.running; });
    // Routines started during this pass wait for the next one.
    const std::size_t count = routines_.size();
    // Each position is visited once, so a routine that awaits EndOfFrame again during the
    // end-of-frame pass resumes in the next frame.
    for (std::size_t i = 0; i < count; ++i)
        if (!routines_[i].stopped && Ready(routines_[i], phase)) Advance(i);
}

// ---- awaitables ----

std::suspend_always Routine::promise_type::await_transform(NextFrame) {
    wait = Wait::NextFrame;
    // Awaited in frame 7, this stores 7, and Ready asks for a higher count. The routine therefore
    // stays suspended for the rest of frame 7 and resumes in frame 8.
    until = static_cast<double>(Time::frameCount());
    return {};
}
std::suspend_always Routine::promise_type::await_transform(EndOfFrame) {
    wait = Wait::EndOfFrame;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = Wait::ScaledTime;
    // Awaited at 10.0 s, a wait of 0.5 ends in the first frame whose scaled time reaches 10.5.
    // While the time scale is 0 it makes no progress.
    until = Time::time() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = Wait::RealTime;
    // Measured on the unscaled sum of frame steps, so this wait goes on even at a time scale of 0.
    until = Time::unscaledTime() + w.seconds;
    return {};
}
std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = Wait::Condition;
    condition = std::move(w.condition);
    return {};
}
std::suspend_always Routine::promise_type::await_transform(const AsyncOperation& op) {
    wait = Wait::Condition;
    // Just the address is kept, so the operation must outlive the wait. The shared_ptr overload
    // below keeps its operation alive by itself.
    const AsyncOperation* raw = &op;
    condition = [raw] { return raw->IsDone(); };
    return {};
}
std::suspend_always Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    wait = Wait::Condition;
    // A null operation counts as done.
    condition = [op = std::move(op)] { return !op || op->IsDone(); };
    return {};
}
Routine::promise_type::ChildAwait Routine::promise_type::await_transform(Routine&& nested) {
    // The child runs first; the player resumes this routine when the child has finished.
    child = nested.Release();
    // Tells Advance to loop straight on into the child instead of leaving it for the next pass.
    wait = Wait::Child;
    // An empty Routine leaves no child handle, and so no promise to set.
    if (child) child.promise().wait = Wait::None;
    return {*this};
}

} // namespace engine
