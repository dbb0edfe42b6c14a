/*
 * Redraws a single terminal line from stored state: Status and Progress each update their fields
 * and call Draw, which prints what Line composes.
 */
#include "hotupdate/UpdateConsole.h"

#include <fmt/format.h>

#include <algorithm>

namespace halvor {

UpdateConsole::~UpdateConsole() {
    // Draw leaves the cursor on the status line, so the newline gives later output a line of its
    // own.
    if (drawn_) std::fputc('\n', out_);
}

void UpdateConsole::Status(const std::string& text) {
    status_ = text;
    Draw();
}

void UpdateConsole::Progress(float progress, const std::string& text) {
    progress_ = std::clamp(progress, 0.0f, 1.0f);
    text_ = text;
    Draw();
}

std::string UpdateConsole::Line() const {
    std::string line = status_;
    if (progress_ >= 0) {
        // Adding 0.5 rounds to the nearest cell: 0.25 gives 6.5 and so 6 of 24, 1.0 gives 24.5 and
        // so 24.
        const int filled = static_cast<int>(progress_ * BarWidth + 0.5f);
        line += fmt::format("{}[{}{}] {:.2f}%", line.empty() ? "" : " ", std::string(filled, '#'),
                            std::string(BarWidth - filled, '-'), progress_ * 100);
        if (!text_.empty()) line += " " + text_;
    }
    return line;
}

// Carriage return and erase-line keep it one line on a terminal.
void UpdateConsole::Draw() {
    std::fputs(("\r\x1b[K" + Line()).c_str(), out_);
    std::fflush(out_);
    drawn_ = true;
}

UpdateView::Echo UpdateConsole::Echo() {
    return {[this](const std::string& s) { Status(s); }, [this](float p, const std::string& t) { Progress(p, t); }};
}

} // namespace halvor
