#!/usr/bin/env python3
"""Drafts level maps 1 to 45 (assets/levels/level_NN.json) from the recipes below; the
towing levels 46 to 50 come from draft_trailer_maps.py.

    python3 tools/level_drafts/draft_maps.py assets/levels [FIRST [LAST]]

Each recipe says how the car drives (its moves from the start pose) and what stands around
the route; the bay stands where the moves end, and walls, cones and parked cars stand at
the recipe's clearance from the room the car's footprint sweeps. The solution written into
the map is the drive itself. Difficulty rises with the level number, steeper from level 30
so that level 45 is the tightest: bays narrow from 3.2 m to 2.3 m (parallel bays to 2.4 m,
where a car parked with held keys still settles between the lines), clearances from 1.1 m
to 0.6 m (walled lanes from about 4 m to about 3 m), parallel gaps from about 9 m to about
7 m (single-move parks: the waypoint driver does not yet hold a multi-move park in a
shorter gap), and the late levels ask for several changes of direction. No two recipes
drive the same moves.

The maps are what the game and the designers use; this tool wrote their first version.
Running it again overwrites every map it drafts."""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draft import Recipe, draft, format_map  # noqa: E402
from geometry import F, FL, FR, R, RL, RR  # noqa: E402


# The levels up to STEADY_UNTIL tighten at one pace; from there the curve steepens, so that
# the last drafted level (45, before the towing levels) is the tightest.
STEADY_UNTIL = 29
LAST_DRAFTED = 45


def rise(level):
    """0 at the first level, 1 at the last drafted one."""
    steady = (min(level, STEADY_UNTIL) - 1) / 49.0
    if level <= STEADY_UNTIL:
        return steady
    return steady + (1.0 - steady) * (level - STEADY_UNTIL) / (LAST_DRAFTED - STEADY_UNTIL)


def bay_width(level):
    return round((3.2 - 0.9 * rise(level)) * 20) / 20


def margin(level):
    return round(1.1 - 0.5 * rise(level), 2)


def parallel_margin(level):
    return round(0.9 - 0.55 * rise(level), 2)


# Every level but the first starts turned its own way on the ground, so no two open the
# same view; a dead end walled along the compass, and a level whose traffic lanes cross its
# route square (None), keep the start of their recipe.
START_TURNS = [0, 35, -60, 20, 75, -25, 50, -80, 15, -40, 65, -15, 30, -70, 45, -35, 80, -50, 10, -85, 55, -20, 40,
               -65, 0, 25, -45, 70, -10, 60, -30, 85, -55, 5, -75, None, -5, 50, -60, 20, None, 65, -15, 30, -70, 45, 0, None, 80, 0]


def turned(level, start, has_walled_turn):
    if has_walled_turn or level == 1 or START_TURNS[level - 1] is None:
        return start
    x, z, heading = start
    return (x + (level % 7) - 3, z + (level % 5) - 2, heading + START_TURNS[level - 1])


def L(level, name, description, start, moves, **kw):
    start = turned(level, start, kw.get("box_walls") is not None)
    kw.setdefault("bay_width", bay_width(level))
    kw.setdefault("margin", margin(level))
    kw.setdefault("difficulty", min(10, 1 + (level - 1) // 5))
    return Recipe(name, description, start, moves, **kw)


# A parallel bay's challenge is its length: its width stops narrowing here, so that a car
# that has found the gap with held keys can still settle between the lines.
PARALLEL_NARROWEST = 2.4


def parallel(level, kerb, more=(), room=0.0):
    """A parallel bay between parked cars at the level's clearance (plus `room` where the
    manoeuvre has several moves)."""
    return {"margin": parallel_margin(level) + room, "kerb": kerb, "more": more,
            "width": min(2.5, max(PARALLEL_NARROWEST, bay_width(level)))}


def recipes():
    m = margin
    return [
        L(1, "First Bay", "An open lot. Drive straight ahead and stop in the bay.", (0, 0, 0), [F(22)]),
        L(2, "Left Turn", "Turn left across the lot and stop in the bay.", (0, 0, 0), [F(8), FL(7, 90), F(7)]),
        L(3, "Right Turn", "Turn right into a bay beside a parked car.", (-6, 2, 0), [F(6), FR(7, 90), F(8)],
          neighbours=("left",)),
        L(4, "About Turn", "You start facing the wrong way: turn round and park.", (0, 0, 180),
          [F(4), FR(7, 180), F(10)], neighbours=("right",)),
        L(5, "Straight Back", "Reverse straight back into the bay behind you.", (0, 0, 0), [R(14)],
          neighbours=("left",), reverse_speed=1.5),
        L(6, "Two Corners", "Left, then right, into a bay between two cars.", (0, 0, 90),
          [F(6), FL(7, 90), F(6), FR(7, 90), F(7)], neighbours=("left", "right")),
        L(7, "Angled Bay", "Swing into a bay set at an angle.", (-3, -2, 0), [F(8), FR(7, 45), F(7)],
          neighbours=("left", "right")),
        L(8, "First Reverse Bay", "Drive past the bay, stop, and reverse into it.", (0, 0, 0),
          [F(14), RR(5.5, 90), R(4)], neighbours=("left", "right"), reverse_speed=1.5),
        L(9, "Gate Run", "Drive through the gates in order, then park.", (0, 0, 0),
          [F(10), FL(7, 90), F(8), FR(7, 90), F(10)], checkpoints=((0, 0.6, 6), (2, 0.5, 6), (4, 0.3, 6))),
        L(10, "Into the Lane", "Down a walled lane, then right into the bay.", (0, 0, 0), [F(22), FR(6, 90), F(8)],
          corridors=((0, "both", m(10)),), neighbours=("left", "right")),
        L(11, "Kerbside", "Parallel park: drive past the gap, then reverse in towards the kerb.", (0, 0, 0),
          [F(18), RR(6, 43), RL(6, 43), R(0.5)], parallel=parallel(11, 1), reverse_speed=1.4),
        L(12, "Cone Weave", "Weave between the cones and park.", (0, 0, 0),
          [F(5), FL(8, 35), FR(8, 70), FL(8, 35), F(8)],
          cones=((1, 0.5, -1, m(12)), (2, 0.5, 1, m(12)), (3, 0.5, -1, m(12))), neighbours=("left", "right")),
        L(13, "Reverse Left", "Past the bay, then reverse in to your left.", (0, 0, 0), [F(14), RL(5.5, 90), R(4)],
          corridors=((0, "right", m(13)),), neighbours=("left", "right"), reverse_speed=1.4),
        L(14, "Cross Traffic", "A car shuttles across your way: wait for it, then park.", (0, 0, 0),
          [F(18), FL(7, 90), F(7)], movers=((0, 0.55, 12),), neighbours=("left", "right")),
        L(15, "Narrow Gate", "A walled street between two turns.", (-8, -4, 0),
          [F(6), FR(7, 90), F(14), FL(7, 90), F(8)], corridors=((2, "both", m(15)),), neighbours=("left", "right")),
        L(16, "Between Bumpers", "Parallel park between two cars.", (0, 0, 0),
          [F(16), RR(5.6, 43), RL(5.6, 43), R(0.5)], parallel=parallel(16, 1), reverse_speed=1.3),
        L(17, "Back Row", "Turn into the row, then reverse into a bay.", (0, 0, 0),
          [F(6), FL(7, 90), F(10), RR(5, 90), R(4)], neighbours=("left", "right"), reverse_speed=1.4),
        L(18, "Slalom Gates", "Gates and cones: keep to the line.", (0, 0, 0),
          [F(4), FR(8, 40), FL(8, 80), FR(8, 40), F(10)], checkpoints=((1, 0.9, 5.5), (3, 0.9, 5.5)),
          cones=((2, 0.5, -1, m(18)),), neighbours=("right",)),
        L(19, "Sunset Row", "Start facing west; two right turns to the bay.", (0, 0, -90),
          [F(10), FR(6, 90), F(6), FR(6, 90), F(8)], corridors=((2, "left", m(19)),), neighbours=("left", "right")),
        L(20, "Reverse Lane", "Reverse all the way down a walled lane with a bend.", (0, 0, 0),
          [R(6), RL(9, 30), RR(9, 30), R(5)], corridors=((0, "both", m(20)), (3, "both", m(20))),
          reverse_speed=1.3),
        L(21, "Two Way Traffic", "Two crossing cars on the way to the bay.", (0, 0, 0),
          [F(12), FR(7, 90), F(16), FL(7, 90), F(7)], movers=((0, 0.5, 12), (2, 0.5, 12)),
          neighbours=("left", "right")),
        L(22, "Garage Row", "A row of garages: reverse into the free one.", (0, 0, 90), [F(16), RL(5, 90), R(4)],
          corridors=((0, "right", m(22)),), neighbours=("left", "right", "left2", "right2"), reverse_speed=1.3),
        L(23, "Tight Kerb", "A shorter gap at the kerb, with a car further on.", (0, 0, 0),
          [F(16), RR(5.2, 44), RL(5.2, 44), R(0.5)], parallel=parallel(23, 1, more=(11.5,)), reverse_speed=1.2),
        L(24, "Dog Leg", "A walled dog-leg street to the bay.", (0, 0, 0),
          [F(8), FL(6, 90), F(6), FR(6, 90), F(8)],
          corridors=((0, "both", m(24)), (2, "both", m(24)), (4, "both", m(24))), neighbours=("left", "right")),
        L(25, "Three-Point Turn", "A dead end: turn round in three moves and park behind you.", (0, 0, 0),
          [F(2), FL(4.2, 70), RR(4.2, 70), FL(4.2, 40), F(14)], box_walls=((1, 2, 3), m(25), "south"),
          reverse_speed=1.2, speed=3.0),
        L(26, "Back Out", "Back out of your space and swing into the bay opposite.", (0, 0, 0),
          [R(5.5), RL(5.5, 90), F(10), FL(6, 90), F(6)], start_neighbours=True, reverse_speed=1.3,
          neighbours=("left", "right")),
        L(27, "Left Kerb", "Parallel park at the left-hand kerb.", (0, 0, 0), [F(16), RL(4.8, 45), RR(4.8, 45), R(0.5)],
          parallel=parallel(27, -1), reverse_speed=1.2),
        L(28, "Checkpoint Loop", "Round the block through the gates.", (0, 0, 0),
          [F(10), FR(7, 90), F(10), FR(7, 90), F(10), FR(7, 90), F(6)],
          checkpoints=((0, 0.7, 5), (2, 0.5, 5), (4, 0.5, 5)), neighbours=("left", "right")),
        L(29, "Reverse Between Walls", "A walled approach, then reverse between two cars.", (0, 0, 0),
          [F(12), RR(4.6, 90), R(4)], corridors=((0, "left", m(29)),),
          neighbours=("left", "right", "left2", "right2"), reverse_speed=1.2),
        L(30, "Shuttle Crossing", "Two lanes of shuttling cars across a long drive.", (0, 0, 0),
          [F(26), FL(6, 90), F(8)], movers=((0, 0.3, 12), (0, 0.7, 18)), neighbours=("left", "right")),
        L(31, "Three-Point Back", "Turn round in a dead end, then reverse into the bay.", (0, 0, 0),
          [F(2), FR(4.6, 70), RL(4.6, 70), FR(4.6, 40), F(10), RL(4.8, 90), R(4.5)],
          box_walls=((1, 2, 3), m(31), "south"), neighbours=("left", "right"), reverse_speed=1.2, speed=3.0),
        L(32, "Narrow Kerb", "A tight parallel gap after a crossing car.", (0, 0, 0),
          [F(18), RR(3.7, 50), RL(3.7, 50), R(0.5)], parallel=parallel(32, 1, more=(-11,)),
          movers=((0, 0.35, 12),), reverse_speed=1.2),
        L(33, "Hairpin", "Round the hairpin between walls.", (0, 0, 0), [F(10), FR(5, 180), F(12)],
          corridors=((0, "left", m(33)), (2, "left", m(33))), neighbours=("left", "right")),
        L(34, "Angled Reverse", "Reverse into an angled bay.", (0, 0, 0), [F(14), RR(5, 45), R(4)],
          neighbours=("left", "right"), reverse_speed=1.2),
        L(35, "Gate and Reverse", "Through the gates, then reverse into a bay.", (0, 0, 90),
          [F(10), FL(6, 90), F(10), RR(4.6, 90), R(4.5)], checkpoints=((0, 0.6, 4.5), (2, 0.4, 4.5)),
          neighbours=("left", "right"), reverse_speed=1.2),
        L(36, "Back Out and Swing", "Back out between two cars and swing into a tight bay.", (0, 0, 0),
          [R(5), RR(4.8, 90), F(9), FR(5, 90), F(7)], start_neighbours=True, neighbours=("left", "right"),
          reverse_speed=1.2),
        L(37, "Tight Three-Point", "A narrower dead end: three moves and out.", (0, 0, 90),
          [F(2), FL(4.4, 75), RR(4.4, 70), FL(4.4, 35), F(12)], box_walls=((1, 2, 3), m(37), "west"),
          neighbours=("left", "right"), reverse_speed=1.1, speed=3.0),
        L(38, "Traffic Kerb", "Parallel park with traffic in the lane behind.", (0, 0, 0),
          [F(20), RL(3.1, 55), RR(3.1, 55), R(0.5)], parallel=parallel(38, -1, more=(11.5, -11)),
          movers=((0, 0.3, 12),), reverse_speed=1.1),
        L(39, "Dog Leg Reverse", "Reverse through a walled dog-leg into the bay.", (0, 0, 0),
          [R(8), RL(6, 90), R(7), RR(6, 90), R(4)], corridors=((0, "both", m(39)), (2, "both", m(39))),
          reverse_speed=1.1),
        L(40, "Kerb Squeeze", "A short gap between two cars: full lock in, full lock back.", (0, 0, 0),
          [F(16), RR(3.8, 50), RL(3.8, 50), R(0.5)], parallel=parallel(40, 1, more=(11.2,), room=0.02), reverse_speed=1.1),
        L(41, "Weave and Park", "Gates between cones, then a narrow bay.", (0, 0, -90),
          [F(4), FR(7, 45), FL(7, 90), FR(7, 45), F(9)], checkpoints=((1, 0.9, 4.5), (3, 0.9, 4.5)),
          cones=((1, 0.5, 1, m(41)), (2, 0.5, -1, m(41)), (3, 0.5, 1, m(41))), neighbours=("left", "right")),
        L(42, "Alley Turn", "Turn round in a walled alley and park at its mouth.", (0, 0, 180),
          [F(2), FR(4.4, 75), RL(4.4, 70), FR(4.4, 35), F(14)], box_walls=((1, 2, 3), m(42), "north"),
          neighbours=("left", "right"), reverse_speed=1.1, speed=3.0),
        L(43, "Reverse Slalom", "Reverse between the cones.", (0, 0, 0), [R(4), RL(8, 30), RR(8, 60), RL(8, 30), R(5)],
          cones=((1, 0.5, 1, m(43)), (2, 0.5, -1, m(43)), (3, 0.5, 1, m(43))), reverse_speed=1.1),
        L(44, "Rush Hour", "Two crossing cars, then reverse into a tight bay.", (0, 0, 0),
          [F(20), FR(6, 90), F(14), RR(4.5, 90), R(6.5)], movers=((0, 0.4, 12), (2, 0.3, 12)),
          neighbours=("left", "right"), reverse_speed=1.1),
        L(45, "Last Space", "The last gap in a walled street.", (0, 0, 0),
          [F(18), RR(3.5, 52), RL(3.5, 52), R(0.5)], parallel=parallel(45, 1, more=(11, -11, 22), room=0.06),
          # The far wall stands 0.32 m from the drive past, the parked cars 0.89 m: a street
          # 3.0 m wide, the narrowest lane of the drafted levels.
          corridors=((0, "left", 0.32),), reverse_speed=1.0),
    ]


def moves_key(recipe):
    return tuple((m.reverse, m.length, m.radius, m.side, m.angle) for m in recipe.moves)


def main():
    all_recipes = recipes()
    seen = {}
    for level, recipe in enumerate(all_recipes, start=1):
        if moves_key(recipe) in seen:
            sys.exit(f"level {level} drives the same moves as level {seen[moves_key(recipe)]}")
        seen[moves_key(recipe)] = level
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/levels"
    first = int(sys.argv[2]) if len(sys.argv) > 2 else 1
    last = int(sys.argv[3]) if len(sys.argv) > 3 else first if len(sys.argv) > 2 else 45
    for level, recipe in enumerate(all_recipes, start=1):
        if not first <= level <= last:
            continue
        m, notes = draft(recipe)
        for n in notes:
            print("note:", n)
        with open(os.path.join(out, f"level_{level:02}.json"), "w") as f:
            f.write(format_map(m))
    print(f"drafted levels {first} to {last} into {out}")


if __name__ == "__main__":
    main()
