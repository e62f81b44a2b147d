/*
 * Works out where elements lie on the screen by recursion up the parents. layoutOf() climbs to a
 * root canvas or a parentless object, and on the way back layoutIn() places each RectTransform in
 * its parent's rectangle and multiplies its matrix onto the parent's. The RectTransform queries
 * each start from a fresh layout, so their cost grows with the depth of the hierarchy. Corners
 * reach the screen through screenFromLocal; hit tests go the other way, through its inverse.
 */
#include "platform/ui/rect_transform.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/ui/canvas.hpp"

namespace bayline::ui {
namespace {

glm::mat3 translation(glm::vec2 t) {
    glm::mat3 m(1.0f);
    // glm stores matrices by column, so m[2] is the translation column.
    m[2] = glm::vec3(t, 1.0f);
    return m;
}

glm::mat3 rotationScale(float radians, glm::vec2 scale) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * scale.x, s * scale.x, 0.0f);
    m[1] = glm::vec3(-s * scale.y, c * scale.y, 0.0f);
    return m;
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) { return glm::vec2(m * glm::vec3(p, 1.0f)); }

// The rotation about the screen normal, from the object's full local rotation.
float zRotation(const Transform& t) {
    // Turns the x axis and takes its angle in the xy plane, which ignores how far it leans out of
    // that plane.
    const glm::vec3 x = t.localRotation * glm::vec3(1.0f, 0.0f, 0.0f);
    return std::atan2(x.y, x.x);
}

RectLayout layoutIn(const RectTransform& rt, const RectLayout& parent) {
    const Rect& p = parent.localRect;
    const glm::vec2 anchorLow = p.min() + p.size() * rt.anchorMin;
    const glm::vec2 anchorHigh = p.min() + p.size() * rt.anchorMax;
    // Anchors 0 and 1 in a parent 200 wide with sizeDelta -20 give 180; equal anchors span
    // nothing, so sizeDelta is then the whole size.
    const glm::vec2 size = (anchorHigh - anchorLow) + rt.sizeDelta;
    const glm::vec2 pivotAt = glm::mix(anchorLow, anchorHigh, rt.pivot) + rt.anchoredPosition;
    const Transform& t = rt.transform();
    RectLayout out;
    out.canvas = parent.canvas;
    out.scale = parent.scale;
    // Applied right to left: scale and turn about the pivot, move the pivot to its place in the
    // parent's space, then follow the parent to the screen. Children thus inherit rotation and
    // scale.
    out.screenFromLocal = parent.screenFromLocal * translation(pivotAt) *
                          rotationScale(zRotation(t), glm::vec2(t.localScale.x, t.localScale.y));
    // A width of 100 with pivot 0.5 runs from -50 to 50. A negative size puts the maximum below
    // the minimum, and no point is then inside.
    out.localRect = Rect{-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
    return out;
}

Rect bounds(const std::array<glm::vec2, 4>& corners) {
    glm::vec2 lo = corners[0];
    glm::vec2 hi = corners[0];
    for (const glm::vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

std::array<glm::vec2, 4> cornersOf(const RectLayout& l) {
    const Rect& r = l.localRect;
    return {apply(l.screenFromLocal, {r.x, r.y}), apply(l.screenFromLocal, {r.x, r.y + r.height}),
            apply(l.screenFromLocal, {r.x + r.width, r.y + r.height}), apply(l.screenFromLocal, {r.x + r.width, r.y})};
}

}  // namespace

RectLayout layoutOf(const GameObject& object) {
    // A canvas that is not a root falls through and is laid out like other objects.
    if (Canvas* canvas = object.getComponent<Canvas>(); canvas && canvas->isRootCanvas()) {
        RectLayout root;
        root.canvas = canvas;
        root.scale = canvas->scaleFactor();
        root.screenFromLocal = glm::mat3(1.0f);
        root.screenFromLocal[0][0] = root.scale;
        root.screenFromLocal[1][1] = root.scale;
        const glm::vec2 size = canvas->size();
        root.localRect = Rect{0.0f, 0.0f, size.x, size.y};
        return root;
    }
    RectLayout parent;
    if (object.parent()) parent = layoutOf(*object.parent());
    else parent.localRect = Rect{0.0f, 0.0f, 1280.0f, 720.0f};
    if (const RectTransform* rt = object.getComponent<RectTransform>()) return layoutIn(*rt, parent);
    return parent;
}

RectLayout RectTransform::layout() const { return layoutOf(gameObject()); }

std::array<glm::vec2, 4> RectTransform::worldCorners() const { return cornersOf(layout()); }

Rect RectTransform::screenRect() const { return bounds(worldCorners()); }

Rect RectTransform::canvasRect() const {
    const RectLayout l = layout();
    // Bounds are taken after rotation, so a turned element reports a larger box than its own size.
    const Rect s = bounds(cornersOf(l));
    return Rect{s.x / l.scale, s.y / l.scale, s.width / l.scale, s.height / l.scale};
}

glm::vec2 RectTransform::screenCentre() const {
    const RectLayout l = layout();
    return apply(l.screenFromLocal, l.localRect.center());
}

std::optional<glm::vec2> toLocal(const RectLayout& layout, glm::vec2 screenPoint) {
    // A zero scale on either axis makes the matrix singular, and its inverse would divide by zero.
    if (std::abs(glm::determinant(layout.screenFromLocal)) < 1e-12f) return std::nullopt;
    return apply(glm::inverse(layout.screenFromLocal), screenPoint);
}

bool contains(const RectLayout& layout, glm::vec2 screenPoint) {
    const auto local = toLocal(layout, screenPoint);
    return local && layout.localRect.contains(*local);
}

std::optional<glm::vec2> RectTransform::screenToLocal(glm::vec2 screenPoint) const { return toLocal(layout(), screenPoint); }

bool RectTransform::containsScreenPoint(glm::vec2 screenPoint) const { return contains(layout(), screenPoint); }

}  // namespace bayline::ui
