/*
 * Keeps one terminal line in step with the update by listening to application events. The
 * constructor registers On for a fixed list of events; On turns each into status text, file counts
 * and a fraction, and Draw prints what Line composes from them. Failures and success end the line,
 * so a later event starts a new one.
 */
#include "main/UpdateTerminal.h"

#include <fmt/format.h>

#include "app/EventData.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "framework/DownloadComponent.h"
#include "framework/GameEntry.h"

namespace halvor {
namespace {

constexpr int BarWidth = 30;

std::string Speed() {
    // With no download component the speed counts as 0 and reads "0.0 KB/s"; 1572864 bytes per
    // second reads "1.50 MB/s".
    auto* downloads = OrinFramework::GameEntry::Download();
    const double speed = downloads ? downloads->CurrentSpeed() : 0.0;
    if (speed >= 1024.0 * 1024.0) return fmt::format("{:.2f} MB/s", speed / (1024.0 * 1024.0));
    return fmt::format("{:.1f} KB/s", speed / 1024.0);
}

// The dialogs the screen would show, by their event.
const char* Failure(std::uint32_t id) {
    // A null result tells On that the event is no failure and belongs to its second switch.
    switch (id) {
    case Events::DickFull: return "the local version files cannot be written";
    case Events::NetNotConnect: return "no network";
    case Events::GetHotfixUrlFail: return "the content server's address could not be obtained";
    case Events::HotfixCheckFail: return "the update check failed";
    case Events::NotInWifi: return "waiting for consent to download over mobile data";
    case Events::UpdateFail: return "the update failed";
    case Events::DownloadFailByThreeTimes: return "a file failed four times";
    default: return nullptr;
    }
}

} // namespace

UpdateTerminal::UpdateTerminal(std::FILE* out) : out_(out) {
    for (std::uint32_t id :
         {Events::UpdateStart, Events::ShowUpdateText, Events::ShowDownloadProgress, Events::ShowMoveProgress,
          Events::UpdateSuccess, Events::DickFull, Events::NetNotConnect, Events::GetHotfixUrlFail,
          Events::HotfixCheckFail, Events::NotInWifi, Events::UpdateFail, Events::DownloadFailByThreeTimes}) {
        // The handler is bound to this object and kept with its id, so that the destructor can
        // unregister the same pair before the object goes.
        handlers_.emplace_back(id, EventHandler::Bind<&UpdateTerminal::On>(this));
        EventManager::Shared().AddListener(id, handlers_.back().second);
    }
}

UpdateTerminal::~UpdateTerminal() {
    for (auto& [id, handler] : handlers_) EventManager::Shared().RemoveListener(id, handler);
}

void UpdateTerminal::On(EventArg e) {
    const std::uint32_t id = e->GetEventType();
    if (const char* failure = Failure(id)) {
        status_ = failure;
        return Draw(true);
    }
    switch (id) {
    case Events::UpdateStart: status_ = "checking for updates"; break;
    case Events::ShowUpdateText:
        status_ = static_cast<const MsgEvent&>(*e).Msg();
        // The size is what stands between the bracket and the message's last character: an ending
        // of "(12M)" gives "12M", and Line appends the B.
        if (status_.rfind("正在下载更新文件(", 0) == 0)
            size_ = status_.substr(status_.find('(') + 1, status_.size() - status_.find('(') - 2);
        if (status_ == "更新即将完成,请稍候...") done_ = total_; // every file is in, whatever progress was skipped
        break;
    case Events::ShowDownloadProgress: {
        const auto& p = static_cast<const ProgressEvent&>(*e);
        done_ = p.CurCnt();
        total_ = p.TotalCnt();
        // A total of 0 gives an empty bar instead of a division by zero.
        progress_ = total_ > 0 ? static_cast<float>(done_) / static_cast<float>(total_) : 0.0f;
        status_ = "downloading";
        break;
    }
    case Events::ShowMoveProgress: {
        const auto& p = static_cast<const ProgressEvent&>(*e);
        progress_ = p.TotalCnt() > 0 ? static_cast<float>(p.CurCnt()) / static_cast<float>(p.TotalCnt()) : 0.0f;
        status_ = "installing";
        break;
    }
    case Events::UpdateSuccess:
        status_ = "content is current";
        if (total_ > 0) progress_ = 1;
        return Draw(true);
    }
    Draw();
}

std::string UpdateTerminal::Line() const {
    // Adding 0.5 rounds to the nearest cell: 0.25 of 30 is 7.5 and fills 8, leaving 22 dashes.
    // progress_ has to stay within 0 and 1, or one of the two counts turns negative.
    const int filled = static_cast<int>(progress_ * BarWidth + 0.5f);
    std::string line = fmt::format("update [{}{}] {:5.1f}%", std::string(filled, '#'),
                                   std::string(BarWidth - filled, '-'), progress_ * 100);
    if (total_ > 0) line += fmt::format("  files {}/{}", done_, total_);
    if (!size_.empty()) line += fmt::format("  of {}B  {}", size_, Speed());
    return line + "  " + status_;
}

void UpdateTerminal::Draw(bool finish) {
    // Clear what a longer line left behind.
    std::fprintf(out_, "\r%s\033[K%s", Line().c_str(), finish ? "\n" : "");
    // The line usually has no newline, so a buffered stream could hold it back without the flush.
    std::fflush(out_);
}

} // namespace halvor
