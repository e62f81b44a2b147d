#include "platform/core/animator.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/assets.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/transform.hpp"
#include "platform/core/value.hpp"

namespace bayline {
namespace {

Result<std::vector<AnimationClip::Key>> readTrack(const Value& track, const std::string& where) {
    std::vector<AnimationClip::Key> keys;
    if (!track.isArray()) return Error{fmt::format("{}: expected an array of [time, x, y, z] keys", where)};
    float previous = -1.0f;
    for (std::size_t i = 0; i < track.asArray().size(); ++i) {
        const Value& k = track.asArray()[i];
        const std::string at = fmt::format("{}[{}]", where, i);
        if (!k.isArray() || k.asArray().size() != 4 ||
            !std::all_of(k.asArray().begin(), k.asArray().end(), [](const Value& n) { return n.isNumber(); }))
            return Error{fmt::format("{}: expected [time, x, y, z]", at)};
        const auto& n = k.asArray();
        AnimationClip::Key key{static_cast<float>(n[0].asNumber()),
                               {static_cast<float>(n[1].asNumber()), static_cast<float>(n[2].asNumber()),
                                static_cast<float>(n[3].asNumber())}};
        if (!std::isfinite(key.time) || key.time < 0.0f || key.time <= previous)
            return Error{fmt::format("{}: expected key times that are finite, from 0 and rising", at)};
        previous = key.time;
        keys.push_back(key);
    }
    return keys;
}

Result<std::shared_ptr<AnimationClip>> parseClip(const Value& doc, const std::string& file, const std::string& name) {
    if (!doc.isObject()) return Error{fmt::format("{}: expected an object", file)};
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    for (const auto& [key, value] : doc.asObject()) {
        const std::string at = fmt::format("{}: at {}", file, key);
        if (key == "schemaVersion") {
            if (!value.isNumber() || value.asNumber() != 1) return Error{at + ": expected 1"};
        } else if (key == "length") {
            if (!value.isNumber() || !(value.asNumber() > 0) || !std::isfinite(value.asNumber()))
                return Error{at + ": expected a length in seconds above 0"};
            clip->length = static_cast<float>(value.asNumber());
        } else if (key == "loop") {
            if (!value.isBool()) return Error{at + ": expected a boolean"};
            clip->loop = value.asBool();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            auto track = readTrack(value, at);
            if (!track) return Error{track.error()};
            (key == "position" ? clip->position : key == "rotation" ? clip->rotation : clip->scale) = track.value();
        } else {
            return Error{at + ": expected an animation field (schemaVersion, length, loop, position, rotation, scale)"};
        }
    }
    if (clip->length <= 0.0f) return Error{fmt::format("{}: at length: expected a length in seconds above 0", file)};
    return clip;
}

}  // namespace

glm::vec3 AnimationClip::sample(const std::vector<Key>& track, float t, glm::vec3 rest) {
    if (track.empty()) return rest;
    if (t <= track.front().time) return track.front().value;
    if (t >= track.back().time) return track.back().value;
    const auto next = std::upper_bound(track.begin(), track.end(), t, [](float v, const Key& k) { return v < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    return glm::mix(a.value, b.value, (t - a.time) / (b.time - a.time));
}

bool Animator::GetBool(const std::string& parameter) const {
    auto it = bools_.find(parameter);
    return it != bools_.end() && it->second;
}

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
    const AnimationClip* playing = state ? state->clip.get() : clip.get();
    if (!playing) return;
    time_ += runtime().time().deltaTime * speed;
    if (playing->loop) time_ = std::fmod(time_, playing->length);
    if (time_ < 0.0f) time_ += playing->loop ? playing->length : -time_;
    time_ = std::min(time_, playing->length);
    apply(*playing);
}

void Animator::apply(const AnimationClip& playing) {
    Transform& t = transform();
    t.localPosition = restPosition_ + AnimationClip::sample(playing.position, time_, glm::vec3(0.0f));
    t.localRotation = restRotation_ * quatFromEuler(AnimationClip::sample(playing.rotation, time_, glm::vec3(0.0f)));
    t.localScale = restScale_ * AnimationClip::sample(playing.scale, time_, glm::vec3(1.0f));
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
        if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "..")
            return Error{fmt::format("\"{}\" is not an animation name", name)};
        const auto file = a.root() / "animations" / (name + ".json");
        auto doc = loadJsonFile(file);
        if (!doc) return Error{doc.error()};
        return parseClip(doc.value(), file.string(), name);
    });
}

}  // namespace bayline
