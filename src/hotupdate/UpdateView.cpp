/*
 * Builds the start screen from its packaged bundles and turns update events into label texts, a
 * progress bar and message boxes. Construction loads the bundles, instantiates the template, looks
 * up its widgets and registers the handlers, so a failed load leaves no listener behind. The
 * player's answers go back as events, resume a paused download or quit the application.
 * ResourceMgrInited tears this screen down and puts the second one in its place; GameInited
 * removes that one a second later. The registered_ list records which ids are still attached, and
 * the teardown keeps just those two in it.
 */
#include "hotupdate/UpdateView.h"

#include <fmt/format.h>

#include <algorithm>

#include "app/AppBehaviour.h"
#include "app/AppConst.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "assets/IResourceMgr.h"
#include "assets/RefCounter.h"
#include "engine/platform/Application.h"
#include "engine/resources/AssetBundle.h"
#include "engine/resources/AssetBundleManifest.h"
#include "engine/platform/Device.h"
#include "engine/scene/Log.h"
#include "engine/scene/ComponentType.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Routine.h"
#include "engine/uikit/Button.h"
#include "engine/uikit/RectTransform.h"
#include "engine/uikit/Text.h"
#include "engine/uikit/Tween.h"
#include "ui/UiComponents.h"
#include "framework/DownloadComponent.h"
#include "framework/GameEntry.h"
#include "hotupdate/MessageBox.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "hotupdate/UpdateViewUpdateSpeed.h"
#include "sdk/SDKWrapper.h"

namespace halvor {

using engine::SceneObject;

namespace {
// A null root or an unknown path gives null, so lookups can be chained without a check in between.
SceneObject* FindNode(SceneObject* root, const std::string& path) {
    engine::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->sceneObject() : nullptr;
}
// Null when the node or the component is absent; the code below tests each widget pointer before
// using it.
template <class T> T* FindWidget(SceneObject* root, const std::string& path) {
    SceneObject* o = FindNode(root, path);
    return o ? o->GetComponent<T>() : nullptr;
}
int Channel() { return SDK::SDKWrapper::Instance().Channel(); }
void Quit() { engine::Application::Quit(); }
void Raise(std::uint32_t id) { EventManager::Shared().TriggerEvent(std::make_shared<SimpleEventData>(id, 0)); }
void Retry() { Raise(Events::RetryUpdate); }
// An event of another type reads as empty text. The fallback is static because the function
// returns a reference.
const std::string& MsgOf(EventArg e) {
    static const std::string none;
    auto* msg = dynamic_cast<const MsgEvent*>(e.get());
    return msg ? msg->Msg() : none;
}
// CurCnt / TotalCnt; an empty total counts as nothing done rather than a division by zero.
float ProgressOf(EventArg e, std::int32_t* cur = nullptr, std::int32_t* total = nullptr) {
    // With an event of another type cur and total stay untouched, so callers must initialise them.
    auto* p = dynamic_cast<const ProgressEvent*>(e.get());
    if (!p) return 0;
    if (cur) *cur = p->CurCnt();
    if (total) *total = p->TotalCnt();
    // Both counts are cast first, since integer division would stay at 0 until the last file: 3 of
    // 12 gives 0.25.
    return p->TotalCnt() > 0 ? static_cast<float>(p->CurCnt()) / static_cast<float>(p->TotalCnt()) : 0.0f;
}
} // namespace

// info_ and echo_ are filled before the body runs, because CreateView reads the corner texts from
// info_.
UpdateView::UpdateView(Info info, Echo echo) : info_(std::move(info)), echo_(std::move(echo)) { CreateView(); }

// A screen dropped before the resources were ready takes its objects and bundles with it.
UpdateView::~UpdateView() {
    // Already done, and skipped, if ResourceMgrInited was handled before.
    if (_curViewObject) DestroyAppInitView();
    // Removes what the teardown keeps on purpose. The loop walks a copy because Unregister erases
    // from registered_, and the handlers are bound to this object, so none may outlive it.
    for (auto id : std::vector<std::uint32_t>(registered_)) Unregister(id);
}

// The scene may destroy the view while something still holds a reference, so the destroyed flag is
// checked as well as the weak pointer.
SceneObject* UpdateView::gameInitView() const {
    auto view = _gameInitView.lock();
    return view && !view->destroyed() ? view.get() : nullptr;
}

// The table is built anew on each call. Unregister depends on a freshly bound handler matching the
// one added earlier, so id and method must be paired in this one place.
std::vector<UpdateView::Handler> UpdateView::AllHandlers() {
    // The method is a template argument of the lambda itself, which is why the entries call
    // operator() explicitly.
    auto bind = [this]<auto Method>() { return EventHandler::Bind<Method>(this); };
    return {
        {Events::UpdateStart, bind.operator()<&UpdateView::OnUpdateStart>()},
        {Events::UpdateSuccess, bind.operator()<&UpdateView::OnUpdateSuccess>()},
        {Events::ShowUpdateText, bind.operator()<&UpdateView::OnShowUpdateText>()},
        {Events::ShowDownloadProgress, bind.operator()<&UpdateView::OnShowDownloadProgress>()},
        {Events::ShowMoveProgress, bind.operator()<&UpdateView::OnShowMoveProgress>()},
        {Events::DownloadProgress, bind.operator()<&UpdateView::OnDownloadProgress>()},
        {Events::DownloadSpeedUpdate, bind.operator()<&UpdateView::OnDownloadSpeedUpdate>()},
        {Events::ResourceMgrInited, bind.operator()<&UpdateView::OnResourceMgrInited>()},
        {Events::GameInited, bind.operator()<&UpdateView::OnGameInited>()},
        {Events::AssetManifestError, bind.operator()<&UpdateView::OnAssetManifestError>()},
        {Events::DickFull, bind.operator()<&UpdateView::OnDickFull>()},
        {Events::NotInWifi, bind.operator()<&UpdateView::OnNotInWifi>()},
        {Events::NetNotConnect, bind.operator()<&UpdateView::OnNetNotConnect>()},
        {Events::GetHotfixUrlFail, bind.operator()<&UpdateView::OnGetHotfixUrlFail>()},
        {Events::HotfixCheckFail, bind.operator()<&UpdateView::OnHotfixCheckFail>()},
        {Events::HotfixDownloadFail, bind.operator()<&UpdateView::OnHotfixDownloadFail>()},
        {Events::UpdateFail, bind.operator()<&UpdateView::OnUpdateFail>()},
        {Events::DownloadFailByNoNetwork, bind.operator()<&UpdateView::OnDownloadFailByNoNetwork>()},
        {Events::DownloadFailByThreeTimes, bind.operator()<&UpdateView::OnDownloadFailByThreeTimes>()},
    };
}

// An id is recorded only if the event manager accepted the listener, so Unregister never removes
// one this screen did not add.
void UpdateView::Register(const std::vector<Handler>& handlers) {
    for (auto& h : handlers)
        if (EventManager::Shared().AddListener(h.id, h.handler)) registered_.push_back(h.id);
}

// An id that is not recorded is ignored, which makes a second call for the same event harmless.
void UpdateView::Unregister(std::uint32_t id) {
    auto it = std::find(registered_.begin(), registered_.end(), id);
    if (it == registered_.end()) return;
    registered_.erase(it);
    for (auto& h : AllHandlers())
        if (h.id == id) EventManager::Shared().RemoveListener(id, h.handler);
}

// The manifest names the bundles the template depends on; they are loaded first, then the
// template's own bundle. Without the manifest bundle or the template the method returns early with
// the widgets still null.
void UpdateView::CreateView() {
    const std::string manifestName = "asset/" + AppConst::ManifestBundleName();
    auto manifestBundle = ResourceFileMgr::LoadAssetBundle(manifestName);
    if (!manifestBundle) {
        engine::Log::Error("Null manifest Bundle:" + manifestName);
        return;
    }
    if (auto manifest = manifestBundle->LoadAsset<engine::AssetBundleManifest>("AssetBundleManifest")) {
        // A dependency that cannot be loaded is logged and skipped; the screen is still attempted
        // without it.
        for (const std::string& dependency : manifest->GetAllDependencies(_BundleName)) {
            const std::string file = "asset/" + dependency;
            if (auto bundle = ResourceFileMgr::LoadAssetBundle(file))
                _loadAssets.push_back(std::move(bundle));
            else
                engine::Log::Error("AppStartView.GetAssetBundle-can't get file:" + file);
        }
    }
    // The manifest was needed only for the list above and its handle is out of scope here. Its
    // bundle is not in _loadAssets, so the teardown would not unload it.
    manifestBundle->Unload(true);

    auto bundle = ResourceFileMgr::LoadAssetBundle("asset/" + _BundleName);
    if (!bundle) return;
    _loadAssets.push_back(bundle);
    // The type names used in the template must be known before it is instantiated, or the message
    // box lookup below would have nothing to find.
    RegisterUpdateScreenComponents();
    _curViewObject = engine::Instantiate(bundle->LoadAsset<engine::Prefab>(_AssetName).get());
    if (!_curViewObject) return;

    _curViewObject->transform()->SetLocalScale({1, 1, 1});
    _curViewObject->transform()->SetLocalPosition({0, 0, 0});
    FitBackground(FindNode(_curViewObject, "RawImage"));
    // Channel 9999 gets an extra node and 8888 loses the title; OnResourceMgrInited repeats the
    // title rule for the second screen.
    if (Channel() == 9999)
        if (auto* badge = FindNode(_curViewObject, "RawImage/Xianxing")) badge->SetActive(true);
    if (Channel() == 8888)
        if (auto* title = FindNode(_curViewObject, "RawImage/Title")) title->SetActive(false);

    _label = FindWidget<engine::ui::Text>(_curViewObject, "Text");
    _downLoadLabel = FindWidget<engine::ui::Text>(_curViewObject, "UpdateProgress");
    m_SpeedText = FindWidget<engine::ui::Text>(_curViewObject, "SpeedText");
    _progresSlider = FindWidget<engine::ui::Slider>(_curViewObject, "ExtractProgress");
    // Set exactly when the slider is, so ShowProgress tests the slider and then uses this pointer
    // unchecked.
    _progresSliderObj = _progresSlider ? _progresSlider->sceneObject() : nullptr;
    _tipBox = FindWidget<MessageBox>(_curViewObject, "TipView");
    _lbChannel = FindWidget<engine::ui::Text>(_curViewObject, "GameInfo/Chanel");
    _lbVersion = FindWidget<engine::ui::Text>(_curViewObject, "GameInfo/Version");
    // Bar and progress label stay hidden until the first progress event turns them on.
    if (_progresSliderObj) _progresSliderObj->SetActive(false);
    if (_tipBox) _tipBox->Hide();
    if (_downLoadLabel) _downLoadLabel->SetEnabled(false);
    if (_lbChannel) _lbChannel->SetText(info_.channelInfo);
    if (_lbVersion) _lbVersion->SetText(info_.versionInfo);
    if (auto* fade = _curViewObject->GetComponent<engine::ui::TweenAlpha>()) {
        fade->ResetToBeginning();
        fade->PlayForward();
    }
    // Comes last, so that an event arriving from now on finds the widgets looked up.
    Register(AllHandlers());
}

// The widgets belong to the object destroyed here, so their pointers are cleared first; a later
// SetText or ShowTip then finds null and leaves the screen alone.
void UpdateView::DestroyAppInitView() {
    _label = _downLoadLabel = m_SpeedText = _lbChannel = _lbVersion = nullptr;
    _progresSlider = nullptr;
    _progresSliderObj = nullptr;
    _tipBox = nullptr;
    if (_curViewObject) SceneObject::Destroy(_curViewObject);
    _curViewObject = nullptr;
    // Unloading with true also takes the assets loaded from a bundle, so the object that uses them
    // is destroyed before.
    for (auto& bundle : _loadAssets) bundle->Unload(true);
    _loadAssets.clear();
    // ResourceMgrInited and GameInited stay attached because they drive the second screen, which
    // outlives this one. The copy is needed as Unregister changes the list.
    for (auto id : std::vector<std::uint32_t>(registered_))
        if (id != Events::ResourceMgrInited && id != Events::GameInited) Unregister(id);
}

// A taller screen is measured by height over width, a wider one by width over height. 1080x2400
// gives 2.222 / 1.778 = 1.25, 1536x2048 gives 0.75 / 0.5625 = 1.33, and 1080x1920 gives 1. A
// screen without a size also gives 1.
float UpdateView::BackgroundFactor(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 1;
    const float design = 16.0f / 9.0f;
    const float r = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    if (r == design) return 1;
    if (r > design) return r / design;
    const float w = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    // The ratio is recomputed the other way round, so rounding close to 9:16 could land on the
    // limit; the test keeps the factor from falling below 1.
    return w > 0.5625f ? w / 0.5625f : 1.0f;
}

// Scales both sides alike, which keeps the picture's proportions. The current size is multiplied
// in place, so call it once per instance: a second call would enlarge the background again.
void UpdateView::FitBackground(SceneObject* background) {
    if (!background) return;
    auto* rt = dynamic_cast<engine::ui::RectTransform*>(background->transform());
    if (!rt) return;
    const float f = BackgroundFactor(engine::Screen::width(), engine::Screen::height());
    if (f != 1) rt->SetSizeDelta(rt->sizeDelta() * f);
}

// The echo gets the text even when the label is missing, so a headless run still reports its
// status.
void UpdateView::SetText(const std::string& text) {
    if (_label) _label->SetText(text);
    if (echo_.status) echo_.status(text);
}

void UpdateView::SetSpeedText(const std::string& text) {
    if (m_SpeedText) m_SpeedText->SetText(text);
}

// Takes a fraction from 0 to 1. Unlike SetText it echoes nothing if the slider or label is
// missing.
void UpdateView::ShowProgress(float progress, const std::string& text) {
    if (!_progresSlider || !_downLoadLabel) return;
    if (!_progresSliderObj->activeSelf()) _progresSliderObj->SetActive(true);
    _progresSlider->SetEnabled(true);
    _progresSlider->SetValue(progress);
    // An empty text hides the label while the bar still moves.
    _downLoadLabel->SetEnabled(!text.empty());
    _downLoadLabel->SetText(text);
    if (echo_.progress) echo_.progress(progress, text);
}

// Each limit belongs to the larger unit: 1023 gives "1023 Bytes", 1024 gives "1.00 KB" and 5242880
// gives "5.00 MB". Multiplying by k once per step moves up one unit.
std::string UpdateView::GetLengthString(std::int64_t length) {
    const float k = 1.0f / 1024.0f;
    if (length < 1024) return fmt::format("{} Bytes", length);
    if (length < 1048576) return fmt::format("{:.2f} KB", static_cast<float>(length) * k);
    if (length < 1073741824) return fmt::format("{:.2f} MB", static_cast<float>(length) * k * k);
    return fmt::format("{:.2f} GB", static_cast<float>(length) * k * k * k);
}

std::int64_t UpdateView::CurrentDownloadSpeed() {
    auto* download = OrinFramework::GameEntry::Download();
    return download ? static_cast<std::int64_t>(download->CurrentSpeed()) : 0;
}

// The callbacks run later, when a button is pressed. Those passed below capture nothing, so they
// do not depend on this object still being there.
void UpdateView::ShowTip(const std::string& text, std::function<void()> onConfirm, std::function<void()> onCancel) {
    if (_tipBox) _tipBox->Show(text, std::move(onConfirm), std::move(onCancel));
}

// ---- events ----

void UpdateView::OnUpdateStart(EventArg) { SetText("开始检测更新"); }

// Also closes a box that an earlier failure or question may have left open.
void UpdateView::OnUpdateSuccess(EventArg) {
    SetText("正在进入游戏,请稍候");
    if (_tipBox) _tipBox->Hide();
}

void UpdateView::OnShowUpdateText(EventArg e) { SetText(MsgOf(e)); }

// 30 of 120 files gives p = 0.25 and shows "25.00%,30/120"; an event without a total shows "0.00%"
// and leaves the bar empty.
void UpdateView::OnShowDownloadProgress(EventArg e) {
    std::int32_t cur = 0, total = 0;
    const float p = ProgressOf(e, &cur, &total);
    ShowProgress(p, fmt::format("文件更新进度:{:.2f}%,{}/{}", p * 100, cur, total));
}

void UpdateView::OnShowMoveProgress(EventArg e) {
    const float p = ProgressOf(e);
    ShowProgress(p, fmt::format("正在更新文件:{:.2f}%", p * 100));
}

// Replaces only the label's text; the bar keeps its last value and nothing is echoed.
void UpdateView::OnDownloadProgress(EventArg e) {
    if (!_downLoadLabel) return;
    _downLoadLabel->SetEnabled(true);
    _downLoadLabel->SetText(MsgOf(e));
}

// The event serves as a trigger; the figure itself is read from the download component.
void UpdateView::OnDownloadSpeedUpdate(EventArg) { SetSpeedText(GetLengthString(CurrentDownloadSpeed()) + "/s"); }

// The first screen and its bundles go before the second is loaded through the resource manager. If
// there is no manager or no template, _gameInitView stays empty and OnGameInited has nothing to
// destroy.
void UpdateView::OnResourceMgrInited(EventArg) {
    DestroyAppInitView();
    if (IResourceMgr* mgr = IResourceMgr::Current()) {
        auto prefab = engine::AssetCast<engine::Prefab>(mgr->LoadAssetImmediately(GameInitViewPath));
        if (SceneObject* view = engine::Instantiate(prefab.get())) {
            // Held weakly, because the view can be destroyed elsewhere before the game reports
            // itself ready.
            _gameInitView = view->Weak();
            FitBackground(FindNode(view, "image"));
            if (Channel() == 8888)
                if (auto* title = FindNode(view, "image/Title")) title->SetActive(false);
            // Besides carrying the asset path, this component is what OnGameInited starts its
            // routine on when there is no root behaviour.
            view->AddComponent<RefCounter>()->SetFilePath(GameInitViewPath);
        }
    }
    Unregister(Events::ResourceMgrInited);
}

void UpdateView::OnGameInited(EventArg) {
    Unregister(Events::GameInited);
    // The view is a by-value parameter, not a capture: a coroutine keeps its parameters in its own
    // frame, while the lambda object is gone once this handler returns. The routine also never
    // touches this screen, which may end during the wait.
    auto destroyLater = [](std::weak_ptr<SceneObject> view) -> engine::Routine {
        co_await engine::WaitSeconds{1};
        // Checked again after the wait, since the view may have been destroyed within that second.
        if (auto alive = view.lock(); alive && !alive->destroyed()) SceneObject::Destroy(alive.get());
    };
    if (AppBehaviour::Instance())
        AppBehaviour::StartCorotuneGlobal(destroyLater(_gameInitView));
    else if (SceneObject* view = gameInitView()) // no root behaviour (tools, tests): the screen times itself
        view->GetComponent<RefCounter>()->StartRoutine(destroyLater(_gameInitView));
}

// Both buttons quit, here as for a full disk and for the third failed download: these cases offer
// no retry.
void UpdateView::OnAssetManifestError(EventArg) { ShowTip("资源索引文件读取失败,请重新打开游戏尝试!", Quit, Quit); }
void UpdateView::OnDickFull(EventArg) { ShowTip("存储空间不足,请清理后再重新打开游戏!", Quit, Quit); }
// The question comes with the event. Confirming raises UpdateWithoutWifi; declining quits, as
// there is no way to play on without the update.
void UpdateView::OnNotInWifi(EventArg e) {
    ShowTip(
        MsgOf(e), [] { Raise(Events::UpdateWithoutWifi); }, Quit);
}
void UpdateView::OnNetNotConnect(EventArg) { ShowTip("无法连接网络,点击确定重试,点击取消退出游戏", Retry, Quit); }
// Raises its own event instead of RetryUpdate, so that the address request can be told apart from
// a retry.
void UpdateView::OnGetHotfixUrlFail(EventArg) {
    ShowTip(
        "获取更新地址失败,点击确定重试,点击取消退出游戏", [] { Raise(Events::ReGetHotfixUrl); }, Quit);
}
void UpdateView::OnHotfixCheckFail(EventArg) { ShowTip("更新检测失败请重试", Retry, Quit); }
void UpdateView::OnHotfixDownloadFail(EventArg) { ShowTip("下载更新文件失败请重试", Retry, Quit); }
void UpdateView::OnUpdateFail(EventArg) { ShowTip("更新失败请重试", Retry, Quit); }
// Confirming lifts the pause on the download component and raises no retry event. The component is
// looked up when the button is pressed, as it may be absent by then.
void UpdateView::OnDownloadFailByNoNetwork(EventArg) {
    ShowTip(
        "网络连接断开，请重新尝试",
        [] {
            if (auto* download = OrinFramework::GameEntry::Download()) download->SetDownloadPause(false);
        },
        Quit);
}
void UpdateView::OnDownloadFailByThreeTimes(EventArg) { ShowTip("下载更新文件失败重启游戏尝试", Quit, Quit); }

namespace {
// The quoted names are the ones templates use for types and fields, so renaming one here means
// changing the templates too. The setters take paths to widgets, not the widgets themselves.
void RegisterUpdateScreenTypes() {
    RegisterUiComponents();
    engine::TypeTable::Register<MessageBox>("MessageBox")
        .Setter("ConfirmBtn", &MessageBox::SetConfirmBtnPath)
        .Setter("CancelBtn", &MessageBox::SetCancelBtnPath)
        .Setter("TipText", &MessageBox::SetTipTextPath);
    engine::TypeTable::Register<UpdateViewUpdateSpeed>("UpdateViewUpdateSpeed")
        .Setter("m_SpeedText", &UpdateViewUpdateSpeed::SetSpeedTextPath);
}
} // namespace

// CreateView calls this for each screen it builds; Once keeps the registration from being
// repeated.
void RegisterUpdateScreenComponents() { engine::TypeTable::Once(RegisterUpdateScreenTypes); }

} // namespace halvor
