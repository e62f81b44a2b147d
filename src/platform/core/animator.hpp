#pragma once
// Animator: plays keyframed motion clips on its object, switched by named parameters.
//
// A clip (assets/animations/NAME.json) moves the object relative to the pose it had when
// the animator started, so one clip ("SlideLeft", "PatrolBackAndForth") serves any object:
//   {"schemaVersion": 1, "length": 4, "loop": true,
//    "position": [[0, 0,0,0], [2, 6,0,0], [4, 0,0,0]],    time, offset x y z (metres)
//    "rotation": [[0, 0,0,0], [4, 0,360,0]],               time, Euler degrees added
//    "scale":    [[0, 1,1,1], [1, 1.2,1.2,1.2]]}           time, factor per axis
// Keys are interpolated linearly; a track may be left out.
//
// The animator plays the clip of the first state whose condition holds (a bool
// parameter with a wanted value; a state without a parameter always holds), else its
// own `clip`. A state change restarts from the new clip's first key. `speed` scales the
// clip's time: 0 holds the object still where it is.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"

namespace bayline {

class Assets;
class Registry;

// A clip file's record (data_file.hpp); `name` is the asset's, not the file's.
struct AnimationClip {
    struct Key {
        float time = 0.0f;
        glm::vec3 value{0.0f};
    };
    static constexpr SchemaVersion kSchemaVersion{1, false};

    std::string name;
    float length = 0.0f;         // seconds; every clip gives one
    bool loop = true;
    std::vector<Key> position;   // offsets from the start pose
    std::vector<Key> rotation;   // Euler degrees applied after the start rotation
    std::vector<Key> scale;      // factors on the start scale

    // The track's value at clip time t (clamped to its keys); `rest` when it has none.
    [[nodiscard]] static glm::vec3 sample(const std::vector<Key>& track, float t, glm::vec3 rest);

    static void describeFields(FieldListOf<AnimationClip> auto& f) {
        f.field("length", &AnimationClip::length).field("loop", &AnimationClip::loop);
        f.field("position", &AnimationClip::position).field("rotation", &AnimationClip::rotation);
        f.field("scale", &AnimationClip::scale);
    }
};

// A length above 0; key times finite, from 0 and rising.
[[nodiscard]] std::vector<FieldError> validate(const AnimationClip& clip);

// A key is written [time, x, y, z].
template <>
struct Codec<AnimationClip::Key> {
    static std::string label();
    static Value write(const AnimationClip::Key& key);
    static std::optional<FieldError> read(AnimationClip::Key& dst, const Value& v, FieldContext& ctx, const JsonPath& p);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;
    std::string parameter;   // empty: always holds
    bool whenTrue = true;

    static void describeFields(FieldListOf<AnimatorState> auto& f) {
        f.field("name", &AnimatorState::name);
        f.field("clip", &AnimatorState::clip);
        f.field("parameter", &AnimatorState::parameter);
        f.field("whenTrue", &AnimatorState::whenTrue);
    }
};

class Animator final : public Component {
public:
    float speed = 1.0f;
    std::shared_ptr<AnimationClip> clip;
    std::vector<AnimatorState> states;

    void SetBool(const std::string& parameter, bool value) { bools_[parameter] = value; }
    [[nodiscard]] bool GetBool(const std::string& parameter) const;
    // The playing state's name ("" for the animator's own clip) and its clip time.
    [[nodiscard]] const std::string& currentState() const { return stateName_; }
    [[nodiscard]] float clipTime() const { return time_; }
    // Where the playing clip puts the object `seconds` from now at the present speed (its
    // local position and rotation, in its parent's frame), as a watcher foresees a moving
    // thing; nothing before the animator starts or while no clip plays.
    struct Pose {
        glm::vec3 localPosition{0.0f};
        glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    [[nodiscard]] std::optional<Pose> poseAhead(float seconds) const;

    void start() override;
    void update() override;

private:
    friend void registerAnimationComponents(Registry& registry);
    [[nodiscard]] const AnimatorState* chosenState() const;
    void apply(const AnimationClip& playing);
    [[nodiscard]] Pose poseAt(const AnimationClip& playing, float clipTime) const;

    std::map<std::string, bool> bools_;
    std::string stateName_;
    float time_ = 0.0f;
    bool started_ = false;
    glm::vec3 restPosition_{0.0f};
    glm::quat restRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 restScale_{1.0f};
};

// Animator as a scene-file type; the "animation" asset loader.
void registerAnimationComponents(Registry& registry);
void addAnimationLoader(Assets& assets);

}  // namespace bayline
