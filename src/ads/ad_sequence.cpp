/*
 * Steps through a rotation of sources and decides when the next full-screen ad may appear.
 */
#include "ads/ad_sequence.hpp"

namespace bayline::ads {

std::optional<AdNetwork> AdSequence::advance() {
    if (adSequence.empty()) return std::nullopt;
    const int size = static_cast<int>(adSequence.size());
    // A position set from outside (the console) beyond the rotation starts it over.
    if (count < 0 || count >= size) count = 0;
    const AdNetwork source = adSequence[static_cast<std::size_t>(count)];
    // Wraps at the end: with three sources, count 2 goes to 0.
    count = (count + 1) % size;
    return source;
}

bool FullScreenGate::allows(const FullScreenCap& cap, double now) {
    bool ok = true;
    if (lastShown_) {
        // Nothing is held back before the first ad. With oneIn 3, two requests after an ad are
        // refused and the third passes, since 2 + 1 is no longer below 3.
        if (cap.oneIn > 1 && refusedSinceShown_ + 1 < cap.oneIn) ok = false;
        if (cap.minSeconds > 0.0f && now - *lastShown_ < cap.minSeconds) ok = false;
    }
    // Refusals for time count toward oneIn as well. A pass changes nothing until shown() is
    // called, so if no ad appears the count stands.
    if (!ok) ++refusedSinceShown_;
    return ok;
}

void FullScreenGate::shown(double now) {
    refusedSinceShown_ = 0;
    lastShown_ = now;
}

const char* nameOf(AdNetwork network) {
    for (const auto& [value, name] : EnumNames<AdNetwork>::entries)
        if (value == network) return name;
    return "EMPTY";
}

}  // namespace bayline::ads
