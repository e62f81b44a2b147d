#!/usr/bin/env python3
"""Writes the body parts the garage sells: rim styles, roofs and spoilers (assets/models/).

Rims live in the unit space of the tyre cylinder (radius 0.5, axis along y from -1 to 1), so
one style fits the wheel of every car: Rim.obj (style 0, written by make_car_models.py) and
Rim1.obj to Rim3.obj. Roofs and spoilers are drawn for each car shape from the measures in
make_car_models.SHAPES (roof height and length, boot height, tail), in the car's metres
(root of the car template, z forward, y up), so a part object needs no transform:
Roof<i>_<shape>.obj and Spoiler<i>_<shape>.obj.

    python3 tools/models/make_car_parts.py                 # every shape
    python3 tools/models/make_car_parts.py --shape van --out DIR
"""
import argparse
import math
import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_car_models import ROOT, SHAPES, normal, write_obj  # noqa: E402

TOOL = "tools/models/make_car_parts.py"


def solid(outline, y0, y1, axis="y"):
    """A prism over a convex outline: outline points (a, b) lie across `axis`, from y0 to
    y1 along it; faces turned outward from the prism's centre."""
    def point(a, b, t):
        if axis == "y":
            return (a, t, b)
        if axis == "x":
            return (t, a, b)
        return (a, b, t)

    lo = [point(a, b, y0) for a, b in outline]
    hi = [point(a, b, y1) for a, b in outline]
    faces = [list(reversed(lo)), hi]
    for i in range(len(outline)):
        j = (i + 1) % len(outline)
        faces.append([lo[i], lo[j], hi[j], hi[i]])
    centre = tuple(sum(p[k] for p in lo + hi) / (2 * len(lo)) for k in range(3))
    out = []
    for f in faces:
        n = normal(f[0], f[1], f[2])
        mid = tuple(sum(p[k] for p in f) / len(f) for k in range(3))
        out.append(f if sum(n[k] * (mid[k] - centre[k]) for k in range(3)) >= 0 else list(reversed(f)))
    return out


def box(centre, size):
    (cx, cy, cz), (sx, sy, sz) = centre, size
    outline = [(cx - sx / 2, cz - sz / 2), (cx + sx / 2, cz - sz / 2), (cx + sx / 2, cz + sz / 2), (cx - sx / 2, cz + sz / 2)]
    return solid(outline, cy - sy / 2, cy + sy / 2)


def side_profile(points_zy, x0, x1):
    """A piece drawn as a convex side profile (z, y), extruded across the car from x0 to x1."""
    return solid([(y, z) for z, y in points_zy], x0, x1, axis="x")


# ---------------------------------------------------------------- rims

def ring_blocks(r0, r1, y0, y1, segments=24):
    faces = []
    for i in range(segments):
        a0, a1 = 2 * math.pi * i / segments, 2 * math.pi * (i + 1) / segments
        faces += solid([(r0 * math.cos(a0), r0 * math.sin(a0)), (r1 * math.cos(a0), r1 * math.sin(a0)),
                        (r1 * math.cos(a1), r1 * math.sin(a1)), (r0 * math.cos(a1), r0 * math.sin(a1))], y0, y1)
    return faces


def spoke(angle, inner, outer, w_in, w_out, y0, y1, twist=0.0):
    d = (math.cos(angle), math.sin(angle))
    e = (math.cos(angle + twist), math.sin(angle + twist))
    p, q = (-d[1], d[0]), (-e[1], e[0])
    return solid([(d[0] * inner + p[0] * w_in, d[1] * inner + p[1] * w_in), (e[0] * outer + q[0] * w_out, e[1] * outer + q[1] * w_out),
                   (e[0] * outer - q[0] * w_out, e[1] * outer - q[1] * w_out), (d[0] * inner - p[0] * w_in, d[1] * inner - p[1] * w_in)],
                  y0, y1)


def rim_style(style):
    """1: ten thin mesh spokes; 2: seven twisted turbine blades; 3: a deep dish with eight lugs."""
    faces = []
    for y0, y1 in ((1.0, 1.08), (-1.08, -1.0)):
        faces += ring_blocks(0.31, 0.37, y0, y1)
        hub = [(0.08 * math.cos(2 * math.pi * i / 10), 0.08 * math.sin(2 * math.pi * i / 10)) for i in range(10)]
        if style == 1:
            for i in range(10):
                faces += spoke(2 * math.pi * i / 10, 0.06, 0.32, 0.02, 0.014, y0, y1)
        elif style == 2:
            for i in range(7):
                faces += spoke(2 * math.pi * i / 7, 0.07, 0.32, 0.05, 0.03, y0, y1, twist=0.45)
        else:
            faces += ring_blocks(0.13, 0.31, y0 + (0.03 if y0 > 0 else 0.0), y1 - (0.03 if y1 < 0 else 0.0))
            for i in range(8):
                a = 2 * math.pi * i / 8
                faces += solid([(0.2 * math.cos(a) + 0.025 * math.cos(a + k * math.pi / 3),
                                 0.2 * math.sin(a) + 0.025 * math.sin(a + k * math.pi / 3)) for k in range(6)], y0, y1 + (0.01 if y1 > 0 else 0))
        faces += solid(hub, y0 - 0.02 if y0 < 0 else y0, y1 + 0.02 if y1 > 0 else y1)
    return faces


RIM_NAMES = {1: "mesh, ten thin spokes", 2: "turbine, seven twisted blades", 3: "deep dish with eight lugs"}


# ---------------------------------------------------------------- roofs

def roof_part(s, item):
    """0: roof rack (rails and cross bars); 1: roof box; 2: light bar; 3: sunroof scoop."""
    top = s["roof"]
    front, back = s["roof_front"], s["roof_back"]
    half_w = s["width"] / 2 - 0.30
    length = front - back
    mid = (front + back) / 2
    faces = []
    if item == 0:
        for x in (-half_w, half_w):
            faces += box((x, top + 0.07, mid), (0.05, 0.04, length * 0.9))
            for z in (back + 0.1, front - 0.1):
                faces += box((x, top + 0.025, z), (0.05, 0.05, 0.06))
        for k in range(3):
            faces += box((0.0, top + 0.1, back + length * (0.2 + 0.3 * k)), (2 * half_w + 0.08, 0.025, 0.05))
    elif item == 1:
        for x in (-0.35, 0.35):
            faces += box((x, top + 0.04, mid), (0.05, 0.05, length * 0.8))
        faces += side_profile([(mid - length * 0.42, top + 0.1), (mid + length * 0.38, top + 0.1), (mid + length * 0.45, top + 0.2),
                               (mid + length * 0.38, top + 0.36), (mid - length * 0.38, top + 0.38), (mid - length * 0.45, top + 0.24)],
                              -half_w + 0.05, half_w - 0.05)
    elif item == 2:
        for x in (-half_w, half_w):
            faces += box((x, top + 0.06, front - 0.08), (0.05, 0.12, 0.05))
        faces += box((0.0, top + 0.15, front - 0.06), (2 * half_w + 0.1, 0.09, 0.09))
        for k in range(4):
            faces += box((-0.45 + 0.3 * k, top + 0.15, front - 0.005), (0.2, 0.07, 0.02))
    else:
        faces += side_profile([(front - 0.1, top), (mid - length * 0.1, top + 0.16), (mid - length * 0.3, top + 0.16), (mid - length * 0.3, top)],
                              -0.25, 0.25)
    return faces


ROOF_NAMES = {0: "roof rack", 1: "roof box", 2: "light bar", 3: "roof scoop"}


# ---------------------------------------------------------------- spoilers

def spoiler_part(s, item):
    """0: boot lip; 1: ducktail; 2: wing on two struts; 3: tall racing wing with end plates."""
    tail = -s["length"] / 2 + 0.1
    boot = s["boot"]
    half_w = s["width"] / 2 - 0.08
    faces = []
    if item == 0:
        faces += side_profile([(tail + 0.2, boot), (tail, boot), (tail + 0.02, boot + 0.05)], -half_w + 0.05, half_w - 0.05)
    elif item == 1:
        faces += side_profile([(tail + 0.35, boot), (tail - 0.02, boot), (tail - 0.04, boot + 0.13), (tail + 0.05, boot + 0.1)],
                              -half_w, half_w)
    else:
        height = 0.22 if item == 2 else 0.38
        chord = 0.26 if item == 2 else 0.34
        for x in (-half_w * 0.6, half_w * 0.6):
            faces += side_profile([(tail + 0.12, boot), (tail + 0.04, boot), (tail - 0.02, boot + height), (tail + 0.05, boot + height)],
                                  x - 0.03, x + 0.03)
        faces += side_profile([(tail + chord - 0.05, boot + height + 0.015), (tail - 0.07, boot + height + 0.06),
                               (tail - 0.08, boot + height + 0.09), (tail + chord - 0.06, boot + height + 0.04)], -half_w, half_w)
        if item == 3:
            for x in (-half_w, half_w):
                faces += box((x, boot + height + 0.02, tail + chord / 2 - 0.08), (0.02, 0.2, chord + 0.08))
    return faces


SPOILER_NAMES = {0: "boot lip", 1: "ducktail", 2: "wing on two struts", 3: "racing wing with end plates"}


def write_part(path, faces, title):
    write_obj(path, faces, title)
    text = path.read_text().replace("make_car_models.py", pathlib.Path(TOOL).name)
    path.write_text(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--shape", choices=sorted(SHAPES), help="one shape only (default: every shape)")
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "assets" / "models")
    args = parser.parse_args()
    args.out.mkdir(parents=True, exist_ok=True)
    for style, name in RIM_NAMES.items():
        write_part(args.out / f"Rim{style}.obj", rim_style(style), f"Wheel rim style {style}: {name}, in the tyre cylinder's space")
    for shape in [args.shape] if args.shape else sorted(SHAPES):
        s = SHAPES[shape]
        for item, name in ROOF_NAMES.items():
            write_part(args.out / f"Roof{item}_{shape}.obj", roof_part(s, item), f"Roof {item} ({shape}): {name}, in car metres")
        for item, name in SPOILER_NAMES.items():
            write_part(args.out / f"Spoiler{item}_{shape}.obj", spoiler_part(s, item), f"Spoiler {item} ({shape}): {name}, in car metres")


if __name__ == "__main__":
    main()
