// The process-wide recycler of small records (timers, events, event arguments, bookkeeping records).
// Records are filed by the full name of their dynamic type, so a record released through a base
// pointer still goes back to its own type's collection. Acquire hands the record to the caller, who
// owns it until Release; free records belong to the pool.
#pragma once
#include <atomic>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "framework/IReference.h"
#include "framework/ReferenceCollection.h"
#include "framework/ReferencePoolInfo.h"

namespace halvor::OrinFramework {

class ReferencePool {
public:
    ReferencePool() = delete;

    template <class T> static T* Acquire() {
        static_assert(std::is_base_of_v<IReference, T>, "reference pool records implement IReference");
        // The type's collection, looked up once and again only after ClearAll retired it.
        static std::atomic<ReferenceCollection*> handle{nullptr};
        ReferenceCollection* collection = handle.load(std::memory_order_acquire);
        if (!collection || collection->Retired()) {
            collection = GetReferenceCollection(&typeid(T));
            handle.store(collection, std::memory_order_release);
        }
        return collection->template Acquire<T>();
    }

    static void Release(IReference* reference) {
        if (!reference) throw GameFrameworkException("Reference is invalid.");
        // The collection that handed the record out is its type's, unless ClearAll forgot it since.
        ReferenceCollection* collection = reference->m_Collection;
        if (!collection || collection->Retired()) collection = GetReferenceCollection(&typeid(*reference));
        collection->Release(reference);
    }

    template <class T> static void RemoveAll() { GetReferenceCollection(&typeid(T))->RemoveAll(); }

    static void ClearAll();
    static int Count();
    static std::vector<ReferencePoolInfo> GetAllReferencePoolInfos();

private:
    // The collection of the type, created when missing; collections are keyed by the readable full
    // name of the type ("halvor::OrinFramework::Timer").
    static ReferenceCollection* GetReferenceCollection(const std::type_info* referenceType);
};

} // namespace halvor::OrinFramework
