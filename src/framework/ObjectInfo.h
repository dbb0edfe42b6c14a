// A snapshot of one pooled object, as GetAllObjectInfos reports it.
#pragma once
#include <string>

namespace halvor::OrinFramework {

// Copies the state of a pooled object into plain values that have no setters, so a report stays
// readable after the object is released but does not follow later changes. Being in use is not
// stored; it is worked out from the spawn count, where anything above 0 counts as in use.
class ObjectInfo {
public:
    ObjectInfo(std::string name, bool locked, bool customCanReleaseFlag, int priority, double lastUseTime,
               int spawnCount)
        : m_Name(std::move(name)), m_Locked(locked), m_CustomCanReleaseFlag(customCanReleaseFlag), m_Priority(priority),
          m_LastUseTime(lastUseTime), m_SpawnCount(spawnCount) {}

    const std::string& Name() const { return m_Name; }
    bool Locked() const { return m_Locked; }
    bool CustomCanReleaseFlag() const { return m_CustomCanReleaseFlag; }
    int Priority() const { return m_Priority; }
    double LastUseTime() const { return m_LastUseTime; }
    int SpawnCount() const { return m_SpawnCount; }
    bool IsInUse() const { return m_SpawnCount > 0; }

private:
    std::string m_Name;
    bool m_Locked;
    bool m_CustomCanReleaseFlag;
    int m_Priority;
    double m_LastUseTime;
    int m_SpawnCount;
};

} // namespace halvor::OrinFramework
