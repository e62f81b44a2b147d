/*
 * Looks the horn's source up once by name and then only starts or stops it; until the lookup
 * succeeds both calls do nothing.
 */
#include "vehicle/vehicle_horn.hpp"

#include <string_view>

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/runtime.hpp"

namespace bayline::vehicle {
namespace {

// Depth first, the object before its children, so the first exact match in that order wins.
GameObject* findNamed(GameObject& object, std::string_view name) {
    if (object.name == name) return &object;
    for (const auto& child : object.children())
        if (GameObject* found = findNamed(*child, name)) return found;
    return nullptr;
}

}  // namespace

void VehicleHorn::start() { startSequence("findHornSource", findHornSource()); }

Sequence VehicleHorn::findHornSource() {
    co_await endOfFrame();
    for (GameObject* root : runtime().roots()) {
        if (GameObject* found = findNamed(*root, kHornSourceName)) {
            // The search ends at the first object with the name, even if it carries no audio
            // source; the horn then stays silent.
            hornSource.reset(found->getComponent<audio::AudioSource>());
            break;
        }
    }
}

void VehicleHorn::HornOn() {
    audio::AudioSource* source = hornSource.get();
    if (source && !source->isPlaying()) source->play();
}

void VehicleHorn::HornOff() {
    audio::AudioSource* source = hornSource.get();
    if (source && source->isPlaying()) source->stop();
}

}  // namespace bayline::vehicle
