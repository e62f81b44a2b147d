/*
 * Picks a car number from the stored preferences on awake, instantiates that template by name and
 * places it at the loader's pose.
 */
#include "challenge/vehicle_loader.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/runtime.hpp"
#include "platform/core/scene_builder.hpp"
#include "state/keys.hpp"
#include "state/stored_index.hpp"

namespace bayline::challenge {

int VehicleLoader::carToSpawn(const PrefStore& prefs, std::size_t count) {
    if (count == 0) return 0;
    const int chosen = state::readStoredIndex(prefs, state::keys::CarId, count);
    if (prefs.getInt(state::keys::carOwned(chosen)) == state::kYes) return chosen;
    // Scans from the top: with 5 cars, 3 chosen but not owned, and 1 and 4 owned, the result is 4.
    // Car 0 needs no test because it is the fallback.
    for (int c = static_cast<int>(count) - 1; c > 0; --c)
        if (prefs.getInt(state::keys::carOwned(c)) == state::kYes) return c;
    return 0;
}

void VehicleLoader::awake() {
    Runtime& rt = runtime();
    // The empty-list test also protects the indexing below, since carToSpawn answers 0 for no
    // cars.
    if (rt.findWithTag("Player") || Vehicle.empty()) return;
    const int car = carToSpawn(rt.prefs(), Vehicle.size());
    if (!Vehicle[static_cast<std::size_t>(car)]) return;
    auto spawned = rt.instantiate(Vehicle[static_cast<std::size_t>(car)]->name);
    if (!spawned) {
        log::error("challenge", "cannot spawn car {}: {}", car, spawned.error());
        return;
    }
    (*spawned)->transform().setPosition(transform().position());
    (*spawned)->transform().setRotation(transform().rotation());
}

}  // namespace bayline::challenge
