/*
 * Moves an object along keyframed tracks, as offsets and factors on the pose that start() records.
 * Each update() picks a state, restarts the clip time if the state's name changed, advances and
 * wraps or clamps that time, then writes the sampled pose to the transform. poseAhead() repeats
 * the choice and the sampling for another time and changes nothing. The clip-file side is here
 * too: the key codec, the checks on a clip and the loader.
 */
#include "platform/core/animator.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/data_file.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"

namespace bayline {

std::string Codec<AnimationClip::Key>::label() { return "animation key"; }

Value Codec<AnimationClip::Key>::write(const AnimationClip::Key& key) {
    return detail::floats({key.time, key.value.x, key.value.y, key.value.z});
}

std::optional<FieldError> Codec<AnimationClip::Key>::read(AnimationClip::Key& dst, const Value& v, FieldContext&,
                                                           const JsonPath& p) {
    float n[4];
    if (detail::readFloats<4>(n, v, p)) return FieldError{p.str(), "[time, x, y, z]"};
    // Written only once all four numbers have been read, so a failed read leaves the key as it
    // was.
    dst = {n[0], {n[1], n[2], n[3]}};
    return std::nullopt;
}

std::vector<FieldError> validate(const AnimationClip& clip) {
    std::vector<FieldError> problems;
    if (!(std::isfinite(clip.length) && clip.length > 0.0f)) problems.push_back({"length", "a length in seconds above 0"});
    for (const auto& [key, track] : {std::pair{"position", &clip.position}, std::pair{"rotation", &clip.rotation},
                                     std::pair{"scale", &clip.scale}}) {
        // Below 0, so that a first key at time 0 counts as rising.
        float previous = -1.0f;
        for (std::size_t i = 0; i < track->size(); ++i) {
            const float time = (*track)[i].time;
            if (!std::isfinite(time) || time < 0.0f || time <= previous) {
                // One problem per track is enough: times 0, 2, 2 report index 2 and the rest of
                // the track is skipped.
                problems.push_back({fmt::format("{}[{}]", key, i), "key times that are finite, from 0 and rising"});
                break;
            }
            previous = time;
        }
    }
    return problems;
}

glm::vec3 AnimationClip::sample(const std::vector<Key>& track, float t, glm::vec3 rest) {
    if (track.empty()) return rest;
    if (t <= track.front().time) return track.front().value;
    if (t >= track.back().time) return track.back().value;
    // The two returns above leave t strictly between the first and last key, so `next` is neither
    // begin nor end and has a key before it. With x = 6 at time 2 and x = 0 at time 4, t = 3 mixes
    // halfway and gives 3.
    const auto next = std::upper_bound(track.begin(), track.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    return glm::mix(a.value, b.value, (t - a.time) / (b.time - a.time));
}

bool Animator::GetBool(const std::string& parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

// Order in `states` is priority. A parameter never set reads as false, so a state with whenTrue
// false holds from the start.
const AnimatorState* Animator::chosenState() const {
    for (const auto& s : states)
        if (s.parameter.empty() || GetBool(s.parameter) == s.whenTrue) return &s;
    return nullptr;
}

void Animator::start() {
    restPosition_ = transform().localPosition;
    restRotation_ = transform().localRotation;
    restScale_ = transform().localScale;
    started_ = true;
}

void Animator::update() {
    if (!started_) return;
    const AnimatorState* state = chosenState();
    const std::string& name = state ? state->name : std::string();
    if (name != stateName_) {
        stateName_ = name;
        time_ = 0.0f;
    }
    // A chosen state without a clip plays nothing; the animator's own clip is used only when no
    // state holds.
    const AnimationClip* playing = state ? state->clip.get() : clip.get();
    if (!playing) return;
    time_ += runtime().time().deltaTime * speed;
    if (playing->loop) time_ = std::fmod(time_, playing->length);
    // fmod keeps the sign, so a negative speed can leave a time below 0. In a looping clip of
    // length 4, -0.5 becomes 3.5; a clip that plays once stops at 0.
    if (time_ < 0.0f) time_ += playing->loop ? playing->length : -time_;
    time_ = std::min(time_, playing->length);
    apply(*playing);
}

void Animator::apply(const AnimationClip& playing) {
    Transform& t = transform();
    const Pose pose = poseAt(playing, time_);
    t.localPosition = pose.localPosition;
    t.localRotation = pose.localRotation;
    t.localScale = restScale_ * AnimationClip::sample(playing.scale, time_, glm::vec3(1.0f));
}

// Built from the recorded start pose rather than the current transform, so offsets never pile up
// from frame to frame. The clip's rotation is multiplied on the right, which turns the object
// about its own starting axes.
Animator::Pose Animator::poseAt(const AnimationClip& playing, float clipTime) const {
    return {restPosition_ + AnimationClip::sample(playing.position, clipTime, glm::vec3(0.0f)),
            restRotation_ * quatFromEuler(AnimationClip::sample(playing.rotation, clipTime, glm::vec3(0.0f)))};
}

// The clip's time runs on as update() runs it: round a looping clip, to the end of one
// that plays once. (A state change on the way cannot be foreseen.)
std::optional<Animator::Pose> Animator::poseAhead(float seconds) const {
    if (!started_) return std::nullopt;
    const AnimatorState* state = chosenState();
    const AnimationClip* playing = state ? state->clip.get() : clip.get();
    if (!playing || playing->length <= 0.0f) return std::nullopt;
    float t = time_ + seconds * speed;
    if (playing->loop) {
        // Wrapped as in update(): 3.5 s into a 4 s loop, one second ahead at speed 1 is 0.5.
        t = std::fmod(t, playing->length);
        if (t < 0.0f) t += playing->length;
    }
    return poseAt(*playing, std::clamp(t, 0.0f, playing->length));
}

void registerAnimationComponents(Registry& registry) {
    registry.add<Animator>("Animator")
        .field("speed", &Animator::speed)
        .field("clip", &Animator::clip)
        .field("states", &Animator::states)
        .state("time", &Animator::time_)
        .state("state", &Animator::stateName_);
}

void addAnimationLoader(Assets& assets) {
    assets.addLoader<AnimationClip>("animation", [](Assets& a, const std::string& name) -> Result<std::shared_ptr<AnimationClip>> {
        // The name becomes part of a file path, so separators are refused to keep it a single file
        // name in the animations folder.
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            return Error{fmt::format("\"{}\" is not an animation name", name)};
        auto clip = readDataFile<AnimationClip>(a.root() / "animations" / (name + ".json"));
        if (!clip) return Error{clip.error()};
        clip->name = name;
        return std::make_shared<AnimationClip>(std::move(clip).value());
    });
}

}  // namespace bayline
