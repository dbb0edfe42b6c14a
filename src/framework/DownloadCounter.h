// The download speed: bytes recorded in nodes of one update interval each, kept for the record
// interval, and averaged over the time they cover once per update interval. Falls to 0 when no byte
// arrived for a whole record interval.
#pragma once
#include <cstdint>
#include <deque>

namespace halvor::OrinFramework {

class DownloadCounter {
public:
    DownloadCounter(float updateInterval, float recordInterval);

    void Reset();
    void RecordDownloadedLength(std::int64_t downloadedLength);
    void Update(float elapseSeconds, float realElapseSeconds);

    // Bytes per second.
    float CurrentSpeed() const { return m_CurrentSpeed; }

private:
    struct DownloadCounterNode {
        std::int64_t m_DownloadedLength;
        float m_ElapseSeconds;
    };

    std::deque<DownloadCounterNode> m_DownloadCounterNodes;
    float m_UpdateInterval;
    float m_RecordInterval;
    float m_CurrentSpeed = 0;
    float m_Accumulator = 0;
    float m_TimeLeft = 0;
};

} // namespace halvor::OrinFramework
