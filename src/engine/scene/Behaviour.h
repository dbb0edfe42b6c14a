// A component that takes part in the frame: the life-cycle calls, enabling, routines and named messages.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/RoutineHandle.h"

namespace engine {

class Routine; // complete in engine/scene/Routine.h, which whoever writes or starts a routine includes

class Behaviour : public Component {
public:
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const;

    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Messages sent to the scene object by method name reach handlers registered here.
    using MessageHandler = std::function<void(const std::string&)>;
    void RegisterMessage(const std::string& method, MessageHandler handler);
    bool ReceiveMessage(const std::string& method, const std::string& argument);

protected:
    Behaviour() = default;

    // Life cycle, in the order the engine calls them.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstRun() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnGui() {}
    virtual void OnDrawGizmos() {} // each frame while the debug view is on
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnPause(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class SceneObject;
    friend class Player;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    std::map<std::string, MessageHandler> messages_;
};

} // namespace engine
