/*
 * Gives the hint button its two steps, with shown_ deciding which one a press takes: plan and
 * draw, or clear and hand over to the pilot. draw and clear keep shown_, the arrow count and the
 * mesh in step with each other. The arrows live in an object of their own, made at the first draw
 * and reused after that, so hiding or destroying the button has to deal with them separately.
 */
#include "levelplay/show_me_button.hpp"

#include <cstdint>
#include <vector>

#include "i18n/labels.hpp"
#include "levelplay/plan_in_play.hpp"
#include "levelplay/show_me.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/runtime.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/runtime_mesh.hpp"
#include "platform/ui/graphic.hpp"

namespace bayline::levelplay {
namespace {

constexpr float kArrowLength = 0.9f;   // metres, tip to base
constexpr float kArrowWidth = 0.8f;
constexpr float kArrowHeight = 0.03f;  // above the ground, over the paint

// One arrow head on the ground at `at` pointing along `dir`, seen from above and below.
void addArrow(std::vector<render::RuntimeVertex>& vertices, std::vector<std::uint32_t>& indices, glm::vec2 at,
              glm::vec2 dir, glm::vec4 color) {
    const glm::vec2 side(-dir.y, dir.x);
    const glm::vec2 tip = at + dir * (kArrowLength * 0.5f);
    // The notch lies 0.135 m behind the centre and the back corners 0.45 m, which gives the head
    // its swept-back shape.
    const glm::vec2 notch = at - dir * (kArrowLength * 0.15f);
    const glm::vec2 left = at - dir * (kArrowLength * 0.5f) + side * (kArrowWidth * 0.5f);
    const glm::vec2 right = at - dir * (kArrowLength * 0.5f) - side * (kArrowWidth * 0.5f);
    // Taken before the four corners go in, so that the indices point at this arrow's own vertices
    // in the shared list.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (glm::vec2 p : {tip, left, notch, right})
        vertices.push_back({{p.x, kArrowHeight, p.y}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f}, color});
    // Two triangles share the edge from tip to notch; the second pair repeats them with the
    // winding reversed, so back-face culling hides neither side.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u, 0u, 2u, 1u, 0u, 3u, 2u}) indices.push_back(base + i);
}

}  // namespace

void ShowMeButton::update() {
    if (!levelDecided(runtime())) return;
    clear();
    gameObject().setActive(false);
}

void ShowMeButton::press() {
    Runtime& rt = runtime();
    if (shown_) {
        clear();
        setLabel(showText);
        // The pilot is not handed the drawn plan: it plans again from where the car stands now, as
        // the car may have moved since.
        if (auto* pilot = rt.service<ShowMePilot>()) {
            if (auto started = pilot->start(rt); !started) log::info("levelplay", "show me: {}", started.error());
        }
        return;
    }
    auto planned = planFromCar(rt);
    if (!planned || !planned->plan.found) {
        log::info("levelplay", "show me: {}", planned ? planned->plan.reason : planned.error());
        return;
    }
    // Help is recorded as soon as a path is found, even if the player never lets the car drive it.
    recordHelp(rt, planned->level);
    draw(planned->plan);
    setLabel(driveText);
}

void ShowMeButton::draw(const planner::Plan& plan) {
    clear();
    if (!arrowsObject_) {
        auto made = runtime().instantiate(arrowsPrefab);
        if (!made) {
            log::error("levelplay", "ShowMeButton on \"{}\" draws no path: {}", gameObject().path(), made.error());
            return;
        }
        arrowsObject_.reset(made.value());
        mesh_ = std::make_shared<render::RuntimeMesh>("show-me path");
        if (auto* renderer = arrowsObject_->getComponent<render::MeshRenderer>()) renderer->setRuntimeMesh(mesh_);
    }
    std::vector<render::RuntimeVertex> vertices;
    std::vector<std::uint32_t> indices;
    for (const auto& stretch : plan.stretches) {
        // Half a spacing in hand brings the first arrow nearer the stretch's start. Arrows sit on
        // poses only, so with 1.6 m spacing and poses 0.5 m apart the count runs 0.8, 1.3, 1.8:
        // the first arrow comes 1.0 m in, the next ones every 2.0 m.
        float since = arrowSpacing * 0.5f;
        for (std::size_t i = 1; i < stretch.poses.size(); ++i) {
            const glm::vec2 step = stretch.poses[i].at - stretch.poses[i - 1].at;
            since += glm::length(step);
            // A step of almost no length has no direction to normalize; the distance gathered so
            // far carries over to the next pose.
            if (since < arrowSpacing || glm::length(step) < 1e-4f) continue;
            since = 0.0f;
            addArrow(vertices, indices, stretch.poses[i].at, glm::normalize(step),
                     stretch.reverse ? reverseColor : forwardColor);
            ++arrows_;
        }
    }
    (void)mesh_->set(vertices, indices);   // whole triangles of the vertices just made
    arrowsObject_->setActive(true);
    shown_ = true;
}

void ShowMeButton::clear() {
    if (mesh_) mesh_->clear();
    arrows_ = 0;
    shown_ = false;
}

void ShowMeButton::setLabel(const std::string& text) {
    if (GameObject* o = label.get()) {
        i18n::setLabel(o->getComponent<ui::Text>(), text);
    }
}

void ShowMeButton::onDestroy() {
    if (GameObject* o = arrowsObject_.get()) runtime().destroy(*o);
}

void registerShowMeButton(Registry& registry) {
    registry.add<ShowMeButton>("ShowMeButton")
        .field("arrowsPrefab", &ShowMeButton::arrowsPrefab)
        .field("label", &ShowMeButton::label)
        .field("showText", &ShowMeButton::showText)
        .field("driveText", &ShowMeButton::driveText)
        .field("forwardColor", &ShowMeButton::forwardColor)
        .field("reverseColor", &ShowMeButton::reverseColor)
        .field("arrowSpacing", &ShowMeButton::arrowSpacing)
        .state("pathShown", &ShowMeButton::shown_)
        .state("arrowCount", &ShowMeButton::arrows_)
        .op("press", &ShowMeButton::press);
}

}  // namespace bayline::levelplay
