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
    int UsingReferenceCount() const { return Read(m_UsingReferenceCount); }
    int AcquireReferenceCount() const { return Read(m_AcquireReferenceCount); }
    int ReleaseReferenceCount() const { return Read(m_ReleaseReferenceCount); }
    int AddReferenceCount() const { return Read(m_AddReferenceCount); }
    int RemoveReferenceCount() const { return Read(m_RemoveReferenceCount); }

    // The oldest free record, or a new one when none is free.
    template <class T> T* Acquire() {
        if (typeid(T) != *m_ReferenceType) Fail("Type is invalid.");
        {
            std::lock_guard lock(m_ReferencesLock);
            ++m_UsingReferenceCount;
            ++m_AcquireReferenceCount;
            if (!m_References.empty()) {
                IReference* reference = m_References.pop();
                reference->m_InFreeQueue = false;
                return static_cast<T*>(reference);
            }
            ++m_AddReferenceCount;
        }
        T* reference = new T();
        reference->m_Collection = this;
        return reference;
    }

    // Inline with Acquire: together they are the pool's hot path.
    void Release(IReference* reference) {
        // Two types can share a full name (types in unnamed namespaces of different files); a record of
        // the other one must not be handed out as this collection's type.
        if (typeid(*reference) != *m_ReferenceType) Fail("Type is invalid.");
        reference->Clear();
        std::lock_guard lock(m_ReferencesLock);
        if (reference->m_InFreeQueue) Fail("The reference has been released.");
        reference->m_InFreeQueue = true;
        reference->m_Collection = this; // also for a record made outside the pool
        m_References.push(reference);
        ++m_ReleaseReferenceCount;
        --m_UsingReferenceCount;
    }
    void RemoveAll();

    // Set when the pool forgets this collection (ClearAll); handles held to it are then looked up again.
    bool Retired() const { return m_Retired.load(std::memory_order_acquire); }
    void Retire() { m_Retired.store(true, std::memory_order_release); }

private:
    // Out of line, so the inlined hot paths stay small.
    [[noreturn, gnu::cold, gnu::noinline]] static void Fail(const char* message);

    int Read(const int& count) const {
        std::lock_guard lock(m_ReferencesLock);
        return count;
    }

    RingQueue<IReference*> m_References;
    mutable std::mutex m_ReferencesLock;
    const std::type_info* m_ReferenceType;
    std::atomic<bool> m_Retired{false};
    // The counts change under the queue lock, which each operation holds anyway: exact at no cost.
    int m_UsingReferenceCount = 0;
    int m_AcquireReferenceCount = 0;
    int m_ReleaseReferenceCount = 0;
    int m_AddReferenceCount = 0;
    int m_RemoveReferenceCount = 0;
};

} // namespace halvor::OrinFramework
