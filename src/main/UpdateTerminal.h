// The update phase on a terminal: one line, redrawn in place, with the status text, a bar, the files
// done, the download speed and the update's size, following the update's application events.
#pragma once
#include <cstdio>
#include <string>
#include <vector>

#include "app/IEventMgr.h"

namespace halvor {

class UpdateTerminal {
public:
    explicit UpdateTerminal(std::FILE* out = stdout);
    ~UpdateTerminal();
    UpdateTerminal(const UpdateTerminal&) = delete;
    UpdateTerminal& operator=(const UpdateTerminal&) = delete;

    // The line as it stands, without the carriage return.
    std::string Line() const;

private:
    void On(EventArg e);
    void Draw(bool finish = false);

    std::FILE* out_;
    std::vector<std::pair<std::uint32_t, EventHandler>> handlers_;
    std::string status_, size_;
    int done_ = 0, total_ = 0;
    float progress_ = 0;
};

} // namespace halvor
