// The base of every pooled object: the real thing being pooled (its target), a name shared by
// interchangeable objects, a lock, a release priority and the time it was last used. Pooled objects
// are recycled records themselves: pools return them to the reference pool when they let them go.
#pragma once
#include <limits>
#include <string>

#include "framework/IReference.h"

namespace halvor::OrinFramework {

class ObjectBase : public IReference {
public:
    // Times are seconds of the engine's real-time clock; MinTime is "never used", so nothing
    // expires against it.
    static constexpr double MinTime = std::numeric_limits<double>::lowest();
    static double Now();

    const std::string& Name() const { return m_Name; }
    void* Target() const { return m_Target; }
    bool Locked() const { return m_Locked; }
    void SetLocked(bool locked) { m_Locked = locked; }
    int Priority() const { return m_Priority; }
    void SetPriority(int priority) { m_Priority = priority; }
    double LastUseTime() const { return m_LastUseTime; }
    // Set by the pool on spawn and unspawn.
    void SetLastUseTime(double time) { m_LastUseTime = time; }

    // False keeps the object from being released even when idle and unlocked.
    virtual bool CustomCanReleaseFlag() const { return true; }
    void Clear() override;
    virtual void OnSpawn() {}
    virtual void OnUnspawn() {}
    // Lets go of the target; isShutdown is true when the whole pool shuts down.
    virtual void Release(bool isShutdown) = 0;

    // Fills the object in; a missing target is an error. The shorter forms default to the empty
    // name, unlocked and priority 0.
    void Initialize(void* target) { Initialize(std::string(), target, false, 0); }
    void Initialize(std::string name, void* target) { Initialize(std::move(name), target, false, 0); }
    void Initialize(std::string name, void* target, bool locked) { Initialize(std::move(name), target, locked, 0); }
    void Initialize(std::string name, void* target, int priority) {
        Initialize(std::move(name), target, false, priority);
    }
    void Initialize(std::string name, void* target, bool locked, int priority);

private:
    std::string m_Name;
    void* m_Target = nullptr;
    bool m_Locked = false;
    int m_Priority = 0;
    double m_LastUseTime = MinTime;
};

} // namespace halvor::OrinFramework
