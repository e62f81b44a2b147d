#!/usr/bin/env python3
"""Writes the car's body and cabin models (assets/models/CarBody.obj, CarCabin.obj).

Each model is a prism over a side profile, with its left and right faces drawn in toward
the middle where the car narrows, so the body gets a sloped bonnet and boot and the cabin
a raked windscreen and a tapered roof. Coordinates are given in the car's metres and
written in the unit space of the object that draws them (the body and cabin objects of
the car template are unit boxes scaled to their size), so the colliders keep their boxes.

    python3 tools/models/make_car_models.py
"""
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

# (z, y, half width) around the side profile, in car metres; z forward, y up.
BODY = [(2.10, 0.00, 0.84), (2.12, 0.26, 0.86), (1.98, 0.40, 0.86), (0.95, 0.48, 0.90),
        (-1.72, 0.48, 0.90), (-2.04, 0.43, 0.87), (-2.12, 0.24, 0.86), (-2.10, 0.00, 0.84),
        (-1.96, -0.10, 0.84), (1.96, -0.10, 0.84)]
CABIN = [(0.92, 0.44, 0.78), (0.30, 0.90, 0.66), (-1.12, 0.90, 0.66), (-1.76, 0.44, 0.78)]

# The object each model is drawn by: centre and size in car metres (see Car.json).
BODY_BOX = ((0.0, 0.15, 0.0), (1.8, 0.6, 4.2))
CABIN_BOX = ((0.0, 0.65, -0.3), (1.6, 0.5, 2.2))


def to_unit(p, box):
    (cx, cy, cz), (sx, sy, sz) = box
    return ((p[0] - cx) / sx, (p[1] - cy) / sy, (p[2] - cz) / sz)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def normal(a, b, c):
    u, v = sub(b, a), sub(c, a)
    n = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def prism(profile, box):
    """Faces (lists of unit-space points, counter-clockwise seen from outside)."""
    right = [to_unit((w, y, z), box) for z, y, w in profile]
    left = [to_unit((-w, y, z), box) for z, y, w in profile]
    faces = [list(reversed(right)), left]   # the profile runs clockwise seen from +x
    n = len(profile)
    for i in range(n):
        j = (i + 1) % n
        faces.append([right[i], right[j], left[j], left[i]])
    # Orient every face outward: away from the prism's centre.
    centre = tuple(sum(p[k] for p in right + left) / (2 * n) for k in range(3))
    oriented = []
    for f in faces:
        nrm = normal(f[0], f[1], f[2])
        mid = tuple(sum(p[k] for p in f) / len(f) for k in range(3))
        if sum(nrm[k] * (mid[k] - centre[k]) for k in range(3)) < 0:
            f = list(reversed(f))
        oriented.append(f)
    return oriented


def write_obj(path, faces, title):
    lines = [f"# {title}", "# Written by tools/models/make_car_models.py; do not edit by hand."]
    vertices, normals, polys = [], [], []
    for f in faces:
        n = normal(f[0], f[1], f[2])
        normals.append(n)
        idx = []
        for p in f:
            vertices.append(p)
            idx.append(len(vertices))
        polys.append((idx, len(normals)))
    lines += [f"v {x:.5f} {y:.5f} {z:.5f}" for x, y, z in vertices]
    lines += [f"vn {x:.5f} {y:.5f} {z:.5f}" for x, y, z in normals]
    lines += ["f " + " ".join(f"{i}//{n}" for i in idx) for idx, n in polys]
    path.write_text("\n".join(lines) + "\n")


def main():
    out = ROOT / "assets" / "models"
    out.mkdir(parents=True, exist_ok=True)
    write_obj(out / "CarBody.obj", prism(BODY, BODY_BOX), "Car body: bumpers, bonnet, sides and boot")
    write_obj(out / "CarCabin.obj", prism(CABIN, CABIN_BOX), "Car cabin: windscreen, roof and rear window")


if __name__ == "__main__":
    main()
