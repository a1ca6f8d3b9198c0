#!/usr/bin/env python3
"""Writes the obstacle templates content/Resources/Prefabs/Obstacle*.json: a wall of 3 x 3
cubes ("Obstacle"), a 2 x 2 x 2 block ("ObstacleCube") and a pair of spheres
("ObstacleSphere"). Every block is a unit shape with its own rigid body; the obstacle's view
lays them out when it is linked, so the template positions are only a starting point."""

import json
from pathlib import Path

PREFABS = Path(__file__).resolve().parents[2] / "content" / "Resources" / "Prefabs"
KINDS = {
    "Obstacle": (0, 9, "Box"),
    "ObstacleCube": (1, 8, "Box"),
    "ObstacleSphere": (2, 2, "Sphere"),
}


def block(i, mesh):
    # Two tones, alternating, so the blocks of a wall read apart.
    material = "Materials/Course/Obstacle" if i % 2 == 0 else "Materials/Course/ObstacleAlt"
    collider = ({"type": "BoxCollider"} if mesh == "Box"
                else {"type": "SphereCollider", "fields": {"radius": 0.5}})
    return {
        "name": f"Block{i}",
        "layer": "Obstacle",
        "components": [
            {"type": "MeshRenderer",
             "fields": {"mesh": mesh, "material": material, "castBlobShadow": True}},
            collider,
            {"type": "RigidBody", "fields": {"mass": 1.0, "isKinematic": True}},
            {"type": "ObstacleBlockCollider"},
        ],
    }


def template(name, kind, count, mesh):
    return {
        "name": name,
        "layer": "Obstacle",
        "components": [
            {"type": "ObstacleViewController",
             "fields": {"gameElementType": "OBSTACLE", "obstacleData": {"obstacleType": kind}}},
            {"type": "RigidBody", "fields": {"isKinematic": True}},
        ],
        "children": [block(i, mesh) for i in range(count)],
    }


def main():
    for name, (kind, count, mesh) in KINDS.items():
        (PREFABS / f"{name}.json").write_text(json.dumps(template(name, kind, count, mesh), indent=1) + "\n")


if __name__ == "__main__":
    main()
