/*
 * Builds the numbered store keys by joining fixed words and decimal numbers. The public builders
 * only choose a word and an order; the compose overloads do the joining. Saved values are found by
 * exact text, so changing a word or the order makes existing saves read as never written.
 */
#include "state/keys.hpp"

namespace bayline::state::keys {
namespace {

// Numbers are not range-checked: 12 after "Star" gives "Star12", and -1 gives "Star-1".
std::string compose(std::string_view word, int n) {
    std::string key(word);
    key += std::to_string(n);
    return key;
}

// Argument order selects the overload, so the number comes first here: 2 and "RingID" give
// "2RingID".
std::string compose(int car, std::string_view word) {
    std::string key = std::to_string(car);
    key += word;
    return key;
}

// The word keeps the two numbers apart: car 1 with item 23 gives "1Ring23", car 12 with item 3
// gives "12Ring3".
std::string compose(int car, std::string_view word, int item) {
    std::string key = compose(car, word);
    key += std::to_string(item);
    return key;
}

}  // namespace

std::string level(int n) { return compose("Level", n); }
std::string minutes(int level) { return compose("Minutes", level); }
std::string seconds(int level) { return compose("Seconds", level); }
std::string star(int level) { return compose("Star", level); }
std::string showMeLevel(int level) { return compose("ShowMeLevel", level); }
std::string showMeChallenge(int level) { return compose("ShowMeChallenge", level); }
std::string parkedUnaided(int level) { return compose("ParkedUnaided", level); }
std::string parkedUnaidedChallenge(int level) { return compose("ParkedUnaidedChallenge", level); }

std::string carOwned(int car) { return compose("Car", car); }
std::string carColor(int car) { return compose("CarColor", car); }
std::string neonColor(int car) { return compose("NeonColor", car); }
std::string engine(int car) { return compose("Engine", car); }
std::string speed(int car) { return compose("Speed", car); }
std::string brake(int car) { return compose("Brake", car); }

std::string ring(int car, int item) { return compose(car, "Ring", item); }
std::string ringId(int car) { return compose(car, "RingID"); }
std::string roof(int car, int item) { return compose(car, "Roof", item); }
std::string roofId(int car) { return compose(car, "RoofID"); }
std::string spoiler(int car, int item) { return compose(car, "Spoiler", item); }
std::string spoilerId(int car) { return compose(car, "SpoilerID"); }
std::string mirror(int car, int item) { return compose(car, "Mirror", item); }

}  // namespace bayline::state::keys
