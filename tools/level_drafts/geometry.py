"""Ground-plane geometry for drafting level maps: the car's kinematic path and the room
its footprint sweeps, so that obstacles can stand at a chosen clearance from it.

Coordinates are the maps': metres [x, z] on the ground, headings in degrees, 0 facing +z
and 90 facing +x (a right turn raises the heading)."""

import math

CAR_WIDTH = 1.8
CAR_LENGTH = 4.2
HALF_WIDTH = CAR_WIDTH / 2
HALF_LENGTH = CAR_LENGTH / 2
REAR_AXLE = 1.35          # the car's rear axle behind its centre
SAMPLE = 0.1              # metres of travel between the poses a path keeps


def direction(heading):
    r = math.radians(heading)
    return (math.sin(r), math.cos(r))


def right_of(heading):
    r = math.radians(heading)
    return (math.cos(r), -math.sin(r))


def add(a, b, k=1.0):
    return (a[0] + b[0] * k, a[1] + b[1] * k)


class Pose:
    def __init__(self, x, z, heading):
        self.x, self.z, self.heading = x, z, heading

    @property
    def at(self):
        return (self.x, self.z)

    def moved(self, ahead=0.0, right=0.0):
        p = add(add(self.at, direction(self.heading), ahead), right_of(self.heading), right)
        return Pose(p[0], p[1], self.heading)


# A move of the car: driven forward or in reverse, straight or on an arc of the rear
# axle's radius towards one side (the side the front wheels are turned to).
class Move:
    def __init__(self, reverse, length=None, radius=None, side=0, angle=None):
        self.reverse, self.length, self.radius, self.side, self.angle = reverse, length, radius, side, angle


def F(length):
    return Move(False, length=length)


def R(length):
    return Move(True, length=length)


def FR(radius, angle):
    return Move(False, radius=radius, side=1, angle=angle)


def FL(radius, angle):
    return Move(False, radius=radius, side=-1, angle=angle)


def RR(radius, angle):
    return Move(True, radius=radius, side=1, angle=angle)


def RL(radius, angle):
    return Move(True, radius=radius, side=-1, angle=angle)


def drive(start, moves):
    """The car's centre poses every SAMPLE metres of rear-axle travel, grouped by move;
    returns [(move, [Pose, ...]), ...] with each move's poses beginning where the last ended."""
    heading = start.heading
    rear = add(start.at, direction(heading), -REAR_AXLE)
    out = []
    for move in moves:
        travel = move.length if move.radius is None else math.radians(move.angle) * move.radius
        steps = max(1, int(round(travel / SAMPLE)))
        ds = travel / steps
        poses = [Pose(*add(rear, direction(heading), REAR_AXLE), heading)]
        sign = -1.0 if move.reverse else 1.0
        for _ in range(steps):
            if move.radius is not None:
                # Integrate over the midpoint heading: exact enough at 0.1 m steps.
                turn = math.degrees(ds / move.radius) * move.side * sign
                mid = heading + turn / 2
                rear = add(rear, direction(mid), ds * sign)
                heading += turn
            else:
                rear = add(rear, direction(heading), ds * sign)
            poses.append(Pose(*add(rear, direction(heading), REAR_AXLE), heading))
        out.append((move, poses))
    return out


def footprint(pose, grow=0.0):
    """The four corners of the car's footprint at a pose, grown by `grow` on every side."""
    f = direction(pose.heading)
    r = right_of(pose.heading)
    hl, hw = HALF_LENGTH + grow, HALF_WIDTH + grow
    return [add(add(pose.at, f, a * hl), r, b * hw) for a, b in ((1, 1), (1, -1), (-1, -1), (-1, 1))]


def point_to_pose_distance(point, pose):
    """Distance from a point to the car's footprint at a pose (0 inside)."""
    f = direction(pose.heading)
    r = right_of(pose.heading)
    d = (point[0] - pose.x, point[1] - pose.z)
    along = abs(d[0] * f[0] + d[1] * f[1]) - HALF_LENGTH
    across = abs(d[0] * r[0] + d[1] * r[1]) - HALF_WIDTH
    return math.hypot(max(along, 0.0), max(across, 0.0))


class Sweep:
    """The room a path's footprint sweeps; poses marked as turning count `allowance` metres
    nearer than they are."""

    def __init__(self, poses, turning=None, allowance=0.0):
        self.poses = poses
        self.turning = turning or [False] * len(poses)
        self.allowance = allowance

    def clearance(self, point, plain=False):
        """Distance from the point to the sweep (less the allowance, unless plain)."""
        best = 1e9
        for pose, turning in zip(self.poses, self.turning):
            if abs(point[0] - pose.x) > best + 2.4 + self.allowance or abs(point[1] - pose.z) > best + 2.4 + self.allowance:
                continue
            d = point_to_pose_distance(point, pose) - (self.allowance if turning and not plain else 0.0)
            best = min(best, d)
        return best

    def box_clearance(self, centre, heading, width, length, step=0.05, plain=False):
        """Least distance from a box (width across its heading, length along) to the sweep."""
        f = direction(heading)
        r = right_of(heading)
        best = 1e9
        n_l = max(2, int(length / step))
        n_w = max(2, int(width / step))
        outline = []
        for i in range(n_l + 1):
            a = -length / 2 + length * i / n_l
            outline.append(add(add(centre, f, a), r, width / 2))
            outline.append(add(add(centre, f, a), r, -width / 2))
        for i in range(n_w + 1):
            b = -width / 2 + width * i / n_w
            outline.append(add(add(centre, r, b), f, length / 2))
            outline.append(add(add(centre, r, b), f, -length / 2))
        for p in outline:
            best = min(best, self.clearance(p, plain))
        return best
