/*
 * Records each panel's designed layout at start, then each frame counts the active panels and lays
 * them out again only when that count changes between sharing and not sharing the screen, or
 * between numbers of sharers. Placement is computed from the recorded values, so repeated layouts
 * do not add up.
 */
#include "levelplay/result_panels.hpp"

#include "platform/core/game_object.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"

namespace bayline::levelplay {

void ResultPanels::start() {
    designed_.clear();
    for (const auto& panel : panels) {
        std::vector<Placed> children;
        if (GameObject* p = panel.get()) {
            for (const auto& owned : p->children()) {
                GameObject* child = owned.get();
                const auto* rect = child->getComponent<ui::RectTransform>();
                children.push_back({Ref<GameObject>(child), rect ? rect->anchoredPosition : glm::vec2(0.0f),
                                    child->transform().localScale});
            }
        }
        // A null panel still gets an empty entry, which keeps this list's indices in step with the
        // panels.
        designed_.push_back(std::move(children));
    }
}

void ResultPanels::lateUpdate() {
    std::vector<std::size_t> shown;
    for (std::size_t i = 0; i < panels.size(); ++i)
        if (GameObject* p = panels[i].get(); p && p->activeInHierarchy()) shown.push_back(i);
    const std::size_t count = shown.size() > 1 ? shown.size() : 0;   // 0: each as designed
    if (count == shownBefore_) return;
    shownBefore_ = count;
    // Every panel goes back to its design first, so one that has just been hidden does not keep
    // its shrunken content.
    for (std::size_t i = 0; i < panels.size(); ++i) layOut(i, 1.0f, 0.0f, true);
    for (std::size_t band = 0; band < count; ++band) {
        // Two panels at 330 apart get offsets 165 and -165; three get 330, 0 and -330.
        const float offset = bandHeight * (0.5f * static_cast<float>(count - 1) - static_cast<float>(band));
        layOut(shown[band], sharedScale, offset, band == 0);
    }
}

void ResultPanels::layOut(std::size_t panel, float scale, float offsetY, bool backdrop) {
    // A panel added after start has no recorded layout and is left alone.
    if (panel >= designed_.size()) return;
    if (GameObject* p = panels[panel].get())
        if (auto* image = p->getComponent<ui::Graphic>()) image->setEnabled(backdrop);
    for (const Placed& placed : designed_[panel]) {
        GameObject* child = placed.object.get();
        if (!child) continue;
        if (auto* rect = child->getComponent<ui::RectTransform>())
            rect->anchoredPosition = placed.position * scale + glm::vec2(0.0f, offsetY);
        child->transform().localScale = placed.scale * glm::vec3(scale, scale, 1.0f);
    }
}

}  // namespace bayline::levelplay
