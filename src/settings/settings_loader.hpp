#pragma once
// Placed in the game's scenes: when it starts it plays or stops the ambient sound as
// stored, and sets the main camera's bloom from "amplifyColor" (so a scene without a
// settings panel starts with bloom off). If the scene holds a settings panel, open or not,
// the panel's stored choices are then put in force at once, so the scene draws what the
// panel will show. The settings panel finds the main camera here.
#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::audio {
class AudioSource;
}
namespace bayline::render {
class Camera;
}

namespace bayline::settings {

class SettingsLoader final : public Component {
public:
    Ref<audio::AudioSource> AmbiantSound;
    Ref<render::Camera> mainCamera;

    void start() override;
    // mainCamera, or the camera of the object tagged "MainCamera" when it is not set.
    [[nodiscard]] render::Camera* camera();
};

}  // namespace bayline::settings
