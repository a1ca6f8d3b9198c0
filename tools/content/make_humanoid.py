#!/usr/bin/env python3
"""Writes the humanoid character's content: its keyframed clips, its animator controller and
the character template (skeleton, state machine, hand proxies, props and effects).

Run from the repository root: tools/content/make_humanoid.py. The files it writes are
content and are committed; edit this script and run it again rather than the files.
"""
import json
import math
import os

RES = os.path.join("content", "Resources")


def write(path, data, compact_keys=False):
    full = os.path.join(RES, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        if compact_keys:
            f.write(clip_text(data))
        else:
            json.dump(data, f, indent=1)
            f.write("\n")


def clip_text(clip):
    # One key per line: small diffs when a pose is tuned.
    out = ['{"length": %s, "loop": %s,' % (num(clip["length"]), "true" if clip["loop"] else "false")]
    tracks = clip.get("tracks", {})
    out.append(' "tracks": {')
    names = list(tracks)
    for i, bone in enumerate(names):
        keys = ", ".join("[" + ", ".join(num(v) for v in k) + "]" for k in tracks[bone])
        out.append('  "%s": [%s]%s' % (bone, keys, "," if i + 1 < len(names) else ""))
    out.append(" }" + ("," if "hips" in clip else ""))
    if "hips" in clip:
        keys = ", ".join("[" + ", ".join(num(v) for v in k) + "]" for k in clip["hips"])
        out.append(' "hips": [%s]' % keys)
    out.append("}")
    return "\n".join(out) + "\n"


def num(v):
    v = round(v, 4)
    return str(int(v)) if v == int(v) else repr(v)


def cyc(length, n, fn):
    """n evenly spaced keys over a loop of `length` (the wrap key is implied)."""
    return [[length * i / n] + list(fn(2 * math.pi * i / n)) for i in range(n)]


def clips():
    c = {}
    # Standing, breathing.
    L = 2.4
    c["Idle"] = {"length": L, "loop": True, "tracks": {
        "Spine": cyc(L, 6, lambda p: (2 + 1.5 * math.sin(p), 0, 0)),
        "Chest": cyc(L, 6, lambda p: (1 + 1.5 * math.sin(p), 0, 0)),
        "Head": cyc(L, 6, lambda p: (-2 + 2 * math.sin(p + 1), 3 * math.sin(p * 0.5), 0)),
        "ShoulderL": cyc(L, 6, lambda p: (0, 0, -2 - 1.5 * math.sin(p))),
        "ShoulderR": cyc(L, 6, lambda p: (0, 0, 2 + 1.5 * math.sin(p))),
        "UpperArmL": cyc(L, 6, lambda p: (3, 0, -8 - 2 * math.sin(p))),
        "UpperArmR": cyc(L, 6, lambda p: (3, 0, 8 + 2 * math.sin(p))),
        "LowerArmL": [[0, -14, 0, 0]], "LowerArmR": [[0, -14, 0, 0]],
        "UpperLegL": [[0, 0, 0, -3]], "UpperLegR": [[0, 0, 0, 3]],
    }}

    def run(L, leg, knee, arm, lean, bob):
        return {"length": L, "loop": True, "tracks": {
            "Hips": cyc(L, 8, lambda p: (0, -6 * math.sin(p), 0)),
            "Spine": cyc(L, 8, lambda p: (lean, 5 * math.sin(p), 0)),
            "Chest": cyc(L, 8, lambda p: (lean * 0.4, 6 * math.sin(p), 0)),
            "Head": [[0, -lean * 0.8, 0, 0]],
            "UpperLegL": cyc(L, 8, lambda p: (-leg * math.sin(p), 0, 0)),
            "UpperLegR": cyc(L, 8, lambda p: (leg * math.sin(p), 0, 0)),
            "LowerLegL": cyc(L, 8, lambda p: (15 + knee * max(0.0, math.cos(p)), 0, 0)),
            "LowerLegR": cyc(L, 8, lambda p: (15 + knee * max(0.0, -math.cos(p)), 0, 0)),
            "FootL": cyc(L, 8, lambda p: (-10 * math.sin(p), 0, 0)),
            "FootR": cyc(L, 8, lambda p: (10 * math.sin(p), 0, 0)),
            "UpperArmL": cyc(L, 8, lambda p: (arm * math.sin(p), 0, -8)),
            "UpperArmR": cyc(L, 8, lambda p: (-arm * math.sin(p), 0, 8)),
            "LowerArmL": [[0, -80, 0, 0]], "LowerArmR": [[0, -80, 0, 0]],
        }, "hips": cyc(L, 8, lambda p: (0, bob * abs(math.sin(p)) - 0.03, 0))}

    c["Run"] = run(0.6, 40, 55, 35, 10, 0.05)
    c["FastRun"] = run(0.45, 58, 90, 55, 20, 0.08)
    L = 1.0
    c["Fly"] = {"length": L, "loop": True, "tracks": {
        "Spine": [[0, 12, 0, 0]], "Chest": [[0, 6, 0, 0]], "Head": [[0, -14, 0, 0]],
        "UpperArmL": cyc(L, 6, lambda p: (-10, 0, -95 - 8 * math.sin(p))),
        "UpperArmR": cyc(L, 6, lambda p: (-10, 0, 95 + 8 * math.sin(p))),
        "LowerArmL": [[0, -10, 0, 0]], "LowerArmR": [[0, -10, 0, 0]],
        "UpperLegL": cyc(L, 6, lambda p: (10 + 6 * math.sin(p), 0, -18)),
        "UpperLegR": cyc(L, 6, lambda p: (10 - 6 * math.sin(p), 0, 18)),
        "LowerLegL": [[0, 25, 0, 0]], "LowerLegR": [[0, 25, 0, 0]],
        "FootL": [[0, 20, 0, 0]], "FootR": [[0, 20, 0, 0]],
    }}
    c["Stumble"] = {"length": 1.0, "loop": False, "tracks": {
        "Spine": [[0, 5, 0, 0], [0.25, 35, 0, 0], [0.6, 25, 0, 0], [1.0, 8, 0, 0]],
        "Chest": [[0, 0, 0, 0], [0.25, 15, 0, 0], [1.0, 2, 0, 0]],
        "Head": [[0, 0, 0, 0], [0.25, -25, 0, 0], [1.0, -5, 0, 0]],
        "UpperArmL": [[0, 0, 0, -10], [0.2, -100, 0, -40], [0.5, -60, 0, -30], [1.0, 0, 0, -10]],
        "UpperArmR": [[0, 0, 0, 10], [0.2, -110, 0, 45], [0.5, -70, 0, 30], [1.0, 0, 0, 10]],
        "LowerArmL": [[0, -15, 0, 0], [0.3, -40, 0, 0], [1.0, -15, 0, 0]],
        "LowerArmR": [[0, -15, 0, 0], [0.3, -40, 0, 0], [1.0, -15, 0, 0]],
        "UpperLegL": [[0, 0, 0, 0], [0.3, -50, 0, 0], [1.0, -5, 0, 0]],
        "LowerLegL": [[0, 0, 0, 0], [0.3, 70, 0, 0], [1.0, 10, 0, 0]],
        "UpperLegR": [[0, 0, 0, 0], [0.3, 20, 0, 0], [1.0, 0, 0, 0]],
        "LowerLegR": [[0, 0, 0, 0], [0.3, 30, 0, 0], [1.0, 5, 0, 0]],
    }, "hips": [[0, 0, 0, 0], [0.3, 0, -0.18, 0.05], [1.0, 0, -0.02, 0]]}

    L = 1.0
    c["Win_01"] = {"length": L, "loop": True, "tracks": {   # both arms up, waving, hopping
        "UpperArmL": cyc(L, 8, lambda p: (0, 0, -150 - 20 * math.sin(p))),
        "UpperArmR": cyc(L, 8, lambda p: (0, 0, 150 - 20 * math.sin(p))),
        "LowerArmL": [[0, -20, 0, 0]], "LowerArmR": [[0, -20, 0, 0]],
        "Head": cyc(L, 8, lambda p: (-10, 0, 8 * math.sin(p))),
        "UpperLegL": cyc(L, 8, lambda p: (-15 * max(0.0, math.sin(2 * p)), 0, 0)),
        "UpperLegR": cyc(L, 8, lambda p: (-15 * max(0.0, math.sin(2 * p)), 0, 0)),
        "LowerLegL": cyc(L, 8, lambda p: (30 * max(0.0, math.sin(2 * p)), 0, 0)),
        "LowerLegR": cyc(L, 8, lambda p: (30 * max(0.0, math.sin(2 * p)), 0, 0)),
    }, "hips": cyc(L, 8, lambda p: (0, 0.08 * abs(math.sin(p)), 0))}
    L = 0.8
    c["Win_02"] = {"length": L, "loop": True, "tracks": {   # right fist pumps, left hand on hip
        "UpperArmR": cyc(L, 8, lambda p: (-150 - 20 * math.sin(p), 0, 20)),
        "LowerArmR": cyc(L, 8, lambda p: (-40 - 40 * math.sin(p), 0, 0)),
        "UpperArmL": [[0, 0, 0, -40]], "LowerArmL": [[0, -100, 40, 0]],
        "Spine": cyc(L, 8, lambda p: (-5, 0, 4 * math.sin(p))),
        "Head": [[0, -15, 0, 0]],
    }}
    L = 1.2
    c["Win_03"] = {"length": L, "loop": True, "tracks": {   # a swaying dance
        "Hips": cyc(L, 8, lambda p: (0, 20 * math.sin(p), 0)),
        "Chest": cyc(L, 8, lambda p: (0, -15 * math.sin(p), 6 * math.sin(p))),
        "UpperArmL": cyc(L, 8, lambda p: (-30, 0, -90 - 30 * math.sin(2 * p))),
        "UpperArmR": cyc(L, 8, lambda p: (-30, 0, 90 - 30 * math.sin(2 * p))),
        "LowerArmL": [[0, -60, 0, 0]], "LowerArmR": [[0, -60, 0, 0]],
        "UpperLegL": cyc(L, 8, lambda p: (-25 * max(0.0, math.sin(p)), 0, 0)),
        "UpperLegR": cyc(L, 8, lambda p: (-25 * max(0.0, -math.sin(p)), 0, 0)),
        "LowerLegL": cyc(L, 8, lambda p: (45 * max(0.0, math.sin(p)), 0, 0)),
        "LowerLegR": cyc(L, 8, lambda p: (45 * max(0.0, -math.sin(p)), 0, 0)),
    }, "hips": cyc(L, 8, lambda p: (0.05 * math.sin(p), -0.04 * abs(math.sin(2 * p)), 0))}
    L = 0.9
    c["Win_04"] = {"length": L, "loop": True, "tracks": {   # jumping jacks
        "UpperArmL": cyc(L, 8, lambda p: (0, 0, -10 - 150 * (0.5 - 0.5 * math.cos(p)))),
        "UpperArmR": cyc(L, 8, lambda p: (0, 0, 10 + 150 * (0.5 - 0.5 * math.cos(p)))),
        "UpperLegL": cyc(L, 8, lambda p: (0, 0, -3 - 14 * (0.5 - 0.5 * math.cos(p)))),
        "UpperLegR": cyc(L, 8, lambda p: (0, 0, 3 + 14 * (0.5 - 0.5 * math.cos(p)))),
    }, "hips": cyc(L, 8, lambda p: (0, 0.1 * abs(math.sin(p)), 0))}

    L = 1.5
    c["Lose_01"] = {"length": L, "loop": False, "tracks": {   # head hung, shoulders down
        "Spine": [[0, 0, 0, 0], [0.8, 18, 0, 0]], "Chest": [[0, 0, 0, 0], [0.8, 12, 0, 0]],
        "Neck": [[0, 0, 0, 0], [0.8, 25, 0, 0]], "Head": [[0, 0, 0, 0], [0.8, 25, 0, 0]],
        "ShoulderL": [[0, 0, 0, 0], [0.8, 10, 0, 8]], "ShoulderR": [[0, 0, 0, 0], [0.8, 10, 0, -8]],
        "UpperArmL": [[0, 0, 0, -8], [0.8, 10, 0, -3]], "UpperArmR": [[0, 0, 0, 8], [0.8, 10, 0, 3]],
    }}
    c["Lose_02"] = {"length": L, "loop": False, "tracks": {   # down on both knees
        "UpperLegL": [[0, 0, 0, 0], [0.6, -20, 0, -4], [1.0, 0, 0, -4]],
        "UpperLegR": [[0, 0, 0, 0], [0.6, -20, 0, 4], [1.0, 0, 0, 4]],
        "LowerLegL": [[0, 0, 0, 0], [0.6, 60, 0, 0], [1.0, 90, 0, 0]],
        "LowerLegR": [[0, 0, 0, 0], [0.6, 60, 0, 0], [1.0, 90, 0, 0]],
        "FootL": [[0, 0, 0, 0], [1.0, 40, 0, 0]], "FootR": [[0, 0, 0, 0], [1.0, 40, 0, 0]],
        "Spine": [[0, 0, 0, 0], [1.0, 25, 0, 0]], "Head": [[0, 0, 0, 0], [1.0, 30, 0, 0]],
        "UpperArmL": [[0, 0, 0, -8], [1.0, -20, 0, -5]], "UpperArmR": [[0, 0, 0, 8], [1.0, -20, 0, 5]],
    }, "hips": [[0, 0, 0, 0], [0.6, 0, -0.2, 0], [1.0, 0, -0.4, -0.08]]}
    c["Lose_03"] = {"length": L, "loop": False, "tracks": {   # hands on the head
        "UpperArmL": [[0, 0, 0, -8], [0.5, -60, 0, -140]], "UpperArmR": [[0, 0, 0, 8], [0.5, -60, 0, 140]],
        "LowerArmL": [[0, -10, 0, 0], [0.5, -120, 0, 0]], "LowerArmR": [[0, -10, 0, 0], [0.5, -120, 0, 0]],
        "Head": [[0, 0, 0, 0], [0.5, 15, 0, 0], [1.0, 15, 15, 0], [1.5, 15, -10, 0]],
        "Spine": [[0, 0, 0, 0], [0.5, -8, 0, 0]],
    }}
    c["Lose_04"] = {"length": L, "loop": False, "tracks": {   # shakes the head, arms limp
        "Head": [[0, 0, 0, 0], [0.25, 10, 25, 0], [0.5, 10, -25, 0], [0.75, 10, 25, 0],
                 [1.0, 10, -25, 0], [1.25, 15, 0, 0]],
        "Spine": [[0, 0, 0, 0], [0.5, 15, 0, 0]],
        "UpperArmL": [[0, 0, 0, -8], [0.5, 5, 0, -2]], "UpperArmR": [[0, 0, 0, 8], [0.5, 5, 0, 2]],
    }}
    return c


def controller():
    names = ["Idle", "Run", "FastRun", "Fly", "Stumble"] + ["Win_0%d" % i for i in range(1, 5)] + \
            ["Lose_0%d" % i for i in range(1, 5)]
    return {"layers": [{"name": "Base", "ikPass": True, "defaultState": "Idle",
                        "states": [{"name": n, "clip": "Humanoid/" + n} for n in names]}]}


def cannon_controller():
    # The recoil is a short state that returns to rest by itself.
    return {"layers": [{"name": "Base", "defaultState": "Rest", "states": [
        {"name": "Rest"},
        {"name": "Shoot", "clip": "Humanoid/Shoot", "loop": False,
         "transitions": [{"to": "Rest", "exitTime": 1.0, "duration": 0.1}]}]}]}


# Bones: name, parent, pivot, mesh, mesh offset, mesh scale (engine/anim/character_body.cpp
# builds the same body in code).
ARM, LEG, ARMW, LEGW = 0.3, 0.42, 0.13, 0.17
BONES = [
    ("Hips", None, [0, 0.9, 0], "Capsule", [0, 0.02, 0], [0.38, 0.12, 0.26]),
    ("Spine", "Hips", [0, 0.05, 0], "Capsule", [0, 0.13, 0], [0.4, 0.16, 0.27]),
    ("Chest", "Spine", [0, 0.25, 0], "Capsule", [0, 0.14, 0], [0.46, 0.2, 0.3]),
    ("Neck", "Chest", [0, 0.34, 0], "Capsule", [0, 0.04, 0], [0.12, 0.06, 0.12]),
    ("Head", "Neck", [0, 0.08, 0], "Sphere", [0, 0.16, 0], [0.36, 0.36, 0.36]),
    ("ShoulderL", "Chest", [-0.1, 0.29, 0], "Sphere", [-0.12, 0, 0], [0.16, 0.16, 0.16]),
    ("UpperArmL", "ShoulderL", [-0.2, 0, 0], "Capsule", [0, -ARM / 2, 0], [ARMW, ARM / 2, ARMW]),
    ("LowerArmL", "UpperArmL", [0, -ARM, 0], "Capsule", [0, -ARM / 2, 0], [ARMW, ARM / 2, ARMW]),
    ("HandL", "LowerArmL", [0, -ARM, 0], "Sphere", [0, -0.04, 0], [0.14, 0.14, 0.14]),
    ("ShoulderR", "Chest", [0.1, 0.29, 0], "Sphere", [0.12, 0, 0], [0.16, 0.16, 0.16]),
    ("UpperArmR", "ShoulderR", [0.2, 0, 0], "Capsule", [0, -ARM / 2, 0], [ARMW, ARM / 2, ARMW]),
    ("LowerArmR", "UpperArmR", [0, -ARM, 0], "Capsule", [0, -ARM / 2, 0], [ARMW, ARM / 2, ARMW]),
    ("HandR", "LowerArmR", [0, -ARM, 0], "Sphere", [0, -0.04, 0], [0.14, 0.14, 0.14]),
    ("UpperLegL", "Hips", [-0.12, 0, 0], "Capsule", [0, -LEG / 2, 0], [LEGW, LEG / 2, LEGW]),
    ("LowerLegL", "UpperLegL", [0, -LEG, 0], "Capsule", [0, -LEG / 2, 0], [LEGW, LEG / 2, LEGW]),
    ("FootL", "LowerLegL", [0, -LEG, 0], "Box", [0, -0.02, 0.05], [0.13, 0.07, 0.24]),
    ("UpperLegR", "Hips", [0.12, 0, 0], "Capsule", [0, -LEG / 2, 0], [LEGW, LEG / 2, LEGW]),
    ("LowerLegR", "UpperLegR", [0, -LEG, 0], "Capsule", [0, -LEG / 2, 0], [LEGW, LEG / 2, LEGW]),
    ("FootR", "LowerLegR", [0, -LEG, 0], "Box", [0, -0.02, 0.05], [0.13, 0.07, 0.24]),
]


def r(v):
    return [round(x, 4) for x in v]


def skeleton(material, extra, bone_components):
    nodes = {}
    for name, parent, pivot, mesh, off, scale in BONES:
        node = {"name": name, "position": r(pivot), "children": [
            {"name": name + "Mesh", "position": r(off), "scale": r(scale),
             "components": [{"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material}}]}]}
        node["children"] += extra.get(name, [])
        if name in bone_components:
            node["components"] = bone_components[name]
        nodes[name] = node
        if parent:
            nodes[parent]["children"].append(node)
    return nodes["Hips"]


def path_of(bone):
    parents = {b[0]: b[1] for b in BONES}
    chain = []
    while bone:
        chain.append(bone)
        bone = parents[bone]
    return "/".join(reversed(chain))


def particle(name, pos, fields, rot=None):
    node = {"name": name, "position": pos, "components": [{"type": "ParticleSystem", "fields": fields}]}
    if rot:
        node["rotation"] = rot
    return node


def character():
    hand_r = "Avatar/" + path_of("HandR")
    chest = "Avatar/" + path_of("Chest")
    ball = {"name": "Ball", "position": [0, -0.12, 0.06], "scale": [0.22, 0.22, 0.22],
            "components": [{"type": "MeshRenderer",
                            "fields": {"mesh": "Sphere", "material": "Materials/Inner/Orange"}}]}
    # The Aim and Boost states turn the chest through this override; it starts switched off.
    body = skeleton("Materials/Characters/Blue", {"HandR": [ball]},
                    {"Chest": [{"type": "OverridedBone", "enabled": False}]})
    ref = lambda p, c=None: {"ref": p, "component": c} if c else {"ref": p}
    targets = [
        ("RightRest", [0.38, 0.95, 0.12]), ("RightRun", [0.3, 1.05, 0.3]),
        ("RightAim", [0.3, 1.45, 0.55]), ("LeftAim", [-0.15, 1.35, 0.5]),
        ("RightThrow", [0.25, 1.95, 0.15]), ("RightFly", [0.75, 1.45, 0.1]),
        ("CannonGripR", [0.15, 1.15, 0.55]), ("CannonGripL", [-0.15, 1.2, 0.6]),
    ]
    right = lambda t: {"rightHandTarget": ref("Targets/" + t)}
    dust = {"playOnAwake": True, "looping": True, "emissionEnabled": False, "startLifetime": [0.4, 0.7],
            "startSpeed": [0.5, 1.5], "startSize": [0.15, 0.3], "startColor": [0.85, 0.75, 0.6, 0.8],
            "rateOverTime": 40, "maxParticles": 60, "shape": "Sphere", "shapeRadius": 0.15,
            "simulationSpace": "World", "fadeOut": True}
    return {
        "name": "AnimatedCharacter",
        "components": [
            {"type": "AnimationStateIdle", "fields": right("RightRest")},
            {"type": "AnimationStateRun", "fields": right("RightRun")},
            {"type": "AnimationStateAim", "fields": {
                "rightHandTarget": ref("Targets/RightAim"), "leftHandTarget": ref("Targets/LeftAim"),
                "splineOverride": ref(chest, "OverridedBone")}},
            {"type": "AnimationStateThrow", "fields": right("RightThrow")},
            {"type": "AnimationStateBoost", "fields": {
                "targetX": 0, "canon": ref("Cannon"), "splineOverride": ref(chest, "OverridedBone"),
                "rightHandTarget": ref("Targets/CannonGripR"), "leftHandTarget": ref("Targets/CannonGripL")}},
            {"type": "AnimationStateWin"},
            {"type": "AnimationStateLose"},
            {"type": "AnimationStateStumble"},
            {"type": "AnimationStateFastRun", "fields": right("RightRun")},
            {"type": "AnimationStateFly", "fields": right("RightFly")},
            {"type": "PlayerAnimationController", "fields": {"ballRenderer": ref(hand_r + "/Ball", "MeshRenderer")}},
            {"type": "PlayerFxController", "fields": {
                "animatorController": ref("", "PlayerAnimationController"),
                "windFx": ref("WindFX", "ParticleSystem"),
                "canonAnimator": ref("Cannon", "Animator"),
                "onShootFx": ref("Cannon/ShotFX", "ParticleSystem"),
                "dustFx": [ref("DustL", "ParticleSystem"), ref("DustR", "ParticleSystem")]}},
        ],
        "children": [
            {"name": "Avatar", "components": [
                {"type": "Animator", "fields": {"controller": "Animators/Humanoid"}},
                {"type": "CharacterRig"},
                {"type": "IkController", "fields": {
                    "leftHandTarget": ref("HandProxyL", "LerpTo"), "rightHandTarget": ref("HandProxyR", "LerpTo")}},
            ], "children": [body]},
            {"name": "HandProxyL", "position": [-0.5, 0.95, 0.1], "components": [
                {"type": "LerpTo", "fields": {"axis": 1, "lerpSpeed": 8, "includeRotation": True,
                                               "rotationSlerpSpeed": 8}}]},
            {"name": "HandProxyR", "position": [0.5, 0.95, 0.1], "components": [
                {"type": "LerpTo", "fields": {"axis": 1, "lerpSpeed": 8, "target": ref("Targets/RightRest"),
                                               "includeRotation": True, "rotationSlerpSpeed": 8}}]},
            {"name": "Targets", "children": [{"name": n, "position": p} for n, p in targets]},
            {"name": "Cannon", "active": False, "position": [0, 1.2, 0.75], "components": [
                {"type": "Animator", "fields": {"controller": "Animators/Cannon"}}],
             "children": [
                 {"name": "Barrel", "rotation": [90, 0, 0], "scale": [0.3, 0.45, 0.3], "components": [
                     {"type": "MeshRenderer", "fields": {"mesh": "Capsule", "material": "Materials/Inner/DeepGrey"}}]},
                 particle("ShotFX", [0, 0, 0.55], {
                     "playOnAwake": False, "looping": False, "duration": 0.3, "startLifetime": [0.2, 0.4],
                     "startSpeed": [6, 10], "startSize": [0.15, 0.3], "startColor": [1, 0.8, 0.3, 1],
                     "rateOverTime": 0, "bursts": [{"time": 0, "count": 24}], "maxParticles": 40,
                     "shape": "Cone", "coneAngle": 20, "simulationSpace": "World", "fadeOut": True}),
             ]},
            particle("WindFX", [0, 1.2, 3], {
                "playOnAwake": True, "looping": True, "emissionEnabled": False, "duration": 1,
                "startLifetime": [0.25, 0.4], "startSpeed": [12, 18], "startSize": [0.06, 0.12],
                "startColor": [1, 1, 1, 0.7], "rateOverTime": 60, "maxParticles": 40, "shape": "Box",
                "boxSize": [2, 2, 0.5], "simulationSpace": "World", "endSizeMultiplier": 0.4,
                "fadeOut": True}, [0, 180, 0]),
            particle("DustL", [-0.12, 0.05, -0.1], dust),
            particle("DustR", [0.12, 0.05, -0.1], dust),
        ],
    }


def main():
    for name, clip in clips().items():
        write("Animations/Humanoid/" + name, clip, compact_keys=True)
    write("Animations/Humanoid/Shoot", {"length": 0.4, "loop": False, "tracks": {}}, compact_keys=True)
    write("Animators/Humanoid", controller())
    write("Animators/Cannon", cannon_controller())
    write("Prefabs/AnimatedCharacter", character())


if __name__ == "__main__":
    main()
