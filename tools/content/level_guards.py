#!/usr/bin/env python3
"""Places the main enemy's guards in the four level templates.

Past the finish line of every level the main enemy stands with guards in front of it, each
an enemy with a crowd of its own, so the final fight grows level by level. The guards are
spawn points before the main enemy's (which stays the last child). Re-running replaces them.
"""
import json
import pathlib

LEVELS = pathlib.Path(__file__).resolve().parents[2] / "content/Resources/Levels"

# Per level: (x, z) of each guard, nearest the finish line first.
GUARDS = {
    1: [(0.0, 624.0)],
    2: [(-2.5, 690.0), (2.5, 705.0)],
    3: [(0.0, 800.0), (-2.5, 815.0), (2.5, 830.0)],
    4: [(0.0, 905.0), (-2.5, 920.0), (2.5, 935.0), (0.0, 950.0)],
}


def place(level: int, guards: list[tuple[float, float]]) -> None:
    path = LEVELS / f"Level{level}.json"
    root = json.loads(path.read_text())
    spawns = next(c for c in root["children"] if c["name"] == "SpawnPoints")
    kids = [c for c in spawns["children"] if not c["name"].startswith("Guard")]
    main = kids.pop()
    assert main["name"] == "MainEnemy", path
    y = main["position"][1]
    for i, (x, z) in enumerate(guards, start=1):
        kids.append({"name": f"Guard{i}", "position": [x, y, z]})
    kids.append(main)
    spawns["children"] = kids
    path.write_text(json.dumps(root, indent=1) + "\n")


if __name__ == "__main__":
    for number, spots in GUARDS.items():
        place(number, spots)
