#pragma once
// GarageSettings: a shared scene object may bring its own camera rig; placed in a garage
// scene (one whose name contains garageSceneName, case-sensitive) it switches that rig off
// when it starts, since the garage camera is in charge there. Elsewhere the rig stays.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/handle.hpp"

namespace bayline::garage {

class GarageSettings final : public Component {
public:
    std::string garageSceneName = "Garage";
    Ref<GameObject> cameraParent;

    void start() override;
};

}  // namespace bayline::garage
