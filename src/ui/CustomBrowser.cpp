/*
 * Opens a page at the image's size, binds the registered functions to it and copies its pixels
 * into the image. Functions stay in a map, so they can be registered before a page exists and are
 * bound again by a successful Open. Web view callbacks hold a weak reference to alive_ and do
 * nothing once the component is gone.
 */
#include "ui/CustomBrowser.h"

#include <algorithm>

#include "engine/scene/SceneObject.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"

namespace halvor {

using namespace engine;
using namespace engine::ui;

void CustomBrowser::OnFirstRun() {
    if (!url.empty() && !view_.IsOpen()) Open(url);
}

bool CustomBrowser::Open(const std::string& pageUrl) {
    url = pageUrl;
    Vector2 size = RectTransform::Of(sceneObject())->size();
    sinceCapture_ = 0;
    framesShown_ = 0;
    capturing_ = false; // a capture of the page before never answers
    if (!view_.Open(pageUrl, std::max(1, static_cast<int>(size.x)), std::max(1, static_cast<int>(size.y))))
        return false;
    for (const auto& entry : functions_) Bind(entry.first);
    return true;
}

void CustomBrowser::RegisterFunc(const std::string& funcName, std::function<void(const std::string&)> callback) {
    functions_[funcName] = std::move(callback);
    if (view_.IsOpen()) Bind(funcName);
}

// Looks the callback up by name at call time, so registering the name again takes effect without a
// new binding. The copy keeps the running function alive if it replaces its own map entry.
void CustomBrowser::Bind(const std::string& funcName) {
    std::weak_ptr<bool> alive = alive_;
    view_.RegisterFunction(funcName, [this, alive, funcName](const std::string& json) {
        if (alive.expired()) return;
        auto it = functions_.find(funcName);
        if (it == functions_.end() || !it->second) return;
        auto callback = it->second; // the callback may register again
        callback(json);
    });
}

void CustomBrowser::EvaluateJS(const std::string& script,
                               std::function<void(const std::string&, const std::string&)> done) {
    std::weak_ptr<bool> alive = alive_;
    view_.Evaluate(script, [alive, done = std::move(done)](const std::string& json, const std::string& error) {
        if (!alive.expired() && done) done(json, error);
    });
}

// One capture is pending at a time, and frames spent waiting are not counted. A null frame leaves
// framesShown_ at 0, so a failed first capture is retried on the next frame.
void CustomBrowser::OnFrame() {
    if (!view_.Loaded() || capturing_) return;
    // The first frame right after the load, then one every captureInterval frames.
    if (framesShown_ > 0 && ++sinceCapture_ < std::max(1, captureInterval)) return;
    sinceCapture_ = 0;
    capturing_ = true;
    std::weak_ptr<bool> alive = alive_;
    view_.CaptureFrame([this, alive](std::shared_ptr<Texture> frame) {
        if (alive.expired()) return;
        capturing_ = false;
        if (!frame) return;
        if (auto* image = sceneObject()->GetComponent<RawImage>()) image->SetTexture(std::move(frame));
        ++framesShown_;
    });
}

} // namespace halvor
