#include "planner/hybrid_astar.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "planner/cell_table.hpp"
#include "planner/path_smoothing.hpp"
#include "planner/point_grid.hpp"
#include "planner/reeds_shepp.hpp"

namespace bayline::planner {
namespace {

constexpr float kSteerSettings[] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
constexpr float kShotRange = 16.0f;   // metres of Reeds-Shepp length within which every node tries a shot
constexpr int kShotEvery = 8;         // further out, one node in this many tries one
constexpr float kGentleShot = 1.5f;   // shots on circles this much wider are tried first
// Metres between a shot's pose worked out on its own and the same pose stepped along the
// shot: float rounding, far below this.
constexpr float kPoseSlack = 0.01f;
constexpr float kStrictLaneShare = 0.05f;   // of the search's steps, spent keeping to the lanes' rule

// How much room the point search keeps from the obstacles: less than half the car's
// width, so that wherever the car fits the point does too.
float pointClearance(const CarShape& car) { return car.width * 0.5f - 0.2f; }

struct Node {
    Pose pose;
    float g = 0.0f;
    int parent = -1;
    float steer = 0.0f;   // -1 .. 1 of the curvature limit, positive turning left
    bool reverse = false;
};

struct Leg {
    std::vector<PathSample> samples;
    int nodes = 0;
    std::string reason;   // empty when found
};

class Search {
public:
    // With strictLanes the shots keep to the lanes' rule (see PlannerSettings).
    Search(const Obstacles& obstacles, const Pose& start, const Pose& goal, const PlannerSettings& settings,
           bool strictLanes)
        : obstacles_(obstacles), start_(start), goal_(goal), s_(settings), strictLanes_(strictLanes),
          radius_(1.0f / settings.car.maxCurvature()),
          grid_(obstacles, settings.cell, pointClearance(settings.car), goal.at) {}

    Leg run() {
        Leg leg;
        if (blocked(start_)) {
            leg.reason = "the car stands against an obstacle";
            return leg;
        }
        if (blocked(goal_)) {
            leg.reason = "the bay is blocked";
            return leg;
        }
        if (!grid_.blocked(start_.at) && grid_.distance(start_.at) == PointGrid::kUnreachable) {
            leg.reason = "no way to the bay is wide enough for the car";
            return leg;
        }
        nodes_.push_back({start_, 0.0f, -1, 0.0f, false});
        open_.push({heuristic(start_), 0});
        int expanded = 0;
        while (!open_.empty()) {
            const auto [f, index] = open_.top();
            open_.pop();
            const std::uint64_t key = keyOf(nodes_[static_cast<std::size_t>(index)].pose);
            Cell& cell = cells_[key];
            if (cell.closed) continue;
            cell.closed = true;
            ++expanded;
            if (expanded > s_.maxNodes) {
                leg.reason = fmt::format("no path found within {} search steps", s_.maxNodes);
                leg.nodes = expanded;
                return leg;
            }
            const Node node = nodes_[static_cast<std::size_t>(index)];
            if (auto shot = tryShot(node, index, expanded)) {
                leg.samples = trace(index);
                leg.samples.insert(leg.samples.end(), shot->begin() + 1, shot->end());
                leg.nodes = expanded;
                return leg;
            }
            expand(index);
        }
        leg.reason = "no drivable path to the bay: every manoeuvre from here was tried";
        leg.nodes = expanded;
        return leg;
    }

private:
    [[nodiscard]] bool blocked(const Pose& rearAxle) const {
        return obstacles_.blocks(footprintAt(s_.car, rearAxle), s_.car.margin);
    }
    [[nodiscard]] bool cramped(const Pose& rearAxle) const {
        return obstacles_.blocks(footprintAt(s_.car, rearAxle), s_.roomyMargin);
    }

    struct Move {
        std::vector<PathSample> samples;
        float crampedLength = 0.0f;   // metres of it with less room than roomyMargin
        float laneLength = 0.0f;      // metres of it in a moving car's lane
        float laneAlong = 0.0f;       // of those, the share run along the lane
        float nearLane = 0.0f;        // metres of it in a lane or its run-out
    };

    [[nodiscard]] std::uint64_t keyOf(const Pose& p) const {
        const auto ix = static_cast<std::uint64_t>(std::floor((p.at.x - obstacles_.area().min.x) / s_.cell)) & 0xFFFFF;
        const auto iy = static_cast<std::uint64_t>(std::floor((p.at.y - obstacles_.area().min.y) / s_.cell)) & 0xFFFFF;
        float t = std::fmod(p.theta, 2.0f * kPi);
        if (t < 0.0f) t += 2.0f * kPi;
        const auto it = static_cast<std::uint64_t>(t / (2.0f * kPi) * static_cast<float>(s_.headingCells)) %
                        static_cast<std::uint64_t>(s_.headingCells);
        return (ix << 40) | (iy << 20) | it;
    }

    [[nodiscard]] float heuristic(const Pose& p) const {
        const float point = grid_.distance(p.at);
        const float free = shortestShotLength(p, goal_, radius_).value_or(0.0f);
        const float h = point == PointGrid::kUnreachable ? free : std::max(point, free);
        return h * s_.heuristicWeight;
    }

    // A move's footprints after its start, every sampleStep metres; nothing when one is blocked.
    [[nodiscard]] std::optional<Move> drive(const Pose& from, float curvature, float distance) const {
        const int n = std::max(1, static_cast<int>(std::ceil(std::abs(distance) / s_.sampleStep)));
        const float step = std::abs(distance) / static_cast<float>(n);
        Move out;
        out.samples.reserve(static_cast<std::size_t>(n));
        for (int i = 1; i <= n; ++i) {
            const Pose p = advance(from, curvature, distance * static_cast<float>(i) / static_cast<float>(n));
            const Box footprint = footprintAt(s_.car, p);
            // With room to spare, a footprint is clear of the bare margin too.
            if (obstacles_.blocks(footprint, s_.roomyMargin)) {
                if (s_.roomyMargin < s_.car.margin || obstacles_.blocks(footprint, s_.car.margin)) return std::nullopt;
                out.crampedLength += step;
            } else if (s_.roomyMargin < s_.car.margin && obstacles_.blocks(footprint, s_.car.margin)) {
                return std::nullopt;
            }
            if (obstacles_.lanes().empty()) {
                // nothing to count
            } else if (const Box* lane = obstacles_.laneAt(footprint)) {
                out.laneLength += step;
                out.laneAlong += step * std::abs(glm::dot(directionOf(p.theta), lane->axis));
                out.nearLane += step;   // in a lane is near one
            } else if (obstacles_.laneAt(footprint, s_.laneRunOut)) {
                out.nearLane += step;
            }
            out.samples.push_back({p, distance < 0.0f});
        }
        return out;
    }

    void expand(int index) {
        const Node node = nodes_[static_cast<std::size_t>(index)];
        const float kMax = s_.car.maxCurvature();
        for (bool reverse : {false, true}) {
            for (float steer : kSteerSettings) {
                const float distance = reverse ? -s_.arcLength : s_.arcLength;
                auto moved = drive(node.pose, steer * kMax, distance);
                if (!moved) continue;
                const Pose end = moved->samples.back().pose;
                const std::uint64_t key = keyOf(end);
                Cell& cell = cells_[key];
                if (cell.closed) continue;
                float cost = s_.arcLength * (reverse ? s_.reverseCost : 1.0f);
                cost += std::abs(steer) * s_.steerCost * s_.arcLength;
                cost += moved->crampedLength * s_.tightCost;
                cost += moved->laneLength * (s_.laneCost + (reverse ? s_.laneReverseCost : 0.0f)) +
                        moved->laneAlong * s_.laneAlongCost + moved->nearLane * std::abs(steer) * s_.laneSteerCost;
                if (index != 0 || node.g > 0.0f) {
                    if (reverse != node.reverse) {
                        cost += s_.directionChangeCost;
                        if (obstacles_.inLane(footprintAt(s_.car, node.pose))) cost += s_.laneStopCost;
                    }
                    cost += std::abs(steer - node.steer) * s_.steerChangeCost;
                }
                const float g = node.g + cost;
                if (cell.bestG <= g) continue;
                cell.bestG = g;
                nodes_.push_back({end, g, index, steer, reverse});
                open_.push({g + heuristic(end), static_cast<int>(nodes_.size() - 1)});
            }
        }
    }

    [[nodiscard]] std::optional<std::vector<PathSample>> tryShot(const Node& node, int index, int expanded) const {
        const std::vector<Shot> tight = reedsSheppShots(node.pose, goal_, radius_);
        if (tight.empty()) return std::nullopt;
        if (tight.front().length() > kShotRange && expanded % kShotEvery != 0) return std::nullopt;
        const std::vector<Shot> gentle = reedsSheppShots(node.pose, goal_, radius_ * kGentleShot);
        // Shortest first: the first with room to spare, else the first clear of the margin;
        // on gentle curves before the tightest. Most shots fail; each is first looked at on
        // poses worked out one by one where asked for, which stand within kPoseSlack of the
        // poses the shot is driven on: a footprint there that meets an obstacle even with
        // kPoseSlack less margin fails the shot for certain. Only a shot that passes is
        // sampled whole and checked exactly.
        struct Candidate {
            const Shot* shot;
            float radius;
            ShotPoses quick;
            std::vector<ShotSample> exact;
            bool whole = false;   // clear with room to spare
        };
        std::vector<Candidate> candidates;
        candidates.reserve(gentle.size() + tight.size());
        for (const Shot& shot : gentle)
            candidates.push_back({&shot, radius_ * kGentleShot, ShotPoses(node.pose, shot, radius_ * kGentleShot, s_.sampleStep), {}});
        for (const Shot& shot : tight) candidates.push_back({&shot, radius_, ShotPoses(node.pose, shot, radius_, s_.sampleStep), {}});
        // Whether `fails` holds for any pose after the first; coarse to fine from the goal
        // back, which finds a failing pose soonest.
        auto anyFails = [](std::size_t count, const auto& fails) {
            const std::size_t last = count - 1;
            std::vector<char> seen(count, 0);
            for (std::size_t stride : {16u, 4u, 1u}) {
                for (std::size_t back = 0; back < last; back += stride) {
                    const std::size_t i = last - back;
                    if (seen[i]) continue;
                    seen[i] = 1;
                    if (fails(i)) return true;
                }
            }
            return false;
        };
        auto clearOf = [&](Candidate& c, float margin) {
            if (anyFails(c.quick.size(), [&](std::size_t i) {
                    return obstacles_.blocks(footprintAt(s_.car, c.quick[i].pose), margin - kPoseSlack);
                }))
                return false;
            if (c.exact.empty()) c.exact = sampleShot(node.pose, *c.shot, c.radius, s_.sampleStep);
            return !anyFails(c.exact.size(), [&](std::size_t i) {
                return obstacles_.blocks(footprintAt(s_.car, c.exact[i].pose), margin);
            });
        };
        auto accept = [&](const Candidate& c) -> std::optional<std::vector<PathSample>> {
            if (strictLanes_ && !crossesLanesWell(node, index, c.exact)) return std::nullopt;
            std::vector<PathSample> out;
            for (const auto& sample : c.exact) out.push_back({sample.pose, sample.reverse});
            return out;
        };
        for (Candidate& c : candidates) {
            c.whole = clearOf(c, s_.roomyMargin);
            if (c.whole)
                if (auto out = accept(c)) return out;
        }
        // A shot with room to spare is clear of the margin too, and the lanes' rule refused it.
        const bool roomImpliesClear = s_.roomyMargin >= s_.car.margin;
        for (Candidate& c : candidates) {
            if (c.whole && roomImpliesClear) continue;
            if (clearOf(c, s_.car.margin))
                if (auto out = accept(c)) return out;
        }
        return std::nullopt;
    }

    // True when the shot from `node` crosses every lane it meets forward, in one go and near
    // square-on (the search's start may turn where it stands).
    [[nodiscard]] bool crossesLanesWell(const Node& node, int index, const std::vector<ShotSample>& samples) const {
        if (index != 0 && samples.size() > 1 && samples[1].reverse != node.reverse &&
            obstacles_.inLane(footprintAt(s_.car, node.pose)))
            return false;
        const float skew = std::sin(s_.laneSkewDeg * kPi / 180.0f);
        for (std::size_t i = 1; i < samples.size(); ++i) {
            const Box* lane = obstacles_.laneAt(footprintAt(s_.car, samples[i].pose));
            if (!lane) continue;
            const bool turnsHere = i + 1 < samples.size() && samples[i + 1].reverse != samples[i].reverse;
            if (samples[i].reverse || turnsHere) return false;
            if (std::abs(glm::dot(directionOf(samples[i].pose.theta), lane->axis)) > skew) return false;
        }
        return true;
    }

    // The samples from the start to a node, regenerating each move from its parent.
    [[nodiscard]] std::vector<PathSample> trace(int index) const {
        std::vector<int> chain;
        for (int i = index; i >= 0; i = nodes_[static_cast<std::size_t>(i)].parent) chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        std::vector<PathSample> out{{start_, false}};
        for (std::size_t k = 1; k < chain.size(); ++k) {
            const Node& node = nodes_[static_cast<std::size_t>(chain[k])];
            const Node& parent = nodes_[static_cast<std::size_t>(node.parent)];
            const int n = std::max(1, static_cast<int>(std::ceil(s_.arcLength / s_.sampleStep)));
            const float distance = node.reverse ? -s_.arcLength : s_.arcLength;
            for (int i = 1; i <= n; ++i)
                out.push_back({advance(parent.pose, node.steer * s_.car.maxCurvature(),
                                       distance * static_cast<float>(i) / static_cast<float>(n)),
                               node.reverse});
        }
        return out;
    }

    const Obstacles& obstacles_;
    Pose start_;
    Pose goal_;
    const PlannerSettings& s_;
    bool strictLanes_;
    float radius_;
    PointGrid grid_;
    std::vector<Node> nodes_;
    using Entry = std::pair<float, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open_;
    // Per cell of position and heading: expanded already, and the cheapest way into it yet.
    struct Cell {
        bool closed = false;
        float bestG = std::numeric_limits<float>::infinity();
    };
    CellTable<Cell> cells_{4096};
};

}  // namespace

namespace {

// The goal's pose moved back along the way the car drives into it.
Pose lineUpPose(const Pose& goal, float distance, bool reverseIn) {
    return {goal.at - directionOf(goal.theta) * (reverseIn ? -distance : distance), goal.theta};
}

// The samples of driving straight from `from` to `to` (both facing the same way), or
// nothing where that is blocked.
std::optional<std::vector<PathSample>> straightIn(const Obstacles& obstacles, const Pose& from, const Pose& to,
                                                  bool reverse, const PlannerSettings& s) {
    const float length = glm::length(to.at - from.at);
    const int n = std::max(1, static_cast<int>(std::ceil(length / s.sampleStep)));
    std::vector<PathSample> out;
    for (int i = 1; i <= n; ++i) {
        const Pose p{from.at + (to.at - from.at) * (static_cast<float>(i) / static_cast<float>(n)), to.theta};
        if (obstacles.blocks(footprintAt(s.car, p), s.car.margin)) return std::nullopt;
        out.push_back({p, reverse});
    }
    return out;
}

// One goal: lined up first where the goal asks and the lot allows, else straight at it.
Leg planLegWith(const Obstacles& obstacles, const Pose& from, const Goal& goal, const PlannerSettings& s,
                bool strictLanes) {
    const Pose to = rearAxleOf(s.car, goal.pose);
    int nodes = 0;
    for (float distance : {goal.straightIn, goal.straightIn * 0.5f}) {
        if (distance <= 0.0f) break;
        const Pose lineUp = lineUpPose(to, distance, goal.reverseIn);
        auto last = straightIn(obstacles, lineUp, to, goal.reverseIn, s);
        // Only a line-up pose with room round it: one squeezed between neighbours is as hard
        // to reach as the goal itself.
        if (!last || obstacles.blocks(footprintAt(s.car, lineUp), s.roomyMargin)) continue;
        if (strictLanes && obstacles.inLane(footprintAt(s.car, lineUp))) continue;
        Leg leg = Search(obstacles, from, lineUp, s, strictLanes).run();
        nodes += leg.nodes;
        if (!leg.reason.empty()) continue;
        leg.samples.insert(leg.samples.end(), last->begin(), last->end());
        leg.nodes = nodes;
        return leg;
    }
    Leg leg = Search(obstacles, from, to, s, strictLanes).run();
    leg.nodes += nodes;
    return leg;
}

// Keeping to the lanes' rule where a path does within a share of the search's steps, else
// crossing them as the plain cost of a metre in a lane and of stopping there allow (the
// costs of the way a lane is crossed would only slow a search that cannot keep to them).
Leg planLeg(const Obstacles& obstacles, const Pose& from, const Goal& goal, const PlannerSettings& s) {
    if (obstacles.lanes().empty()) return planLegWith(obstacles, from, goal, s, false);
    PlannerSettings strict = s;
    strict.maxNodes = static_cast<int>(static_cast<float>(s.maxNodes) * kStrictLaneShare);
    Leg leg = planLegWith(obstacles, from, goal, strict, true);
    if (leg.reason.empty()) return leg;
    PlannerSettings plain = s;
    plain.laneAlongCost = plain.laneSteerCost = plain.laneReverseCost = 0.0f;
    Leg crossing = planLegWith(obstacles, from, goal, plain, false);
    crossing.nodes += leg.nodes;
    return crossing;
}

}  // namespace

Plan planPath(const Obstacles& obstacles, const CarPose& start, const std::vector<Goal>& goals,
              const PlannerSettings& settings) {
    Plan plan;
    if (goals.empty()) {
        plan.reason = "no goal to plan to";
        return plan;
    }
    std::vector<PathSample> samples;
    Pose from = rearAxleOf(settings.car, start);
    for (const Goal& goal : goals) {
        Leg leg = planLeg(obstacles, from, goal, settings);
        plan.nodesExpanded += leg.nodes;
        if (!leg.reason.empty()) {
            plan.reason = std::move(leg.reason);
            return plan;
        }
        // The first sample of a leg is where the last one ended.
        if (!samples.empty() && !leg.samples.empty()) leg.samples.erase(leg.samples.begin());
        if (samples.empty() && leg.samples.size() > 1) leg.samples.front().reverse = leg.samples[1].reverse;
        samples.insert(samples.end(), leg.samples.begin(), leg.samples.end());
        from = rearAxleOf(settings.car, goal.pose);
    }
    for (const auto& stretch : splitByDirection(samples)) {
        std::vector<Pose> poses = stretch.poses;
        smoothStretch(poses, stretch.reverse, obstacles, settings.car);
        Stretch out{stretch.reverse, {}};
        for (const Pose& p : poses) out.poses.push_back(carPoseOf(settings.car, p));
        for (std::size_t i = 1; i < out.poses.size(); ++i) plan.length += glm::length(out.poses[i].at - out.poses[i - 1].at);
        plan.stretches.push_back(std::move(out));
    }
    plan.found = true;
    plan.reversals = std::max(0, static_cast<int>(plan.stretches.size()) - 1);
    return plan;
}

}  // namespace bayline::planner
