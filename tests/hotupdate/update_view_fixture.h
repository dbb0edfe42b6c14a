// The update screen on the packaged sample content: a device with the content built into its
// package, a 1080x1920 screen, an event system for injected presses, and helpers to raise events.
#pragma once
#include <filesystem>
#include <stdexcept>

#include "ContentBuilder.h"
#include "app/EventManager.h"
#include "app/Events.h"
#include "app/app_fixture.h"
#include "engine/resources/AssetBundle.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/EventSystem.h"
#include "engine/uikit/RectTransform.h"
#include "hotupdate/index/ResourceFileMgr.h"
#include "hotupdate/UpdateView.h"

class UpdateViewTest : public apptest::Device {
protected:
    void SetUp() override {
        Device::SetUp();
        halvor::content::BuildContent(std::filesystem::path(HALVOR_SOURCE_DIR) / "content" / "sample",
                                      root_ / "package", 1);
        engine::Screen::SetResolution(1080, 1920);
        halvor::ResourceFileMgr::Init();
        Restart();
    }
    // A fresh player (and so a fresh quit flag), event system and screen.
    void Restart() {
        view_.reset();
        player_.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        player_ = std::make_unique<engine::Player>(engine::ClockKind::Manual);
        events_ = engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }
    void TearDown() override {
        view_.reset();
        player_.reset();
        engine::AssetBundle::UnloadAllAssetBundles(true);
        halvor::EventManager::ResetShared();
        Device::TearDown();
    }
    halvor::UpdateView& View() {
        if (!view_) view_ = std::make_unique<halvor::UpdateView>(halvor::UpdateView::Info{"PC_1027", "Ver:1.0_1"});
        return *view_;
    }
    static void Raise(std::uint32_t id) {
        halvor::EventManager::Shared().TriggerEvent(std::make_shared<halvor::SimpleEventData>(id, 0));
    }
    static void RaiseMsg(std::uint32_t id, const std::string& text) {
        halvor::EventManager::Shared().TriggerEvent(std::make_shared<halvor::MsgEvent>(text, id));
    }
    static void RaiseProgress(std::uint32_t id, int cur, int total) {
        halvor::EventManager::Shared().TriggerEvent(std::make_shared<halvor::ProgressEvent>(cur, total, id));
    }
    // A missing node fails the test with its path rather than crashing it.
    engine::SceneObject* Node(const std::string& path) {
        engine::Transform* t = View().viewObject()->transform()->Find(path);
        if (!t) throw std::runtime_error("no node " + path);
        return t->sceneObject();
    }
    // The node's component of type T; a missing one fails the test too.
    template <class T> T& Part(const std::string& path) {
        auto* part = Node(path)->GetComponent<T>();
        if (!part) throw std::runtime_error("no such component on " + path);
        return *part;
    }
    // Presses and releases the pointer over the middle of a node.
    void Press(const std::string& path) {
        engine::ui::Canvas::ForceUpdateCanvases();
        auto corners = engine::ui::RectTransform::Of(Node(path))->GetWorldCorners();
        engine::Vector2 at{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
        events_->PointerDown(at);
        events_->PointerUp(at);
    }

    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<halvor::UpdateView> view_;
    engine::ui::EventSystem* events_ = nullptr;
};
