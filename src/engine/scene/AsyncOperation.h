// Something that finishes on a later frame (bundle opens, asset loads, requests); a routine can wait
// for one with co_await.
#pragma once

namespace engine {

class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
    virtual float Progress() const { return IsDone() ? 1.0f : 0.0f; }
};

} // namespace engine
