#!/usr/bin/env python3
"""Writes the car models: body, cabin and rim (assets/models/CarBody.obj, CarCabin.obj, Rim.obj).

A car shape is a handful of measures (length, bonnet and boot heights, where the windscreen,
roof and rear window sit, wheel base and arch size); the body and cabin are prisms over the
side profiles those measures give, drawn in toward the middle where the car narrows, so the
body gets a sloped bonnet and boot with wheel arches cut into its sills, and the cabin a
raked windscreen and a tapered roof. Coordinates are given in the car's metres (root of the
car template, z forward, y up) and written in the unit space of the object that draws them
(the body and cabin objects of the car template are unit boxes scaled to their size), so the
colliders keep their boxes.

    python3 tools/models/make_car_models.py                  # every shape, and the car templates
    python3 tools/models/make_car_models.py --shape van --out DIR

The shapes: saloon (the default car), hatchback, estate, pickup, sports, van. A shape with a
painted cab (pickup, van) has its cab in the body model, in the body's paint; the others a
glass cabin of their own. Any shape other
than the default is written under its own name (CarBody_van.obj, ...). Without --shape every
shape is written, and with it the template of each car other than the default one
(assets/templates/Car<Name>.json, from tools/models/car_templates.py): the base car template
(assets/templates/Car.json, the saloon) with the body, cabin, wheels, lights, plates, bumper
markers, parking detector and coupling trigger moved to that shape's measures, and the car's
own handling and upgrade tables.
"""
import argparse
import math
import pathlib

ROOT = pathlib.Path(__file__).resolve().parents[2]

# Measures of each shape, metres. z runs from the tail (-length/2) to the nose (+length/2).
SHAPES = {
    "saloon": dict(length=4.2, width=1.8, bonnet=0.48, nose=0.40, tail=0.43, sill=-0.10,
                   screen=0.92, roof_front=0.30, roof_back=-1.12, rear_screen=-1.76, roof=0.90,
                   boot=0.48, axle=1.35, arch=0.43),
    "hatchback": dict(length=3.9, width=1.75, bonnet=0.46, nose=0.38, tail=0.46, sill=-0.10,
                      screen=0.80, roof_front=0.20, roof_back=-1.30, rear_screen=-1.80, roof=0.92,
                      boot=0.50, axle=1.25, arch=0.42),
    "estate": dict(length=4.5, width=1.8, bonnet=0.48, nose=0.40, tail=0.46, sill=-0.10,
                   screen=1.00, roof_front=0.40, roof_back=-1.90, rear_screen=-2.05, roof=0.92,
                   boot=0.50, axle=1.45, arch=0.43),
    "pickup": dict(length=4.8, width=1.85, bonnet=0.60, nose=0.50, tail=0.58, sill=0.00,
                   screen=1.10, roof_front=0.60, roof_back=-0.40, rear_screen=-0.50, roof=1.15,
                   boot=0.62, axle=1.55, arch=0.47, painted_cab=True),
    "sports": dict(length=4.3, width=1.85, bonnet=0.36, nose=0.26, tail=0.38, sill=-0.14,
                   screen=0.55, roof_front=-0.15, roof_back=-0.85, rear_screen=-1.75, roof=0.72,
                   boot=0.40, axle=1.40, arch=0.44),
    "van": dict(length=4.9, width=1.9, bonnet=0.62, nose=0.45, tail=0.60, sill=0.00,
                screen=1.75, roof_front=1.25, roof_back=-2.30, rear_screen=-2.42, roof=1.55,
                boot=0.62, axle=1.60, arch=0.46, painted_cab=True),
}
DEFAULT_SHAPE = "saloon"
WHEEL_Y = -0.25   # wheel centres below the car's root (see Car.json)

# The objects the default models are drawn by: centre and size in car metres (see Car.json).
BODY_BOX = ((0.0, 0.15, 0.0), (1.8, 0.6, 4.2))
CABIN_BOX = ((0.0, 0.65, -0.3), (1.6, 0.5, 2.2))


def body_profile(s):
    """(z, y, half width) around the body's side, clockwise seen from +x: nose, bonnet,
    boot, tail, then the sill back to the nose with an arch over each axle."""
    half_l, w = s["length"] / 2, s["width"] / 2
    top = [(half_l, 0.00, w - 0.06), (half_l + 0.02, 0.26, w - 0.04), (half_l - 0.14, s["nose"], w - 0.04),
           (s["screen"] + 0.03, s["bonnet"], w), (s["rear_screen"] + 0.04, s["boot"], w),
           (-half_l + 0.08, s["tail"], w - 0.03), (-half_l - 0.02, 0.24, w - 0.04), (-half_l, 0.00, w - 0.06)]
    bottom = [(-half_l + 0.14, s["sill"], w - 0.06)]
    for axle in (-s["axle"], s["axle"]):
        r = s["arch"]
        rise = s["sill"] - WHEEL_Y
        start = math.degrees(math.asin(max(-1.0, min(1.0, rise / r))))   # where the arch meets the sill
        steps = 8
        for i in range(steps + 1):
            a = math.radians(180.0 - start - (180.0 - 2 * start) * i / steps)
            bottom.append((axle + r * math.cos(a), WHEEL_Y + r * math.sin(a), w - 0.06))
    bottom.append((half_l - 0.14, s["sill"], w - 0.06))
    return top + bottom


def cabin_profile(s):
    w = s["width"] / 2
    return [(s["screen"], s["bonnet"] - 0.04, w - 0.12), (s["roof_front"], s["roof"], w - 0.24),
            (s["roof_back"], s["roof"], w - 0.24), (s["rear_screen"], s["boot"] - 0.04, w - 0.12)]


def to_unit(p, box):
    (cx, cy, cz), (sx, sy, sz) = box
    return ((p[0] - cx) / sx, (p[1] - cy) / sy, (p[2] - cz) / sz)


def sub(a, b):
    return (a[0] - b[0], a[1] - b[1], a[2] - b[2])


def cross(u, v):
    return (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])


def normal(a, b, c):
    n = cross(sub(b, a), sub(c, a))
    length = math.sqrt(sum(x * x for x in n)) or 1.0
    return tuple(x / length for x in n)


def ear_clip(points):
    """Triangles (index triples) of a simple polygon given in (z, y), any winding: the sill's
    arches make the side concave, which a fan would fill wrongly."""
    area = sum(points[i][0] * points[(i + 1) % len(points)][1] - points[(i + 1) % len(points)][0] * points[i][1]
               for i in range(len(points)))
    sign = 1.0 if area > 0 else -1.0
    left = list(range(len(points)))
    tris = []

    def convex(a, b, c):
        return sign * ((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0])) > 1e-9

    def inside(p, a, b, c):
        d1 = (p[0] - b[0]) * (a[1] - b[1]) - (a[0] - b[0]) * (p[1] - b[1])
        d2 = (p[0] - c[0]) * (b[1] - c[1]) - (b[0] - c[0]) * (p[1] - c[1])
        d3 = (p[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (p[1] - a[1])
        return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))

    while len(left) > 3:
        for k in range(len(left)):
            i, j, m = left[k - 1], left[k], left[(k + 1) % len(left)]
            a, b, c = points[i], points[j], points[m]
            if convex(a, b, c) and not any(inside(points[o], a, b, c) for o in left if o not in (i, j, m)):
                tris.append((i, j, m))
                left.pop(k)
                break
        else:
            raise ValueError("the profile crosses itself")
    tris.append(tuple(left))
    return tris


def prism(profile, box):
    """Faces (lists of unit-space points, counter-clockwise seen from outside)."""
    right = [to_unit((w, y, z), box) for z, y, w in profile]
    left = [to_unit((-w, y, z), box) for z, y, w in profile]
    n = len(profile)
    caps, bands = [], []
    for a, b, c in ear_clip([(z, y) for z, y, _ in profile]):
        caps.append([right[a], right[b], right[c]])
        caps.append([left[a], left[b], left[c]])
    for i in range(n):
        j = (i + 1) % n
        bands.append([right[i], right[j], left[j], left[i]])
    return orient(caps, bands, box, profile)


def orient(caps, bands, box, profile):
    """Turns every face outward: the side caps away from the middle (x; a cap is not flat
    where the profile's width changes, so its triangles lean), the bands round the profile
    away from its inside."""
    oriented = []
    for f in caps:
        nrm = normal(f[0], f[1], f[2])
        mid_x = sum(p[0] for p in f) / len(f)
        oriented.append(f if nrm[0] * mid_x > 0 else list(reversed(f)))
    for f in bands:
        nrm = normal(f[0], f[1], f[2])
        oriented.append(f if edge_outward(f, nrm, box, profile) else list(reversed(f)))
    return oriented


def edge_outward(face, nrm, box, profile):
    """A band face between two profile points faces outward when it points away from the
    polygon's inside: test a point a little along its normal against the profile."""
    mid = tuple(sum(p[k] for p in face) / len(face) for k in range(3))
    (cx, cy, cz), (sx, sy, sz) = box
    # back to car metres (z, y) for the inside test
    z = (mid[2] + nrm[2] * 0.01) * sz + cz
    y = (mid[1] + nrm[1] * 0.01) * sy + cy
    return not point_in_polygon((z, y), [(p[0], p[1]) for p in profile])


def point_in_polygon(p, poly):
    inside = False
    for i in range(len(poly)):
        a, b = poly[i], poly[(i + 1) % len(poly)]
        if (a[1] > p[1]) != (b[1] > p[1]):
            t = (p[1] - a[1]) / (b[1] - a[1])
            if p[0] < a[0] + t * (b[0] - a[0]):
                inside = not inside
    return inside


def rim():
    """A five-spoke rim with its hub and outer ring, on both faces of a wheel, in the unit
    space of the cylinder primitive the tyre uses (radius 0.5, axis along y from -1 to 1)."""
    faces = []

    def slab(corners_xz, y0, y1):
        # A flat piece from y0 to y1 over a convex outline (x, z), faces outward.
        lo = [(x, y0, z) for x, z in corners_xz]
        hi = [(x, y1, z) for x, z in corners_xz]
        out = [list(reversed(lo)), hi]
        for i in range(len(corners_xz)):
            j = (i + 1) % len(corners_xz)
            out.append([lo[i], lo[j], hi[j], hi[i]])
        fixed = []
        cy = (y0 + y1) / 2
        for f in out:
            nrm = normal(f[0], f[1], f[2])
            mid = tuple(sum(p[k] for p in f) / len(f) for k in range(3))
            c = (sum(x for x, _ in corners_xz) / len(corners_xz), cy, sum(z for _, z in corners_xz) / len(corners_xz))
            fixed.append(f if sum(nrm[k] * (mid[k] - c[k]) for k in range(3)) >= 0 else list(reversed(f)))
        return fixed

    for y0, y1 in ((1.0, 1.08), (-1.08, -1.0)):
        segments = 20
        for i in range(segments):   # the outer ring, as short blocks
            a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
            r0, r1 = 0.30, 0.36
            faces += slab([(r0 * math.cos(a0), r0 * math.sin(a0)), (r1 * math.cos(a0), r1 * math.sin(a0)),
                           (r1 * math.cos(a1), r1 * math.sin(a1)), (r0 * math.cos(a1), r0 * math.sin(a1))], y0, y1)
        for i in range(5):   # spokes
            a = 2 * math.pi * i / 5
            d = (math.cos(a), math.sin(a))
            p = (-d[1], d[0])
            faces += slab([(d[0] * 0.06 + p[0] * 0.045, d[1] * 0.06 + p[1] * 0.045), (d[0] * 0.31 + p[0] * 0.03, d[1] * 0.31 + p[1] * 0.03),
                           (d[0] * 0.31 - p[0] * 0.03, d[1] * 0.31 - p[1] * 0.03), (d[0] * 0.06 - p[0] * 0.045, d[1] * 0.06 - p[1] * 0.045)], y0, y1)
        faces += slab([(0.09 * math.cos(2 * math.pi * i / 8), 0.09 * math.sin(2 * math.pi * i / 8)) for i in range(8)],
                      y0 - 0.02 if y0 < 0 else y0, y1 + 0.02 if y1 > 0 else y1)   # hub
    return faces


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


def bounds_box(profile):
    zs = [p[0] for p in profile]
    ys = [p[1] for p in profile]
    w = max(p[2] for p in profile) * 2
    return ((0.0, round((min(ys) + max(ys)) / 2, 3), round((min(zs) + max(zs)) / 2, 3)),
            (round(w, 3), round(max(ys) - min(ys), 3), round(max(zs) - min(zs), 3)))


def boxes_of(name):
    """The body and cabin objects' boxes (centre, size) of a shape, and its models' suffix."""
    if name == DEFAULT_SHAPE:
        return BODY_BOX, CABIN_BOX, ""
    shape = SHAPES[name]
    return bounds_box(body_profile(shape)), bounds_box(cabin_profile(shape)), "_" + name


def write_shape(name, out):
    shape = SHAPES[name]
    body_box, cabin_box, suffix = boxes_of(name)
    body = prism(body_profile(shape), body_box)
    if shape.get("painted_cab"):   # a cab in the body's paint, its windows laid on by the car template
        body += prism(cabin_profile(shape), body_box)
    write_obj(out / f"CarBody{suffix}.obj", body, f"Car body ({name}): bumpers, bonnet, sides with wheel arches, boot")
    write_obj(out / f"CarCabin{suffix}.obj", prism(cabin_profile(shape), cabin_box), f"Car cabin ({name}): windscreen, roof and rear window")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shape", choices=sorted(SHAPES))
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "models")
    parser.add_argument("--templates", type=pathlib.Path, default=ROOT / "assets" / "templates")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for name in [args.shape] if args.shape else sorted(SHAPES):
        write_shape(name, args.out)
    write_obj(args.out / "Rim.obj", rim(), "Wheel rim: five spokes, hub and ring on both faces, in the tyre cylinder's space")
    if not args.shape:
        import car_templates
        for car in car_templates.CARS:
            if car["shape"] != DEFAULT_SHAPE:
                car_templates.write_template(car, args.templates)


if __name__ == "__main__":
    main()
