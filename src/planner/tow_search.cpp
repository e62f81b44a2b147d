/*
 * Plans a towing path goal by goal and returns it as stretches of one driving direction each.
 * planTow starts each leg where the last one ended; planTowLeg tries to line up before the goal,
 * and TowSearch explores arcs until a shot reaches its target. The car's motion is chosen first
 * and the trailer's heading derived from it pose by pose, so poses must be followed in driving
 * order. Once all legs succeed, splitTow cuts the samples where the direction changes, and each
 * stretch is smoothed and followed again from where the one before it ended.
 */
#include "planner/tow_search.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <utility>

#include <fmt/format.h>

#include "planner/dubins.hpp"
#include "planner/path_smoothing.hpp"
#include "planner/point_grid.hpp"
#include "planner/reeds_shepp.hpp"

namespace bayline::planner {
namespace {

constexpr float kSteerSettings[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr float kShotRange = 20.0f;   // metres of Reeds-Shepp length within which every node tries a shot
constexpr int kShotEvery = 6;         // further out, one node in this many tries one
// Widest first: tryShot relies on this order to prefer the gentler circle.
constexpr float kGentleShots[] = {2.5f, 1.5f, 1.0f};   // shots on these multiples of the tightest circle
constexpr float kGentleShotLonger = 1.25f;   // how much longer a shot on a wider circle may be
constexpr float kDegPerRad = 57.29578f;

// While only the car's path is known, the trailer's heading in `pose` is a placeholder 0; follow
// and trace fill in the real one.
struct TowSample {
    TowPose pose;
    bool reverse = false;
};

// steer and reverse describe the arc that led here from parent, enough for trace to drive it
// again. The parent is an index because nodes_ may move its elements as it grows; -1 marks the
// start.
struct TowNode {
    TowPose pose;
    float g = 0.0f;
    int parent = -1;
    float steer = 0.0f;
    bool reverse = false;
};

struct TowLeg {
    std::vector<TowSample> samples;
    int nodes = 0;
    std::string reason;   // empty when found
};

// What a tow pose meets: the car's footprint, the trailer's, the jackknife limit.
class TowChecks {
public:
    TowChecks(const Obstacles& obstacles, const TowSettings& s) : obstacles_(obstacles), s_(s) {}

    [[nodiscard]] bool blocked(const TowPose& p) const { return within(p, s_.planner.car.margin, true); }
    [[nodiscard]] bool cramped(const TowPose& p) const { return within(p, s_.planner.roomyMargin, false); }

    // The samples of driving the car through `poses` (after `from`), the trailer following;
    // nothing when one is blocked.
    [[nodiscard]] std::optional<std::vector<TowSample>> follow(const TowPose& from, const std::vector<TowSample>& poses) const {
        std::vector<TowSample> out;
        out.reserve(poses.size());
        TowPose at = from;
        for (const TowSample& next : poses) {
            // The trailer's heading depends on where it was one pose earlier, so each result feeds
            // the next step. `from` itself is not tested, and an empty list gives an empty result
            // rather than a failure.
            at = {next.pose.car, trailerAfter(s_.trailer, at, next.pose.car)};
            if (blocked(at)) return std::nullopt;
            out.push_back({at, next.reverse});
        }
        return out;
    }

private:
    [[nodiscard]] bool within(const TowPose& p, float margin, bool hitchLimit) const {
        // The limit is in degrees and the hitch angle in radians: 45 degrees becomes 0.785.
        // cramped skips this test, as it asks only about room around the obstacles.
        if (hitchLimit && std::abs(hitchAngle(p)) > s_.trailer.maxHitchDeg / kDegPerRad) return true;
        if (obstacles_.blocks(footprintAt(s_.planner.car, p.car), margin)) return true;
        const auto parts = trailerFootprints(s_.trailer, p);
        return std::any_of(parts.begin(), parts.end(), [&](const Box& b) { return obstacles_.blocks(b, margin); });
    }

    const Obstacles& obstacles_;
    const TowSettings& s_;
};

// Twenty centimetres less than half the car's width, 0.7 m for a car 1.8 m wide, so the grid errs
// towards open; the footprint tests decide whether the car fits.
float pointClearance(const CarShape& car) { return car.width * 0.5f - 0.2f; }

// Holds the state of a single A* run: the node list, queue and maps are not cleared, so each
// target gets a new object. The obstacles and settings are kept by reference and must outlive it.
class TowSearch {
public:
    // The search ends at `goal`, then drives `tail` (the straight run into the final pose),
    // with the hitch angle at the end within `endHitch` radians.
    TowSearch(const Obstacles& obstacles, const TowPose& start, const Pose& goal, std::vector<TowSample> tail, float endHitch,
              const TowSettings& settings)
        : obstacles_(obstacles), checks_(obstacles, settings), start_(start), goal_(goal), tail_(std::move(tail)),
          endHitch_(endHitch), s_(settings), radius_(1.0f / settings.planner.car.maxCurvature()),
          grid_(obstacles, settings.planner.cell, pointClearance(settings.planner.car), goal.at) {}

    TowLeg run() {
        TowLeg leg;
        if (checks_.blocked(start_)) {
            leg.reason = "the car or its trailer stands against an obstacle";
            return leg;
        }
        if (obstacles_.blocks(footprintAt(s_.planner.car, goal_), s_.planner.car.margin)) {
            leg.reason = "the bay is blocked";
            return leg;
        }
        // A start in a blocked cell also reads as unreachable, but that proves nothing, since the
        // footprint has already been found clear. Only from an open cell does the answer end the
        // search early.
        if (!grid_.blocked(start_.car.at) && grid_.distance(start_.car.at) == PointGrid::kUnreachable) {
            leg.reason = "no way to the bay is wide enough for the car";
            return leg;
        }
        nodes_.push_back({start_, 0.0f, -1, 0.0f, false});
        open_.push({heuristic(start_.car), 0});
        int expanded = 0;
        while (!open_.empty()) {
            const int index = open_.top().second;
            open_.pop();
            const TowNode node = nodes_[static_cast<std::size_t>(index)];
            // A cell may be queued several times as cheaper ways to it turn up. The first entry
            // popped closes it; later ones are skipped and do not count as search steps.
            if (!closed_.insert({keyOf(node.pose), true}).second) continue;
            if (++expanded > s_.planner.maxNodes) {
                leg.reason = fmt::format("no path for the car and its trailer found within {} search steps", s_.planner.maxNodes);
                leg.nodes = expanded;
                return leg;
            }
            // Arcs are not aimed at the goal pose, so the search succeeds only through a shot,
            // which ends on it and already includes the tail. The samples up to this node go in
            // front.
            if (auto shot = tryShot(node, expanded)) {
                leg.samples = trace(index);
                leg.samples.insert(leg.samples.end(), shot->begin(), shot->end());
                leg.nodes = expanded;
                return leg;
            }
            expand(index);
        }
        leg.reason = "no path for the car and its trailer: every manoeuvre from here was tried";
        leg.nodes = expanded;
        return leg;
    }

private:
    [[nodiscard]] std::uint64_t keyOf(const TowPose& p) const {
        const Area& area = obstacles_.area();
        // The key packs 20 bits each of column and row, 16 of heading and 8 of hitch angle. More
        // than 65536 heading cells would spill into the row.
        const auto ix = static_cast<std::uint64_t>(std::floor((p.car.at.x - area.min.x) / s_.planner.cell)) & 0xFFFFF;
        const auto iy = static_cast<std::uint64_t>(std::floor((p.car.at.y - area.min.y) / s_.planner.cell)) & 0xFFFFF;
        float t = std::fmod(p.car.theta, 2.0f * kPi);
        if (t < 0.0f) t += 2.0f * kPi;
        const int cells = s_.planner.headingCells;
        // The remainder puts an angle that rounds up to a full turn into cell 0.
        const auto it = static_cast<std::uint64_t>(t / (2.0f * kPi) * static_cast<float>(cells)) % static_cast<std::uint64_t>(cells);
        // The offset of 64 keeps bends to both sides positive: with 10 degree cells, -20 gives 62
        // and 34 gives 67.
        const auto ih = static_cast<std::uint64_t>(std::lround(hitchAngle(p) * kDegPerRad / s_.hitchCellDeg) + 64) & 0xFF;
        return (ix << 44) | (iy << 24) | (it << 8) | ih;
    }

    // Shots to the goal: forward only unless the trailer may be backed.
    [[nodiscard]] std::vector<Shot> shotsTo(const Pose& from, float radius) const {
        std::vector<Shot> shots = forwardShots(from, goal_, radius);
        if (!s_.reverse) return shots;
        for (Shot& shot : reedsSheppShots(from, goal_, radius)) shots.push_back(std::move(shot));
        // Callers take the front as the shortest, so the merged list has to be sorted again.
        std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.length() < b.length(); });
        return shots;
    }

    // Takes the larger of two estimates: the grid ignores the car's turning circle, and the free
    // shot ignores obstacles. With 18 m on the grid and a 12 m shot, 18 counts. An unreachable
    // cell falls back to the shot, so its node does not get an infinite estimate. The trailer
    // plays no part here.
    [[nodiscard]] float heuristic(const Pose& p) const {
        const float point = grid_.distance(p.at);
        const auto shots = shotsTo(p, radius_);
        const float free = shots.empty() ? 0.0f : shots.front().length();
        return (point == PointGrid::kUnreachable ? free : std::max(point, free)) * s_.planner.heuristicWeight;
    }

    [[nodiscard]] std::vector<TowSample> arc(const Pose& from, float steer, bool reverse) const {
        const PlannerSettings& p = s_.planner;
        const int n = std::max(1, static_cast<int>(std::ceil(p.arcLength / p.sampleStep)));
        const float distance = reverse ? -p.arcLength : p.arcLength;
        std::vector<TowSample> out;
        // Each pose is worked out from `from` rather than from its neighbour, so rounding does not
        // build up. An arc of 1 m at step 0.3 gives four poses 0.25 m apart.
        for (int i = 1; i <= n; ++i)
            out.push_back({{advance(from, steer * p.car.maxCurvature(), distance * static_cast<float>(i) / static_cast<float>(n)), 0.0f},
                           reverse});
        return out;
    }

    void expand(int index) {
        // A copy, because push_back below may move nodes_ while the loop still needs this node.
        const TowNode node = nodes_[static_cast<std::size_t>(index)];
        const PlannerSettings& p = s_.planner;
        for (bool reverse : {false, true}) {
            if (reverse && !s_.reverse) continue;
            for (float steer : kSteerSettings) {
                auto moved = checks_.follow(node.pose, arc(node.pose.car, steer, reverse));
                if (!moved) continue;
                const TowPose end = moved->back().pose;
                const std::uint64_t key = keyOf(end);
                if (closed_.contains(key)) continue;
                float cramped = 0.0f;
                for (const TowSample& sample : *moved)
                    if (checks_.cramped(sample.pose)) cramped += p.sampleStep;
                float cost = p.arcLength * (reverse ? s_.reverseCost : 1.0f) + std::abs(steer) * p.steerCost * p.arcLength +
                             cramped * p.tightCost;
                // The start has no move before it, so the first arc pays nothing for changing
                // direction or steering.
                if (node.parent >= 0) {
                    if (reverse != node.reverse) cost += p.directionChangeCost;
                    cost += std::abs(steer - node.steer) * p.steerChangeCost;
                }
                const float g = node.g + cost;
                // A way into the cell that is no cheaper is dropped. A cheaper one becomes a new
                // node, and the old entry stays queued until it is popped and skipped.
                if (auto it = bestG_.find(key); it != bestG_.end() && it->second <= g) continue;
                bestG_[key] = g;
                nodes_.push_back({end, g, index, steer, reverse});
                open_.push({g + heuristic(end.car), static_cast<int>(nodes_.size() - 1)});
            }
        }
    }

    // Shots to the goal then the tail: of the shots the car and the trailer clear, the one on
    // the widest circle that is not much longer than the shortest.
    [[nodiscard]] std::optional<std::vector<TowSample>> tryShot(const TowNode& node, int expanded) const {
        const auto nearest = shotsTo(node.pose.car, radius_);
        // nearest holds the shots on the tightest circle. When the shortest is over 20 m, only
        // expansions 6, 12, 18 and so on try one.
        if (nearest.empty() || (nearest.front().length() > kShotRange && expanded % kShotEvery != 0)) return std::nullopt;
        std::optional<std::vector<TowSample>> best;
        float bestLength = 0.0f, shortest = std::numeric_limits<float>::max();
        for (float wider : kGentleShots) {   // widest first
            const float radius = radius_ * wider;
            for (const Shot& shot : shotsTo(node.pose.car, radius)) {   // shortest first
                // The list is sorted, so nothing after this shot could pass either. Once a 12 m
                // shot has cleared, tighter circles are tried only below 15 m.
                if (shot.length() >= shortest * kGentleShotLonger) break;
                std::vector<TowSample> path;
                const auto samples = sampleShot(node.pose.car, shot, radius, s_.planner.sampleStep);
                for (std::size_t i = 1; i < samples.size(); ++i) path.push_back({{samples[i].pose, 0.0f}, samples[i].reverse});
                path.insert(path.end(), tail_.begin(), tail_.end());
                auto followed = checks_.follow(node.pose, path);
                // A shot of no length without a tail gives no poses, and the next check needs a
                // last one.
                if (!followed || followed->empty()) continue;
                // Judged after the tail, because a straight run forward pulls the trailer back
                // towards the car's line.
                if (std::abs(hitchAngle(followed->back().pose)) > endHitch_) continue;
                shortest = std::min(shortest, shot.length());
                // A tighter circle must be clearly shorter to win: against a 12 m shot, 10 m loses
                // (12.5) and 9 m wins (11.25).
                if (!best || shot.length() * kGentleShotLonger < bestLength) {
                    best = std::move(followed);
                    bestLength = shot.length();
                }
                break;
            }
        }
        return best;
    }

    [[nodiscard]] std::vector<TowSample> trace(int index) const {
        std::vector<int> chain;
        // Parents lead back to the start, so the chain is then reversed. Nodes keep just their end
        // pose, so each arc is driven again, with the trailer carried from one to the next as
        // follow did.
        for (int i = index; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        std::vector<TowSample> out;
        TowPose at = start_;
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const TowNode& node = nodes_[static_cast<std::size_t>(chain[k])];
            for (TowSample sample : arc(nodes_[static_cast<std::size_t>(node.parent)].pose.car, node.steer, node.reverse)) {
                sample.pose.trailer = trailerAfter(s_.trailer, at, sample.pose.car);
                at = sample.pose;
                out.push_back(sample);
            }
        }
        return out;
    }

    const Obstacles& obstacles_;
    TowChecks checks_;
    TowPose start_;
    Pose goal_;
    std::vector<TowSample> tail_;
    float endHitch_;
    const TowSettings& s_;
    float radius_;
    PointGrid grid_;
    std::vector<TowNode> nodes_;
    using Entry = std::pair<float, int>;
    // std::greater puts the lowest estimate on top; between equal ones the lower index, the older
    // node, comes first.
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open_;
    std::unordered_map<std::uint64_t, bool> closed_;
    std::unordered_map<std::uint64_t, float> bestG_;
};

// The car's poses driving straight from `from` to `to` (facing the same way).
std::vector<TowSample> straightRun(const Pose& from, const Pose& to, bool reverse, float step) {
    // The run leaves out `from`; if both poses share a spot it still yields one sample.
    const int n = std::max(1, static_cast<int>(std::ceil(glm::length(to.at - from.at) / step)));
    std::vector<TowSample> out;
    for (int i = 1; i <= n; ++i)
        out.push_back({{{from.at + (to.at - from.at) * (static_cast<float>(i) / static_cast<float>(n)), to.theta}, 0.0f}, reverse});
    return out;
}

// One goal: lined up first where the goal asks and the lot allows, else straight at it.
TowLeg planTowLeg(const Obstacles& obstacles, const TowPose& from, const Goal& goal, float endHitch, const TowSettings& s) {
    const Pose to = rearAxleOf(s.planner.car, goal.pose);
    int nodes = 0;
    for (float distance : {goal.straightIn, goal.straightIn * 0.5f}) {
        if (distance <= 0.0f) break;
        // A goal at x = 10 facing +x with straightIn 4 is lined up at x = 6, or at 14 when backed
        // into; the second try uses 8 or 12.
        const Pose lineUp{to.at - directionOf(to.theta) * (goal.reverseIn ? -distance : distance), to.theta};
        if (obstacles.blocks(footprintAt(s.planner.car, lineUp), s.planner.roomyMargin)) continue;
        TowLeg leg = TowSearch(obstacles, from, lineUp, straightRun(lineUp, to, goal.reverseIn, s.planner.sampleStep), endHitch, s).run();
        // Failed tries count too, so the leg reports all the steps spent on it. Their reasons are
        // dropped; the caller sees a reason only from the direct search.
        nodes += leg.nodes;
        if (!leg.reason.empty()) continue;
        leg.nodes = nodes;
        return leg;
    }
    TowLeg leg = TowSearch(obstacles, from, to, {}, endHitch, s).run();
    leg.nodes += nodes;
    return leg;
}

struct TowStretch {
    bool reverse = false;
    std::vector<Pose> poses;   // the first is where the last stretch ended
};

std::vector<TowStretch> splitTow(const TowPose& start, const std::vector<TowSample>& samples) {
    std::vector<TowStretch> out;
    Pose last = start.car;
    for (const TowSample& sample : samples) {
        // Samples forward, forward, reverse give the poses {start, 1, 2} and {2, 3}: the pose
        // where the direction changes is in both stretches.
        if (out.empty() || out.back().reverse != sample.reverse) out.push_back({sample.reverse, {last}});
        out.back().poses.push_back(sample.pose.car);
        last = sample.pose.car;
    }
    return out;
}

}  // namespace

Plan planTow(const Obstacles& obstacles, const CarPose& start, float trailerHeadingDeg, const std::vector<Goal>& goals,
             const TowSettings& settings) {
    Plan plan;
    if (goals.empty()) {
        plan.reason = "no goal to plan to";
        return plan;
    }
    const CarShape& car = settings.planner.car;
    const TowPose begin{rearAxleOf(car, start), toTheta(trailerHeadingDeg)};
    const float limit = settings.trailer.maxHitchDeg / kDegPerRad;
    std::vector<TowSample> samples;
    TowPose from = begin;
    for (std::size_t i = 0; i < goals.size(); ++i) {
        const bool last = i + 1 == goals.size();
        TowLeg leg = planTowLeg(obstacles, from, goals[i], last ? settings.trailer.goalHitchDeg / kDegPerRad : limit, settings);
        plan.nodesExpanded += leg.nodes;
        // One failed leg ends the whole plan: samples of earlier legs are dropped, and just the
        // reason and the step count are filled in.
        if (!leg.reason.empty()) {
            plan.reason = std::move(leg.reason);
            return plan;
        }
        if (!leg.samples.empty()) from = leg.samples.back().pose;
        samples.insert(samples.end(), leg.samples.begin(), leg.samples.end());
    }
    // Each stretch smoothed where the car and its trailer both keep clear along it.
    const TowChecks checks(obstacles, settings);
    TowPose at = begin;
    for (TowStretch& stretch : splitTow(begin, samples)) {
        std::vector<Pose> poses = stretch.poses;
        // smoothStretch is given the car but not the trailer, so its result must be followed
        // before use. If the trailer is blocked on it, the unsmoothed poses are tried.
        smoothStretch(poses, stretch.reverse, obstacles, car);
        auto toSamples = [&](const std::vector<Pose>& ps) {
            std::vector<TowSample> out;
            for (std::size_t k = 1; k < ps.size(); ++k) out.push_back({{ps[k], 0.0f}, stretch.reverse});
            return out;
        };
        auto followed = checks.follow(at, toSamples(poses));
        if (!followed) followed = checks.follow(at, toSamples(stretch.poses));
        if (!followed) {   // the search's own path keeps clear; recomputed, it stays within a hair of it
            std::vector<TowSample> raw;
            TowPose p = at;
            for (const TowSample& s : toSamples(stretch.poses)) {
                p = {s.pose.car, trailerAfter(settings.trailer, p, s.pose.car)};
                raw.push_back({p, s.reverse});
            }
            followed = std::move(raw);
        }
        // Opening with the pose reached so far keeps poses and trailer headings equally long and
        // makes neighbouring stretches share a pose.
        Stretch out{stretch.reverse, {carPoseOf(car, at.car)}, {toHeadingDeg(at.trailer)}};
        for (const TowSample& s : *followed) {
            out.poses.push_back(carPoseOf(car, s.pose.car));
            out.trailerHeadingsDeg.push_back(toHeadingDeg(s.pose.trailer));
        }
        for (std::size_t k = 1; k < out.poses.size(); ++k) plan.length += glm::length(out.poses[k].at - out.poses[k - 1].at);
        // Smoothing may have changed the trailer's heading, so the next stretch starts from the
        // one actually reached.
        if (!followed->empty()) at = followed->back().pose;
        plan.stretches.push_back(std::move(out));
    }
    plan.found = true;
    // A plan without stretches would otherwise count -1; three stretches make two reversals.
    plan.reversals = std::max(0, static_cast<int>(plan.stretches.size()) - 1);
    return plan;
}

float smallestTrailerClearance(const CarShape& car, const TrailerShape& trailer, const Obstacles& obstacles, const Plan& plan) {
    // Stays at the largest float when the plan holds no trailer headings. The car's own clearance
    // is not included.
    float smallest = std::numeric_limits<float>::max();
    for (const Stretch& stretch : plan.stretches)
        for (std::size_t i = 0; i < stretch.poses.size() && i < stretch.trailerHeadingsDeg.size(); ++i) {
            const TowPose pose{rearAxleOf(car, stretch.poses[i]), toTheta(stretch.trailerHeadingsDeg[i])};
            for (const Box& part : trailerFootprints(trailer, pose)) smallest = std::min(smallest, obstacles.clearance(part));
        }
    return smallest;
}

float largestHitchDeg(const CarShape& car, const Plan& plan) {
    // Bends to either side count alike, and a plan without trailer headings gives 0.
    float largest = 0.0f;
    for (const Stretch& stretch : plan.stretches)
        for (std::size_t i = 0; i < stretch.poses.size() && i < stretch.trailerHeadingsDeg.size(); ++i) {
            const TowPose pose{rearAxleOf(car, stretch.poses[i]), toTheta(stretch.trailerHeadingsDeg[i])};
            largest = std::max(largest, std::abs(hitchAngle(pose)) * kDegPerRad);
        }
    return largest;
}

}  // namespace bayline::planner
