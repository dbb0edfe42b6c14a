// What every work item of a task pool holds: its serial id, its priority (larger runs earlier),
// whether it has finished, and how far its agent got with it.
#pragma once
#include <cstdint>

namespace halvor::OrinFramework {

// How far an agent got with a task that reports it (downloads, web requests).
enum class TaskStatus : std::uint8_t { Todo = 0, Doing = 1, Done = 2, Error = 3 };

class TaskBase {
public:
    virtual ~TaskBase() = default;

    int SerialId() const { return m_SerialId; }
    int Priority() const { return m_Priority; }
    bool Done() const { return m_Done; }
    void SetDone(bool done) { m_Done = done; }
    TaskStatus Status() const { return m_Status; }
    void SetStatus(TaskStatus status) { m_Status = status; }

protected:
    explicit TaskBase(int serialId, int priority = 0) : m_SerialId(serialId), m_Priority(priority) {}

    // The next serial id of a family of tasks: each family counts from 0 on its own, so the ids a
    // script sees for its downloads do not depend on how many bundles were loaded.
    template <class Family> static int NextSerialId() {
        static int next = 0;
        return next++;
    }

private:
    int m_SerialId;
    int m_Priority;
    bool m_Done = false;
    TaskStatus m_Status = TaskStatus::Todo;
};

} // namespace halvor::OrinFramework
