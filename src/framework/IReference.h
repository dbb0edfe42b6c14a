// A record the reference pool recycles: Clear() returns it to its empty state before it is reused.
#pragma once

namespace halvor::OrinFramework {

class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;

private:
    friend class ReferenceCollection;
    // Set while the record waits in its collection's free queue, so a second release is caught in O(1).
    bool m_InFreeQueue = false;
};

} // namespace halvor::OrinFramework
