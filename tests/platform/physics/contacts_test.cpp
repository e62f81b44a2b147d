// Trigger and collision callbacks from the contact manifolds, delivered after each step.
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.hpp"

namespace bayline::physics::test {
namespace {

using Seq = std::vector<std::string>;

TEST(Triggers, ABodyPassingThroughAVolumeEntersStaysAndExitsOnce) {
    PhysicsScene scene("triggers.json");
    scene.get<Rigidbody>("Mover").velocity = glm::vec3(2, 0, 0);
    scene.seconds(3.0f);
    const auto& zone = scene.get<EventRecorder>("Zone");
    const auto& mover = scene.get<EventRecorder>("Mover");
    EXPECT_EQ(zone.sequence(), (Seq{"TriggerEnter:Mover", "TriggerStay:Mover", "TriggerExit:Mover"}));
    EXPECT_EQ(mover.sequence(), (Seq{"TriggerEnter:Zone", "TriggerStay:Zone", "TriggerExit:Zone"}));
    // The sphere (radius 0.25) meets the 2 m box from x -1.25 to 1.25: 2.5 m at 2 m/s.
    const long enter = zone.first("TriggerEnter")->step;
    const long exit = zone.first("TriggerExit")->step;
    // The sphere needs 0.875 s to cover the 1.75 m to first touch, so the enter is due near step
    // 43.75; two steps of slack absorb the rounding to whole steps.
    EXPECT_NEAR(static_cast<double>(enter), 0.875 / 0.02, 2.0);
    EXPECT_NEAR(static_cast<double>(exit - enter), 1.25 / 0.02, 2.0);
    // Exactly one stay per step strictly between the two events: an enter at step 44 and an exit
    // at step 106 leave 61 stays.
    EXPECT_EQ(zone.count("TriggerStay"), exit - enter - 1);
}

TEST(Triggers, DisablingACollidersInsideGivesNoExitAndReEnablingEntersAgain) {
    PhysicsScene scene("triggers.json");
    scene.get<Rigidbody>("Mover").velocity = glm::vec3(2, 0, 0);
    scene.seconds(1.5f);   // inside since about 0.9 s
    auto& zone = scene.get<EventRecorder>("Zone");
    ASSERT_EQ(zone.count("TriggerEnter"), 1);
    auto& sphere = scene.get<SphereCollider>("Mover");
    sphere.setEnabled(false);
    zone.clear();
    scene.seconds(0.2f);
    EXPECT_TRUE(zone.entries.empty());   // no exit, no stay while it is away
    // By now the sphere has travelled for 1.7 s and stands near x 0.4, still short of the 1.25
    // where it leaves, so a fresh enter must come.
    sphere.setEnabled(true);
    scene.seconds(1.5f);   // back inside, then out at 2.1 s
    EXPECT_EQ(zone.sequence(), (Seq{"TriggerEnter:Mover", "TriggerStay:Mover", "TriggerExit:Mover"}));
}

TEST(Triggers, DeactivatingTheVolumeInsideGivesNoExitAndReactivatingEntersAgain) {
    PhysicsScene scene("triggers.json");
    auto& mover = scene.get<Rigidbody>("Mover");
    mover.velocity = glm::vec3(2, 0, 0);
    scene.seconds(1.2f);
    mover.velocity = glm::vec3(0.0f);   // parks inside
    // Two frames add up to 33 ms, more than one 0.02 s step, so at least one step runs with the
    // new velocity before the log is cleared.
    scene.frames(2);
    auto& moverEvents = scene.get<EventRecorder>("Mover");
    moverEvents.clear();
    scene.object("Zone").setActive(false);
    scene.seconds(0.5f);
    EXPECT_TRUE(moverEvents.entries.empty());
    scene.object("Zone").setActive(true);
    scene.seconds(0.5f);
    EXPECT_EQ(moverEvents.sequence(), (Seq{"TriggerEnter:Zone", "TriggerStay:Zone"}));
}

TEST(Triggers, AChildTriggerOfAKinematicBodyReportsToItsObjectAndTheBodysObject) {
    PhysicsScene scene("triggers.json");
    GameObject& car = scene.object("Car");
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < 240; ++i) {   // z -6 .. 6 and back
            // 240 frames of 0.05 m make the 12 m. The transform is moved directly, and the child
            // trigger must be carried along for the zone to notice it.
            car.transform().localPosition.z += pass == 0 ? 0.05f : -0.05f;
            scene.frames(1);
        }
    }
    const auto& zone = scene.get<EventRecorder>("Zone");
    // The filter is the child's name: the zone is told of the collider's own object, Parking, and
    // not of the Car that holds the body.
    EXPECT_EQ(zone.sequence("Parking"), (Seq{"TriggerEnter:Parking", "TriggerStay:Parking", "TriggerExit:Parking",
                                             "TriggerEnter:Parking", "TriggerStay:Parking", "TriggerExit:Parking"}));
    // Each of the two passes counts once on the child and once on the body's object.
    EXPECT_EQ(scene.get<EventRecorder>("Car/Parking").count("TriggerEnter", "Zone"), 2);
    EXPECT_EQ(scene.get<EventRecorder>("Car").count("TriggerEnter", "Zone"), 2);
    EXPECT_EQ(scene.get<EventRecorder>("Car").count("TriggerExit", "Zone"), 2);
}

TEST(Collisions, ALandingReportsContactPointsNormalAndImpactVelocity) {
    PhysicsScene scene("falling.json");
    scene.seconds(1.5f);
    const auto& crate = scene.get<EventRecorder>("Crate");
    const auto* enter = crate.first("CollisionEnter");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ(enter->other, "Floor");
    const Collision& c = enter->collision;
    EXPECT_EQ(c.gameObject.get(), &scene.object("Floor"));
    EXPECT_EQ(c.collider.get(), scene.object("Floor").getComponent<BoxCollider>());
    // Without this the loop below would pass on an empty list.
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
        // The crate's footprint is 3.5 to 4.5 around x 4, widened by 0.05 m of slack.
        EXPECT_GE(p.point.x, 3.45f);
        EXPECT_LE(p.point.x, 4.55f);
        EXPECT_NEAR(p.normal.y, 1.0f, 1e-3f);   // from the floor toward the crate
    }
    // Dropped from 2 m: it meets the floor at sqrt(2 g h) = 6.26 m/s. The relative
    // velocity is the other's minus this one's, measured before the step.
    const float impact = std::sqrt(2.0f * 9.81f * 2.0f);
    // The floor is at rest, so 0 - (-6.26) gives a positive value. Gravity adds 0.196 m/s in each
    // 0.02 s step, which the 0.25 tolerance has to cover.
    EXPECT_NEAR(c.relativeVelocity.y, impact, 0.25f);
    EXPECT_NEAR(c.relativeVelocity.x, 0.0f, 1e-3f);

    const auto& floor = scene.get<EventRecorder>("Floor");
    // first() matches the kind alone, and the ball lands on this floor too, so the crate's entry
    // is searched for by name. The pointer stays valid because no frame runs after it is taken.
    const auto* floorEnter = [&]() -> const EventRecorder::Entry* {
        for (const auto& e : floor.entries)
            if (e.kind == "CollisionEnter" && e.other == "Crate") return &e;
        return nullptr;
    }();
    ASSERT_NE(floorEnter, nullptr);
    EXPECT_EQ(floorEnter->step, enter->step);
    ASSERT_FALSE(floorEnter->collision.contacts.empty());
    // Seen from the floor the same contact is mirrored: normal and relative velocity both change
    // sign.
    EXPECT_NEAR(floorEnter->collision.contacts.front().normal.y, -1.0f, 1e-3f);
    EXPECT_NEAR(floorEnter->collision.relativeVelocity.y, -impact, 0.25f);
}

TEST(Collisions, RestingContactStaysUntilTheBodiesPart) {
    PhysicsScene scene("falling.json");
    scene.seconds(2.0f);
    auto& crate = scene.get<EventRecorder>("Crate");
    const int stays = crate.count("CollisionStay", "Floor");
    // The 2 m drop takes about 0.64 s, or 32 of the 100 steps, so some 67 stays are due and 30 is
    // a loose lower bound.
    EXPECT_GT(stays, 30);
    EXPECT_EQ(crate.count("CollisionEnter", "Floor"), 1);
    EXPECT_EQ(crate.count("CollisionExit"), 0);
    scene.object("Crate").transform().localPosition.y = 5.0f;   // lifted off
    scene.frames(2);
    EXPECT_EQ(crate.count("CollisionExit", "Floor"), 1);
    EXPECT_EQ(crate.sequence("Floor"), (Seq{"CollisionEnter:Floor", "CollisionStay:Floor", "CollisionExit:Floor"}));
    ASSERT_TRUE(crate.first("CollisionExit")->collision.contacts.empty());
    // From 5 m the crate's underside falls 4.5 m in about 0.96 s, well within the 2 s.
    scene.seconds(2.0f);   // and lands again
    EXPECT_EQ(crate.count("CollisionEnter", "Floor"), 2);
}

TEST(Collisions, NothingIsReportedBeforeAComponentStarts) {
    PhysicsScene scene("falling.json");
    // An object made at rest on the floor mid-run: its recorder starts on the next frame,
    // before the physics steps of that frame, so it sees the contact begin.
    scene.seconds(2.0f);
    GameObject& box = scene.runtime.createObject("Late");
    box.transform().localPosition = glm::vec3(-4, 0.49f, 0);
    box.addComponent<Rigidbody>();
    box.addComponent<BoxCollider>();
    auto& rec = box.addComponent<EventRecorder>();
    scene.frames(3);
    ASSERT_FALSE(rec.entries.empty());
    // A first entry of CollisionStay would mean the contact began before the recorder was
    // listening.
    EXPECT_EQ(rec.entries.front().kind, "CollisionEnter");
}

}  // namespace
}  // namespace bayline::physics::test
