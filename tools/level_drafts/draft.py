"""Drafts one level map from a recipe: the car's moves from its start pose, where the bay
stands (where the moves end), and what stands around the route at which clearance."""

import math

from geometry import (HALF_LENGTH, HALF_WIDTH, Pose, Sweep, add, direction, drive, footprint, right_of)

WALL_THICKNESS = 0.3
CONE_RADIUS = 0.175
LOT_MARGIN = 6.0
WAYPOINT_SPACING = 1.0      # metres between the solution's waypoints
PAST_THE_BAY = 1.5          # the last leg aims this far beyond the bay's centre
PAST_A_PARALLEL_BAY = 0.4
TURN_ALLOWANCE = 0.35       # metres of extra room kept from the car's footprint through turns
EASE_DISTANCE = 2.5         # metres before and after a turn that count as the turn
NEIGHBOUR_CLEARANCE = 0.25  # metres a parked neighbour keeps from the car's ideal sweep
MOVER_LEAD = 2.5            # a moving car's lane starts this far before the route's crossing


def r2(v):
    v = round(v, 2)
    return 0.0 if v == 0 else v


def pt(p):
    return [r2(p[0]), r2(p[1])]


class Recipe:
    def __init__(self, name, description, start, moves, *, bay_width, margin, bay_length=6.0, facing="either",
                 neighbours=(), slots=2, corridors=(), cones=(), checkpoints=(), movers=(), parallel=None,
                 speed=None, reverse_speed=None, tolerance=0.15, difficulty=1, extra_cars=(), box_walls=None,
                 start_neighbours=False):
        self.name, self.description, self.start, self.moves = name, description, Pose(*start), moves
        self.bay_width, self.bay_length, self.facing, self.margin = bay_width, bay_length, facing, margin
        self.neighbours, self.slots, self.corridors, self.cones = neighbours, slots, corridors, cones
        self.checkpoints, self.movers, self.parallel = checkpoints, movers, parallel
        self.speed, self.reverse_speed, self.tolerance, self.difficulty = speed, reverse_speed, tolerance, difficulty
        self.extra_cars = extra_cars
        # (move indices, clearance, open side): a dead end walled round the room those moves
        # sweep, open towards "north", "south", "east" or "west".
        self.box_walls = box_walls
        # Parked cars either side of the start, as in a car park's row.
        self.start_neighbours = start_neighbours


def turning_flags(segments):
    """For each pose, whether the driver may be off the ideal line there: on an arc, or
    within EASE_DISTANCE of one (it eases the steering on before a turn and off after)."""
    flags = []
    for move, poses in segments:
        flags += [move.radius is not None] * len(poses)
    reach = int(EASE_DISTANCE / 0.1)
    out = list(flags)
    for i, turning in enumerate(flags):
        if turning:
            for j in range(max(0, i - reach), min(len(flags), i + reach + 1)):
                out[j] = True
    return out


def pose_at(segments, move_index, fraction):
    poses = segments[move_index][1]
    return poses[min(len(poses) - 1, int(round(fraction * (len(poses) - 1))))]


def legs_of(segments):
    """Consecutive moves in one direction make a leg: [(reverse, [Pose...]), ...]."""
    legs = []
    for move, poses in segments:
        if legs and legs[-1][0] == move.reverse:
            legs[-1][1].extend(poses[1:])
        else:
            legs.append((move.reverse, list(poses)))
    return legs


def waypoints(poses, last, past=PAST_THE_BAY):
    out = []
    travelled = 0.0
    for a, b in zip(poses, poses[1:]):
        travelled += math.hypot(b.x - a.x, b.z - a.z)
        if travelled >= WAYPOINT_SPACING:
            out.append(pt(b.at))
            travelled = 0.0
    end = poses[-1]
    if not out or out[-1] != pt(end.at):
        out.append(pt(end.at))
    if last:
        # Aim on past the bay's centre, the way the car travels.
        reverse_sign = 1.0
        if len(poses) > 1:
            dx, dz = end.x - poses[-2].x, end.z - poses[-2].z
            f = direction(end.heading)
            reverse_sign = 1.0 if dx * f[0] + dz * f[1] >= 0 else -1.0
        out.append(pt(end.moved(ahead=past * reverse_sign).at))
    return out


def wall_pieces(sweep, line_from, line_to, towards_path, margin):
    """Walls along a line, left out wherever they would stand closer than `margin` to the
    sweep: [(from, to), ...]."""
    length = math.hypot(line_to[0] - line_from[0], line_to[1] - line_from[1])
    n = max(2, int(length / 0.25))
    ok = []
    for i in range(n + 1):
        p = add(line_from, (line_to[0] - line_from[0], line_to[1] - line_from[1]), i / n)
        face = add(p, towards_path, WALL_THICKNESS / 2)
        ok.append((p, sweep.clearance(face) >= margin - 0.01))
    pieces, run = [], []
    for p, good in ok + [(None, False)]:
        if good:
            run.append(p)
        else:
            if len(run) >= 2 and math.hypot(run[-1][0] - run[0][0], run[-1][1] - run[0][1]) >= 1.0:
                pieces.append((run[0], run[-1]))
            run = []
    return pieces


def offset_at_clearance(sweep, pose, side, clearance, start=HALF_WIDTH, limit=12.0):
    """The point to the side of a pose (side +1 right, -1 left) nearest the path that keeps
    `clearance` from the sweep."""
    r = right_of(pose.heading)
    d = start
    while d < limit:
        p = add(pose.at, r, d * side)
        if sweep.clearance(p) >= clearance:
            return p
        d += 0.05
    return add(pose.at, r, limit * side)


def draft(recipe):
    segments = drive(recipe.start, recipe.moves)
    all_poses = [p for _, poses in segments for p in poses]
    # The driver holds the line closely on straights and less so through turns (its keys
    # ease the steering on and off): obstacles keep TURN_ALLOWANCE more room from a turn.
    flags = turning_flags(segments)
    sweep = Sweep(all_poses, flags, TURN_ALLOWANCE)
    # Parked neighbours are the bay's challenge: the last leg passes them at the plain
    # clearance, the rest of the route with the turn allowance.
    last_leg_start = len(all_poses) - len(legs_of(segments)[-1][1])
    neighbour_sweep = Sweep(all_poses, [f and i < last_leg_start for i, f in enumerate(flags)], TURN_ALLOWANCE)
    end = all_poses[-1]
    last_reverse = segments[-1][0].reverse
    notes = []

    bay = {"at": pt(end.at), "heading": r2(end.heading % 360 if end.heading % 360 <= 180 else end.heading % 360 - 360),
           "size": [recipe.bay_width, recipe.bay_length]}
    if last_reverse:
        bay["stopAt"] = "back"
    if recipe.facing != "either":
        bay["facing"] = recipe.facing

    m = {"schemaVersion": 1, "name": recipe.name, "description": recipe.description, "difficulty": recipe.difficulty}
    lot_points = [c for p in all_poses[::5] for c in ((p.x, p.z),)]
    slots, cars, walls, kerbs, cones, checkpoints, movers = [], [], [], [], [], [], []

    bay_pose = Pose(end.x, end.z, bay["heading"])
    if recipe.parallel is None:
        for k in range(1, recipe.slots + 1):
            for side in (1, -1):
                slots.append(bay_pose.moved(right=side * k * recipe.bay_width))
        for which in recipe.neighbours:
            side, k = {"right": (1, 1), "left": (-1, 1), "right2": (1, 2), "left2": (-1, 2)}[which]
            car = bay_pose.moved(right=side * k * recipe.bay_width)
            c = neighbour_sweep.box_clearance(car.at, car.heading, 1.8, 4.2)
            if c < NEIGHBOUR_CLEARANCE:
                notes.append(f"{recipe.name}: the {which} neighbour left out ({c:.2f} m from the path)")
                continue
            cars.append(car)
    else:
        # A parallel bay: parked cars ahead and behind along its axis, as close as the
        # clearance allows, and a kerb on the far side.
        clearance = recipe.parallel["margin"]
        placed = []
        for sign in (1, -1):
            a = 4.2
            while sweep.box_clearance(bay_pose.moved(ahead=sign * a).at, bay_pose.heading, 1.8, 4.2,
                                      plain=True) < clearance:
                a += 0.05
            placed.append(a)
            cars.append(bay_pose.moved(ahead=sign * a))
        gap = placed[0] + placed[1] - 4.2
        bay["size"] = [recipe.parallel["width"], r2(max(4.6, gap - 0.3))]
        bay["at"] = pt(bay_pose.moved(ahead=(placed[0] - placed[1]) / 2).at)
        kerb_side = recipe.parallel["kerb"]
        k0 = bay_pose.moved(ahead=-placed[1] - 6, right=kerb_side * (HALF_WIDTH + 0.45))
        k1 = bay_pose.moved(ahead=placed[0] + 6, right=kerb_side * (HALF_WIDTH + 0.45))
        kerbs.append((k0.at, k1.at))
        for extra in recipe.parallel.get("more", ()):
            cars.append(bay_pose.moved(ahead=extra))

    for move_index, sides, margin in recipe.corridors:
        poses = segments[move_index][1]
        a, b = poses[0], poses[-1]
        for side in ((1, -1) if sides == "both" else ((1,) if sides == "right" else (-1,))):
            off = HALF_WIDTH + margin + WALL_THICKNESS / 2
            r = right_of(a.heading)
            towards = (-r[0] * side, -r[1] * side)
            for piece in wall_pieces(sweep, a.moved(right=side * off).at, b.moved(right=side * off).at, towards, margin):
                walls.append(piece)

    for move_index, fraction, side, margin in recipe.cones:
        p = offset_at_clearance(sweep, pose_at(segments, move_index, fraction), side, margin + CONE_RADIUS)
        cones.append(p)

    for move_index, fraction, width in recipe.checkpoints:
        p = pose_at(segments, move_index, fraction)
        checkpoints.append({"at": pt(p.at), "heading": r2(p.heading), "width": width})

    for move_index, fraction, span in recipe.movers:
        p = pose_at(segments, move_index, fraction)
        h = p.heading % 180
        # The crossing lies near the lane's start, so that a car that has gone by is away
        # for most of its shuttle before it comes back.
        if h < 45 or h > 135:      # the route runs along z: the lane along x
            movers.append({"at": pt((p.x - MOVER_LEAD, p.z)), "heading": 90, "clip": f"ShuttleX{span}"})
        else:
            movers.append({"at": pt((p.x, p.z - MOVER_LEAD)), "heading": 0, "clip": f"ShuttleZ{span}"})

    for extra in recipe.extra_cars:
        cars.append(Pose(*extra))

    if recipe.start_neighbours:
        for side in (1, -1):
            car = recipe.start.moved(right=side * recipe.bay_width)
            if sweep.box_clearance(car.at, car.heading, 1.8, 4.2) >= 0.2:
                cars.append(car)
            else:
                notes.append(f"{recipe.name}: a start neighbour left out")

    if recipe.box_walls:
        indices, clearance, open_side = recipe.box_walls
        turn = [p for i in indices for p in segments[i][1]]
        corners = [c for p in turn for c in footprint(p)]
        x0 = min(c[0] for c in corners) - clearance - WALL_THICKNESS / 2
        x1 = max(c[0] for c in corners) + clearance + WALL_THICKNESS / 2
        z0 = min(c[1] for c in corners) - clearance - WALL_THICKNESS / 2
        z1 = max(c[1] for c in corners) + clearance + WALL_THICKNESS / 2
        reach = 10.0   # the street runs on this far past the turn on its open side
        sides = {"north": ((x0, z1), (x1, z1)), "south": ((x0, z0), (x1, z0)),
                 "east": ((x1, z0), (x1, z1)), "west": ((x0, z0), (x0, z1))}
        ext = {"north": (0, reach), "south": (0, -reach), "east": (reach, 0), "west": (-reach, 0)}[open_side]
        for name, (a, b) in sides.items():
            if name == open_side:
                continue
            opposite = {"north": "south", "south": "north", "east": "west", "west": "east"}[open_side]
            if name != opposite:
                # A side wall runs on along the street towards the open end.
                if _towards(a, b, open_side):
                    a = (a[0] + ext[0], a[1] + ext[1])
                else:
                    b = (b[0] + ext[0], b[1] + ext[1])
            r = _inward(name)
            for piece in wall_pieces(sweep, a, b, r, clearance):
                walls.append(piece)

    # The lot: everything with room around it.
    pts = list(lot_points)
    pts += [c.at for c in cars] + [s.at for s in slots] + [w[0] for w in walls] + [w[1] for w in walls]
    pts += [k[0] for k in kerbs] + [k[1] for k in kerbs] + cones
    pts += [tuple(mv["at"]) for mv in movers]
    pts += [add(tuple(mv["at"]), (span_dir(mv)), span_len(mv)) for mv in movers]
    xs, zs = [p[0] for p in pts], [p[1] for p in pts]
    lo = (min(xs) - LOT_MARGIN, min(zs) - LOT_MARGIN)
    hi = (max(xs) + LOT_MARGIN, max(zs) + LOT_MARGIN)
    m["lot"] = {"center": pt(((lo[0] + hi[0]) / 2, (lo[1] + hi[1]) / 2)),
                "size": [round(hi[0] - lo[0]), round(hi[1] - lo[1])]}
    m["start"] = {"at": pt(recipe.start.at), "heading": r2(recipe.start.heading)}
    m["bay"] = bay
    if recipe.tolerance != 0.15:
        m["tolerance"] = recipe.tolerance
    if slots:
        m["slots"] = [{"at": pt(s.at), "heading": bay["heading"]} for s in slots]
    if walls:
        m["walls"] = [{"from": pt(a), "to": pt(b)} for a, b in walls]
    if kerbs:
        m["kerbs"] = [{"from": pt(a), "to": pt(b)} for a, b in kerbs]
    if cars:
        m["cars"] = [{"at": pt(c.at), "heading": r2(c.heading)} for c in cars]
    if cones:
        m["cones"] = [pt(c) for c in cones]
    if movers:
        m["movers"] = movers
    if checkpoints:
        m["checkpoints"] = checkpoints

    legs = legs_of(segments)
    solution = []
    for i, (reverse, poses) in enumerate(legs):
        leg = {"drive": "reverse" if reverse else "forward"}
        speed = recipe.reverse_speed if reverse else recipe.speed
        if speed is not None:
            leg["speed"] = speed
        # Between parked cars the last leg aims only a little past the bay's centre.
        past = PAST_A_PARALLEL_BAY if recipe.parallel else PAST_THE_BAY
        leg["to"] = waypoints(poses, i == len(legs) - 1, past)
        solution.append(leg)
    m["solution"] = solution
    return m, notes


def _towards(p, other, open_side):
    """Whether p is the end of a side wall nearer the open side."""
    axis = {"north": (0, 1), "south": (0, -1), "east": (1, 0), "west": (-1, 0)}[open_side]
    return (p[0] - other[0]) * axis[0] + (p[1] - other[1]) * axis[1] > 0


def _inward(side):
    return {"north": (0, -1), "south": (0, 1), "east": (-1, 0), "west": (1, 0)}[side]


def span_dir(mover):
    return (1.0, 0.0) if mover["clip"].startswith("ShuttleX") else (0.0, 1.0)


def span_len(mover):
    return float(mover["clip"][len("ShuttleX"):])


def format_map(m):
    """The map as the level files lay it out: one entry a line, points inline."""
    def inline(v):
        import json
        return json.dumps(v, separators=(", ", ": "))

    lines = ["{"]
    keys = list(m.keys())
    for i, k in enumerate(keys):
        v = m[k]
        comma = "," if i + 1 < len(keys) else ""
        if isinstance(v, list) and v and isinstance(v[0], dict):
            lines.append(f'  "{k}": [')
            for j, item in enumerate(v):
                lines.append("    " + inline(item) + ("," if j + 1 < len(v) else ""))
            lines.append("  ]" + comma)
        else:
            lines.append(f'  "{k}": {inline(v)}{comma}')
    lines.append("}")
    return "\n".join(lines) + "\n"
