// An embedded web page: a headless Chromium started by the engine and driven over its DevTools
// protocol on a pipe. It opens a page, lets the page's scripts call named functions of ours (their
// argument arrives as JSON text), evaluates script in the page and captures its pixels. Everything it
// reports happens on the main thread, in the frame's hand-over step. Without Chromium the view logs one
// line and stays blank.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/resources/Texture.h"

namespace engine {

class WebView {
public:
    WebView();
    ~WebView(); // ends the browser
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // The browser program: the setting given here, or chromium-headless-shell on PATH.
    static void SetBrowserPath(std::string path);

    // Starts the browser on a page of the given size; false (logged once) when it cannot start.
    bool Open(const std::string& url, int width, int height);
    // False again once the browser has ended (it is then reaped and logged once; the next Open
    // starts a new one).
    bool IsOpen() const;
    // The browser's process id while it runs, or -1.
    int BrowserPid() const;
    // True once the page has fired its load event.
    bool Loaded() const;

    // The page's scripts may call name(value) from now on (pages loaded later too); the handler gets
    // the value as JSON text.
    void RegisterFunction(const std::string& name, std::function<void(const std::string& json)> handler);
    // The script's value as JSON text, or an error text (a thrown exception, or no browser).
    void Evaluate(const std::string& script,
                  std::function<void(const std::string& json, const std::string& error)> done);
    // The page's pixels as a texture of the page's size (nothing when no frame could be taken).
    void CaptureFrame(std::function<void(std::shared_ptr<Texture>)> done);

    void Close();

    struct Session; // the running browser and its conversation

private:
    std::shared_ptr<Session> session_;
};

} // namespace engine
