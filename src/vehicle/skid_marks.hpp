#pragma once
// Skid marks: dark strips on the ground behind a wheel that slides.
//
// SkidMarks sits on a wheel. Each frame it reads the ground hit of CorrespondingCollider:
// the wheel starts sliding when the tyre's sideways slip speed (m/s across the tyre) rises
// above onSlip and stops when it falls below offSlip, so a slip hovering near one
// threshold does not flicker. The wheels roll with the ground (they never spin or lock),
// so only a sideways slide leaves a mark; a tyre in a tight curve slips sideways a little
// too, and each car's thresholds are set above what its tyres slip with grip. While it slides skidSound plays, and, when the wheel has a
// skid-mark template (skidMarkPrefab, instantiated once as the object the marks are drawn
// with), the wheel lays a mark: a strip of quads along the contact points that fades out
// over SkidTrail::kFadeSeconds of game time. Without a template a wheel lays no marks.
//
// The marks are plain geometry (SkidMarkMesh) in world space, rebuilt each frame. The mark
// object's MeshRenderer draws them as a run-time mesh, handed over each frame they change
// (in the object's own space, should the template place it off the origin); its material
// blends them over the ground, each vertex's alpha fading its part of the mark.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"
#include "platform/render/runtime_mesh.hpp"

namespace bayline::audio {
class AudioSource;
}
namespace bayline::physics {
class WheelCollider;
}
namespace bayline::render {
class MeshRenderer;
}

namespace bayline::vehicle {

// Position in world space, just above the ground; uv: u across the mark (0 left, 1 right),
// v metres along it; color: rgb of the rubber, alpha fading from 1 to 0 with age.
using SkidVertex = render::RuntimeVertex;

// Triangles (three indices each) over vertices, wound anticlockwise seen from above.
struct SkidMarkMesh {
    std::vector<SkidVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// The marks one wheel has laid: sections across the tyre's path, joined into strips.
class SkidTrail {
public:
    static constexpr float kWidth = 0.22f;            // m across the mark, a little under the tyre
    static constexpr float kSpacing = 0.2f;           // m between sections of one mark
    static constexpr float kLift = 0.02f;             // m above the ground, so the mark is not lost in it
    static constexpr double kFadeSeconds = 10.0;      // game seconds from laid to gone
    static constexpr std::size_t kMaxSections = 512;  // older sections go first
    static constexpr glm::vec3 kRubber{0.08f, 0.08f, 0.08f};

    // The tyre slides at point on ground with this normal; across is the wheel's axle
    // direction. Extends the current mark, or begins one after lift().
    void lay(glm::vec3 point, glm::vec3 normal, glm::vec3 across, double now);
    // The tyre stopped sliding (or left the ground): the next lay() begins a new mark.
    void lift() { marking_ = false; }
    // Forgets the sections that have faded out by now.
    void fade(double now);
    void clear();

    [[nodiscard]] std::size_t sectionCount() const { return sections_.size(); }
    // The marks as they look now.
    void buildMesh(double now, SkidMarkMesh& out) const;

private:
    struct Section {
        glm::vec3 left{0.0f};
        glm::vec3 right{0.0f};
        glm::vec3 normal{0.0f, 1.0f, 0.0f};
        glm::vec3 centre{0.0f};
        float along = 0.0f;     // metres from the start of its mark
        double laid = 0.0;
        bool joined = false;    // continues the section before it
    };
    std::deque<Section> sections_;
    bool marking_ = false;
};

class SkidMarks final : public Component {
public:
    Ref<physics::WheelCollider> CorrespondingCollider;
    std::string skidMarkPrefab;      // name of the template the marks are drawn with; empty: no marks
    float onSlip = 0.07f;            // m/s of sideways slip at which the wheel starts sliding
    float offSlip = 0.01f;           // m/s of slip below which it stops
    Ref<audio::AudioSource> skidSound;
    bool debug = false;              // logs each start and end of a slide
    bool skidding = false;

    void start() override;
    void update() override;
    void onDisable() override;
    void onDestroy() override;   // the marks go with the wheel that laid them

    // Sliding after this frame, given the state before and the slip now.
    [[nodiscard]] static bool slides(bool wasSliding, float slip, float onSlip, float offSlip);

    [[nodiscard]] const SkidTrail& trail() const { return trail_; }
    [[nodiscard]] const SkidMarkMesh& mesh() const { return mesh_; }
    // The object made from skidMarkPrefab, on which the marks are drawn.
    [[nodiscard]] GameObject* markObject() const { return markObject_.get(); }
    // The marks as the mark object's renderer draws them; null without a mark object.
    [[nodiscard]] const render::RuntimeMesh* drawnMesh() const { return drawn_.get(); }

    [[nodiscard]] std::vector<std::string> checkLimits() const;

private:
    void setSkidding(bool now, float slip);
    // Hands mesh_ to the mark object's renderer, in that object's space.
    void showMarks();

    SkidTrail trail_;
    SkidMarkMesh mesh_;
    Ref<GameObject> markObject_;
    std::shared_ptr<render::RuntimeMesh> drawn_;
    std::vector<SkidVertex> local_;   // mesh_ moved into the mark object's space, when it is not at the origin
    bool refused_ = false;
};

}  // namespace bayline::vehicle
