#!/usr/bin/env python3
"""Draws the sprites of the on-screen driving controls (standard library only).

    python3 assets/textures/make_driving_control_sprites.py

writes SteeringWheel, SteerLeft, SteerRight, ControlPad, Pedal, TiltPhone, ReverseOff and ReverseOn
.png next to this file. Shapes are sampled 4x4 per pixel for smooth edges and keep a
transparent border (MARGIN), so no edge bleeds into the opposite one when a texture
repeats. Plain white parts take the colour of the Image that shows them.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
SAMPLES = 4
MARGIN = 2

DARK = (0.08, 0.09, 0.11)
WHITE = (1.0, 1.0, 1.0)
ORANGE = (1.0, 0.55, 0.1)


def write_png(name, width, height, pixels):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, round(c * 255))) for c in pixels[y * width + x]))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(os.path.join(HERE, name + ".png"), "wb") as f:
        f.write(png)


def render(name, width, height, shade):
    """shade(x, y) -> (r, g, b, a) or None, x and y in pixels from the top left."""
    pixels = []
    for py in range(height):
        for px in range(width):
            r = g = b = a = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    c = shade(px + (sx + 0.5) / SAMPLES, py + (sy + 0.5) / SAMPLES)
                    if c:
                        r, g, b, a = r + c[0] * c[3], g + c[1] * c[3], b + c[2] * c[3], a + c[3]
            n = SAMPLES * SAMPLES
            pixels.append((r / a, g / a, b / a, a / n) if a > 0 else (0, 0, 0, 0))
    write_png(name, width, height, pixels)


def rounded_rect(x, y, w, h, radius):
    qx = abs(x - w / 2) - (w / 2 - radius)
    qy = abs(y - h / 2) - (h / 2 - radius)
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - radius <= 0


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def in_triangle(px, py, a, b, c):
    def side(p, q, r):
        return (p[0] - r[0]) * (q[1] - r[1]) - (q[0] - r[0]) * (p[1] - r[1])
    s1, s2, s3 = side((px, py), a, b), side((px, py), b, c), side((px, py), c, a)
    return not ((s1 < 0 or s2 < 0 or s3 < 0) and (s1 > 0 or s2 > 0 or s3 > 0))


def steering_wheel(x, y):
    size = 256
    cx = cy = size / 2
    d = math.hypot(x - cx, y - cy)
    if d > cx - MARGIN:
        return None
    if 100 <= d <= 124:
        # A marker at the top of the rim shows how far the wheel is turned.
        if y < cy and abs(x - cx) < 9:
            return ORANGE + (1.0,)
        return WHITE + (1.0,)
    if d <= 24:
        return WHITE + (1.0,)
    for ex, ey in ((cx - 110, cy), (cx + 110, cy), (cx, cy + 110)):
        if segment_distance(x, y, cx, cy, ex, ey) <= 11:
            return WHITE + (1.0,)
    # Opaque, so the steer buttons it covers do not show through.
    return DARK + (1.0,)


def steer_button(pointing_left):
    def shade(x, y):
        w, h = 128, 256
        # Half of a disc whose centre lies on the side facing the other button.
        cx = w - MARGIN if pointing_left else MARGIN
        if abs(x - cx) > w - 2 * MARGIN or (x - cx > 0) == pointing_left:
            return None
        if math.hypot(x - cx, y - h / 2) > w - 2 * MARGIN:
            return None
        tip = 26 if pointing_left else w - 26
        base = 92 if pointing_left else w - 92
        if in_triangle(x, y, (tip, h / 2), (base, h / 2 - 40), (base, h / 2 + 40)):
            return WHITE + (1.0,)
        return DARK + (0.8,)
    return shade


def pad(x, y, w, h, radius):
    """The shape inside the margin, and whether the point lies inside its 5-pixel border."""
    m = MARGIN
    return rounded_rect(x - m, y - m, w - 2 * m, h - 2 * m, radius), \
        rounded_rect(x - m - 5, y - m - 5, w - 2 * m - 10, h - 2 * m - 10, radius - 5)


def control_pad(x, y):
    shape, inner = pad(x, y, 128, 128, 26)
    if not shape:
        return None
    return WHITE + ((1.0 if inner else 0.75),)


def pedal(x, y):
    w, h = 128, 192
    shape, _ = pad(x, y, w, h, 22)
    if not shape:
        return None
    # Faint grooves across the pedal, light enough for a label on top to stay readable.
    groove = 30 < y < h - 30 and 18 < x < w - 18 and int((y - 30) / 12) % 2 == 1
    return WHITE + ((0.86 if groove else 1.0),)


def tilted_phone(x, y):
    # A phone turned 20 degrees, as the player tilts it to steer.
    c, s = math.cos(math.radians(20)), math.sin(math.radians(20))
    u = (x - 64) * c + (y - 64) * s
    v = -(x - 64) * s + (y - 64) * c
    if not rounded_rect(u + 30, v + 52, 60, 104, 10):
        return None
    return DARK + (0.9,) if rounded_rect(u + 24, v + 42, 48, 76, 4) else WHITE + (1.0,)


def reverse_light(colour):
    def shade(x, y):
        shape, inner = pad(x, y, 128, 128, 26)
        if not shape:
            return None
        return colour + (0.92,) if inner else (0.75, 0.76, 0.8, 0.9)
    return shade


if __name__ == "__main__":
    render("SteeringWheel", 256, 256, steering_wheel)
    render("SteerLeft", 128, 256, steer_button(True))
    render("SteerRight", 128, 256, steer_button(False))
    render("ControlPad", 128, 128, control_pad)
    render("Pedal", 128, 192, pedal)
    render("TiltPhone", 128, 128, tilted_phone)
    render("ReverseOff", 128, 128, reverse_light((0.28, 0.29, 0.33)))
    render("ReverseOn", 128, 128, reverse_light(ORANGE))
