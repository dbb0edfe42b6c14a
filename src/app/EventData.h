// The records the application event manager carries: the interface, the abstract base with id and
// timestamp, and the three kinds the shell raises (a bare id, a text message, a progress count).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace halvor {

class IEventData {
public:
    virtual ~IEventData() = default;
    // A new record of the same kind, or empty.
    virtual std::shared_ptr<IEventData> DeepCopy() const = 0;
    virtual std::uint32_t GetEventType() const = 0;
    // Seconds since 1970-01-01 as the raiser gave them (0 when it gave none).
    virtual double GetTimeStamp() const = 0;
    virtual std::string GetEventName() const = 0;
};

class EventData : public IEventData {
public:
    std::shared_ptr<IEventData> DeepCopy() const override { return nullptr; }
    std::uint32_t GetEventType() const final { return _eventType; }
    double GetTimeStamp() const final { return _timeStamp; }
    std::string GetEventName() const override { return "NullEvent"; }

protected:
    explicit EventData(double timeStamp = 0) : _timeStamp(timeStamp) {}

    double _timeStamp;
    std::uint32_t _eventType = 0;
};

class SimpleEventData : public EventData {
public:
    explicit SimpleEventData(std::uint32_t eventType, double timeStamp = 0);
    // The copy keeps the id but not the timestamp.
    std::shared_ptr<IEventData> DeepCopy() const override;
    std::string GetEventName() const override;
};

class MsgEvent : public EventData {
public:
    MsgEvent(std::string msg, std::uint32_t eventType);
    const std::string& Msg() const { return _msg; }

private:
    std::string _msg;
};

class ProgressEvent : public EventData {
public:
    // Stamped with the current time.
    ProgressEvent(std::int32_t curCnt, std::int32_t totalCnt, std::uint32_t eventType);
    std::int32_t CurCnt() const { return _curCnt; }
    std::int32_t TotalCnt() const { return _totalCnt; }

private:
    std::int32_t _curCnt;
    std::int32_t _totalCnt;
};

} // namespace halvor
