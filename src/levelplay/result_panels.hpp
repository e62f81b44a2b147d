#pragma once
// Result panels that share the screen. A parked level can still be lost to a later hit, and
// then the success and the failure panel are up together; drawn over each other, neither
// reads. While more than one of `panels` is active, the content of each (its children; the
// backdrop stays full-screen) is shown at `sharedScale` in its own band, the first listed
// at the top, the next below it, over the lowest shown panel's backdrop alone (stacked
// backdrops would dim the upper bands); with one active, every panel is as designed.
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::levelplay {

class ResultPanels final : public Component {
public:
    std::vector<Ref<GameObject>> panels;   // in screen order, top first
    float sharedScale = 0.62f;
    float bandHeight = 330.0f;             // reference pixels between the bands' centres

    void start() override;
    // After the frame's game logic, so a panel switched on this frame is laid out before
    // it is drawn or tapped.
    void lateUpdate() override;

private:
    struct Placed {
        Ref<GameObject> object;
        glm::vec2 position{0.0f};
        glm::vec3 scale{1.0f};
    };
    void layOut(std::size_t panel, float scale, float offsetY, bool backdrop);

    std::vector<std::vector<Placed>> designed_;   // each panel's children as the scene has them
    std::size_t shownBefore_ = 0;                 // how many panels were up at the last layout
};

}  // namespace bayline::levelplay
