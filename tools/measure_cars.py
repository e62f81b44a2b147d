#!/usr/bin/env python3
"""Measures how each car of the garage drives and writes docs/cars.md.

For each car it starts the game headless (a fresh data folder of its own), buys and chooses
that car, loads the first challenge level (an open lot) and drives it through the automation
console with a player's keys, as docs/automation.md describes:

  - from rest, full throttle (Up) until the speed value (the game's speed unit, 1.75 x m/s)
    reaches 30: the time that takes, counted in the game's fixed 1/60 s frames;
  - full left lock (Left) at a walking pace, the throttle and brake keeping the speed value
    near 6: once the car has settled on its circle, the diameter of the circle its centre
    traces over one lap.

    tools/measure_cars.py [--game build/release/src/bayline] [--out docs/cars.md]
"""
import argparse
import json
import math
import os
import pathlib
import subprocess
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[1]
# The garage's cars in its order (assets/scenes/garage.json "vehicles"), with the names shown here.
CARS = [("Car", "Saloon"), ("CarSport", "Sports car"), ("CarHatchback", "Hatchback"), ("CarEstate", "Estate"),
        ("CarPickup", "Pickup"), ("CarVan", "Van")]
FRAME = 1.0 / 60.0
TARGET_SPEED = 30.0
CIRCLE_SPEED = 6.0


class Console:
    """The game's automation console over a pipe: one command, one JSON answer."""

    def __init__(self, game, data_dir):
        env = dict(os.environ, ALSOFT_DRIVERS="null")
        self.process = subprocess.Popen([game, "--headless", "--data-dir", data_dir, "--script", "-"],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                        text=True, bufsize=1, env=env)

    def __call__(self, line):
        self.process.stdin.write(line + "\n")
        self.process.stdin.flush()
        while True:
            answer = self.process.stdout.readline()
            if not answer:
                raise RuntimeError(f"the game stopped at: {line}")
            answer = answer.strip()
            if answer.startswith("{"):
                reply = json.loads(answer)
                if "error" in reply:
                    raise RuntimeError(f"{line}: {reply['error']}")
                return reply.get("value")

    def close(self):
        self.process.stdin.close()
        self.process.wait(timeout=30)


def start(console, car):
    for line in (f"set-pref int Car{car} 3", f"set-pref int CarID {car}", "set-pref int LevelID 0", "load Day_Car",
                 "frames 60"):
        console(line)


def speed(console):
    return console("get Car VehicleController2017.currentSpeed")


def position(console):
    p = console("get Car Transform.position")
    return p[0], p[2]


def time_to_speed(console):
    console("key down Up")
    frames = 0
    while speed(console) < TARGET_SPEED:
        console("frames 1")
        frames += 1
        if frames > 60 * 30:
            raise RuntimeError("the car never reached the speed")
    console("key up Up")
    return frames * FRAME


def turning_circle(console):
    console("key down Left")
    held = None

    def pace():
        nonlocal held
        want = "Up" if speed(console) < CIRCLE_SPEED else "Down"
        if want != held:
            if held:
                console(f"key up {held}")
            console(f"key down {want}")
            held = want
        console("frames 1")

    for _ in range(60 * 8):   # onto the circle
        pace()
    points, heading_turned, last = [], 0.0, None
    while heading_turned < 2 * math.pi:
        pace()
        forward = console("get Car Transform.rotation")   # Euler degrees
        yaw = math.radians(forward[1])
        if last is not None:
            heading_turned += abs(math.atan2(math.sin(yaw - last), math.cos(yaw - last)))
        last = yaw
        points.append(position(console))
        if len(points) > 60 * 60:
            raise RuntimeError("the car never came round")
    return max(math.dist(a, b) for a in points for b in points[::4])


def measure(game, car):
    with tempfile.TemporaryDirectory() as data:
        console = Console(game, data)
        try:
            start(console, car)
            to30 = time_to_speed(console)
            start(console, car)
            circle = turning_circle(console)
        finally:
            console.close()
    return to30, circle


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--game", default=str(ROOT / "build" / "release" / "src" / "bayline"))
    parser.add_argument("--out", type=pathlib.Path, default=ROOT / "docs" / "cars.md")
    args = parser.parse_args()
    rows, pairs = [], set()
    for car, (template, name) in enumerate(CARS):
        to30, circle = measure(args.game, car)
        pairs.add((round(to30, 2), round(circle, 1)))
        rows.append(f"| {car} | {name} | `{template}` | {to30:.2f} s | {circle:.1f} m |")
        print(rows[-1], flush=True)
    args.out.write_text("\n".join([
        "# The cars",
        "",
        "Generated by `tools/measure_cars.py` (run `scripts/cars`); do not edit by hand.",
        "",
        "Each car driven with a player's keys on the open lot of the first challenge level, headless at",
        "the game's fixed 1/60 s frames: the time from rest to a speed value of 30 at full throttle, and",
        "the diameter of the circle the car's centre traces at full left lock at a walking pace (speed",
        "value 6). The cars' shapes and tables are in `tools/models/car_templates.py`.",
        "",
        "| Car | | Template | Rest to 30 | Turning circle |",
        "|---|---|---|---|---|",
        *rows,
        "",
    ]))
    if len(pairs) < len(CARS):
        raise SystemExit("two cars drive alike: each car needs its own pair of measures")


if __name__ == "__main__":
    main()
