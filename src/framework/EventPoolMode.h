// How an event pool treats kinds without handlers, with several handlers and with repeated handlers.
#pragma once
#include <cstdint>

namespace halvor::OrinFramework {

enum class EventPoolMode : std::uint8_t {
    Default = 0,
    AllowNoHandler = 1,
    AllowMultiHandler = 2,
    AllowDuplicateHandler = 4,
};

constexpr EventPoolMode operator|(EventPoolMode a, EventPoolMode b) {
    return static_cast<EventPoolMode>(static_cast<std::uint8_t>(a) | static_cast<std::uint8_t>(b));
}

constexpr bool HasFlag(EventPoolMode mode, EventPoolMode flag) {
    return (static_cast<std::uint8_t>(mode) & static_cast<std::uint8_t>(flag)) == static_cast<std::uint8_t>(flag);
}

} // namespace halvor::OrinFramework
