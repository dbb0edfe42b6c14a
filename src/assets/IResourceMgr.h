// The resource manager as the application manager sees it: initialised with the content manifest
// once the content is current, cleared (every bundle unloaded) at quit.
#pragma once

namespace halvor {

class IResourceMgr {
public:
    virtual ~IResourceMgr() = default;
    // False when the content manifest cannot be opened.
    virtual bool Init() = 0;
    virtual void Clear() = 0;
};

} // namespace halvor
