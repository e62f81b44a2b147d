"""The cars other than the default one, as templates over the base car (assets/templates/Car.json).

Each car names its shape (make_car_models.SHAPES: length, width, axle positions) and adds what
the shape does not say: its track and wheel size, and how it drives (mass, engine power,
brakes, gears, steering lock, top speed) with the upgrade tables of its ten steps. The
template moves every part of the base car that sits on the body's skin (lamps, plates,
indicators, the bumper markers, the parking detector's corners, the coupling trigger) to the
shape's measures, so the game reads each car's dimensions from its own template.

The car numbers follow the garage's list, cheapest first: car 0 is the saloon every player
owns (Car.json itself), car 1 the sports car (numbered 1 before the other cars came, so the
cars players already bought keep their number), then the dearer ones.
"""
import json
import math

import make_car_models as models

BASE_SUSPENSION = {"spring": 35000, "damper": 4500}   # the base car's, for its 1200 kg
BASE_MASS = 1200

CARS = [
    dict(name="Car", shape="saloon", car_id=0, paint="CarPaint", half_track=0.85, wheel_radius=0.35,
         mass=1200, engine=3000, brake=1400, steer=43, speed=74, gears=[0.15, 0.13, 0.11, 0.1, 0.09, 0.08, 0.07, 0.06, 0.055, 0.05],
         engine_step=150, speed_step=2, brake_step=100),
    dict(name="CarSport", shape="sports", car_id=1, paint="CarPaintSport", half_track=0.87, wheel_radius=0.36,
         mass=1150, engine=4200, brake=1700, steer=36, speed=86, gears=[0.16, 0.14, 0.12, 0.105, 0.095, 0.085, 0.075, 0.065],
         engine_step=220, speed_step=2.5, brake_step=120),
    dict(name="CarHatchback", shape="hatchback", car_id=2, paint="CarPaintHatchback", half_track=0.82, wheel_radius=0.32,
         mass=980, engine=2300, brake=1200, steer=47, speed=70, gears=[0.15, 0.12, 0.1, 0.085, 0.075, 0.065],
         engine_step=120, speed_step=2, brake_step=90),
    dict(name="CarEstate", shape="estate", car_id=3, paint="CarPaintEstate", half_track=0.85, wheel_radius=0.35,
         mass=1380, engine=3300, brake=1550, steer=41, speed=76, gears=[0.15, 0.13, 0.11, 0.1, 0.09, 0.08, 0.07, 0.06],
         engine_step=160, speed_step=2, brake_step=110),
    dict(name="CarPickup", shape="pickup", car_id=4, paint="CarPaintPickup", half_track=0.88, wheel_radius=0.40,
         mass=1750, engine=4200, brake=2000, steer=37, speed=72, gears=[0.16, 0.13, 0.11, 0.095, 0.08, 0.07],
         engine_step=210, speed_step=2, brake_step=140),
    dict(name="CarVan", shape="van", car_id=5, paint="CarPaintVan", half_track=0.9, wheel_radius=0.38,
         mass=2100, engine=3900, brake=2300, steer=40, speed=66, gears=[0.15, 0.13, 0.11, 0.095, 0.08],
         engine_step=200, speed_step=1.5, brake_step=150),
]

WHEELS = [("FrontLeft", "WheelFL", -1, 1), ("FrontRight", "WheelFR", 1, 1),
          ("RearLeft", "WheelRL", -1, -1), ("RearRight", "WheelRR", 1, -1)]
COLLIDER_Y, WHEEL_Y = -0.15, models.WHEEL_Y


def r3(v):
    return [round(x, 3) for x in v]


def ladder(first, step):
    """An upgrade table: the car's own value, then ten steps up."""
    return [round(first + step * i, 2) if isinstance(step, float) else first + step * i for i in range(11)]


def pane(name, a, b, x, half_width, lean_deg=0.0):
    """A flat window of dark glass from (z, y) a to b on the cabin's skin, at x, lying a
    little proud of it."""
    (za, ya), (zb, yb) = a, b
    length = math.hypot(zb - za, yb - ya)
    tilt = math.degrees(math.atan2(zb - za, yb - ya))   # from upright, leaning back toward -z
    scale = [0.02, length, 2 * half_width] if x else [2 * half_width, length, 0.02]
    rotation = [tilt, 0, lean_deg] if not x else [0, 0, lean_deg]
    return {"name": name, "transform": {"position": r3([x, (ya + yb) / 2, (za + zb) / 2]), "rotation": r3(rotation),
                                        "scale": r3(scale)},
            "components": [{"type": "MeshRenderer", "mesh": "box", "material": "GlassDark"}]}


def cab_windows(shape):
    """A painted cab's windscreen, rear window and side windows, on the cabin's profile
    (make_car_models.cabin_profile): base at the bonnet and boot, roof inset from the sides."""
    w = shape["width"] / 2
    base_f, base_r = (shape["screen"], shape["bonnet"] - 0.04), (shape["rear_screen"], shape["boot"] - 0.04)
    roof_f, roof_r = (shape["roof_front"], shape["roof"]), (shape["roof_back"], shape["roof"])
    lift = lambda p, q, t: (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
    screen = pane("Windscreen", lift(base_f, roof_f, 0.1), lift(base_f, roof_f, 0.92), 0, w - 0.3)
    screen["transform"]["position"][2] = round(screen["transform"]["position"][2] + 0.012, 3)
    rear = pane("RearWindow", lift(base_r, roof_r, 0.45), lift(base_r, roof_r, 0.92), 0, w - 0.32)
    rear["transform"]["position"][2] = round(rear["transform"]["position"][2] - 0.012, 3)
    # The side window: the upper part of the cab door, behind the windscreen pillar.
    low_y, high_y = shape["bonnet"] + 0.12, shape["roof"] - 0.08
    inset = lambda y: 0.12 + 0.12 * (y - (shape["bonnet"] - 0.04)) / (shape["roof"] - shape["bonnet"] + 0.04)
    side_x = w - inset((low_y + high_y) / 2) + 0.012
    lean = math.degrees(math.atan2(0.12, shape["roof"] - shape["bonnet"] + 0.04))
    front_z = shape["roof_front"] - 0.1
    back_z = max(shape["roof_back"] + 0.15, front_z - 1.0)
    sides = []
    for name, sign in (("SideWindowL", -1), ("SideWindowR", 1)):
        p = pane(name, (0, low_y), (0, high_y), sign * side_x, (front_z - back_z) / 2, -sign * lean)
        p["transform"]["position"][2] = round((front_z + back_z) / 2, 3)
        sides.append(p)
    return [screen, rear] + sides


def overrides(car):
    shape = models.SHAPES[car["shape"]]
    body_box, cabin_box, suffix = models.boxes_of(car["shape"])
    half_l, half_w, axle, t, r = shape["length"] / 2, shape["width"] / 2, shape["axle"], car["half_track"], car["wheel_radius"]
    head_y = min(0.30, shape["nose"] - 0.08)
    tail_y = min(0.30, shape["tail"] - 0.08)
    share = car["mass"] / BASE_MASS
    out = [
        {"component": "Rigidbody", "fields": {"mass": car["mass"]}},
        {"component": "VehicleController2017",
         "fields": {"enginePower": car["engine"], "brakePower": car["brake"], "gearsPower": car["gears"],
                    "numberOfGears": len(car["gears"]), "maxSteer": car["steer"], "maxSpeed": car["speed"]}},
        {"component": "UpgradeLoader",
         "fields": {"CarID": car["car_id"], "enginePower": ladder(car["engine"], car["engine_step"]),
                    "maxSpeed": ladder(car["speed"], float(car["speed_step"])),
                    "brakeUpgrade": ladder(car["brake"], car["brake_step"])}},
        {"path": "Body", "transform": {"position": r3(body_box[0]), "scale": r3(body_box[1])},
         "component": "MeshRenderer", "fields": {"mesh": f"CarBody{suffix}.obj", "material": car["paint"]}},
        {"path": "Cabin", "transform": {"position": r3(cabin_box[0]), "scale": r3(cabin_box[1])},
         "component": "MeshRenderer",
         "fields": {"mesh": f"CarCabin{suffix}.obj", **({"enabled": False} if shape.get("painted_cab") else {})}},
    ]
    if shape.get("painted_cab"):   # the cab is drawn by the body; the cabin keeps its collider
        out.append({"children": cab_windows(shape)})
    spring = {"spring": round(BASE_SUSPENSION["spring"] * share), "damper": round(BASE_SUSPENSION["damper"] * share),
              "targetPosition": 0.5}
    for collider, model, side, end in WHEELS:
        out.append({"path": f"WheelColliders/{collider}", "transform": {"position": r3([side * t, COLLIDER_Y, end * axle])},
                    "component": "WheelCollider", "fields": {"radius": r, "suspensionSpring": spring}})
        out.append({"path": model, "transform": {"position": r3([side * t, WHEEL_Y, end * axle])}})
        for part in ("Tyre", "Rim"):
            out.append({"path": f"{model}/{part}", "transform": {"scale": r3([2 * r, 0.125, 2 * r])}})
    places = {
        "HeadLampL": [-(half_w - 0.32), head_y, half_l + 0.015], "HeadLampR": [half_w - 0.32, head_y, half_l + 0.015],
        "Grille": [0, head_y - 0.08, half_l + 0.018],
        "PlateFront": [0, 0.1, half_l + 0.03], "PlateRear": [0, 0.12, -(half_l + 0.035)],
        "BrakeLightL": [-(half_w - 0.3), tail_y, -(half_l + 0.01)], "BrakeLightR": [half_w - 0.3, tail_y, -(half_l + 0.01)],
        "ReverseLensL": [-0.3, tail_y, -(half_l + 0.01)], "ReverseLensR": [0.3, tail_y, -(half_l + 0.01)],
        "ReverseLightL": [-0.3, tail_y, -(half_l + 0.016)], "ReverseLightR": [0.3, tail_y, -(half_l + 0.016)],
        "IndicatorLeft": [-(half_w + 0.02), 0.3, 0], "IndicatorRight": [half_w + 0.02, 0.3, 0],
        "Front": [0, 0.15, half_l - 0.1], "Back": [0, 0.15, -(half_l - 0.1)],
        "Connect_Trigger": [0, 0, -(half_l + 0.25)],
    }
    for path, at in places.items():
        out.append({"path": path, "transform": {"position": r3(at)}})
    out.append({"path": "Neon", "transform": {"scale": r3([shape["width"] - 0.2, 0.01, shape["length"] - 0.6])},
                "component": "MeshRenderer", "fields": {"material": "Neon" + car["name"][3:]}})
    corners = [(-1, 1), (1, 1), (-1, -1), (1, -1)]   # in the base car's order
    for k, (side, end) in enumerate(corners):
        out.append({"path": "Parking", "component": "BoxCollider", "index": k,
                    "fields": {"center": r3([side * half_w, 0, end * half_l])}})
    return out


def dumps(value, indent=0):
    """JSON as a person writes it: short lists and objects on one line."""
    flat = json.dumps(value)
    pad = "  " * indent
    if len(flat) + len(pad) <= 110 or not isinstance(value, (list, dict)):
        return flat
    inner = "  " * (indent + 1)
    if isinstance(value, list):
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    return "{\n" + ",\n".join(f"{inner}{json.dumps(k)}: {dumps(v, indent + 1)}" for k, v in value.items()) + "\n" + pad + "}"


def write_template(car, folder):
    document = {"generated": "by tools/models/make_car_models.py from tools/models/car_templates.py; do not edit",
                "schemaVersion": 1,
                "object": {"name": car["name"], "template": "Car", "overrides": overrides(car)}}
    (folder / f"{car['name']}.json").write_text(dumps(document) + "\n")
