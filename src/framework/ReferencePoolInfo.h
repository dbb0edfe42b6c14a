// A read-only snapshot of one record type's collection in the reference pool.
#pragma once
#include <string>

namespace halvor::OrinFramework {

// Filled by ReferencePool::GetAllReferencePoolInfos, which reads each count under a separate lock;
// while other threads use the pool, the counts may come from slightly different moments.
class ReferencePoolInfo {
public:
    ReferencePoolInfo(std::string typeName, int unusedReferenceCount, int usingReferenceCount,
                      int acquireReferenceCount, int releaseReferenceCount, int addReferenceCount,
                      int removeReferenceCount)
        : m_TypeName(std::move(typeName)), m_UnusedReferenceCount(unusedReferenceCount),
          m_UsingReferenceCount(usingReferenceCount), m_AcquireReferenceCount(acquireReferenceCount),
          m_ReleaseReferenceCount(releaseReferenceCount), m_AddReferenceCount(addReferenceCount),
          m_RemoveReferenceCount(removeReferenceCount) {}

    const std::string& TypeName() const { return m_TypeName; }
    int UnusedReferenceCount() const { return m_UnusedReferenceCount; }
    // Equals acquired minus released: 5 acquires and 3 releases leave 2 in use.
    int UsingReferenceCount() const { return m_UsingReferenceCount; }
    int AcquireReferenceCount() const { return m_AcquireReferenceCount; }
    int ReleaseReferenceCount() const { return m_ReleaseReferenceCount; }
    // Counts the acquires that found no free record and created one: 5 acquires, 2 of them served
    // from the queue, give 3.
    int AddReferenceCount() const { return m_AddReferenceCount; }
    // Counts free records deleted by RemoveAll; records in use are not touched by it.
    int RemoveReferenceCount() const { return m_RemoveReferenceCount; }

private:
    std::string m_TypeName;
    int m_UnusedReferenceCount;
    int m_UsingReferenceCount;
    int m_AcquireReferenceCount;
    int m_ReleaseReferenceCount;
    int m_AddReferenceCount;
    int m_RemoveReferenceCount;
};

} // namespace halvor::OrinFramework
