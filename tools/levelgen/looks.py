"""Each level's look: the course materials of levels 2 to 4 (level 1 keeps the shared course
materials), its sky, fog and light (LevelLook) and its scenery (LevelScenery)."""

import json

COURSE = ["Ground", "GroundAlt", "Edge", "Ring"]

# Course materials per level: ground, alternate ground, edge, ring (colour, emission).
MATERIALS = {
    2: {"Ground": "#D8D3F2", "GroundAlt": "#C7BFEA", "Edge": "#6A4FB3",
        "Ring": ("#FFC107", [0.35, 0.25, 0.0, 1])},
    3: {"Ground": "#F7E6C4", "GroundAlt": "#EFD7A6", "Edge": "#D9822B",
        "Ring": ("#18C5D8", [0.0, 0.22, 0.28, 1])},
    4: {"Ground": "#EAF2FB", "GroundAlt": "#D9E6F4", "Edge": "#3F7FBF",
        "Ring": ("#FFD54F", [0.4, 0.3, 0.05, 1])},
}

LOOKS = {
    1: {"skyTopColor": "#4A99FA", "skyHorizonColor": "#C7E6FF", "skyBottomColor": "#DBEDFF",
        "fogColor": "#C7E6FF", "fogStart": 60.0, "fogEnd": 230.0, "lightColor": "#FFF7E6",
        "lightIntensity": 0.75, "ambientSkyColor": "#9EB3D1", "ambientGroundColor": "#6B666B"},
    2: {"skyTopColor": "#3949AB", "skyHorizonColor": "#F8BBD0", "skyBottomColor": "#FCE4EC",
        "fogColor": "#F3C9DD", "fogStart": 70.0, "fogEnd": 240.0, "lightColor": "#FFE0C2",
        "lightIntensity": 0.8, "ambientSkyColor": "#9FA8DA", "ambientGroundColor": "#7E6F8E"},
    3: {"skyTopColor": "#2E9BE0", "skyHorizonColor": "#FFE3B3", "skyBottomColor": "#FFF0D6",
        "fogColor": "#FFE3B3", "fogStart": 60.0, "fogEnd": 230.0, "lightColor": "#FFF1D0",
        "lightIntensity": 0.85, "ambientSkyColor": "#B3CDE0", "ambientGroundColor": "#A3825C"},
    4: {"skyTopColor": "#14185A", "skyHorizonColor": "#7E8CCF", "skyBottomColor": "#B7C2EE",
        "fogColor": "#8E9AD6", "fogStart": 50.0, "fogEnd": 210.0, "lightColor": "#C9D6FF",
        "lightIntensity": 0.65, "ambientSkyColor": "#7986CB", "ambientGroundColor": "#5C6A8A"},
}

S = "Prefabs/Scenery/"
SCENERY = {
    1: {"seed": 11, "floorColor": "#86C96B",
        "buildingTemplates": [S + "House"], "buildingRows": [-38.0, 38.0, -90.0, 90.0],
        "buildingCount": 12,
        "propTemplates": [S + "Tree", S + "Tree", S + "Pine", S + "Rock"], "propCount": 1600,
        "tints": ["#FFFFFF", "#E8F5C8", "#D7ECC0", "#F2F2E0"]},
    2: {"seed": 22, "floorColor": "#5E6C8C",
        "buildingTemplates": [S + "Tower", S + "Block", S + "Spire"],
        "buildingRows": [-30.0, 30.0, -55.0, 55.0, -85.0, 85.0, -120.0, 120.0],
        "buildingCount": 14,
        "propTemplates": [S + "Tree", S + "Rock"], "propCount": 500,
        "tints": ["#FFFFFF", "#D6D9FF", "#FFD9E8", "#C9E3FF"]},
    3: {"seed": 33, "floorColor": "#E5B877",
        "buildingTemplates": [S + "Adobe"], "buildingRows": [-36.0, 36.0, -75.0, 75.0],
        "buildingCount": 12,
        "propTemplates": [S + "Mesa", S + "Rock", S + "Cactus", S + "Cactus"], "propCount": 1100,
        "tints": ["#FFFFFF", "#FFE9CC", "#F5D7B5"]},
    4: {"seed": 44, "floorColor": "#DCE7F3",
        "buildingTemplates": [S + "Cabin", S + "Tower"], "buildingRows": [-34.0, 34.0, -80.0, 80.0],
        "buildingCount": 12,
        "propTemplates": [S + "SnowPine", S + "SnowPine", S + "Pine", S + "Rock"],
        "propCount": 1800,
        "tints": ["#FFFFFF", "#DDE6F5", "#C7D3EA"]},
}


def material_path(level, name):
    """The course material `name` ("Ground", "GroundAlt", "Edge", "Ring") of a level."""
    if level not in MATERIALS:
        return "Materials/Course/" + name
    return f"Materials/Levels/Level{level}/{name}"


def material_texts(level):
    """Resource path -> file text of a level's own course materials (none for level 1)."""
    if level not in MATERIALS:
        return {}
    colours = MATERIALS[level]
    out = {}
    for name in ("Ground", "GroundAlt", "Edge"):
        gloss = 0.15 if name == "Edge" else 0.1
        m = {"shader": "Lit", "color": colours[name], "floats": {"_Glossiness": gloss}}
        out[material_path(level, name)] = json.dumps(m) + "\n"
    colour, emission = colours["Ring"]
    ring = {"shader": "Lit", "color": colour, "keywords": ["_EMISSION"],
            "colors": {"_EmissionColor": emission}, "floats": {"_Glossiness": 0.6}}
    out[material_path(level, "Ring")] = json.dumps(ring) + "\n"
    return out


def look_components(level, course_end_z):
    """The LevelLook and LevelScenery components of a level's root."""
    scenery = {"material": "Materials/Scenery/Matte", "startZ": -150.0,
               "endZ": round(course_end_z + 150.0), "floorY": -30.0,
               "propInner": 22.0, "propOuter": 150.0, "propScaleMin": 6.0, "propScaleMax": 13.0}
    scenery.update(SCENERY[level])
    return [{"type": "LevelLook", "fields": LOOKS[level]},
            {"type": "LevelScenery", "fields": scenery}]
