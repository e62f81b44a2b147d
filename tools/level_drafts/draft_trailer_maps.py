#!/usr/bin/env python3
"""Drafts the towing levels: level-play maps 46 to 50 (assets/levels/level_NN.json) and
parking challenge maps 26 to 30 (assets/challenges/challenge_NN.json).

    python3 tools/level_drafts/draft_trailer_maps.py assets

In each the trailer stands 10.8 m behind the car's start with its drawbar towards the car:
the car backs 6.1 m onto the hitch (coupling passes the route's first marker), then tows
the trailer along the recipe's moves (straights and arcs) into a bay 3.4 m wide, with one
checkpoint halfway; in level 50 it then backs car and trailer round a bend into a bay
beside the lane (the waypoint driver steers the trailer along the path). Challenge maps
have no route: their car stops on the bay's centre for the hold. The solution written into
the map is that drive. Running it again overwrites the ten maps."""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from draft import format_map  # noqa: E402

TRAILER_BEHIND = 10.8   # metres from the car's start to the trailer's centre
HITCHED_AT = 6.1        # metres the car backs up to couple
SLOT_PITCH = 3.6


def direction(heading):
    return math.sin(math.radians(heading)), math.cos(math.radians(heading))


def behind(at, heading, metres):
    dx, dz = direction(heading)
    return [round(at[0] - dx * metres, 2), round(at[1] - dz * metres, 2)]


def drive(start, heading, moves):
    """Points a metre apart along (length, turn in degrees) moves; the final heading."""
    x, z = start
    h = heading
    points = []
    for length, turn in moves:
        n = max(1, int(round(length)))
        for _ in range(n):
            h += turn / n / 2
            dx, dz = direction(h)
            x += dx * length / n
            z += dz * length / n
            h += turn / n / 2
            points.append([round(x, 2), round(z, 2)])
    return points, h


def heading_at(points, i):
    a, b = points[max(0, i - 1)], points[min(len(points) - 1, i + 1)]
    return round(math.degrees(math.atan2(b[0] - a[0], b[1] - a[1])), 1)


def towing_level(name, description, heading, moves, parked_sides, start=(0, 3.5), challenge=None):
    """A level-play map, or with `challenge` (its extra fields) a parking challenge map."""
    start = list(start)
    hitched = behind(start, heading, HITCHED_AT)
    points, end_heading = drive(hitched, heading, moves)
    bay = behind(points[-1], end_heading, 0.0 if challenge else 1.5)
    across = direction(end_heading + 90)
    slots, cars = [], []
    for side in (1, -1):
        at = [round(bay[0] + across[0] * SLOT_PITCH * side, 2), round(bay[1] + across[1] * SLOT_PITCH * side, 2)]
        slots.append({"at": at, "heading": round(end_heading, 1)})
        if side in parked_sides:
            cars.append({"at": at, "heading": round(end_heading, 1)})
    trailer = behind(start, heading, TRAILER_BEHIND)
    xs = [p[0] for p in points] + [trailer[0], start[0]]
    zs = [p[1] for p in points] + [trailer[1], start[1]]
    middle = len(points) // 2
    m = {
        "schemaVersion": 1, "name": name, "description": description, "difficulty": 10,
        "lot": {"center": [round((min(xs) + max(xs)) / 2, 2), round((min(zs) + max(zs)) / 2, 2)],
                "size": [round(max(xs) - min(xs) + 16), round(max(zs) - min(zs) + 16)]},
        "start": {"at": start, "heading": heading},
        "bay": {"at": bay, "heading": round(end_heading, 1), "size": [3.4, 5.4 if challenge else 6.0]},
        "slots": slots, "cars": cars,
        "trailer": {"at": trailer, "heading": heading},
    }
    if challenge:
        m.update(challenge)
    else:
        m["checkpoints"] = [{"at": points[middle], "heading": heading_at(points, middle), "width": 6}]
    m["solution"] = [{"drive": "reverse", "speed": 1.2, "to": [behind(start, heading, 3.5), hitched]},
                     {"drive": "forward", "speed": 3, "to": points}]
    return m


def reversing_level(name, description, start=(0, 3.5)):
    """Couple, pull 28 m ahead, then back car and trailer round a quarter-bend into a bay
    beside the lane."""
    start = list(start)
    hitched = behind(start, 0, HITCHED_AT)
    ahead, _ = drive(hitched, 0, [(28, 0)])
    back, travel = drive(ahead[-1], 180, [(8, 0), (9, -45), (6, 0)])
    heading = round(travel - 180, 1)   # the car faces away from the way it backs
    bay = behind(back[-1], travel, -1.0)
    xs = [p[0] for p in ahead + back]
    zs = [p[1] for p in ahead + back] + [start[1] - TRAILER_BEHIND]
    return {
        "schemaVersion": 1, "name": name, "description": description, "difficulty": 10,
        "lot": {"center": [round((min(xs) + max(xs)) / 2, 2), round((min(zs) + max(zs)) / 2, 2)],
                "size": [round(max(xs) - min(xs) + 24), round(max(zs) - min(zs) + 18)]},
        "start": {"at": start, "heading": 0},
        "bay": {"at": bay, "heading": heading, "size": [3.4, 6.0], "stopAt": "back"},
        "trailer": {"at": behind(start, 0, TRAILER_BEHIND), "heading": 0},
        "checkpoints": [{"at": ahead[len(ahead) // 2], "heading": 0, "width": 6}],
        "solution": [{"drive": "reverse", "speed": 1.2, "to": [behind(start, 0, 3.5), hitched]},
                     {"drive": "forward", "speed": 3, "to": ahead},
                     {"drive": "reverse", "speed": 1.0, "to": back}],
    }


CHALLENGE = {"timeLimitMinutes": 0, "awards": [460, 300, 150, 0]}
TIMED = {"timeLimitMinutes": 1, "awards": [460, 300, 150, 0]}


def level_recipes():
    return {
        46: towing_level("Hitch Up", "Back onto the trailer's hitch, then tow it into the long bay.", 0,
                         [(34, 0)], (1,)),
        47: towing_level("Tow Round the Corner", "Couple the trailer, then tow it round to the left.", 0,
                         [(10, 0), (18, -90), (8, 0)], (1,)),
        48: towing_level("Trailer Swing", "Couple up and swing the trailer round to the right.", 0,
                         [(8, 0), (20, 90), (10, 0)], (-1, 1)),
        49: towing_level("Towing Chicane", "Tow the trailer through a gentle S-bend.", 0,
                         [(6, 0), (10, 35), (8, 0), (10, -35), (10, 0)], (1,)),
        50: reversing_level("Back It In", "Hitch up, pull ahead, then back car and trailer round into the bay."),
    }


def challenge_recipes():
    return {
        26: towing_level("Trailer Yard", "Hitch up the trailer and tow it into the bay ahead.", 0,
                         [(30, 0)], (1,), challenge=CHALLENGE),
        27: towing_level("Trailer Corner", "Hitch up, then tow the trailer round to the right, timed.", 0,
                         [(10, 0), (18, 90), (8, 0)], (-1, 1), challenge=TIMED),
        28: towing_level("Trailer Bend", "Tow the trailer round to the left into a bay between cars.", 0,
                         [(8, 0), (20, -90), (10, 0)], (-1, 1), challenge=CHALLENGE),
        29: towing_level("Trailer Slalom", "Tow the trailer through an S-bend to the bay, timed.", 0,
                         [(6, 0), (10, -35), (8, 0), (10, 35), (10, 0)], (1,), challenge=TIMED),
        30: towing_level("Trailer Final", "The long way round with the trailer in tow.", -90,
                         [(8, 0), (18, 90), (10, 0), (18, 90), (8, 0)], (-1, 1), challenge=CHALLENGE),
    }


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else "assets"
    for level, m in level_recipes().items():
        with open(os.path.join(assets, "levels", f"level_{level:02}.json"), "w") as f:
            f.write(format_map(m))
    for level, m in challenge_recipes().items():
        with open(os.path.join(assets, "challenges", f"challenge_{level:02}.json"), "w") as f:
            f.write(format_map(m))
    print(f"drafted the towing levels 46 to 50 and challenges 26 to 30 under {assets}")


if __name__ == "__main__":
    main()
