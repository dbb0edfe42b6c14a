/*
 * Shows the update phase through a view filled with AppMgr's channel and version info, plus the
 * terminal outputs the two flags ask for; the console is made first because the view takes its
 * echo.
 */
#include "main/UpdateScreen.h"

#include "app/startup/AppMgr.h"
#include "hotupdate/UpdateConsole.h"
#include "hotupdate/UpdateView.h"
#include "main/UpdateTerminal.h"

namespace halvor {

UpdateScreen::UpdateScreen(bool console, bool progressLine) {
    if (console) console_ = std::make_unique<UpdateConsole>();
    if (progressLine) line_ = std::make_unique<UpdateTerminal>();
    view_ = std::make_unique<UpdateView>(UpdateView::Info{AppMgr::GetChannelInfo(), AppMgr::GetVersionInfo()},
                                         console_ ? console_->Echo() : UpdateView::Echo{});
}

UpdateScreen::~UpdateScreen() = default;

} // namespace halvor
