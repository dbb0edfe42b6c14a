/*
 * Turns the byte counts of running downloads into a sliding average speed. RecordDownloadedLength
 * adds bytes to the newest node or opens another, and Update ages the nodes, drops the old ones
 * and recomputes the speed; both intervals must be above zero.
 */
#include "framework/DownloadCounter.h"

#include <algorithm>

#include "framework/GameFrameworkException.h"

namespace halvor::OrinFramework {

DownloadCounter::DownloadCounter(float updateInterval, float recordInterval)
    : m_UpdateInterval(updateInterval), m_RecordInterval(recordInterval) {
    if (updateInterval <= 0) throw GameFrameworkException("Update interval is invalid.");
    if (recordInterval <= 0) throw GameFrameworkException("Record interval is invalid.");
    Reset();
}

void DownloadCounter::Reset() {
    m_DownloadCounterNodes.clear();
    m_CurrentSpeed = 0;
    m_Accumulator = 0;
    m_TimeLeft = 0;
}

void DownloadCounter::RecordDownloadedLength(std::int64_t downloadedLength) {
    if (downloadedLength <= 0) return;
    // Small chunks share one node until it is one update interval old, which keeps the queue
    // short.
    if (!m_DownloadCounterNodes.empty() && m_DownloadCounterNodes.back().m_ElapseSeconds < m_UpdateInterval) {
        m_DownloadCounterNodes.back().m_DownloadedLength += downloadedLength;
        return;
    }
    m_DownloadCounterNodes.push_back({downloadedLength, 0});
}

void DownloadCounter::Update(float /*elapseSeconds*/, float realElapseSeconds) {
    if (m_DownloadCounterNodes.empty()) return;
    m_Accumulator = std::min(m_Accumulator + realElapseSeconds, m_RecordInterval);
    m_TimeLeft -= realElapseSeconds;
    for (DownloadCounterNode& node : m_DownloadCounterNodes) node.m_ElapseSeconds += realElapseSeconds;
    while (!m_DownloadCounterNodes.empty() && m_DownloadCounterNodes.front().m_ElapseSeconds >= m_RecordInterval)
        m_DownloadCounterNodes.pop_front();
    if (m_DownloadCounterNodes.empty()) {
        Reset();
        return;
    }
    if (m_TimeLeft > 0) return;
    std::int64_t total = 0;
    for (const DownloadCounterNode& node : m_DownloadCounterNodes) total += node.m_DownloadedLength;
    // The divisor grows from 0 up to the record interval, so a young download is not averaged over
    // time it has not had: 1000 bytes after a first frame of 0.5 s give 2000, not 200.
    m_CurrentSpeed = m_Accumulator > 0 ? static_cast<float>(static_cast<double>(total) / m_Accumulator) : 0;
    m_TimeLeft += m_UpdateInterval;
}

} // namespace halvor::OrinFramework
