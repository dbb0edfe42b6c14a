#include "framework/ReferencePool.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace halvor::OrinFramework {

// ---- ReferenceCollection ----

ReferenceCollection::~ReferenceCollection() {
    while (!m_References.empty()) delete m_References.pop();
}

int ReferenceCollection::UnusedReferenceCount() const {
    std::lock_guard lock(m_ReferencesLock);
    return static_cast<int>(m_References.size());
}

void ReferenceCollection::Fail(const char* message) { throw GameFrameworkException(message); }

void ReferenceCollection::RemoveAll() {
    std::lock_guard lock(m_ReferencesLock);
    m_RemoveReferenceCount += static_cast<int>(m_References.size());
    while (!m_References.empty()) delete m_References.pop();
}

// ---- ReferencePool ----

namespace {

struct PoolState {
    // s_ReferenceCollections: by full type name. `byType` caches the lookup per type_info so that
    // steady-state Acquire/Release never demangle or compare strings; it is emptied with the map.
    std::mutex lock;
    std::map<std::string, ReferenceCollection*, std::less<>> s_ReferenceCollections;
    std::unordered_map<const std::type_info*, ReferenceCollection*> byType;
    std::unordered_map<const std::type_info*, std::string> names;
    // Collections forgotten by ClearAll: emptied but kept, because another thread may be inside one
    // between the map lookup and its queue lock. One small object per type per ClearAll.
    std::vector<std::unique_ptr<ReferenceCollection>> retired;
};

// Never destroyed: records may be released from static destructors that run after ours would.
PoolState& State() {
    static PoolState* state = new PoolState();
    return *state;
}

std::string Demangle(const char* mangled) {
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = (status == 0 && readable) ? readable : mangled;
    std::free(readable);
    return name;
}

const std::string& FullNameLocked(PoolState& state, const std::type_info& type) {
    auto it = state.names.find(&type);
    if (it == state.names.end()) it = state.names.emplace(&type, Demangle(type.name())).first;
    return it->second;
}

} // namespace

ReferenceCollection* ReferencePool::GetReferenceCollection(const std::type_info* referenceType) {
    if (!referenceType) throw GameFrameworkException("ReferenceType is invalid.");
    PoolState& state = State();
    std::lock_guard lock(state.lock);
    if (auto known = state.byType.find(referenceType); known != state.byType.end()) return known->second;
    const std::string& name = FullNameLocked(state, *referenceType);
    auto it = state.s_ReferenceCollections.find(name);
    if (it == state.s_ReferenceCollections.end())
        it = state.s_ReferenceCollections.emplace(name, new ReferenceCollection(*referenceType)).first;
    state.byType.emplace(referenceType, it->second);
    return it->second;
}

void ReferencePool::ClearAll() {
    PoolState& state = State();
    std::lock_guard lock(state.lock);
    for (auto& [name, collection] : state.s_ReferenceCollections) {
        collection->Retire();
        collection->RemoveAll();
        state.retired.emplace_back(collection);
    }
    state.s_ReferenceCollections.clear();
    state.byType.clear();
}

int ReferencePool::Count() {
    PoolState& state = State();
    std::lock_guard lock(state.lock);
    return static_cast<int>(state.s_ReferenceCollections.size());
}

std::vector<ReferencePoolInfo> ReferencePool::GetAllReferencePoolInfos() {
    PoolState& state = State();
    std::lock_guard lock(state.lock);
    std::vector<ReferencePoolInfo> infos;
    infos.reserve(state.s_ReferenceCollections.size());
    for (auto& [name, c] : state.s_ReferenceCollections)
        infos.emplace_back(name, c->UnusedReferenceCount(), c->UsingReferenceCount(), c->AcquireReferenceCount(),
                           c->ReleaseReferenceCount(), c->AddReferenceCount(), c->RemoveReferenceCount());
    return infos;
}

} // namespace halvor::OrinFramework
