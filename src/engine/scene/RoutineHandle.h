// The handle a started routine is known by: what a behaviour keeps to stop the routine again, without
// the coroutine machinery of Routine.h.
#pragma once
#include <cstdint>

namespace engine {

// Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    explicit operator bool() const { return id_ != 0; }
    std::uint64_t Id() const { return id_; }
    friend bool operator==(RoutineHandle a, RoutineHandle b) { return a.id_ == b.id_; }

private:
    std::uint64_t id_ = 0;
};

} // namespace engine
