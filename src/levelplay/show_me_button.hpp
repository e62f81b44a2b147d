#pragma once
// The "Show me" hint button of level play and the challenge. The first press plans from
// where the car stands and draws the path on the ground: an arrow every few metres
// pointing the way the car goes, forward and reverse stretches in two colours. The second
// press lets the car drive that plan by itself (ShowMePilot); the arrows go. The label
// reads (the language table's text named by) `showText` before the first press and `driveText` while a path is drawn, both
// scene data. Where no path leads nothing is drawn and the label stays. Once the level is
// passed or failed (or the park button shows) the button and its arrows go.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
class Registry;
}
namespace bayline::planner {
struct Plan;
}
namespace bayline::render {
class RuntimeMesh;
}

namespace bayline::levelplay {

class ShowMeButton final : public Component {
public:
    std::string arrowsPrefab = "PathArrows";   // a template with a MeshRenderer and no mesh
    Ref<GameObject> label;                      // the object whose Text the button shows
    std::string showText;
    std::string driveText;
    glm::vec4 forwardColor{0.25f, 0.85f, 0.35f, 0.9f};
    glm::vec4 reverseColor{1.0f, 0.55f, 0.1f, 0.9f};
    float arrowSpacing = 1.6f;                  // metres between arrows along the path

    void press();
    [[nodiscard]] bool pathShown() const { return shown_; }
    [[nodiscard]] int arrowCount() const { return arrows_; }   // drawn now

    void update() override;   // the button goes once the level is decided
    void onDestroy() override;

private:
    friend void registerShowMeButton(Registry& registry);
    void draw(const planner::Plan& plan);
    void clear();
    void setLabel(const std::string& text);

    Ref<GameObject> arrowsObject_;
    std::shared_ptr<render::RuntimeMesh> mesh_;
    bool shown_ = false;
    int arrows_ = 0;
};

void registerShowMeButton(Registry& registry);

}  // namespace bayline::levelplay
