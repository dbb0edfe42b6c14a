/*
 * Builds the event records; the constructors set the id in their bodies because the base
 * constructor accepts only a timestamp.
 */
#include "app/EventData.h"

#include "app/DateUtils.h"

namespace halvor {

SimpleEventData::SimpleEventData(std::uint32_t eventType, double timeStamp) : EventData(timeStamp) {
    _eventType = eventType;
}

std::shared_ptr<IEventData> SimpleEventData::DeepCopy() const {
    return std::make_shared<SimpleEventData>(_eventType, 0);
}

std::string SimpleEventData::GetEventName() const { return "SimpleEvent_Type:" + std::to_string(_eventType); }

// No timestamp is passed to the base, so GetTimeStamp returns 0, unlike ProgressEvent, which takes
// the current time.
MsgEvent::MsgEvent(std::string msg, std::uint32_t eventType) : _msg(std::move(msg)) { _eventType = eventType; }

ProgressEvent::ProgressEvent(std::int32_t curCnt, std::int32_t totalCnt, std::uint32_t eventType)
    : EventData(DateUtils::GetUnixStampNow()), _curCnt(curCnt), _totalCnt(totalCnt) {
    _eventType = eventType;
}

} // namespace halvor
