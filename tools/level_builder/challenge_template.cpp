/*
 * Turns a challenge map into value trees ready to be written as JSON: one tree per layout, and one
 * that gathers the layouts by name. Data flows one way, from the map through small builders that
 * return objects, into the children of a layout. The objects refer to one another by path strings
 * such as Bay/Paint or ObstacleCars/Obstacle0/HazardFL, so a name changed in one builder must
 * change where another spells it. Ground, markings, walls and parked car bodies come from the
 * shared layout parts.
 */
#include "challenge_template.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "layout_parts.hpp"

namespace bayline::tools {
namespace {

using namespace parts;
using levelplay::LevelMap;

// Metres; the bay volumes and markers are centred at half of this, so they stand on the ground.
constexpr float kVolumeHeight = 2.0f;

// The size goes into the object's scale, as the collider is given none of its own. There is no
// rotation, so the box lines up with its parent.
Value trigger(std::string name, glm::vec3 at, glm::vec3 size, Value behaviour) {
    Value t(Value::Object{});
    t.set("position", vec3(at.x, at.y, at.z));
    t.set("scale", vec3(size.x, size.y, size.z));
    return object(std::move(name), std::move(t), {component("BoxCollider", {{"isTrigger", Value(true)}}), std::move(behaviour)});
}

// Has no collider, so paint is only seen and never touched.
Value paint(std::string name, glm::vec3 at, glm::vec3 size, const char* material) {
    Value t(Value::Object{});
    t.set("position", vec3(at.x, at.y, at.z));
    t.set("scale", vec3(size.x, size.y, size.z));
    return object(std::move(name), std::move(t), {renderer("box", material)});
}

// Along the bay the car may stand kStopSlack off its centre (less in a bay too short for
// that inside its lines); across it, as far as keeps the car's sides inside the lines.
float stopSlack(const LevelMap& map) { return std::clamp(map.bay.size.y * 0.5f - kCarHalfLength, 0.1f, kStopSlack); }

// Children are placed in the bay's own frame, in metres, with +z along its heading. The Bay object
// therefore carries no scale, which would stretch them.
Value bay(const LevelMap& map) {
    const glm::vec2 size = map.bay.size;
    Value::Array children{paint("Paint", {0.0f, 0.006f, 0.0f}, {size.x, 0.01f, size.y}, "BayNeutral")};
    int n = 1;
    for (const float z : {1.0f, -1.0f})
        for (const float x : {-1.0f, 1.0f}) {
            // Centres at a quarter of the size and extents of half of it make the four volumes
            // tile the bay without gaps. Numbers 1 and 2 lie at the heading's end, 3 and 4 at the
            // other, negative x first.
            children.push_back(trigger(fmt::format("BayVolume{}", n), {x * size.x * 0.25f, kVolumeHeight * 0.5f, z * size.y * 0.25f},
                                       {size.x * 0.5f, kVolumeHeight, size.y * 0.5f},
                                       component("ParkingTrigger", {{"tNum", Value(n)}, {"tManager", Value("Manager")}})));
            ++n;
        }
    // A bay 4.6 long gives 2.3 - 2.1 = 0.2; from 4.9 up the full 0.35 applies.
    const float slack = stopSlack(map);
    // Overlap begins at the point box's edge, so its size is taken off: a bay 2.5 wide gives 0.6,
    // which a point box 0.1 wide touches up to 0.35 off centre, just where a car 1.8 wide reaches
    // the line.
    const float markerWidth = std::max(size.x - kCarWidth - kMarkPointSize, 0.2f);
    // With slack 0.35 the depth is 0.7 - 0.1 + 0.5 = 1.1 around 2.1, so the front marker spans
    // 1.55 to 2.65. The shortest car's nose box (1.80 to 1.90) leaves it after 0.35 backwards, the
    // longest's (2.30 to 2.40) after 0.35 forwards; the back marker mirrors this.
    const float markerDepth = 2.0f * slack - kMarkPointSize + (kMarkPointFurthest - kMarkPointNearest);
    const float markerAt = 0.5f * (kMarkPointNearest + kMarkPointFurthest);
    for (const auto& [name, side, type] : {std::tuple{"FrontMarker", 1.0f, "Front"}, std::tuple{"BackMarker", -1.0f, "Back"}})
        children.push_back(trigger(name, {0.0f, kVolumeHeight * 0.5f, side * markerAt}, {markerWidth, kVolumeHeight, markerDepth},
                                   component("TriggerFrontBack", {{"manager", Value("Manager")}, {"triggerType", Value(type)}})));
    // Lies just past the nose of a centred car (2.1), its top at 0.016 above the paint's 0.011 so
    // that it stays visible.
    children.push_back(paint("StopLine", {0.0f, 0.013f, kCarHalfLength + 0.1f}, {size.x - 0.2f, 0.006f, 0.14f}, "LineYellow"));
    return object("Bay", transform(ground(map.bay.at, 0.0f), map.bay.heading), {}, std::move(children));
}

Value manager(const LevelMap& map) {
    Value::Object fields{
        {"FinishMenu", Value("Canvas/FinishMenu")},
        {"TimerCountMen", Value("Canvas/HoldPanel")},
        {"Controller", Value("Canvas/DrivingInput/Controls")},
        {"FailedMenu", Value("Canvas/FailedMenu")},
        {"CountDownText", Value("Canvas/HoldPanel/Digit")},
        {"CollistionCountText", Value("Canvas/HitsPanel/Count")},
        {"FinishScoreText", Value("Canvas/FinishMenu/Window/Award")},
        {"ParkRenderer", Value("Bay/Paint")},
        {"Helper", Value("Canvas/Helper")},
        {"AlarmSound", Value("Sounds/Alarm")},
        {"star1", Value("Canvas/FinishMenu/Window/Stars1")},
        {"star2", Value("Canvas/FinishMenu/Window/Stars2")},
        {"star3", Value("Canvas/FinishMenu/Window/Stars3")},
        {"clipSucces", Value("SuccessJingle")},
        {"clipLost", Value("FailureJingle")},
        {"TimeDownMenu", Value("Canvas/ClockPanel")},
        {"bestTime", Value("Canvas/FinishMenu/Window/BestTime")},
        {"currentTime", Value("Canvas/FinishMenu/Window/CurrentTime")},
        {"_text", Value("Canvas/ClockPanel/Clock")},
    };
    if (map.timeLimitMinutes) {
        fields.emplace_back("timeLimit", Value(true));
        fields.emplace_back("minutes", num(*map.timeLimitMinutes));
    }
    // Indexes 0 to 3 are read, so awards must be empty or hold at least four entries, ordered by
    // number of hits.
    if (!map.awards.empty())
        for (int hits = 0; hits < 4; ++hits)
            fields.emplace_back("CollisionScore" + std::to_string(hits), Value(map.awards[hits]));
    Value m = object("Manager", Value(), {component("ParkingManager", std::move(fields))});
    m.set("tag", Value("Manager"));
    return m;
}

Value hazard(std::string name, glm::vec3 at) {
    Value light = component("Light", {{"color", Value(Value::Array{num(1.0f), num(0.55f), num(0.05f), num(1.0f)})},
                                      {"intensity", num(2.5f)}, {"range", num(4.0f)}});
    // Starts dark; the car's CollisionItemCar holds the paths of its four lights.
    light.set("enabled", Value(false));
    return object(std::move(name), transform(at, 0.0f), {std::move(light)});
}

Value::Array obstacleCars(const LevelMap& map) {
    Value::Array out;
    for (const auto& car : map.cars) {
        // Numbered by position in the map, and carShape picks the paint from this name, so
        // inserting a car renumbers the later ones and may repaint them.
        const std::string name = fmt::format("Obstacle{}", out.size());
        // Must match the group name given in challengeLayoutTemplate, and the hazard names below.
        const std::string at = "ObstacleCars/" + name + "/";
        Value::Array lights{Value(at + "HazardFL"), Value(at + "HazardFR"), Value(at + "HazardRL"), Value(at + "HazardRR")};
        out.push_back(carShape(name, car,
                               {component("CollisionItemCar", {{"AlarmLights", Value(std::move(lights))}}),
                                component("AudioSource", {{"clip", Value("CarAlarm")}, {"playOnAwake", Value(false)},
                                                          {"spatialBlend", num(1.0f)}})},
                               {hazard("HazardFL", {-0.8f, 0.7f, 2.05f}), hazard("HazardFR", {0.8f, 0.7f, 2.05f}),
                                hazard("HazardRL", {-0.8f, 0.7f, -2.05f}), hazard("HazardRR", {0.8f, 0.7f, -2.05f})}));
    }
    return out;
}

// The start pose; the spawner with the list of the player's cars is the template
// PlayerCarSpawn, shared with free driving, so a new car is added in one file.
Value carSpawn(const LevelMap& map) {
    Value spawn = object("CarSpawn", transform(ground(map.start.at, kCarRootHeight), map.start.heading));
    spawn.set("template", Value("PlayerCarSpawn"));
    return spawn;
}

}  // namespace

// Serves as object name, template reference and loader path alike, so these stay in step.
std::string challengeLayoutName(int levelIndex) { return fmt::format("Challenge_{:02}", levelIndex + 1); }

Value challengeLayoutTemplate(const LevelMap& map, int levelIndex) {
    Value::Array children{lotGround(map), grass(map), carSpawn(map), bay(map), manager(map)};
    addGroup(children, "Markings", markings(map));
    addGroup(children, "Walls", walls(map));
    addGroup(children, "Kerbs", kerbs(map));
    addGroup(children, "ObstacleCars", obstacleCars(map));
    addGroup(children, "Cones", cones(map));
    // The arrow's path repeats the group's name; the empty string leaves the zone without
    // checkpoints to reveal.
    if (map.trailer) addGroup(children, "TrailerArea", trailerParts(*map.trailer, "TrailerArea/HelpArrow", ""));
    addGroup(children, "Surroundings", surroundings(map, levelIndex));
    return Value(Value::Object{{"schemaVersion", Value(1)},
                               {"object", object(challengeLayoutName(levelIndex), Value(), {}, std::move(children))}});
}

// Children and loader paths are filled in the same loop, so both follow level order. With a count
// of zero the children are left out, while Levels remains as an empty array.
Value challengeLayoutsTemplate(int levelCount) {
    Value::Array children;
    Value::Array paths;
    for (int i = 0; i < levelCount; ++i) {
        children.push_back(Value(Value::Object{{"name", Value(challengeLayoutName(i))},
                                               {"template", Value(challengeLayoutName(i))},
                                               {"active", Value(false)}}));
        paths.push_back(Value(challengeLayoutName(i)));
    }
    return Value(Value::Object{
        {"schemaVersion", Value(1)},
        {"object", object("ChallengeLevels", Value(), {component("LevelLoader", {{"Levels", Value(std::move(paths))}})},
                          std::move(children))}});
}

}  // namespace bayline::tools
