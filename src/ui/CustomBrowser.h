// An embedded web page on a raw image: the engine's web view opens the page at the image's size, the
// page's scripts call functions registered here (the argument reaches the callback as JSON text, on the
// main thread), and the page's pixels are shown after it loads and then every few frames.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/web/WebView.h"

namespace halvor {

class CustomBrowser : public engine::Behaviour {
public:
    // The page opened when the component starts (nothing when empty).
    std::string url;
    // Frames between two captures of the page's pixels once it has loaded.
    int captureInterval = 30;

    // Opens a page at the rectangle's size; false when the browser cannot start.
    bool Open(const std::string& pageUrl);
    // Kept for every page this view opens, before or after the call.
    void RegisterFunc(const std::string& funcName, std::function<void(const std::string& json)> callback);
    void EvaluateJS(const std::string& script,
                    std::function<void(const std::string& json, const std::string& error)> done);
    bool loaded() const { return view_.Loaded(); }
    int framesShown() const { return framesShown_; }
    const engine::WebView& view() const { return view_; }

protected:
    void OnFirstRun() override;
    void OnFrame() override;
    void OnDestroy() override { view_.Close(); }

private:
    void Bind(const std::string& funcName);
    engine::WebView view_;
    std::map<std::string, std::function<void(const std::string&)>> functions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    int sinceCapture_ = 0;
    bool capturing_ = false;
    int framesShown_ = 0;
};

} // namespace halvor
