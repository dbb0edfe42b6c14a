// A record the reference pool recycles: Clear() returns it to its empty state before it is reused.
#pragma once

namespace halvor::OrinFramework {

class ReferenceCollection;

class IReference {
public:
    IReference() = default;
    // The pool's bookkeeping belongs to the record itself, not to its value: a copy starts unfiled.
    IReference(const IReference&) noexcept {}
    IReference& operator=(const IReference&) noexcept { return *this; }
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferenceCollection;
    friend class ReferencePool;
    // The collection that handed the record out, so a release finds it without a lookup.
    ReferenceCollection* m_Collection = nullptr;
    // Set while the record waits in its collection's free queue, so a second release is caught in O(1).
    // Last, so a derived record's first fields fill the padding after it.
    bool m_InFreeQueue = false;
};

} // namespace halvor::OrinFramework
