#include "engine/renderer/RenderTexture.h"

#include "engine/scene/MainThread.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {
std::shared_ptr<RenderTexture>& Active() {
    static std::shared_ptr<RenderTexture> active;
    return active;
}
std::vector<std::shared_ptr<RenderTexture>>& Pool() {
    static std::vector<std::shared_ptr<RenderTexture>> pool;
    return pool;
}
} // namespace

RenderTexture::RenderTexture(int width, int height, int depth)
    : width_(std::max(1, width)), height_(std::max(1, height)), depth_(depth > 0 ? 16 : 0) {
    engine::MainThread::Check("RenderTexture::RenderTexture");
    glGenTextures(1, &color_);
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    if (depth_) {
        glGenRenderbuffers(1, &depthBuffer_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT16, width_, height_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw std::runtime_error("render texture framebuffer is incomplete");
}

RenderTexture::~RenderTexture() {
    glDeleteFramebuffers(1, &fbo_);
    glDeleteTextures(1, &color_);
    if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

void RenderTexture::Bind() const {
    engine::MainThread::Check("RenderTexture::Bind");
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

const std::shared_ptr<RenderTexture>& RenderTexture::active() {
    engine::MainThread::Check("RenderTexture::active");
    return Active();
}
void RenderTexture::SetActive(std::shared_ptr<RenderTexture> target) {
    engine::MainThread::Check("RenderTexture::SetActive");
    Active() = std::move(target);
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depth) {
    engine::MainThread::Check("RenderTexture::GetTemporary");
    auto& pool = Pool();
    const int wantDepth = depth > 0 ? 16 : 0;
    auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& t) {
        return t->width() == std::max(1, width) && t->height() == std::max(1, height) && t->depth() == wantDepth;
    });
    if (it == pool.end()) return std::make_shared<RenderTexture>(width, height, depth);
    auto target = *it;
    pool.erase(it);
    return target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    engine::MainThread::Check("RenderTexture::ReleaseTemporary");
    if (target && std::find(Pool().begin(), Pool().end(), target) == Pool().end()) Pool().push_back(target);
}

int RenderTexture::pooledCount() {
    engine::MainThread::Check("RenderTexture::pooledCount");
    return static_cast<int>(Pool().size());
}

void RenderTexture::ReleaseAll() {
    engine::MainThread::Check("RenderTexture::ReleaseAll");
    Pool().clear();
    Active().reset();
}

} // namespace engine
