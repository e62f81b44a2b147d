// Skid marks: a wheel slides between the onSlip and offSlip thresholds, lays a strip of
// quads along its contact points while it slides, and the strip fades out with game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_clip.hpp"
#include "platform/audio/audio_components.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "support/log_guard.hpp"
#include "vehicle/car_world.hpp"
#include "vehicle/skid_marks.hpp"
#include "vehicle/vehicle_module.hpp"
#include "vehicle_test_constants.hpp"

namespace bayline::vehicle {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kAxle{1.0f, 0.0f, 0.0f};

struct SlideCase {
    const char* name;
    bool wasSliding;
    float slip;
    bool slides;
};

class SlideThresholds : public ::testing::TestWithParam<SlideCase> {};

// With the defaults: a slide starts above 0.07 m/s of slip and ends below 0.01 m/s.
TEST_P(SlideThresholds, StartAboveOnSlipAndEndBelowOffSlip) {
    const SlideCase& c = GetParam();
    EXPECT_EQ(SkidMarks::slides(c.wasSliding, c.slip, 0.07f, 0.01f), c.slides);
}

INSTANTIATE_TEST_SUITE_P(Slips, SlideThresholds,
                         ::testing::Values(SlideCase{"GripHolds", false, 0.05f, false},
                                           SlideCase{"AtOnSlipNotYet", false, 0.07f, false},
                                           SlideCase{"AboveOnSlip", false, 0.08f, true},
                                           SlideCase{"EasingOffKeepsSliding", true, 0.05f, true},
                                           SlideCase{"AtOffSlipStillSliding", true, 0.01f, true},
                                           SlideCase{"BelowOffSlipStops", true, 0.009f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The triangles' faces, for checks that they lie on the ground facing up.
glm::vec3 faceNormal(const SkidMarkMesh& m, std::size_t triangle) {
    const glm::vec3 a = m.vertices[m.indices[3 * triangle]].position;
    const glm::vec3 b = m.vertices[m.indices[3 * triangle + 1]].position;
    const glm::vec3 c = m.vertices[m.indices[3 * triangle + 2]].position;
    return glm::cross(b - a, c - a);
}

// A straight slide from z0 to z1, a sample every 1/16 m as frames would give (a step exact
// in binary, so sections land every fourth sample: 0.25 m, the first step past kSpacing).
void slide(SkidTrail& trail, float z0, float z1, double now, float x = 0.0f) {
    const int n = static_cast<int>(std::lround(std::abs(z1 - z0) * 16.0f));
    for (int i = 0; i <= n; ++i) trail.lay({x, 0.0f, z0 + (z1 - z0) * i / n}, kUp, kAxle, now);
}

TEST(SkidTrail, ASlideLaysOneFlatStripOfQuadsFacingUpWhicheverWayTheCarGoes) {
    for (const float direction : {1.0f, -1.0f}) {
        SkidTrail trail;
        slide(trail, 0.0f, 2.0f * direction, 0.0);
        SkidMarkMesh mesh;
        trail.buildMesh(0.0, mesh);
        // Sections every 0.25 m over 2 m: 9 sections, 8 quads.
        ASSERT_EQ(trail.sectionCount(), 9u);
        ASSERT_EQ(mesh.indices.size(), 8u * 6u);
        for (std::size_t t = 0; t < mesh.indices.size() / 3; ++t) {
            const glm::vec3 n = faceNormal(mesh, t);
            EXPECT_GT(glm::normalize(n).y, 0.99f) << "triangle " << t << " direction " << direction;
            EXPECT_NEAR(glm::length(n), 0.25f * SkidTrail::kWidth, 1e-4f);   // twice the area of half a 0.25 m section
        }
        for (const SkidVertex& v : mesh.vertices) {
            EXPECT_NEAR(std::abs(v.position.x), 0.5f * SkidTrail::kWidth, 1e-6f);   // half the width either side
            EXPECT_NEAR(v.position.y, SkidTrail::kLift, 1e-6f);
            EXPECT_EQ(v.color.a, 1.0f);
        }
    }
}

TEST(SkidTrail, AWheelThatStopsSlidingEndsItsMark) {
    SkidTrail trail;
    slide(trail, 0.0f, 1.0f, 0.0);
    trail.lift();
    slide(trail, 3.0f, 4.0f, 0.0);
    SkidMarkMesh mesh;
    trail.buildMesh(0.0, mesh);
    EXPECT_EQ(mesh.indices.size(), 2u * 4u * 6u);   // two marks of four quads each
    for (std::size_t i = 0; i < mesh.indices.size(); i += 6) {
        float lo = 1e9f, hi = -1e9f;
        for (std::size_t k = i; k < i + 6; ++k) {
            lo = std::min(lo, mesh.vertices[mesh.indices[k]].position.z);
            hi = std::max(hi, mesh.vertices[mesh.indices[k]].position.z);
        }
        EXPECT_LT(hi - lo, 0.3f) << "no quad bridges the gap between the marks";
    }
}

TEST(SkidTrail, MarksFadeWithTheirAgeAndGoOldestFirst) {
    SkidTrail trail;
    slide(trail, 0.0f, 1.0f, 0.0);
    trail.lift();
    slide(trail, 3.0f, 4.0f, 4.0);
    SkidMarkMesh mesh;
    trail.buildMesh(5.0, mesh);
    EXPECT_FLOAT_EQ(mesh.vertices.front().color.a, 0.5f);   // 5 s of 10
    EXPECT_FLOAT_EQ(mesh.vertices.back().color.a, 0.9f);
    trail.fade(10.0);
    EXPECT_EQ(trail.sectionCount(), 5u);   // the first mark is gone, the second is left
    trail.fade(14.0);
    EXPECT_EQ(trail.sectionCount(), 0u);
}

TEST(SkidTrail, AVeryLongSlideKeepsOnlyItsNewestSections) {
    SkidTrail trail;
    slide(trail, 0.0f, 0.25f * (SkidTrail::kMaxSections + 99), 0.0);
    ASSERT_EQ(trail.sectionCount(), SkidTrail::kMaxSections);
    SkidMarkMesh mesh;
    trail.buildMesh(0.0, mesh);
    EXPECT_EQ(mesh.indices.size(), (SkidTrail::kMaxSections - 1) * 6);
    EXPECT_NEAR(mesh.vertices.front().position.z, 0.25f * 100, 1e-3f);
}

// The skid-mark fixture: the game's car, with the skid marks its template gives each
// wheel, on a flat lot with a looping skid sound. Its tyres slip sideways by up to about
// 0.5 m/s in a gentle curve at parking speed and by several m/s in a handbrake turn; the
// car's data sets the thresholds in between.
struct SkidLot {
    SkidLot() {
        audio::registerAudioComponents(world.runtime.registry());
        audio::addAudioSystem(world.runtime, {});
        registerVehicleEffectsComponents(world.runtime.registry());
        // A template without a renderer: marks laid on it do not show.
        auto layer = loadJsonFile(kFixtures + "skid_mark_template.json");
        if (!layer) throw std::runtime_error(layer.error());
        world.runtime.assets().put("SkidMarkLayer", std::make_shared<TemplateAsset>(TemplateAsset{
                                                        "SkidMarkLayer", kFixtures + "skid_mark_template.json", layer.value()}));
        auto r = world.runtime.loadSceneFileNow(kFixtures + "skid_lot.json", "SkidLot", 1);
        if (!r) throw std::runtime_error(r.error());
        sound = world.runtime.findPath("SkidSound")->getComponent<audio::AudioSource>();
        sound->setClip(std::make_shared<audio::AudioClip>("Skid", 1, 44100, std::vector<std::int16_t>(44100, 8000)));
        for (int i = 0; i < 4; ++i) {
            auto* marks = world.wheel(i).gameObject().getComponent<SkidMarks>();
            if (!marks) throw std::runtime_error("the car's wheel " + std::to_string(i) + " has no SkidMarks");
            marks->skidSound.reset(sound);
            wheels.push_back(marks);
        }
    }
    [[nodiscard]] std::size_t sections() const {
        std::size_t n = 0;
        for (const SkidMarks* w : wheels) n += w->trail().sectionCount();
        return n;
    }
    [[nodiscard]] bool anySliding() const {
        return std::any_of(wheels.begin(), wheels.end(), [](const SkidMarks* w) { return w->skidding; });
    }

    CarWorld world;
    audio::AudioSource* sound = nullptr;
    std::vector<SkidMarks*> wheels;
};

TEST(SkidMarks, DrivingWithGripLaysNoMarks) {
    SkidLot lot;
    lot.world.seconds(1.0f);
    lot.world.drive(0.3f, 0.0f, false, 3.0f);
    lot.world.drive(0.3f, 0.2f, false, 2.0f);   // a gentle curve at parking speed
    EXPECT_FALSE(lot.anySliding());
    EXPECT_EQ(lot.sections(), 0u);
    EXPECT_FALSE(lot.sound->isPlaying());
}

TEST(SkidMarks, AHandbrakeSlideLaysMarksUnderTheSlidingWheelsThatThenFade) {
    SkidLot lot;
    lot.world.seconds(1.0f);
    lot.world.drive(1.0f, 0.0f, false, 3.0f);
    ASSERT_GT(lot.world.controller().currentSpeed, 15.0f);
    bool slid = false, heard = false;
    for (int i = 0; i < 90 && !slid; ++i) {
        lot.world.drive(0.0f, 1.0f, true, CarWorld::kFrame);
        slid = lot.anySliding();
        heard = heard || lot.sound->isPlaying();
    }
    ASSERT_TRUE(slid);
    lot.world.drive(0.0f, 1.0f, true, 0.5f);
    EXPECT_TRUE(heard || lot.sound->isPlaying());
    EXPECT_GT(lot.sections(), 2u);
    for (const SkidMarks* w : lot.wheels) {
        if (!w->trail().sectionCount()) continue;
        ASSERT_NE(w->markObject(), nullptr);
        const glm::vec3 wheelAt = w->transform().position();
        const SkidVertex& newest = w->mesh().vertices.back();
        EXPECT_LT(glm::length(glm::vec2(newest.position.x - wheelAt.x, newest.position.z - wheelAt.z)), 1.0f);
        EXPECT_NEAR(newest.position.y, SkidTrail::kLift, 0.05f);   // on the ground, not at the wheel centre
        // The mark object's renderer draws this frame's marks.
        const auto* renderer = w->markObject()->getComponent<render::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_EQ(renderer->runtimeMesh().get(), w->drawnMesh());
        EXPECT_EQ(w->drawnMesh()->indices(), w->mesh().indices);
        EXPECT_EQ(w->drawnMesh()->vertices().back().position, newest.position);
    }
    // Stopped, the wheels lay nothing more and the marks fade away, on screen too.
    lot.world.drive(0.0f, 0.0f, true, 3.0f);
    EXPECT_FALSE(lot.anySliding());
    EXPECT_FALSE(lot.sound->isPlaying());
    lot.world.seconds(static_cast<float>(SkidTrail::kFadeSeconds));
    EXPECT_EQ(lot.sections(), 0u);
    for (const SkidMarks* w : lot.wheels) {
        ASSERT_NE(w->drawnMesh(), nullptr);
        EXPECT_TRUE(w->drawnMesh()->empty());
        // Nothing left to fade: the drawn mesh stays as it is, so the renderer uploads nothing.
        const std::uint64_t version = w->drawnMesh()->version();
        lot.world.frames(3);
        EXPECT_EQ(w->drawnMesh()->version(), version);
    }
}

TEST(SkidMarks, TheMarksGoWithTheCar) {
    SkidLot lot;
    lot.world.seconds(0.1f);
    std::vector<Ref<GameObject>> marks;
    for (const SkidMarks* w : lot.wheels)
        if (w->markObject()) marks.emplace_back(w->markObject());
    ASSERT_FALSE(marks.empty());
    lot.world.runtime.destroy(*lot.wheels.front()->gameObject().root());
    lot.world.frames(2);
    for (const Ref<GameObject>& m : marks) EXPECT_FALSE(m);
}

// Marks are laid in world space; a mark object the template puts off the origin gets them
// in its own space, so they are drawn where the wheels slid.
TEST(SkidMarks, AMarkObjectOffTheOriginDrawsTheMarksWhereTheWheelsSlid) {
    SkidLot lot;
    lot.world.seconds(0.1f);
    for (SkidMarks* w : lot.wheels) {
        ASSERT_NE(w->markObject(), nullptr);
        w->markObject()->transform().localPosition = {3.0f, 0.5f, -2.0f};
        w->markObject()->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    }
    lot.world.drive(1.0f, 0.0f, false, 3.0f);
    lot.world.drive(0.0f, 1.0f, true, 1.0f);
    ASSERT_GT(lot.sections(), 2u);
    for (const SkidMarks* w : lot.wheels) {
        if (w->mesh().vertices.empty()) continue;
        const glm::mat4 toWorld = w->markObject()->transform().localToWorld();
        ASSERT_EQ(w->drawnMesh()->vertices().size(), w->mesh().vertices.size());
        for (std::size_t i = 0; i < w->mesh().vertices.size(); ++i) {
            const render::RuntimeVertex& drawn = w->drawnMesh()->vertices()[i];
            const glm::vec3 world = glm::vec3(toWorld * glm::vec4(drawn.position, 1.0f));
            EXPECT_LT(glm::distance(world, w->mesh().vertices[i].position), 1e-3f);
            EXPECT_LT(glm::distance(glm::mat3(toWorld) * drawn.normal, w->mesh().vertices[i].normal), 1e-3f);
        }
    }
}

TEST(SkidMarks, AWheelWithoutATemplateLaysNoMarksAndOneWithABadTemplateSaysSo) {
    SkidLot lot;
    lot.wheels[1]->skidMarkPrefab = "SkidMarkLayer";
    lot.wheels[2]->skidMarkPrefab.clear();
    lot.wheels[3]->skidMarkPrefab = "NoSuchTemplate";
    {
        test::ExpectLogError expected;
        test::LogRecorder log;
        lot.world.seconds(1.0f);
        EXPECT_TRUE(log.contains("NoSuchTemplate"));
        EXPECT_TRUE(log.contains("\"SkidMarkLayer\" has no MeshRenderer"));
    }
    EXPECT_EQ(lot.wheels[1]->drawnMesh(), nullptr);
    lot.world.drive(1.0f, 0.0f, false, 3.0f);
    lot.world.drive(0.0f, 1.0f, true, 1.0f);
    ASSERT_GT(lot.wheels[0]->trail().sectionCount() + lot.wheels[1]->trail().sectionCount(), 0u);
    EXPECT_EQ(lot.wheels[2]->trail().sectionCount(), 0u);
    EXPECT_EQ(lot.wheels[3]->trail().sectionCount(), 0u);
    EXPECT_EQ(lot.wheels[2]->markObject(), nullptr);
}

TEST(SkidMarks, ThresholdsThatWouldEndASlideAsItStartsAreRefused) {
    SkidMarks marks;
    marks.onSlip = 0.05f;
    marks.offSlip = 0.2f;
    ASSERT_EQ(marks.checkLimits().size(), 1u);
    EXPECT_NE(marks.checkLimits()[0].find("offSlip"), std::string::npos);
    marks.offSlip = 0.05f;
    EXPECT_TRUE(marks.checkLimits().empty());
}

}  // namespace
}  // namespace bayline::vehicle
