// The driver's fingers are a person's: a control that changed state keeps it for a
// quarter of a second; a change asked for sooner happens as soon as the hold allows.
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "levelplay/driver_hands.hpp"

namespace bayline::levelplay {
namespace {

TEST(HeldControls, AChangeAskedForTooSoonWaitsForTheHold) {
    std::vector<std::pair<int, bool>> made;
    HeldControls controls(2, [&made](int c, bool down) { made.emplace_back(c, down); });
    struct Step {
        double at;
        int control;
        bool want;
        bool heldAfter;
    };
    const Step steps[] = {
        {0.00, 0, true, true},    // the first press is made at once
        {0.10, 0, false, true},   // let go too soon: still held
        {0.20, 1, true, true},    // another control keeps its own time
        {0.24, 0, false, true},   // not yet a quarter of a second
        {0.26, 0, false, false},  // now it lets go
        {0.30, 0, true, false},   // pressed again too soon after letting go
        {0.52, 0, true, true},
    };
    for (const Step& s : steps) {
        controls.want(s.control, s.want);
        controls.apply(s.at);
        EXPECT_EQ(controls.held(s.control), s.heldAfter) << "at " << s.at << " s";
    }
    const std::vector<std::pair<int, bool>> expected{{0, true}, {1, true}, {0, false}, {0, true}};
    EXPECT_EQ(made, expected);

    controls.releaseAll();   // the run is over: everything goes up at once
    EXPECT_FALSE(controls.held(0));
    EXPECT_FALSE(controls.held(1));
}

}  // namespace
}  // namespace bayline::levelplay
