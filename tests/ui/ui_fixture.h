// A player on the manual clock, a 1080x1920 screen, a canvas and an event system; helpers to make
// rectangles and to press, move and release the pointer.
#pragma once
#include <gtest/gtest.h>

#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/uikit/Canvas.h"
#include "engine/uikit/EventSystem.h"
#include "engine/uikit/Image.h"
#include "engine/uikit/RectTransform.h"

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        canvas = engine::SceneObject::Create("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
        events = engine::SceneObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    }

    // A rectangle of the given size centred at the point (pixels from the bottom-left).
    engine::SceneObject* Box(const char* name, engine::Vector2 centre, engine::Vector2 size,
                             engine::SceneObject* parent = nullptr) {
        auto* object = engine::SceneObject::Create(name, (parent ? parent : canvas)->transform());
        auto* rt = engine::ui::RectTransform::Of(object);
        rt->SetAnchorMin({0, 0});
        rt->SetAnchorMax({0, 0});
        rt->SetSizeDelta(size);
        rt->SetPosition({centre.x, centre.y, 0});
        object->AddComponent<engine::ui::Image>();
        return object;
    }

    void Click(engine::Vector2 at) {
        events->PointerDown(at);
        events->PointerUp(at);
    }

    engine::Player player;
    engine::SceneObject* canvas = nullptr;
    engine::ui::EventSystem* events = nullptr;
};
