#include "state/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace bayline::state {
namespace {

struct ComposedCase {
    std::string built;
    std::string_view expected;
};

// Saves from earlier runs hold these exact texts; a builder that pads, separates or
// reorders its numbers would silently lose the player's progress.
TEST(ComposedKeys, JoinWordAndDecimalNumberWithoutSeparatorOrLeadingZeros) {
    const std::vector<ComposedCase> cases{
        {keys::level(0), "Level0"},
        {keys::level(5), "Level5"},
        {keys::level(10), "Level10"},
        {keys::minutes(12), "Minutes12"},
        {keys::seconds(3), "Seconds3"},
        {keys::star(107), "Star107"},
        {keys::carOwned(0), "Car0"},
        {keys::carColor(1), "CarColor1"},
        {keys::neonColor(10), "NeonColor10"},
        {keys::engine(4), "Engine4"},
        {keys::speed(9), "Speed9"},
        {keys::brake(2), "Brake2"},
        {keys::ring(2, 5), "2Ring5"},
        {keys::ring(0, 0), "0Ring0"},
        {keys::ringId(2), "2RingID"},
        {keys::roof(3, 11), "3Roof11"},
        {keys::roofId(12), "12RoofID"},
        {keys::spoiler(9, 0), "9Spoiler0"},
        {keys::spoilerId(9), "9SpoilerID"},
        {keys::mirror(9, 0), "9Mirror0"},
    };
    for (const ComposedCase& c : cases) EXPECT_EQ(c.built, c.expected);
}

}  // namespace
}  // namespace bayline::state
