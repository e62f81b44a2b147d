// The rotation rules on their own: the walk with wrap-around, the cap, the release date.
#include <gtest/gtest.h>

#include "ads/ad_sequence.hpp"
#include "ads/release_date.hpp"

namespace bayline::ads {
namespace {

// With two entries the position reads 1 after the first step and 0 after the second, so it wraps
// as part of the step that uses the last entry.
TEST(AdSequenceWalk, WrapsAroundAndSkipsNothingItself) {
    AdSequence s;
    s.adSequence = {AdNetwork::ADMOBINTERSTITIAL, AdNetwork::CHARTBOOST};
    EXPECT_EQ(s.advance(), AdNetwork::ADMOBINTERSTITIAL);
    EXPECT_EQ(s.Count(), 1);
    EXPECT_EQ(s.advance(), AdNetwork::CHARTBOOST);
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.advance(), AdNetwork::ADMOBINTERSTITIAL);
    // Three steps have not cleared the flag; the read does.
    EXPECT_TRUE(s.IsFirst());
    EXPECT_FALSE(s.IsFirst());   // reading clears it
}

TEST(AdSequenceWalk, EmptyRotationGivesNothingAndAStrayPositionStartsOver) {
    AdSequence empty;
    EXPECT_EQ(empty.advance(), std::nullopt);
    AdSequence s;
    s.adSequence = {AdNetwork::VORNADS};
    // Position 7 lies past the single entry, so the walk restarts at entry 0 and wraps back to 0.
    s.Count(7);
    EXPECT_EQ(s.advance(), AdNetwork::VORNADS);
    EXPECT_EQ(s.Count(), 0);
}

// The two lists run in parallel and need equal lengths, since one index reads both.
struct CapCase {
    FullScreenCap cap;
    std::vector<double> requestTimes;
    std::vector<bool> allowed;
};

TEST(FullScreenCapGate, HoldsBackByCountAndByTime) {
    // In the last case the request at 5 is the second since the ad at 0 but only 5 seconds later,
    // so it is refused; 12 meets both limits.
    const std::vector<CapCase> cases = {
        {{0, 0}, {0, 1, 2}, {true, true, true}},                      // off
        {{3, 0}, {0, 1, 2, 3, 4}, {true, false, false, true, false}},  // one in three
        {{0, 30}, {0, 10, 29.9, 30, 31}, {true, false, false, true, false}},
        {{2, 10}, {0, 1, 5, 12, 13}, {true, false, false, true, false}},
    };
    for (const CapCase& c : cases) {
        FullScreenGate gate;
        for (std::size_t i = 0; i < c.requestTimes.size(); ++i) {
            const bool ok = gate.allows(c.cap, c.requestTimes[i]);
            EXPECT_EQ(ok, c.allowed[i]) << "oneIn " << c.cap.oneIn << " minSeconds " << c.cap.minSeconds << " request " << i;
            // Only allowed requests are reported as shown, so the 30-second case measures from 0
            // and then from 30, not from a refused request.
            if (ok) gate.shown(c.requestTimes[i]);
        }
    }
}

TEST(ReleaseDate, UnsetOrImpossibleIsNoDateAndHoldsNothingBack) {
    const device::LocalTime now{2026, 12, 25};
    EXPECT_EQ(releaseDateOf(0, 0, 0), std::nullopt);
    EXPECT_EQ(releaseDateOf(2026, 2, 30), std::nullopt);
    EXPECT_EQ(releaseDateOf(2026, 13, 1), std::nullopt);
    EXPECT_TRUE(releaseDateOf(2024, 2, 29));
    EXPECT_TRUE(releasedBy(std::nullopt, now));
    // The release day itself counts as released; the day before does not.
    EXPECT_TRUE(releasedBy(releaseDateOf(2026, 12, 25), now));
    EXPECT_FALSE(releasedBy(releaseDateOf(2026, 12, 26), now));
}

}  // namespace
}  // namespace bayline::ads
