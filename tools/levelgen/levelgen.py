#!/usr/bin/env python3
"""Writes the level templates content/Resources/Levels/Level<N>.json and their level data
files content/Resources/LevelData/leveldata<N>.txt (the obstacles) from levels.py, with each
level's look and course materials from looks.py.

  tools/levelgen/levelgen.py            write every level
  tools/levelgen/levelgen.py --check    fail when a written file differs from the layout
  tools/levelgen/levelgen.py --report   print the checks' numbers (play time, landings)

Every layout is played through by a few scripted players (course_sim.py) before it is
written: each must reach the finish line without falling, and the finish must come between
20 and 40 seconds after the start for the reference player. Air rings are placed on the
reference player's path, so a press shortly before a gap swings through them.

Rings are copies of the Prefabs/MRing template with their own value: a nested template can
only override its root's name and transform, not a component field.
"""

import argparse
import copy
import json
import sys
from pathlib import Path

sys.dont_write_bytecode = True  # keep the source folder clean

from course_sim import Bot, Course, simulate, swings
from levels import LEVELS, PLATFORM_WIDTH
from looks import look_components, material_path, material_texts

ROOT = Path(__file__).resolve().parents[2]
RESOURCES = ROOT / "content" / "Resources"
KILL_DROP = 25.0
PLATFORM_THICKNESS = 3.0
RINGS_PARENT = "Multipliers"
RING_HEIGHT = 3.2  # ring centre above the platform top: the box reaches the ground
REFERENCE = Bot(press_lead=8.0, release_angle=0.0)
PLAYERS = {
    "reference": REFERENCE,
    "early press, late release": Bot(press_lead=14.0, release_angle=-20.0),
    "late press": Bot(press_lead=3.0, release_angle=5.0),
    "presses on landing": Bot(press_lead=None, release_angle=0.0),
}


def r(v):
    """Rounds for stable, readable output."""
    v = round(float(v), 3)
    return 0.0 if v == 0 else v


def vec(*values):
    return [r(v) for v in values]


def platform_at(layout, z):
    for p in layout["platforms"]:
        if p.z0 <= z <= p.z1:
            return p
    return None


def top_at(layout, z, what):
    p = platform_at(layout, z)
    if p is None:
        raise ValueError(f"{what} at z {z} is not over a platform")
    return p.top


def ground_nodes(layout, number):
    nodes = []
    for i, p in enumerate(layout["platforms"]):
        length = p.z1 - p.z0
        centre = (p.z0 + p.z1) / 2.0
        material = material_path(number, "Ground" if i % 2 == 0 else "GroundAlt")
        edges = []
        for side, x in (("L", -1), ("R", 1)):
            edges.append({
                "name": f"Edge{side}",
                "position": vec(x * 0.5 - x * 0.02, 0.5 + 0.12 / PLATFORM_THICKNESS, 0),
                "scale": vec(0.04, 0.24 / PLATFORM_THICKNESS, 1),
                "components": [{"type": "MeshRenderer",
                                "fields": {"mesh": "Box", "material": material_path(number, "Edge")}}],
            })
        nodes.append({
            "name": f"Ground{i + 1:02d}",
            "layer": "Ground",
            "position": vec(0, p.top - PLATFORM_THICKNESS / 2.0, centre),
            "scale": vec(PLATFORM_WIDTH, PLATFORM_THICKNESS, length),
            "components": [
                {"type": "MeshRenderer", "fields": {"mesh": "Box", "material": material}},
                {"type": "BoxCollider"},
            ],
            "children": edges,
        })
    return nodes


OBSTACLE_TYPES = {"wall": 0, "cube": 1, "spheres": 2}
SPACING = 1.01  # of the obstacle view's layout


def footprint(shape, x, z, s):
    """(centre x, centre z, size x, size z) of an obstacle's blocks on the ground."""
    if shape == "wall":
        return (x, z, (2 * SPACING + 1) * s, s)
    if shape == "cube":
        return (x, z + 0.5 * SPACING * s, (SPACING + 1) * s, (SPACING + 1) * s)
    return (x, z, s, s)


def obstacle_record(layout, shape, x, z, s):
    """The obstacle's record as the game writes it: the root's world position, angles, scale."""
    top = top_at(layout, z, "an obstacle")
    if shape == "wall":
        root = (x, top + s, z)
    elif shape == "cube":
        # The layout puts the blocks at x -1.01 s and 0 from the root.
        root = (x + 0.5 * SPACING * s, top + s, z)
    else:
        root = (x, top + 0.5 * s, z)
    def v(a, b, c):
        return {"x": r(a), "y": r(b), "z": r(c)}
    return {"gameElementType": 6, "obstacleType": OBSTACLE_TYPES[shape], "pathDistance": r(z),
            "position": v(*root), "angles": v(0, 0, 0), "scale": v(s, s, s), "movementType": 0,
            "oscillationDistance": 0.0, "oscillationDirection": v(1, 0, 0), "movementSpeed": 0.0,
            "rotationPoint": v(0, 0, 0), "rotationSpeed": 0.0, "activationDistance": 120.0}


def level_data_text(layout):
    records = [obstacle_record(layout, *o) for o in layout["obstacles"]]
    return json.dumps({"puddles": [], "obstacles": records}, separators=(",", ":"))


def element_nodes(layout):
    nodes = []
    for i, (key, x, z, height) in enumerate(layout["elements"]):
        top = top_at(layout, z, key)
        nodes.append({"name": f"{key}{i + 1:02d}", "position": vec(x, top + height, z),
                      "components": [{"type": "LevelElementSpot", "fields": {"key": key}}]})
    return nodes


def rebase_refs(node, prefix):
    """References in a template start at its file's root: a copied subtree's references get
    the path of the copy in front."""
    def rebase(value):
        if isinstance(value, dict):
            if "ref" in value:
                value["ref"] = prefix + ("/" + value["ref"] if value["ref"] else "")
            for v in value.values():
                rebase(v)
        elif isinstance(value, list):
            for v in value:
                rebase(v)
    for component in node.get("components", []):
        rebase(component.get("fields", {}))
    for child in node.get("children", []):
        rebase_refs(child, prefix)


def repoint_rings(node, number):
    for component in node.get("components", []):
        fields = component.get("fields", {})
        if component["type"] == "MeshRenderer" and fields.get("material") == "Materials/Course/Ring":
            fields["material"] = material_path(number, "Ring")
    for child in node.get("children", []):
        repoint_rings(child, number)


def ring_node(ring_template, name, position, value):
    node = copy.deepcopy(ring_template)
    node["name"] = name
    node["position"] = vec(*position)
    for component in node.get("components", []):
        if component["type"] == "MultiplierViewController":
            component.setdefault("fields", {})["multiplierValue"] = int(value)
    rebase_refs(node, RINGS_PARENT + "/" + name)
    return node


def air_ring_positions(layout, course):
    run = simulate(course, REFERENCE, start_top=layout["platforms"][0].top,
                   finish_z=layout["finish_z"], stop_z=layout["finish_z"])
    out = []
    swing_list = swings(run)
    for number, x, value in layout["air_rings"]:
        if number >= len(swing_list):
            raise ValueError(f"the reference player swings only {len(swing_list)} times")
        z, y = min(swing_list[number], key=lambda p: p[1])
        out.append(((x, y + 1.0, z), value))
    return out


def check_layout(number, layout, course):
    finish_z = layout["finish_z"]
    top_at(layout, finish_z, "the finish line")
    top_at(layout, layout["main_enemy_z"], "the main enemy")
    final = layout["platforms"][-1]
    if not final.z0 < finish_z < layout["main_enemy_z"] < final.z1 - 60:
        raise ValueError("the finish line, the main enemy and the end of the last platform "
                         "must follow each other on the last platform")
    blocks = [footprint(*o) for o in layout["obstacles"]]
    for _, x, z, _ in layout["obstacles"]:
        top_at(layout, z, "an obstacle")
    for x, z in layout["enemies"]:
        top_at(layout, z, "an enemy")
        for bx, bz, bsx, bsz in blocks:
            if abs(bz - z) < bsz / 2 + 6:
                raise ValueError(f"enemy at z {z} stands in the block at z {bz}")
    for x, z, _ in layout["ground_rings"]:
        top_at(layout, z, "a ring")
        for bx, bz, bsx, bsz in blocks:
            if abs(bz - z) < bsz / 2 + 2 and abs(bx - x) < bsx / 2 + 3.5:
                raise ValueError(f"ring at z {z} overlaps the block at z {bz}")
    results = {}
    for label, bot in PLAYERS.items():
        run = simulate(course, bot, start_top=layout["platforms"][0].top, finish_z=finish_z,
                       stop_z=finish_z + 1)
        if run.fell or run.finish_time is None:
            raise ValueError(f"level {number}: the '{label}' player does not reach the finish "
                             f"({run.events[-3:]})")
        results[label] = run
    reference_time = results["reference"].finish_time
    if not 20.0 <= reference_time <= 40.0:
        raise ValueError(f"level {number}: the reference player needs {reference_time:.1f} s")
    return results


def check_rings_apart(rings):
    """Rings may not touch: a crowd passing one would be counted in the other's box."""
    for i, a in enumerate(rings):
        for b in rings[i + 1:]:
            d = [abs(p - q) for p, q in zip(a["position"], b["position"])]
            if d[2] < 6.0 and d[0] < 7.0 and d[1] < 7.0:
                raise ValueError(f"{a['name']} at {a['position']} touches {b['name']} at {b['position']}")


def build_level(number, layout, ring_template):
    top0 = layout["platforms"][0].top
    course = Course(layout["platforms"], top0 - KILL_DROP)
    results = check_layout(number, layout, course)

    spawn = [{"name": "Player", "position": vec(0, top0 + 0.5, 0)}]
    for i, (x, z) in enumerate(layout["enemies"]):
        spawn.append({"name": f"Enemy{i + 1}",
                      "position": vec(x, top_at(layout, z, "an enemy") + 0.5, z)})
    main_z = layout["main_enemy_z"]
    for i, (x, z) in enumerate(layout["guards"]):
        spawn.append({"name": f"Guard{i + 1}",
                      "position": vec(x, top_at(layout, z, "a guard") + 0.5, z)})
    spawn.append({"name": "MainEnemy", "position": vec(0, top_at(layout, main_z, "") + 0.5, main_z)})

    rings = []
    for x, z, value in layout["ground_rings"]:
        rings.append(ring_node(ring_template, f"Ring{len(rings) + 1:02d}",
                               (x, top_at(layout, z, "a ring") + RING_HEIGHT, z), value))
    for position, value in air_ring_positions(layout, course):
        rings.append(ring_node(ring_template, f"Ring{len(rings) + 1:02d}", position, value))

    check_rings_apart(rings)
    for ring in rings:
        repoint_rings(ring, number)

    finish_top = top_at(layout, layout["finish_z"], "the finish line")
    tree = {
        "name": f"Level{number}",
        "components": [
            {"type": "LevelViewController",
             "fields": {"spawnPoints": {"ref": "SpawnPoints"}, "endPoint": {"ref": "EndPoint"},
                        "multipliersParent": {"ref": RINGS_PARENT}}},
            {"type": "LevelKillHeight", "fields": {"killHeight": r(top0 - KILL_DROP)}},
        ] + look_components(number, max(p.z1 for p in layout["platforms"])),
        "children": [
            {"name": "SpawnPoints", "children": spawn},
            {"name": "EndPoint", "position": vec(0, finish_top, layout["finish_z"])},
            {"name": RINGS_PARENT, "children": rings},
            {"name": "Course", "children": ground_nodes(layout, number)},
            {"name": "Elements", "children": element_nodes(layout)},
        ],
    }
    return tree, level_data_text(layout), results


def render(tree):
    return json.dumps(tree, indent=1) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true")
    parser.add_argument("--report", action="store_true")
    args = parser.parse_args()
    ring_template = json.loads((RESOURCES / "Prefabs" / "MRing.json").read_text())
    out_dir = RESOURCES / "Levels"
    stale = []
    for number, layout in sorted(LEVELS.items()):
        tree, data_text, results = build_level(number, layout, ring_template)
        text = render(tree)
        path = out_dir / f"Level{number}.json"
        data_path = RESOURCES / "LevelData" / f"leveldata{number}.txt"
        if args.report:
            for label, run in results.items():
                presses = sum(1 for e in run.events if e[0] == "press")
                print(f"Level{number} {label:28s} finish {run.finish_time:5.1f} s, "
                      f"{presses} presses")
        materials = {RESOURCES / (key + ".json"): body
                     for key, body in material_texts(number).items()}
        if args.check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
            if not data_path.exists() or data_path.read_text() != data_text:
                stale.append(data_path)
            for material, body in materials.items():
                if not material.exists() or material.read_text() != body:
                    stale.append(material)
            continue
        for material, body in materials.items():
            material.parent.mkdir(parents=True, exist_ok=True)
            material.write_text(body)
        out_dir.mkdir(parents=True, exist_ok=True)
        path.write_text(text)
        data_path.parent.mkdir(parents=True, exist_ok=True)
        data_path.write_text(data_text)
    if stale:
        print("out of date: " + ", ".join(str(p.relative_to(ROOT)) for p in stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
