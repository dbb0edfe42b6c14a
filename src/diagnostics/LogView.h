// The log as a chat-style list for testers: one line per log message with its type as author, the text
// (with the stack trace for anything but a plain log), the local time and a kind (0 for errors, 1 else),
// scrolled to the newest line. Drawn in the immediate GUI's scroll area; kept across scene loads.
#pragma once
#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Log.h"

namespace halvor {

class LogView : public engine::Behaviour {
public:
    struct Line {
        std::string author;
        std::string message;
        std::string time; // local, HH:MM:SS
        int kind;
    };
    // The most recent log lines kept (older ones scroll away).
    static constexpr std::size_t MaxLines = 500;

    static LogView* instance();
    void HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type);
    const std::vector<Line>& Chat() const { return chat_; }
    // The list in the current immediate-GUI window, at its newest line.
    void DrawLines();

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnGui() override;

private:
    std::vector<Line> chat_;
    int listener_ = 0;
    bool scrollToEnd_ = false;
};

} // namespace halvor
