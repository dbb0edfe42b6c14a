// The update screen on a terminal, for runs without a window: one line that is rewritten in place
// with the status text and a progress bar, so a user without a screen still sees the update.
#pragma once
#include <cstdio>
#include <string>

#include "hotupdate/UpdateView.h"

namespace halvor {

class UpdateConsole {
public:
    static constexpr int BarWidth = 24;

    explicit UpdateConsole(std::FILE* out = stdout) : out_(out) {}
    ~UpdateConsole();
    UpdateConsole(const UpdateConsole&) = delete;
    UpdateConsole& operator=(const UpdateConsole&) = delete;

    void Status(const std::string& text);
    void Progress(float progress, const std::string& text);
    // The line as it stands: "status [######------------] 25.00% text".
    std::string Line() const;
    // Echoes for an UpdateView; this console must outlive it.
    UpdateView::Echo Echo();

private:
    void Draw();

    std::FILE* out_;
    std::string status_, text_;
    float progress_ = -1; // no bar until the first progress
    bool drawn_ = false;
};

} // namespace halvor
