#!/usr/bin/env python3
"""Draws the sprites of the menus (standard library only).

    python3 assets/textures/make_menu_sprites.py

writes MenuButton, MenuPanel, Disc, Ring, Pill, Bar, Chevron, Padlock, Spinner, Star and Coin .png next to
this file. Shapes are sampled 4x4 per pixel for smooth edges and keep a transparent border
(MARGIN). White parts take the colour of the Image that shows them, so one button sprite
serves every button colour.
"""
import math
import os

from make_driving_control_sprites import MARGIN, WHITE, render, rounded_rect, segment_distance

HERE = os.path.dirname(os.path.abspath(__file__))


def button(x, y):
    # A wide rounded bar; a faint band along the top edge gives it a little depth.
    w, h = 512, 128
    if not rounded_rect(x - MARGIN, y - MARGIN, w - 2 * MARGIN, h - 2 * MARGIN, 40):
        return None
    shade = 1.0 if y < h * 0.5 else 0.9 + 0.1 * (h - y) / (h * 0.5)
    return (shade, shade, shade, 1.0)


def panel(x, y):
    w = h = 512
    if not rounded_rect(x - MARGIN, y - MARGIN, w - 2 * MARGIN, h - 2 * MARGIN, 36):
        return None
    return WHITE + (1.0,)


def disc(x, y):
    r = 64 - MARGIN
    return WHITE + (1.0,) if math.hypot(x - 64, y - 64) <= r else None


def ring(x, y):
    d = math.hypot(x - 64, y - 64)
    return WHITE + (1.0,) if 64 - MARGIN - 9 <= d <= 64 - MARGIN else None


def pill(x, y):
    w, h = 256, 128
    return WHITE + (1.0,) if rounded_rect(x - MARGIN, y - MARGIN, w - 2 * MARGIN, h - 2 * MARGIN, h / 2 - MARGIN) else None


def bar(x, y):
    # A thin rounded bar for sliders and meters, drawn at about its own height.
    w, h = 512, 32
    return WHITE + (1.0,) if rounded_rect(x - MARGIN, y - MARGIN, w - 2 * MARGIN, h - 2 * MARGIN, h / 2 - MARGIN) else None


def chevron(x, y):
    # A right-pointing chevron in a dark disc; turned half a turn it points left.
    d = math.hypot(x - 64, y - 64)
    if d > 64 - MARGIN:
        return None
    if segment_distance(x, y, 52, 34, 80, 64) <= 8 or segment_distance(x, y, 80, 64, 52, 94) <= 8:
        return WHITE + (1.0,)
    return (0.08, 0.09, 0.11, 0.72)


def padlock(x, y):
    # Shackle: the upper half of a ring; body: a rounded block with a keyhole.
    body = rounded_rect(x - 26, y - 58, 76, 58, 10)
    hole = math.hypot(x - 64, y - 80) <= 8 or (abs(x - 64) <= 4 and 80 <= y <= 98)
    if body:
        return None if hole else WHITE + (1.0,)
    d = math.hypot(x - 64, y - 58)
    if y <= 58 and 20 <= d <= 32:
        return WHITE + (1.0,)
    if 58 < y < 62 and (32 <= x <= 44 or 84 <= x <= 96):
        return WHITE + (1.0,)
    return None


def spinner(x, y):
    # Three quarters of a ring whose alpha fades towards the tail, as the device's own
    # busy wheel; the bright head leads when the sprite turns clockwise.
    d = math.hypot(x - 64, y - 64)
    if not 40 <= d <= 58:
        return None
    angle = (math.degrees(math.atan2(x - 64, 64 - y)) + 360) % 360   # 0 at the top, clockwise
    if angle > 300:
        return None
    return WHITE + (0.15 + 0.85 * angle / 300,)


def star(x, y):
    # A five-pointed star: inside when the point lies within the polygon of ten corners.
    cx, cy, outer, inner = 64, 66, 64 - MARGIN, 26
    corners = []
    for k in range(10):
        a = math.radians(-90 + 36 * k)
        r = outer if k % 2 == 0 else inner
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    inside = False
    for i in range(10):
        (x1, y1), (x2, y2) = corners[i], corners[(i + 1) % 10]
        if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
            inside = not inside
    return WHITE + (1.0,) if inside else None


def coin(x, y):
    # A disc with a darker rim and a raised inner ring, tinted gold by its Image.
    d = math.hypot(x - 64, y - 64)
    if d > 64 - MARGIN:
        return None
    if d > 52 or 36 <= d <= 42:
        return (0.78, 0.78, 0.78, 1.0)
    return WHITE + (1.0,)


if __name__ == "__main__":
    os.chdir(HERE)
    render("MenuButton", 512, 128, button)
    render("MenuPanel", 512, 512, panel)
    render("Disc", 128, 128, disc)
    render("Ring", 128, 128, ring)
    render("Pill", 256, 128, pill)
    render("Bar", 512, 32, bar)
    render("Chevron", 128, 128, chevron)
    render("Padlock", 128, 128, padlock)
    render("Spinner", 128, 128, spinner)
    render("Star", 128, 128, star)
    render("Coin", 128, 128, coin)
