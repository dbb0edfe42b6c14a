// A worker of a task pool that holds one task at a time, and its answer when offered a task.
#pragma once

namespace halvor::OrinFramework {

enum class StartTaskStatus {
    Done = 0,         // finished during Start: the agent is free again, the task leaves the pool
    CanResume = 1,    // the agent keeps working on the task
    HasToWait = 2,    // not now: the agent is free again, the task keeps its place
    UnknownError = 3, // the task is dropped and the agent is free again
};

template <class T> class ITaskAgent {
public:
    virtual ~ITaskAgent() = default;
    virtual T* Task() const = 0;
    virtual void Initialize() = 0;
    virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
    virtual void Shutdown() = 0;
    virtual StartTaskStatus Start(T* task) = 0;
    virtual void Reset() = 0;
};

} // namespace halvor::OrinFramework
