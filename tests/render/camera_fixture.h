// A player on the manual clock, a headless renderer on a 100x100 screen and a camera 10 units in
// front of the origin showing 10 world units over it (10 pixels a unit) on black.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/graphics/Camera.h"
#include "engine/platform/Device.h"
#include "engine/scene/Player.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/renderer/ScreenRenderer.h"

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(100, 100);
        renderer = std::make_unique<engine::render::ScreenRenderer>(engine::render::GlContext::CreateHeadless());
        eye = engine::SceneObject::Create("Camera");
        eye->transform()->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        camera->orthographicSize = 5; // 10 world units over 100 pixels
        camera->backgroundColor = {0, 0, 0, 1};
    }
    void TearDown() override {
        engine::SceneObject::DestroyImmediate(eye);
        renderer.reset();
    }

    engine::Player player;
    std::unique_ptr<engine::render::ScreenRenderer> renderer;
    engine::SceneObject* eye = nullptr;
    engine::Camera* camera = nullptr;
};
