// A host application simulated in-process, for tests and for trying the Android paths on a desktop
// (`halvor --fake-host FILE`): it knows only the classes it was given, answers calls from a table,
// records every call, sends messages to named scene objects and changes the network's reachability on
// chosen frames.
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/HostBridge.h"

namespace engine {

class FakeHost : public IHost {
public:
    struct RecordedCall {
        std::string className; // the class, or the class of the object called
        std::string method;    // "<init>" for a new object
        std::vector<HostValue> args;
        bool isStatic = false;
    };

    void AddClass(std::string className);
    // What `method` (static, or on the class's objects) or a static field answers; unlisted ones answer nothing.
    void Answer(const std::string& className, const std::string& method, HostValue value);
    // `method` raises a host error with this text.
    void Fail(const std::string& className, const std::string& method, std::string error);
    // Delivered to the scene object named `objectName` at the start of frame `frame` (or of the next
    // frame when that one has passed).
    void SendOnFrame(std::int64_t frame, std::string objectName, std::string method, std::string message);
    // The device's network becomes `reachability` at the start of frame `frame` (as messages do).
    void ReachOnFrame(std::int64_t frame, NetworkReachability reachability);

    std::vector<RecordedCall> Calls() const;
    std::vector<RecordedCall> CallsTo(const std::string& method) const;
    void ClearCalls();

    bool HasClass(const std::string& className) override;
    HostValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<HostValue>& args) override;
    HostValue GetStatic(const std::string& className, const std::string& field) override;
    HostValue Call(const HostObjectRef& object, const std::string& method, const std::vector<HostValue>& args) override;
    HostObjectRef NewObject(const std::string& className, const std::vector<HostValue>& args) override;
    void OnFrame(std::int64_t frame) override;

private:
    struct Outcome {
        HostValue value;
        std::string error; // raised instead when not empty
    };
    struct Message {
        std::int64_t frame;
        std::string objectName, method, text;
    };

    HostValue Respond(const std::string& className, const std::string& method, const std::vector<HostValue>& args,
                      bool isStatic);

    mutable std::mutex mutex_;
    std::set<std::string> classes_;
    std::map<std::pair<std::string, std::string>, Outcome> answers_;
    std::vector<RecordedCall> calls_;
    std::vector<Message> messages_;
    std::vector<std::pair<std::int64_t, NetworkReachability>> reachability_; // in the order given
    std::int64_t nextObjectId_ = 1;
};

} // namespace engine
