/*
 * Hands engine notices from one thread to another in order, with every access to the deque under
 * one lock. Ownership moves in with Push and out with Next.
 */
#include "hotupdate/HotfixEventQueue.h"

namespace halvor {

void HotfixEventQueue::Push(std::unique_ptr<HotfixEvent> record) {
    std::lock_guard lock(_lockObj);
    _queueEvt.push_back(std::move(record));
}

bool HotfixEventQueue::IsProgress(const HotfixEvent& record) {
    if (record.Type == HotfixEventType::Update)
        return static_cast<const HotfixUpdateEvent&>(record).State == Hotfixer::UpdateState::UpdateProgress;
    if (record.Type == HotfixEventType::Move)
        return static_cast<const HotfixMoveEvent&>(record).Arg == Hotfixer::MoveEventArg::Progress;
    return false;
}

std::unique_ptr<HotfixEvent> HotfixEventQueue::Next() {
    // With 10%, 20% and a success waiting, both progress records go and the success is returned; a
    // progress record waiting alone is kept and delivered.
    std::lock_guard lock(_lockObj);
    while (_queueEvt.size() > 1 && IsProgress(*_queueEvt.front())) _queueEvt.pop_front();
    if (_queueEvt.empty()) return nullptr;
    auto record = std::move(_queueEvt.front());
    _queueEvt.pop_front();
    return record;
}

void HotfixEventQueue::Clear() {
    std::lock_guard lock(_lockObj);
    _queueEvt.clear();
}

} // namespace halvor
