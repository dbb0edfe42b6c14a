// The free records of one record type, with the counts of how they were handed out and returned.
#pragma once
#include <atomic>
#include <mutex>
#include <typeinfo>

#include "framework/GameFrameworkException.h"
#include "framework/IReference.h"
#include "framework/RingQueue.h"

namespace halvor::OrinFramework {

class ReferenceCollection {
public:
    explicit ReferenceCollection(const std::type_info& referenceType) : m_ReferenceType(&referenceType) {}
    ~ReferenceCollection(); // deletes the free records
    ReferenceCollection(const ReferenceCollection&) = delete;
    ReferenceCollection& operator=(const ReferenceCollection&) = delete;

    const std::type_info& ReferenceType() const { return *m_ReferenceType; }
    int UnusedReferenceCount() const;
    int UsingReferenceCount() const { return m_UsingReferenceCount.load(std::memory_order_relaxed); }
    int AcquireReferenceCount() const { return m_AcquireReferenceCount.load(std::memory_order_relaxed); }
    int ReleaseReferenceCount() const { return m_ReleaseReferenceCount.load(std::memory_order_relaxed); }
    int AddReferenceCount() const { return m_AddReferenceCount.load(std::memory_order_relaxed); }
    int RemoveReferenceCount() const { return m_RemoveReferenceCount.load(std::memory_order_relaxed); }

    // The oldest free record, or a new one when none is free.
    template <class T> T* Acquire() {
        if (typeid(T) != *m_ReferenceType) throw GameFrameworkException("Type is invalid.");
        Bump(m_UsingReferenceCount, 1);
        Bump(m_AcquireReferenceCount, 1);
        {
            std::lock_guard lock(m_ReferencesLock);
            if (!m_References.empty()) {
                IReference* reference = m_References.pop();
                reference->m_InFreeQueue = false;
                return static_cast<T*>(reference);
            }
        }
        Bump(m_AddReferenceCount, 1);
        return new T();
    }

    void Release(IReference* reference);
    void RemoveAll();

private:
    // The counts are informational: updated without the queue lock, atomic only so that readers on
    // other threads see whole values.
    static void Bump(std::atomic<int>& count, int by) { count.fetch_add(by, std::memory_order_relaxed); }

    RingQueue<IReference*> m_References;
    mutable std::mutex m_ReferencesLock;
    const std::type_info* m_ReferenceType;
    std::atomic<int> m_UsingReferenceCount{0};
    std::atomic<int> m_AcquireReferenceCount{0};
    std::atomic<int> m_ReleaseReferenceCount{0};
    std::atomic<int> m_AddReferenceCount{0};
    std::atomic<int> m_RemoveReferenceCount{0};
};

} // namespace halvor::OrinFramework
