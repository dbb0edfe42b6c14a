// The hot-update engine's notices as records, so the update driver can hand them from the engine's
// threads to the main thread through its locked queue.
#pragma once
#include <cstdint>

#include "hotupdate/Hotfixer.h"

namespace halvor {

// Plain records that carry the arguments of Hotfixer's check, update, move and completion notices
// by value, so that a reader on another thread can take them later without touching the engine.
enum class HotfixEventType { Check = 0, Update = 1, Move = 2, Complete = 3 };

// Each derived constructor fixes Type, so a reader holding only the base can switch on it and cast
// to the matching record. The virtual destructor lets a unique_ptr to the base destroy the whole
// record.
struct HotfixEvent {
    explicit HotfixEvent(HotfixEventType type) : Type(type) {}
    virtual ~HotfixEvent() = default;
    HotfixEventType Type;
};

struct HotfixCheckEvent : HotfixEvent {
    HotfixCheckEvent(Hotfixer::CheckState state, std::int64_t totalBytes)
        : HotfixEvent(HotfixEventType::Check), State(state), TotalBytes(totalBytes) {}
    Hotfixer::CheckState State;
    std::int64_t TotalBytes;
};

// Hotfixer passes zeros for all the figures with UpdateSuccess, so progress is meaningful only
// together with State.
struct HotfixUpdateEvent : HotfixEvent {
    HotfixUpdateEvent(Hotfixer::UpdateState state, float totalProgress, float currentReceivedBytes,
                      float currentTotalBytes, std::int32_t downCount, std::int32_t totalCount)
        : HotfixEvent(HotfixEventType::Update), State(state), TotalProgress(totalProgress),
          CurrentReceivedBytes(currentReceivedBytes), CurrentTotalBytes(currentTotalBytes), DownCount(downCount),
          TotalCount(totalCount) {}
    Hotfixer::UpdateState State;
    float TotalProgress, CurrentReceivedBytes, CurrentTotalBytes;
    std::int32_t DownCount, TotalCount;
};

struct HotfixMoveEvent : HotfixEvent {
    HotfixMoveEvent(Hotfixer::MoveEventArg arg, float progress)
        : HotfixEvent(HotfixEventType::Move), Arg(arg), Progress(progress) {}
    Hotfixer::MoveEventArg Arg;
    float Progress;
};

struct HotfixCompleteEvent : HotfixEvent {
    explicit HotfixCompleteEvent(Hotfixer::CompletedEventArg arg) : HotfixEvent(HotfixEventType::Complete), Arg(arg) {}
    Hotfixer::CompletedEventArg Arg;
};

} // namespace halvor
