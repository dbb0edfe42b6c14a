// Shared by the download and web request tests: a framework object on the manual clock whose frames
// last as long as real time took (so transfers and time-outs meet), a temporary folder, and files
// of known bytes.
#pragma once
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "FrameworkTest.h"
#include "engine/platform/Application.h"
#include "engine/io/HttpRequest.h"
#include "engine/scene/SceneObject.h"

class NetworkFrameworkTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        dir =
            std::filesystem::temp_directory_path() / ("halvor-dl-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        object = engine::SceneObject::Create("GameFramework");
    }
    void TearDown() override {
        engine::Application::SetInternetReachability(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        engine::SceneObject::DestroyImmediate(object);
        FrameworkTest::TearDown();
        engine::HttpRequest::Shutdown();
        std::filesystem::remove_all(dir);
    }

    // One frame as long as the real time since the last one.
    void Frame() {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        player->Step(std::min(seconds, 0.25));
        ++frames;
    }
    // Frames until the condition holds, for at most `limit` of real time.
    bool RunUntil(const std::function<bool()>& condition,
                  std::chrono::milliseconds limit = std::chrono::milliseconds(8000)) {
        const auto until = std::chrono::steady_clock::now() + limit;
        last = std::chrono::steady_clock::now();
        while (!condition()) {
            if (std::chrono::steady_clock::now() > until) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frame();
        }
        return true;
    }

    static std::vector<char> Bytes(std::size_t size, unsigned seed = 7) {
        std::vector<char> bytes(size);
        unsigned x = seed;
        for (char& b : bytes) {
            x = x * 1103515245u + 12345u;
            b = static_cast<char>(x >> 16);
        }
        return bytes;
    }
    static void Write(const std::filesystem::path& path, const std::vector<char>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<char> Read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<char>(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir;
    engine::SceneObject* object = nullptr;
    int frames = 0;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now();
};
