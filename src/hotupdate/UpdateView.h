// The first screen the player sees: built from the packaged template "AppStartView", it follows the
// update's application events with status texts, a progress bar, a download speed line and a message
// box for every failure, whose buttons answer the update or quit. When the resource manager is ready
// it gives way to a second loading screen that stays until the game reports itself initialised.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/IEventMgr.h"
#include "engine/scene/Delegate.h"

namespace engine {
class AssetBundle;
class SceneObject;
namespace ui {
class RectTransform;
class Slider;
class Text;
} // namespace ui
} // namespace engine

namespace halvor {

class MessageBox;

class UpdateView {
public:
    static inline const std::string _AssetName = "AppStartView";
    static inline const std::string _BundleName = "base_prefabs_appstartview.content";
    static inline const std::string GameInitViewPath = "Base/Prefabs/GameInitView";

    // What the screen shows in its corner, from the start-up (AppMgr.GetChannelInfo and GetVersionInfo).
    struct Info {
        std::string channelInfo;
        std::string versionInfo;
    };
    // Echoes of the status and progress lines (the terminal of a headless run).
    struct Echo {
        std::function<void(const std::string&)> status;
        std::function<void(float, const std::string&)> progress;
    };

    explicit UpdateView(Info info, Echo echo = {});
    ~UpdateView();
    UpdateView(const UpdateView&) = delete;
    UpdateView& operator=(const UpdateView&) = delete;

    void CreateView();
    void DestroyAppInitView();
    void SetText(const std::string& text);
    void SetSpeedText(const std::string& text);
    void ShowProgress(float progress, const std::string& text);
    static std::string GetLengthString(std::int64_t length);
    // The factor a 9:16 portrait background is enlarged by to cover a screen of this size.
    static float BackgroundFactor(int screenWidth, int screenHeight);
    // The download component's current speed, whole bytes per second (0 without the component).
    static std::int64_t CurrentDownloadSpeed();

    engine::SceneObject* viewObject() const { return _curViewObject; }
    engine::SceneObject* gameInitView() const;
    MessageBox* tipBox() const { return _tipBox; }

    // Every event the screen handles; each handler is registered once.
    void OnUpdateStart(EventArg);
    void OnUpdateSuccess(EventArg);
    void OnShowUpdateText(EventArg);
    void OnShowDownloadProgress(EventArg);
    void OnShowMoveProgress(EventArg);
    void OnDownloadProgress(EventArg);
    void OnDownloadSpeedUpdate(EventArg);
    void OnResourceMgrInited(EventArg);
    void OnGameInited(EventArg);
    void OnAssetManifestError(EventArg);
    void OnDickFull(EventArg);
    void OnNotInWifi(EventArg);
    void OnNetNotConnect(EventArg);
    void OnGetHotfixUrlFail(EventArg);
    void OnHotfixCheckFail(EventArg);
    void OnHotfixDownloadFail(EventArg);
    void OnUpdateFail(EventArg);
    void OnDownloadFailByNoNetwork(EventArg);
    void OnDownloadFailByThreeTimes(EventArg);

private:
    struct Handler {
        std::uint32_t id;
        EventHandler handler;
    };
    std::vector<Handler> AllHandlers();
    void Register(const std::vector<Handler>& handlers);
    void Unregister(std::uint32_t id);
    static void FitBackground(engine::SceneObject* background);
    void ShowTip(const std::string& text, std::function<void()> onConfirm, std::function<void()> onCancel);

    Info info_;
    Echo echo_;
    engine::SceneObject* _curViewObject = nullptr;
    engine::ui::Text* _label = nullptr;
    engine::ui::Text* _downLoadLabel = nullptr;
    engine::ui::Text* m_SpeedText = nullptr;
    std::vector<std::shared_ptr<engine::AssetBundle>> _loadAssets;
    engine::ui::Slider* _progresSlider = nullptr;
    MessageBox* _tipBox = nullptr;
    std::weak_ptr<engine::SceneObject> _gameInitView;
    engine::SceneObject* _progresSliderObj = nullptr;
    engine::ui::Text* _lbChannel = nullptr;
    engine::ui::Text* _lbVersion = nullptr;
    std::vector<std::uint32_t> registered_;
};

// The update screen's behaviours in object templates (MessageBox, UpdateViewUpdateSpeed) and the
// engine's UI components with them.
void RegisterUpdateScreenComponents();

} // namespace halvor
