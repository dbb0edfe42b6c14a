// A work item of a task pool: its id, its priority (larger runs earlier) and whether it has finished.
#pragma once

namespace halvor::OrinFramework {

class ITask {
public:
    virtual ~ITask() = default;
    virtual int SerialId() const = 0;
    virtual int Priority() const = 0;
    virtual bool Done() const = 0;
};

} // namespace halvor::OrinFramework
