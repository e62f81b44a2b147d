#pragma once
// One numbered rotation of ad sources, and the designer's cap on full-screen ads.
#include <optional>
#include <vector>

#include "ads/ad_network.hpp"

namespace bayline::ads {

class AdSequence {
public:
    std::vector<AdNetwork> adSequence;
    AdNetwork failOver = AdNetwork::EMPTY;
    bool skipFirst = true;

    [[nodiscard]] int Count() const { return count; }
    void Count(int value) { count = value; }
    // Reading returns the value and clears it.
    bool IsFirst() {
        const bool was = isFirst;
        isFirst = false;
        return was;
    }

    // The source at the rotation's position, and the position moved on by one (wrapping);
    // none for an empty rotation.
    std::optional<AdNetwork> advance();

    static void describeFields(FieldListOf<AdSequence> auto& f) {
        f.field("adSequence", &AdSequence::adSequence).field("failOver", &AdSequence::failOver);
        f.field("skipFirst", &AdSequence::skipFirst);
        f.field("count", &AdSequence::count, false).field("isFirst", &AdSequence::isFirst, false);
    }

private:
    int count = 0;
    bool isFirst = true;
};

// At most one full-screen ad per `oneIn` requests and none within `minSeconds` (real time)
// of the last one. 0 turns each rule off; both are off unless the designer sets them.
struct FullScreenCap {
    int oneIn = 0;
    float minSeconds = 0.0f;

    static void describeFields(FieldListOf<FullScreenCap> auto& f) {
        f.field("oneIn", &FullScreenCap::oneIn).field("minSeconds", &FullScreenCap::minSeconds);
    }
};

// The cap's memory over a run.
class FullScreenGate {
public:
    // Whether a request at `now` may show; a refused request counts toward the next.
    bool allows(const FullScreenCap& cap, double now);
    void shown(double now);

private:
    int refusedSinceShown_ = 0;
    std::optional<double> lastShown_;
};

}  // namespace bayline::ads
