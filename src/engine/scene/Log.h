// The engine's log: three levels, an on/off switch for the engine log, and listeners that see every line
// (message listeners also get the line's type and, for warnings and errors, the stack that logged it).
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info, Warning, Error };
// The type message listeners are told; plain lines are Log.
enum class LogType { Error, Assert, Warning, Log, Exception };
const char* LogTypeName(LogType type);

class Log {
public:
    using Listener = std::function<void(LogLevel, const std::string&)>;

    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    // When off, lines are neither printed nor passed to listeners (release builds after start-up).
    static void SetEnabled(bool on);
    static bool Enabled();

    // Printing to the terminal (stderr); tests switch it off to keep their output readable.
    static void SetEcho(bool on);

    // Returns a token for RemoveListener. Listeners run on the thread that logs.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);

    using MessageListener = std::function<void(const std::string& text, const std::string& stackTrace, LogType type)>;
    // Same tokens as AddListener; RemoveListener removes either kind. The stack trace is empty for
    // plain lines (taking one costs more than the line itself).
    static int AddMessageListener(MessageListener listener);
};

} // namespace engine
