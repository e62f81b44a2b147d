/*
 * Seeds the saved state behind the FirstRun test. Past that test the writes are plain overwrites,
 * so a store that lost its FirstRun value gets its coins and level set back to the starting
 * values.
 */
#include "garage/first_run_defaults.hpp"

#include "state/keys.hpp"

namespace bayline::garage {

namespace keys = state::keys;

bool writeFirstRunDefaults(PrefStore& prefs, int startingScore) {
    if (prefs.getInt(keys::FirstRun) == state::kYes) return false;
    prefs.setInt(keys::FirstRun, state::kYes);
    prefs.setInt(keys::LevelNum, 1);
    prefs.setInt(keys::AmbientSound, state::kYes);
    prefs.setInt(keys::Sea, state::kYes);
    prefs.setInt(keys::carOwned(0), state::kYes);
    prefs.setInt(keys::carColor(0), 0);
    // Car 1 gets colour 3 here although only car 0 is marked as owned.
    prefs.setInt(keys::carColor(1), 3);
    prefs.setInt(keys::Coins, startingScore);
    prefs.setInt(keys::LevelXp, 1);
    // No roof is given: roofs are bought.
    for (int car = 0; car < kFreePartCars; ++car) {
        prefs.setInt(keys::ring(car, 0), state::kYes);
        prefs.setInt(keys::spoiler(car, 0), state::kYes);
        prefs.setInt(keys::mirror(car, 0), state::kYes);
    }
    return true;
}

}  // namespace bayline::garage
