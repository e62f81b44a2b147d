#pragma once
// The volumes that tell the challenge manager where the car is: the four bay volumes, each
// driving one of the manager's flags t0..t3 while the car or its trailer is partly inside,
// and the front and back markers, which hold the car's "Front" and "Back" colliders when
// the car stands nose to the front marker and tail to the back one.
#include <array>
#include <utility>

#include "platform/core/component.hpp"
#include "platform/core/field_declarations.hpp"
#include "platform/core/handle.hpp"

namespace bayline::challenge {

class ParkingManager;

class ParkingTrigger final : public Component {
public:
    int tNum = 0;                     // 1..4 drive t0..t3; anything else leaves the volume inert
    Ref<ParkingManager> tManager;

    void onTriggerStay(Component& otherCollider) override;
    void onTriggerExit(Component& otherCollider) override;

    // The car's body and its trailer count; other colliders (the markers' "Front" and
    // "Back", the level-play detector posts) do not.
    [[nodiscard]] static bool countsForBay(const std::string& tag) { return tag == "Player" || tag == "Trailer"; }

private:
    void setFlag(bool inside);
};

enum class TriggerType { Front = 0, Back = 1 };

class TriggerFrontBack final : public Component {
public:
    Ref<ParkingManager> manager;
    TriggerType triggerType = TriggerType::Front;

    void onTriggerEnter(Component& otherCollider) override;
    void onTriggerExit(Component& otherCollider) override;

private:
    void setFlag(const Component& otherCollider, bool inside);
};

}  // namespace bayline::challenge

namespace bayline {
template <>
struct EnumNames<challenge::TriggerType> {
    static constexpr std::array<std::pair<challenge::TriggerType, const char*>, 2> entries{{
        {challenge::TriggerType::Front, "Front"}, {challenge::TriggerType::Back, "Back"},
    }};
};
}  // namespace bayline
