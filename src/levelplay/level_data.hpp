#pragma once
// One level of the level-play flow inside the shared level scene.
#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"

namespace bayline {
class GameObject;
}

namespace bayline::levelplay {

struct LevelData {
    Ref<GameObject> CarPosition;        // pose where the car starts
    Ref<GameObject> SpawnPointCar;      // kept for the scene data
    Ref<GameObject> LevelEnd;           // kept for the scene data
    Ref<GameObject> CameraStartAngle;   // pose where the camera rig starts
    Ref<GameObject> LevelPrefab;        // the level's layout, inactive until chosen

    static void describeFields(FieldListOf<LevelData> auto& f) {
        f.field("CarPosition", &LevelData::CarPosition);
        f.field("SpawnPointCar", &LevelData::SpawnPointCar);
        f.field("LevelEnd", &LevelData::LevelEnd);
        f.field("CameraStartAngle", &LevelData::CameraStartAngle);
        f.field("LevelPrefab", &LevelData::LevelPrefab);
    }
};

}  // namespace bayline::levelplay
