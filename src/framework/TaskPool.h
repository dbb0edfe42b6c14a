// Queued tasks run by a fixed set of agents, one task per agent, stepped once per frame by the owning
// component. Waiting tasks run highest priority first, equal priorities in the order they came; an
// agent offered a task may take it, finish it at once, refuse it for now or drop it. The pool owns its
// agents; tasks belong to the owning component.
#pragma once
#include <list>
#include <memory>
#include <vector>

#include "framework/GameFrameworkException.h"
#include "framework/GameFrameworkLinkedList.h"
#include "framework/TaskBase.h"
#include "framework/ITaskAgent.h"

namespace halvor::OrinFramework {

template <class T> class TaskPool {
public:
    using Agent = ITaskAgent<T>;

    bool Paused() const { return m_Paused; }
    void SetPaused(bool paused) { m_Paused = paused; }

    int FreeAgentCount() const { return static_cast<int>(m_FreeAgents.size()); }
    int WorkingAgentCount() const { return static_cast<int>(m_WorkingAgents.size()); }
    int TotalAgentCount() const { return FreeAgentCount() + WorkingAgentCount(); }
    int WaitingTaskCount() const { return m_WaitingTasks.Count(); }
    // Deletes the finished tasks of an owning component's list that no agent holds any more: a working
    // agent keeps its finished task until the next Update.
    template <class Owned> void DropFinished(std::vector<std::unique_ptr<Owned>>& owned) const {
        std::erase_if(owned, [this](const auto& task) { return task->Done() && !IsHeld(task.get()); });
    }

    void AddAgent(std::unique_ptr<Agent> agent) {
        if (!agent) throw GameFrameworkException("Task agent is invalid.");
        agent->Initialize();
        m_FreeAgents.push_front(std::move(agent));
    }

    void AddTask(T* task) {
        if (!task) throw GameFrameworkException("Task is invalid.");
        for (auto it = m_WaitingTasks.end(); it != m_WaitingTasks.begin();) {
            --it;
            if ((*it)->Priority() >= task->Priority()) {
                m_WaitingTasks.AddAfter(it, task);
                return;
            }
        }
        m_WaitingTasks.AddFirst(task);
    }

    bool RemoveTask(int serialId) {
        for (auto it = m_WaitingTasks.begin(); it != m_WaitingTasks.end(); ++it) {
            if ((*it)->SerialId() == serialId) {
                m_WaitingTasks.Remove(it);
                return true;
            }
        }
        for (auto it = m_WorkingAgents.begin(); it != m_WorkingAgents.end(); ++it) {
            T* task = (*it)->Task();
            if (task && task->SerialId() == serialId) {
                Free(it);
                return true;
            }
        }
        return false;
    }

    void RemoveAllTasks() {
        m_WaitingTasks.Clear();
        while (!m_WorkingAgents.empty()) Free(m_WorkingAgents.begin());
    }

    void Update(float elapseSeconds, float realElapseSeconds) {
        if (m_Paused) return;
        ProcessRunningTasks(elapseSeconds, realElapseSeconds);
        ProcessWaitingTasks();
    }

    // Shuts every agent down (free ones first) and forgets agents and tasks.
    void Shutdown() {
        while (!m_FreeAgents.empty()) {
            m_FreeAgents.front()->Shutdown();
            m_FreeAgents.pop_front();
        }
        for (auto& agent : m_WorkingAgents) agent->Shutdown();
        m_WorkingAgents.clear();
        m_WaitingTasks.Clear();
    }

private:
    using AgentList = std::list<std::unique_ptr<Agent>>;

    bool IsHeld(const T* task) const {
        for (const auto& agent : m_WorkingAgents)
            if (agent->Task() == task) return true;
        return false;
    }

    // Resets a working agent and puts it on top of the free stack (a splice: no allocation).
    void Free(typename AgentList::iterator working) {
        (*working)->Reset();
        m_FreeAgents.splice(m_FreeAgents.begin(), m_WorkingAgents, working);
    }

    void ProcessRunningTasks(float elapseSeconds, float realElapseSeconds) {
        for (auto it = m_WorkingAgents.begin(); it != m_WorkingAgents.end();) {
            T* task = (*it)->Task();
            if (!task || task->Done()) {
                auto next = std::next(it);
                Free(it);
                it = next;
                continue;
            }
            (*it)->Update(elapseSeconds, realElapseSeconds);
            ++it;
        }
    }

    void ProcessWaitingTasks() {
        for (auto it = m_WaitingTasks.begin(); it != m_WaitingTasks.end() && !m_FreeAgents.empty();) {
            // The agent on top of the free stack; it moves to the end of the working list only when it
            // keeps the task, which leaves both in the same order as moving it there first and back.
            auto agent = m_FreeAgents.begin();
            auto next = std::next(it);
            StartTaskStatus status = (*agent)->Start(*it);
            if (status == StartTaskStatus::CanResume)
                m_WorkingAgents.splice(m_WorkingAgents.end(), m_FreeAgents, agent);
            else
                (*agent)->Reset();
            if (status != StartTaskStatus::HasToWait) m_WaitingTasks.Remove(it);
            it = next;
        }
    }

    AgentList m_FreeAgents;    // a stack: the front is the most recently freed agent
    AgentList m_WorkingAgents; // in the order they started their tasks
    GameFrameworkLinkedList<T*> m_WaitingTasks;
    bool m_Paused = false;
};

} // namespace halvor::OrinFramework
