/*
 * Keeps two pieces of static state, the active target and a pool of idle ones. A target enters the
 * pool on release and leaves it when a request of the same size and depth takes it. Each public
 * function checks for the main thread first, as nothing here locks.
 */
#include "engine/renderer/RenderTexture.h"

#include "engine/scene/MainThread.h"

#include <algorithm>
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
    // Any positive depth counts as 16 bits: a request for 24 can reuse a pooled 16-bit target.
    const int wantDepth = depth > 0 ? 16 : 0;
    auto it = std::find_if(pool.begin(), pool.end(), [&](const auto& t) {
        return t->width() == std::max(1, width) && t->height() == std::max(1, height) && t->depth() == wantDepth;
    });
    if (it == pool.end()) return std::make_shared<RenderTexture>(width, height, depth);
    // Copied before the erase, which invalidates the iterator and drops the pool's reference. The
    // target keeps its last user's pixels and name.
    auto target = *it;
    pool.erase(it);
    return target;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& target) {
    engine::MainThread::Check("RenderTexture::ReleaseTemporary");
    // A repeated release is ignored; listed twice, one target could go to two callers.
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
