#include "layout_template.hpp"

#include "layout_parts.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>

#include <fmt/format.h>

namespace bayline::tools {
namespace parts {

using levelplay::LevelMap;
using levelplay::MapPose;
using levelplay::MapSegment;

constexpr float kCameraBack = 7.0f;         // camera start behind the car, metres: where the chase camera settles
constexpr float kCameraHeight = 6.4f;
constexpr float kCameraPitchDeg = 30.0f;
constexpr float kGrassMargin = 40.0f;       // grass beyond the lot on every side
constexpr float kLineWidth = 0.12f;
constexpr float kKerbHeight = 0.15f;
constexpr float kKerbThickness = 0.3f;
constexpr float kConeDiameter = 0.35f;
constexpr float kConeHeight = 0.7f;
constexpr float kGateHeight = 3.2f;        // a checkpoint arch's posts
constexpr float kCheckpointDepth = 0.3f;
constexpr float kCheckpointHeight = 1.4f;   // the hitch marker's height

// Generated numbers are rounded to 0.1 mm so the files read well and come out the same
// whatever maths library computed them.
Value num(float v) {
    float r = std::round(v * 10000.0f) / 10000.0f;
    if (r == 0.0f) r = 0.0f;   // no "-0"
    return Value(r);
}

Value vec3(float x, float y, float z) { return Value(Value::Array{num(x), num(y), num(z)}); }

Value transform(glm::vec3 position, float headingDeg, std::optional<glm::vec3> scale) {
    Value t(Value::Object{});
    t.set("position", vec3(position.x, position.y, position.z));
    t.set("rotation", vec3(0.0f, headingDeg, 0.0f));
    if (scale) t.set("scale", vec3(scale->x, scale->y, scale->z));
    return t;
}

Value component(std::string type, Value::Object fields) {
    Value c(Value::Object{{"type", Value(std::move(type))}});
    for (auto& [k, v] : fields) c.set(k, std::move(v));
    return c;
}

Value renderer(const char* mesh, const char* material) {
    return component("MeshRenderer", {{"mesh", Value(mesh)}, {"material", Value(material)}});
}

Value object(std::string name, Value t, Value::Array components, Value::Array children) {
    Value o(Value::Object{{"name", Value(std::move(name))}});
    if (!t.isNull()) o.set("transform", std::move(t));
    if (!components.empty()) o.set("components", Value(std::move(components)));
    if (!children.empty()) o.set("children", Value(std::move(children)));
    return o;
}

// A group object; nothing when it would be empty.
void addGroup(Value::Array& out, const char* name, Value::Array children, Value::Array components) {
    if (children.empty()) return;
    out.push_back(object(name, Value(), std::move(components), std::move(children)));
}

// A box lying along a ground segment: thickness across, height up, the length along it.
Value segmentBox(std::string name, const MapSegment& s, float bottom, float height, float thickness,
                 const char* material, bool solid) {
    const glm::vec2 mid = (s.from + s.to) * 0.5f;
    const glm::vec2 along = s.to - s.from;
    Value::Array components{renderer("box", material)};
    if (solid) components.push_back(component("BoxCollider"));
    return object(std::move(name),
                   transform({mid.x, bottom + height * 0.5f, mid.y}, levelplay::headingOf(along),
                             glm::vec3(thickness, height, glm::length(along))),
                   std::move(components));
}

glm::vec3 ground(glm::vec2 at, float y) { return {at.x, y, at.y}; }

Value poseObject(const char* name, const MapPose& pose) {
    return object(name, transform(ground(pose.at, kCarRootHeight), pose.heading));
}

Value cameraStart(const MapPose& start) {
    const glm::vec2 behind = start.at - levelplay::headingDirection(start.heading) * kCameraBack;
    Value t(Value::Object{});
    t.set("position", vec3(behind.x, kCameraHeight, behind.y));
    t.set("rotation", vec3(kCameraPitchDeg, start.heading, 0.0f));
    return object("CameraStart", std::move(t));
}

Value lotGround(const LevelMap& map) {
    return object("Ground",
                  transform({map.lot.center.x, -0.05f, map.lot.center.y}, 0.0f, glm::vec3(map.lot.size.x, 0.1f, map.lot.size.y)),
                  {renderer("box", "Asphalt"), component("BoxCollider")});
}

Value grass(const LevelMap& map) {
    return object("Grass",
                  transform({map.lot.center.x, -0.055f, map.lot.center.y}, 0.0f,
                            glm::vec3(map.lot.size.x + 2 * kGrassMargin, 0.1f, map.lot.size.y + 2 * kGrassMargin)),
                  {renderer("box", "Grass"), component("BoxCollider")});
}

Value bay(const LevelMap& map) {
    const auto& b = map.bay;
    constexpr float kPaintTop = 0.011f;
    constexpr float kPaintThickness = 0.01f;
    const glm::vec3 scale(b.size.x, kPaintThickness, b.size.y);
    // The volume is a child of the scaled marking: its local values divide by that scale.
    const glm::vec2 volume = b.size + glm::vec2(2.0f * map.tolerance);
    Value volumeTransform(Value::Object{});
    volumeTransform.set("position", vec3(0.0f, (kBayVolumeHeight * 0.5f - (kPaintTop - kPaintThickness * 0.5f)) / scale.y, 0.0f));
    volumeTransform.set("scale", vec3(volume.x / scale.x, kBayVolumeHeight / scale.y, volume.y / scale.z));
    // The marking's "P" reads from where the car comes in: the far end of a reverse-in bay.
    const bool reverseIn = b.stopAt == levelplay::StopAt::Back;
    const char* neutral = reverseIn ? "BayNeutralBack" : "BayNeutral";
    Value bayRules = component("LevelEnd", {{"green", Value(reverseIn ? "BayGreenBack" : "BayGreen")},
                                            {"Missionpasspanel", Value("Canvas/LevelCompletePanel")},
                                            {"ParkingBtn", Value("Canvas/ParkBtn")}});
    if (b.facing == levelplay::BayFacing::Heading) bayRules.set("mustFaceBayHeading", Value(true));
    Value volumeObject = object("BayVolume", std::move(volumeTransform),
                                {component("BoxCollider", {{"isTrigger", Value(true)}}), std::move(bayRules)});
    return object("Bay", transform(ground(b.at, kPaintTop - kPaintThickness * 0.5f), b.heading, scale),
                  {renderer("box", neutral), component("ParkingPointr", {{"Parking", Value(neutral)}})},
                  {std::move(volumeObject)});
}

// The side lines of a slot (and of the bay) and its end line at the heading's end.
void slotLines(const MapPose& pose, glm::vec2 size, Value::Array& out) {
    const glm::vec2 f = levelplay::headingDirection(pose.heading);
    const glm::vec2 r(f.y, -f.x);   // the slot's right-hand side
    const glm::vec2 halfW = r * (size.x * 0.5f);
    const glm::vec2 halfL = f * (size.y * 0.5f);
    const MapSegment sides[] = {
        {pose.at - halfW - halfL, pose.at - halfW + halfL},
        {pose.at + halfW - halfL, pose.at + halfW + halfL},
        {pose.at - halfW + halfL, pose.at + halfW + halfL},
    };
    for (const auto& s : sides)
        out.push_back(segmentBox(fmt::format("Line{}", out.size()), s, 0.0f, 0.006f, kLineWidth, "LineWhite", false));
}

Value::Array markings(const LevelMap& map) {
    Value::Array out;
    slotLines(map.bay, map.bay.size, out);
    for (const auto& slot : map.slots) slotLines(slot, map.bay.size, out);
    for (const auto& line : map.lines)
        out.push_back(segmentBox(fmt::format("Line{}", out.size()), line, 0.0f, 0.006f, kLineWidth,
                                 line.color == levelplay::LineColor::Yellow ? "LineYellow" : "LineWhite", false));
    return out;
}

// Parked cars come in a few everyday paints, chosen by name so a rebuild gives the same lot.
std::string parkedPaint(const std::string& name) {
    static const char* const kPaints[] = {"ParkedSilver", "ParkedBlue", "ParkedWhite", "ParkedGreen", "ParkedBlack"};
    std::uint32_t h = 2166136261u;   // FNV-1a: stable across platforms and runs
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return kPaints[h % std::size(kPaints)];
}

// A car-shaped obstacle: one box collider, a body, a cabin and four tyres.
Value carShape(std::string name, const MapPose& pose, Value::Array extra, Value::Array extraChildren) {
    Value::Array components{component("BoxCollider", {{"center", vec3(0.0f, 0.75f, 0.0f)}, {"size", vec3(1.8f, 1.2f, 4.2f)}})};
    for (auto& c : extra) components.push_back(std::move(c));
    Value::Array parts{
        object("Body", transform({0.0f, 0.55f, 0.0f}, 0.0f, glm::vec3(1.8f, 0.6f, 4.2f)),
               {renderer("CarBody.obj", parkedPaint(name).c_str())}),
        object("Cabin", transform({0.0f, 1.05f, -0.3f}, 0.0f, glm::vec3(1.6f, 0.5f, 2.2f)),
               {renderer("CarCabin.obj", "Glass")}),
    };
    int i = 0;
    for (float x : {-0.85f, 0.85f})
        for (float z : {1.35f, -1.35f}) {
            Value t(Value::Object{});
            t.set("position", vec3(x, 0.35f, z));
            t.set("rotation", vec3(0.0f, 0.0f, 90.0f));
            t.set("scale", vec3(0.7f, 0.125f, 0.7f));
            parts.push_back(object(fmt::format("Tyre{}", i++), std::move(t), {renderer("cylinder", "Tyre")}));
        }
    for (auto& child : extraChildren) parts.push_back(std::move(child));
    return object(std::move(name), transform(ground(pose.at, 0.0f), pose.heading), std::move(components), std::move(parts));
}

Value::Array parkedCars(const LevelMap& map) {
    Value::Array out;
    for (const auto& car : map.cars) out.push_back(carShape(fmt::format("Car{}", out.size()), car, {}));
    return out;
}

Value::Array movers(const LevelMap& map) {
    Value::Array out;
    for (const auto& m : map.movers)
        out.push_back(carShape(fmt::format("Mover{}", out.size()), m,
                               {component("Rigidbody", {{"mass", num(1200.0f)}, {"isKinematic", Value(true)}}),
                                component("Animator", {{"clip", Value(m.clip)}}), component("stoponcolision")}));
    return out;
}

Value::Array cones(const LevelMap& map) {
    Value::Array out;
    for (glm::vec2 at : map.cones)
        out.push_back(object(fmt::format("Cone{}", out.size()),
                             transform(ground(at, kConeHeight * 0.5f), 0.0f,
                                       glm::vec3(kConeDiameter, kConeHeight * 0.5f, kConeDiameter)),
                             // the cylinder primitive is 2 units tall
                             {renderer("cylinder", "Obstacle"), component("BoxCollider", {{"size", vec3(1.0f, 2.0f, 1.0f)}})}));
    return out;
}

Value::Array walls(const LevelMap& map) {
    Value::Array out;
    for (const auto& w : map.walls)
        out.push_back(segmentBox(fmt::format("Wall{}", out.size()), w, 0.0f, w.height, w.thickness, "Concrete", true));
    return out;
}

Value::Array kerbs(const LevelMap& map) {
    Value::Array out;
    for (const auto& k : map.kerbs)
        out.push_back(segmentBox(fmt::format("Kerb{}", out.size()), k, 0.0f, kKerbHeight, kKerbThickness, "Kerb", true));
    return out;
}

// A numbered arch over the route: two posts, a beam and the gate's number on a plate above
// it, all scenery; the marker's own trigger volume spans the arch. The marker stands at
// full size and breathes by a few per cent, so the arch and its number keep their shape.
Value::Array gateArch(int number, float width) {
    const float half = width * 0.5f;
    const std::string plate = fmt::format("GateNumber{}", number);
    Value::Array parts;
    for (const float side : {-1.0f, 1.0f})
        parts.push_back(object(side < 0 ? "PostLeft" : "PostRight",
                               transform({side * half, kGateHeight * 0.5f, 0.0f}, 0.0f, glm::vec3(0.25f, kGateHeight, 0.25f)),
                               {renderer("box", "GateFrame")}));
    parts.push_back(object("Beam", transform({0.0f, kGateHeight - 0.15f, 0.0f}, 0.0f, glm::vec3(width + 0.25f, 0.3f, 0.25f)),
                           {renderer("box", "GateFrame")}));
    parts.push_back(object("Number", transform({0.0f, kGateHeight + 0.75f, 0.0f}, 0.0f, glm::vec3(1.5f, 1.5f, 0.08f)),
                           {renderer("box", plate.c_str())}));
    return parts;
}

glm::vec2 trailerHitch(const MapPose& trailer) {
    return trailer.at + levelplay::headingDirection(trailer.heading) * kTrailerHitchAhead;
}

Value::Array trailerParts(const MapPose& trailer, const std::string& arrowPath, const std::string& checkPoints) {
    constexpr float kZoneReach = 5.5f;   // metres in front of the hitch where the zone camera takes over
    constexpr int kTopCamera = 2;        // the camera set's view from above
    const glm::vec2 hitch = trailerHitch(trailer);
    const glm::vec2 zoneCentre = hitch + levelplay::headingDirection(trailer.heading) * (kZoneReach * 0.5f - 0.5f);
    Value::Object zone{{"cameraIndex", Value(kTopCamera)}, {"helpArrow", Value(arrowPath)}};
    if (!checkPoints.empty()) zone.emplace_back("checkPoints", Value(checkPoints));
    Value zoneBox = component("BoxCollider", {{"isTrigger", Value(true)}, {"size", vec3(5.0f, 2.0f, kZoneReach + 1.0f)}});
    Value trailerObject = object("Trailer", transform(ground(trailer.at, kCarRootHeight), trailer.heading));
    trailerObject.set("template", Value("Trailer"));
    return {std::move(trailerObject),
            object("TrailerZone", transform(ground(zoneCentre, 1.0f), trailer.heading),
                   {std::move(zoneBox), component("TrailerCamera", std::move(zone))}),
            object("HelpArrow", transform(ground(hitch, 2.2f), trailer.heading + 180.0f, glm::vec3(0.6f, 0.05f, 1.4f)),
                   {renderer("box", "RoadArrow")})};
}

// The route. With a trailer the first marker stands at its hitch without a trigger of its
// own: coupling is what passes it. The markers then sit in a group of their own, which the
// trailer's zone keeps hidden until the car arrives, beside the trailer, whose coupling
// trigger finds the route among its ancestors.
void addCheckpoints(const LevelMap& map, Value::Array& out) {
    if (map.checkpoints.empty() && !map.trailer) return;
    const std::string prefix = map.trailer ? "Checkpoints/Markers/" : "Checkpoints/";
    Value::Array markers;
    Value::Array paths;
    int gates = 0;   // the numbers on the arches the car drives through
    auto marker = [&](glm::vec2 at, float heading, float width, bool passable) {
        const std::string name = fmt::format("Checkpoint{}", markers.size());
        paths.push_back(Value(prefix + name));
        if (!passable) {   // the hitch's marker: coupling passes it, so it has no trigger of its own
            markers.push_back(object(name, transform(ground(at, 1.0f), heading, glm::vec3(width, kCheckpointHeight, kCheckpointDepth)),
                                     {renderer("box", "RoadArrow"), component("Checkpoint")}));
            return;
        }
        ++gates;
        markers.push_back(object(name, transform(ground(at, 0.0f), heading, glm::vec3(1.0f)),
                                 {component("BoxCollider", {{"isTrigger", Value(true)},
                                                            {"center", vec3(0.0f, kGateHeight * 0.5f, 0.0f)},
                                                            {"size", vec3(width, kGateHeight, kCheckpointDepth)}}),
                                  component("Checkpoint", {{"maxSize", num(1.05f)}, {"minSize", num(1.0f)}, {"delayTime", num(0.6f)},
                                                           {"speed", num(3.0f)}})},
                                 gateArch(gates, width)));
    };
    if (map.trailer) marker(trailerHitch(*map.trailer), map.trailer->heading, 2.0f, false);
    for (const auto& c : map.checkpoints) marker(c.at, c.heading, c.width, true);
    Value manager = component("CheckpointManager", {{"checkpoints", Value(std::move(paths))}});
    if (!map.trailer) {
        addGroup(out, "Checkpoints", std::move(markers), {std::move(manager)});
        return;
    }
    Value::Array children{object("Markers", Value(), {}, std::move(markers))};
    for (Value& part : trailerParts(*map.trailer, "Checkpoints/HelpArrow", "Checkpoints/Markers"))
        children.push_back(std::move(part));
    addGroup(out, "Checkpoints", std::move(children), {std::move(manager)});
}

}  // namespace parts

using namespace parts;

std::string layoutName(int levelIndex) { return fmt::format("Level_{:02}", levelIndex + 1); }

// Surroundings: rows of trees a few metres off the lot's long sides, street lamps at its
// corners and town blocks far off, placed by a seeded sequence so every build of a map
// gives the same scene. Trunks are solid (driving off the lot into a tree is a crash);
// crowns and buildings are scenery only.
constexpr float kTreeRowOffset = 7.0f;    // metres beyond the lot's edge
constexpr float kTreeSpacing = 6.5f;
constexpr float kBlockDistance = 45.0f;   // town blocks this far beyond the lot's edge

namespace parts {

Value tree(std::string name, glm::vec2 at, Scatter& r) {
    const float trunk = r.next(0.9f, 1.4f);
    const float crown = r.next(2.6f, 3.4f);
    const float heading = r.next(0.0f, 360.0f);
    return object(std::move(name), transform(ground(at, 0.0f), heading), {},
                  {object("Trunk", transform({0.0f, trunk, 0.0f}, 0.0f, glm::vec3(0.35f, trunk, 0.35f)),
                          {renderer("cylinder", "TreeTrunk"), component("BoxCollider")}),
                   object("Crown", transform({0.0f, 2.0f * trunk + crown * 0.45f, 0.0f}, 0.0f, glm::vec3(crown, crown * 1.05f, crown)),
                          {renderer("sphere", "TreeLeaves")})});
}

constexpr float kFurnitureOffset = 2.2f;   // street furniture this far beyond the lot's edge
constexpr float kLampSpacing = 14.0f;

// A street lamp: pole, arm over the lot and a glowing head. Scenery only, no collider.
Value lamp(std::string name, glm::vec2 at, float facingDeg) {
    return object(std::move(name), transform(ground(at, 0.0f), facingDeg), {},
                  {object("Pole", transform({0.0f, 2.6f, 0.0f}, 0.0f, glm::vec3(0.14f, 2.6f, 0.14f)), {renderer("cylinder", "LampPost")}),
                   object("Arm", transform({0.0f, 5.15f, 0.6f}, 0.0f, glm::vec3(0.1f, 0.1f, 1.3f)), {renderer("box", "LampPost")}),
                   object("Head", transform({0.0f, 5.05f, 1.15f}, 0.0f, glm::vec3(0.35f, 0.12f, 0.6f)), {renderer("box", "LampGlow")})});
}

// A planter: a concrete box with a shrub. Scenery only.
Value planter(std::string name, glm::vec2 at) {
    return object(std::move(name), transform(ground(at, 0.0f), 0.0f), {},
                  {object("Box", transform({0.0f, 0.3f, 0.0f}, 0.0f, glm::vec3(1.3f, 0.6f, 1.3f)), {renderer("box", "Concrete")}),
                   object("Shrub", transform({0.0f, 0.95f, 0.0f}, 0.0f, glm::vec3(1.2f, 0.9f, 1.2f)), {renderer("sphere", "TreeLeaves")})});
}

// A bollard: a short striped post. Scenery only.
Value bollard(std::string name, glm::vec2 at) {
    return object(std::move(name), transform(ground(at, 0.45f), 0.0f, glm::vec3(0.22f, 0.45f, 0.22f)),
                  {renderer("cylinder", "Bollard")});
}

}  // namespace parts

// Lamps along the lot's long sides, planters and bollards along its short ones, all just
// beyond its edge (outside the drivable lot) and without colliders, so no route changes.
void addStreetFurniture(const LevelMap& map, Value::Array& out) {
    const glm::vec2 half = map.lot.size * 0.5f;
    const glm::vec2 c = map.lot.center;
    int n = 0;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = c.x + side * (half.x + kFurnitureOffset);
        const int count = std::max(2, static_cast<int>(map.lot.size.y / kLampSpacing) + 1);
        for (int i = 0; i < count; ++i) {
            const float z = c.y - half.y + map.lot.size.y * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            out.push_back(lamp(fmt::format("Lamp{}", n++), {x, z}, side < 0 ? 90.0f : -90.0f));
        }
    }
    for (const float side : {-1.0f, 1.0f}) {
        const float z = c.y + side * (half.y + kFurnitureOffset);
        for (const float fx : {-0.35f, 0.35f}) out.push_back(planter(fmt::format("Planter{}", n++), {c.x + fx * map.lot.size.x, z}));
        for (float x = c.x - half.x + 1.5f; x <= c.x + half.x - 1.5f; x += 3.0f)
            if (std::abs(std::abs(x - c.x) - 0.35f * map.lot.size.x) > 1.2f) out.push_back(bollard(fmt::format("Bollard{}", n++), {x, z}));
    }
}

Value::Array surroundings(const LevelMap& map, int levelIndex) {
    Scatter r(static_cast<std::uint32_t>(levelIndex) + 1u);
    Value::Array out;
    const glm::vec2 half = map.lot.size * 0.5f;
    const float zFrom = map.lot.center.y - half.y - 4.0f;
    const float zTo = map.lot.center.y + half.y + 4.0f;
    int n = 0;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = map.lot.center.x + side * (half.x + kTreeRowOffset);
        for (float z = zFrom; z <= zTo; z += kTreeSpacing)
        {
            const float dx = r.next(0.0f, 3.0f);
            const float dz = r.next(-1.5f, 1.5f);
            out.push_back(tree(fmt::format("Tree{}", n++), {x + side * dx, z + dz}, r));
        }
    }
    addStreetFurniture(map, out);
    const char* const kBuildings[] = {"BuildingLight", "BuildingWarm", "BuildingDark"};
    for (const float side : {-1.0f, 1.0f})
        for (float z = zFrom - 20.0f; z <= zTo + 20.0f; z += 18.0f) {
            const float height = r.next(10.0f, 26.0f);
            const glm::vec2 at{map.lot.center.x + side * (half.x + kBlockDistance + r.next(0.0f, 15.0f)), z};
            const float width = r.next(8.0f, 12.0f);
            const float depth = r.next(8.0f, 12.0f);
            const char* material = kBuildings[n % 3];
            out.push_back(object(fmt::format("Block{}", n++),
                                 transform(ground(at, height * 0.5f), 0.0f, glm::vec3(width, height, depth)),
                                 {renderer("box", material)}));
        }
    return out;
}

Value layoutTemplate(const LevelMap& map, int levelIndex) {
    Value::Array children{
        lotGround(map), grass(map),
        poseObject("CarStart", map.start), poseObject("SpawnPoint", map.start), cameraStart(map.start),
        bay(map),
    };
    addGroup(children, "Markings", markings(map));
    addGroup(children, "Walls", walls(map));
    addGroup(children, "Kerbs", kerbs(map));
    addGroup(children, "ParkedCars", parkedCars(map));
    addGroup(children, "Cones", cones(map));
    addGroup(children, "Movers", movers(map));
    addCheckpoints(map, children);
    addGroup(children, "Surroundings", surroundings(map, levelIndex));
    return Value(Value::Object{{"schemaVersion", Value(1)},
                               {"object", object(layoutName(levelIndex), Value(), {}, std::move(children))}});
}

Value layoutsTemplate(int levelCount) {
    Value::Array children;
    for (int i = 0; i < levelCount; ++i)
        children.push_back(Value(Value::Object{
            {"name", Value(layoutName(i))}, {"template", Value(layoutName(i))}, {"active", Value(false)}}));
    return Value(Value::Object{{"schemaVersion", Value(1)}, {"object", object("Levels", Value(), {}, std::move(children))}});
}

Value recordsTemplate(int levelCount) {
    Value::Array records;
    for (int i = 0; i < levelCount; ++i) {
        const std::string root = "Levels/" + layoutName(i);
        records.push_back(Value(Value::Object{
            {"CarPosition", Value(root + "/CarStart")},
            {"SpawnPointCar", Value(root + "/SpawnPoint")},
            {"LevelEnd", Value(root + "/Bay/BayVolume")},
            {"CameraStartAngle", Value(root + "/CameraStart")},
            {"LevelPrefab", Value(root)},
        }));
    }
    return Value(Value::Object{
        {"schemaVersion", Value(1)},
        {"object", object("LevelManager", Value(), {component("LevelManager", {{"Levels", Value(std::move(records))}})})}});
}

}  // namespace bayline::tools
