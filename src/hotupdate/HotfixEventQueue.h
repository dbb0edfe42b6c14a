// The update driver's locked queue of engine notices: the engine's threads append, the main thread
// takes one record per frame, skipping progress that newer records have made stale.
#pragma once
#include <deque>
#include <memory>
#include <mutex>

#include "hotupdate/HotfixEvent.h"

namespace halvor {

class HotfixEventQueue {
public:
    void Push(std::unique_ptr<HotfixEvent> record);
    // Drops waiting progress records (download or move) while a newer record waits behind them,
    // then takes out the oldest record; empty when none waits.
    std::unique_ptr<HotfixEvent> Next();
    void Clear();

private:
    static bool IsProgress(const HotfixEvent& record);

    std::mutex _lockObj;
    std::deque<std::unique_ptr<HotfixEvent>> _queueEvt;
};

} // namespace halvor
