// The process-wide recycler of small records (timers, events, event arguments, bookkeeping records).
// Records are filed by the full name of their dynamic type, so a record released through a base
// pointer still goes back to its own type's collection. Acquire hands the record to the caller, who
// owns it until Release; free records belong to the pool.
#pragma once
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
        return GetReferenceCollection(&typeid(T))->template Acquire<T>();
    }

    static void Release(IReference* reference);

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
