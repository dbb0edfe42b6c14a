// The error every framework operation raises on misuse; the message is the whole report.
#pragma once
#include <stdexcept>
#include <string>

namespace halvor::OrinFramework {

class GameFrameworkException : public std::runtime_error {
public:
    explicit GameFrameworkException(const std::string& message) : std::runtime_error(message) {}
};

} // namespace halvor::OrinFramework
