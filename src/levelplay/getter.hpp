#pragma once
// Per-attempt crash allowance and the message panel and sounds shared by the parking
// and collision rules of a level.
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioClip;
}

namespace bayline::levelplay {

class Getter final : public Component {
public:
    static Ref<Getter> instance;

    int crashcount = 0;                        // collisions still allowed in this attempt
    std::shared_ptr<audio::AudioClip> tick;    // kept for the scene data; no rule plays it
    Ref<GameObject> information;               // message panel; its first text child holds the message
    std::shared_ptr<audio::AudioClip> handbrake;

    // Runs at creation, before any component of the scene starts.
    void awake() override;

    // Levels from this index on allow a single collision.
    static constexpr int kFirstStrictLevel = 20;
};

}  // namespace bayline::levelplay
