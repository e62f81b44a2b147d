/*
 * Decides each frame from the wheel's ground hit whether it slides, and drives both the sound and
 * the mark from that one state. SkidMarks::update lays a section or lifts the trail, then fades
 * old sections, rebuilds the mesh from those left and hands it to the renderer, in that order.
 * SkidTrail keeps its sections oldest first, so fading and the size cap work from the front alone.
 */
#include "vehicle/skid_marks.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/physics/wheel_collider.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "vehicle/refusal.hpp"

namespace bayline::vehicle {
namespace {

// The axle direction flattened onto the ground, so a mark lies flat under a tilted wheel.
glm::vec3 acrossOnGround(glm::vec3 across, glm::vec3 normal) {
    // Nothing is left of across when it runs along the normal, hence the two fallbacks: normalize
    // must not get a zero vector. For a normal of (0, 1, 0) the first gives (1, 0, 0); it vanishes
    // only for a normal along z, to which the x axis is perpendicular.
    glm::vec3 flat = across - normal * glm::dot(across, normal);
    if (glm::dot(flat, flat) < 1e-8f) flat = glm::cross(normal, glm::vec3(0.0f, 0.0f, 1.0f));
    if (glm::dot(flat, flat) < 1e-8f) flat = glm::vec3(1.0f, 0.0f, 0.0f);
    return glm::normalize(flat);
}

}  // namespace

// ------------------------------------------------------------------------------ SkidTrail

void SkidTrail::lay(glm::vec3 point, glm::vec3 normal, glm::vec3 across, double now) {
    const bool joins = marking_ && !sections_.empty();
    // A wheel sliding on the spot adds nothing until it is 0.2 m from the last section. The first
    // section of a new mark skips this test, however close it is to the old mark.
    if (joins && glm::distance(point, sections_.back().centre) < kSpacing) return;

    Section s;
    s.normal = glm::normalize(normal);
    s.centre = point;
    const glm::vec3 lifted = point + s.normal * kLift;
    const glm::vec3 half = acrossOnGround(across, s.normal) * (0.5f * kWidth);
    s.left = lifted - half;
    s.right = lifted + half;
    s.laid = now;
    s.joined = joins;
    // Running length over the centres: steps of 0.2 and 0.25 m give 0, 0.2 and 0.45, so the
    // texture continues across sections.
    s.along = joins ? sections_.back().along + glm::distance(point, sections_.back().centre) : 0.0f;
    sections_.push_back(s);
    if (sections_.size() > kMaxSections) sections_.pop_front();
    // The front section has lost its predecessor, and buildMesh reads section i - 1 for a joined
    // one, so a joined front would index before the start.
    if (!sections_.empty()) sections_.front().joined = false;
    marking_ = true;
}

// Sections lie in the order they were laid, so the loop can stop at the first one younger than
// kFadeSeconds.
void SkidTrail::fade(double now) {
    while (!sections_.empty() && now - sections_.front().laid >= kFadeSeconds) sections_.pop_front();
    if (!sections_.empty()) sections_.front().joined = false;
}

void SkidTrail::clear() {
    sections_.clear();
    marking_ = false;
}

void SkidTrail::buildMesh(double now, SkidMarkMesh& out) const {
    out.vertices.clear();
    out.indices.clear();
    for (std::size_t i = 0; i < sections_.size(); ++i) {
        const Section& s = sections_[i];
        // A section laid 2.5 s ago gets 1 - 2.5 / 10 = 0.75.
        const float alpha = static_cast<float>(std::clamp(1.0 - (now - s.laid) / kFadeSeconds, 0.0, 1.0));
        const glm::vec4 color(kRubber, alpha);
        out.vertices.push_back({s.left, s.normal, {0.0f, s.along}, color});
        out.vertices.push_back({s.right, s.normal, {1.0f, s.along}, color});
        // The two vertices are already stored, so section i owns vertices 2i and 2i + 1 whether it
        // is joined or not.
        if (!s.joined) continue;
        // Previous section (a, b), this one (c, d): the quad a b d c as two triangles.
        const auto a = static_cast<std::uint32_t>(2 * (i - 1));
        // For i = 3, a to d are 4, 5, 6 and 7.
        const std::uint32_t b = a + 1, c = a + 2, d = a + 3;
        const bool upIsNormal = glm::dot(glm::cross(s.right - sections_[i - 1].left, s.left - sections_[i - 1].left),
                                         s.normal) >= 0.0f;
        // Wind anticlockwise seen from the side the normal points to, whichever way the wheel travels.
        if (upIsNormal) out.indices.insert(out.indices.end(), {a, d, c, a, b, d});
        else out.indices.insert(out.indices.end(), {a, c, d, a, d, b});
    }
}

// ------------------------------------------------------------------------------ SkidMarks

bool SkidMarks::slides(bool wasSliding, float slip, float onSlipSpeed, float offSlipSpeed) {
    // With the default thresholds a slip of 0.04 keeps a slide going but does not start one.
    return wasSliding ? slip >= offSlipSpeed : slip > onSlipSpeed;
}

std::vector<std::string> SkidMarks::checkLimits() const {
    if (offSlip <= onSlip) return {};
    return {fmt::format("offSlip ({}) must not be above onSlip ({}), or a slide would end as it starts", offSlip,
                        onSlip)};
}

// The exits leave different states: a refusal stops update altogether, a missing template or
// failed instantiation leaves the sound working without marks, and a missing renderer leaves a
// trail that is built but not drawn.
void SkidMarks::start() {
    if (refuseMisconfigured(*this, "SkidMarks", checkLimits())) {
        refused_ = true;
        return;
    }
    if (skidMarkPrefab.empty()) return;
    auto made = runtime().instantiate(skidMarkPrefab);
    if (!made) {
        log::error("vehicle", "SkidMarks on \"{}\" lays no marks: {}", gameObject().path(), made.error());
        return;
    }
    markObject_.reset(made.value());
    auto* renderer = markObject_->getComponent<render::MeshRenderer>();
    if (!renderer) {
        log::error("vehicle", "SkidMarks on \"{}\": template \"{}\" has no MeshRenderer, so its marks do not show",
                   gameObject().path(), skidMarkPrefab);
        return;
    }
    drawn_ = std::make_shared<render::RuntimeMesh>("skid marks of " + gameObject().path());
    renderer->setRuntimeMesh(drawn_);
}

void SkidMarks::update() {
    const physics::WheelCollider* wheel = CorrespondingCollider.get();
    if (refused_ || !wheel) return;
    physics::WheelHit hit;
    const bool grounded = wheel->GetGroundHit(hit);
    // forwardSlip is the rolling speed of a wheel that never spins, so it says nothing of a slide.
    const float slip = grounded ? std::abs(hit.sidewaysSlip) : 0.0f;
    // A wheel off the ground stops skidding at once, whatever the thresholds.
    setSkidding(grounded && slides(skidding, slip, onSlip, offSlip), slip);

    const double now = runtime().time().time;
    if (skidding && markObject_) {
        glm::vec3 centre;
        glm::quat rotation;
        wheel->GetWorldPose(centre, rotation);
        // The wheel's local x axis is its axle; the centre from GetWorldPose is not used.
        trail_.lay(hit.point, hit.normal, rotation * glm::vec3(1.0f, 0.0f, 0.0f), now);
    } else {
        trail_.lift();
    }
    trail_.fade(now);
    // Empty before and after: nothing changed, so the renderer keeps what it has.
    if (mesh_.vertices.empty() && trail_.sectionCount() == 0) return;
    // Also runs in the frame the last section fades, when the empty result wipes the drawn mesh.
    trail_.buildMesh(now, mesh_);
    showMarks();
}

void SkidMarks::showMarks() {
    if (!drawn_ || !markObject_) return;
    const glm::mat4 toWorld = markObject_->transform().localToWorld();
    if (toWorld == glm::mat4(1.0f)) {
        (void)drawn_->set(mesh_.vertices, mesh_.indices);   // indices come from buildMesh: always whole and in range
        return;
    }
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // Normals need the inverse transpose of the matrix that moves the points. That matrix is the
    // inverse of toWorld, so the two inversions cancel and a plain transpose remains.
    const glm::mat3 normalToLocal = glm::transpose(glm::mat3(toWorld));
    // Works on a copy, so mesh_ stays in world space for mesh().
    local_ = mesh_.vertices;
    for (SkidVertex& v : local_) {
        v.position = glm::vec3(toLocal * glm::vec4(v.position, 1.0f));
        v.normal = glm::normalize(normalToLocal * v.normal);
    }
    (void)drawn_->set(local_, mesh_.indices);
}

void SkidMarks::onDisable() {
    // Disabling ends the slide here, which stops the sound; the lift below keeps the next slide
    // from being bridged to this mark.
    setSkidding(false, 0.0f);
    trail_.lift();
}

void SkidMarks::onDestroy() {
    if (GameObject* marks = markObject_.get()) runtime().destroy(*marks);
}

void SkidMarks::setSkidding(bool now, float slip) {
    // Past this line there is a real change, so the log and the sound react once per start or
    // stop.
    if (now == skidding) return;
    skidding = now;
    if (debug) log::info("vehicle", "\"{}\" {} sliding (slip {:.3f} m/s)", gameObject().path(), now ? "starts" : "stops", slip);
    audio::AudioSource* sound = skidSound.get();
    if (!sound) return;
    if (now && !sound->isPlaying()) sound->play();
    if (!now && sound->isPlaying()) sound->stop();
}

}  // namespace bayline::vehicle
