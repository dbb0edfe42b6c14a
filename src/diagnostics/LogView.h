// The log as a chat-style list for testers: one line per log message with its type as author, the text
// (with the stack trace for anything but a plain log), the local time and a kind (0 for errors, 1 else),
// scrolled to the newest line. Drawn in the immediate GUI's scroll area; kept across scene loads.
// Messages logged on other threads join the list at the next frame, on the main thread.
#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Log.h"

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
    void OnFrame() override;
    void OnGui() override;

private:
    // Lines logged off the main thread, waiting for the next frame. Shared with the log listener, which
    // a logging thread may still be running after the view is gone.
    struct Inbox {
        std::mutex lock;
        std::vector<Line> lines;
    };
    static Line MakeLine(const std::string& text, const std::string& stackTrace, engine::LogType type);
    void Append(Line line);

    std::vector<Line> chat_;
    std::shared_ptr<Inbox> inbox_ = std::make_shared<Inbox>();
    int listener_ = 0;
    bool scrollToEnd_ = false;
};

} // namespace halvor
