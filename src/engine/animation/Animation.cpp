/*
 * Keeps one playing clip and its clock. Starting a clip replaces the last one, and each frame adds
 * its time until the clip ends, then wraps or stops.
 */
#include "engine/animation/Animation.h"

#include <cmath>

#include "engine/scene/Time.h"

namespace engine {

void Animation::AddClip(std::shared_ptr<AnimationClip> c) {
    if (c) clips_.push_back(std::move(c));
}

AnimationClip* Animation::GetClip(const std::string& name) const {
    // The default clip wins over an added one of the same name.
    if (clip && clip->name() == name) return clip.get();
    for (auto& c : clips_)
        if (c->name() == name) return c.get();
    return nullptr;
}

bool Animation::Play() {
    if (!clip) return false;
    playing_ = clip.get();
    time_ = 0;
    return true;
}

bool Animation::Play(const std::string& name) {
    AnimationClip* c = GetClip(name);
    if (!c) return false;
    playing_ = c;
    time_ = 0;
    return true;
}

void Animation::Stop() {
    playing_ = nullptr;
    time_ = 0;
}

void Animation::OnFrame() {
    if (!playing_) return;
    time_ += Time::deltaTime();
    if (time_ < playing_->length()) return;
    // Wrapping keeps the overshoot: length 2 at 2.3 goes on from 0.3. Zero length must not reach
    // fmod.
    if (playing_->isLooping() && playing_->length() > 0)
        time_ = std::fmod(time_, playing_->length());
    else
        Stop();
}

} // namespace engine
