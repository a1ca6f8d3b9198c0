#!/usr/bin/env python3
"""Writes content/Resources/Scenes/Legacy.json: the older game frame as a small endless
runner (menu, heads-up panel, settings, swipe hint, joystick, a running character)."""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "Resources", "Scenes", "Legacy.json")
NAVY, GOLD, WHITE, GREEN, CORAL = "#14213D", "#FFD166", "#FFFFFF", "#1E9A55", "#EF476F"


def rect(anchor=(0.5, 0.5), size=(100, 100), pos=(0, 0), stretch=False):
    f = {"anchorMin": [0, 0] if stretch else list(anchor), "anchorMax": [1, 1] if stretch else list(anchor),
         "pivot": [0.5, 0.5], "sizeDelta": [0, 0] if stretch else list(size), "anchoredPosition": list(pos)}
    return {"type": "RectTransform", "fields": f}


def image(color, sprite=None, raycast=False, **extra):
    f = {"color": color, "raycastTarget": raycast}
    if sprite:
        f["sprite"] = sprite
    f.update(extra)
    return {"type": "Image", "fields": f}


def text(value, size, color=WHITE, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "color": color, "alignment": align,
                                       "horizontalOverflow": "Overflow", "raycastTarget": False}}


def label(name, value, size, anchor, pos, color=WHITE, align="MiddleCenter", width=600, extra=()):
    return {"name": name, "components": [rect(anchor, (width, size * 1.4), pos), text(value, size, color, align), *extra]}


def button(name, caption, anchor, size, pos, color, caption_size=64, sprite=None, extra=()):
    kids = []
    if caption:
        kids.append(label(name + "Label", caption, caption_size, (0.5, 0.5), (0, 0), width=size[0]))
    return {"name": name, "components": [rect(anchor, size, pos), image(color, sprite, raycast=True),
                                         {"type": "Button"}, *extra], "children": kids}


def arrows(name, side):
    kids = []
    for i in range(3):
        x = side * (120 + i * 90)
        kids.append({"name": f"{name}{i}", "components": [rect((0.5, 0.5), (70, 70), (x, 0)),
                                                           image("#FFFFFF88", "Sprites/UI/Chevron" + ("Right" if side > 0 else "Left"))]})
    return {"name": name, "components": [rect((0.5, 0.5), (10, 10), (0, 0))], "children": kids}


def course():
    tiles = []
    for i in range(14):
        tiles.append({"name": f"Tile{i}", "position": [0, -0.1, i * 10.0], "scale": [8.4, 0.2, 9.8],
                      "components": [{"type": "MeshRenderer", "fields": {"mesh": "Box",
                                                                         "color": "#F2D7A0" if i % 2 else "#E9C98A"}}]})
    for i in range(13):
        tiles.append({"name": f"Gem{i}", "position": [0, 0.8, (i + 1) * 10.0], "rotation": [45, 45, 0],
                      "scale": [0.5, 0.5, 0.5], "components": [
                          {"type": "MeshRenderer", "fields": {"mesh": "Box", "color": "#3DDC97"}},
                          {"type": "BetterRotationScript", "fields": {"rotateVector": [0, 120, 0]}}]})
    return {"name": "Course", "children": tiles}


def runner():
    return {"name": "Runner", "position": [0, 0, 0], "components": [
        {"type": "AutoRunner", "fields": {"moveSpeed": 8, "movK": 1}}],
        "children": [{"name": "Body", "components": [
            {"type": "Animator", "fields": {"controller": "Animators/Character"}},
            {"type": "CharacterRig"},
            {"type": "MeshRenderer", "fields": {"mesh": "Character", "material": "Materials/Characters/Blue",
                                                "castBlobShadow": True}}]}]}


def ui():
    menu = {"name": "MenuContainer", "components": [rect(stretch=True), image("#14213DAA")], "children": [
        label("Title", "RUNNER", 140, (0.5, 0.72), (0, 0), GOLD, width=900),
        label("Tagline", "swipe left and right", 56, (0.5, 0.64), (0, 0), width=900),
        button("PlayButton", "PLAY", (0.5, 0.38), (520, 180), (0, 0), GREEN, 90,
               extra=[{"type": "RandomButtonMovement"}]),
        {"name": "Reward", "components": [rect((0.5, 0.29), (520, 110), (0, 0)), image("#FFFFFF22"),
                                          {"type": "RewardButtonScript", "fields": {
                                              "rewardText": {"ref": "Menu/MenuContainer/Reward/RewardText",
                                                             "component": "Text"}}}],
         "children": [label("RewardText", "+0", 64, (0.5, 0.5), (0, 0), GOLD)]},
    ]}
    hud = {"name": "HUD", "components": [rect(stretch=True)], "children": [
        {"name": "ProgressBack", "components": [rect((0.5, 0.95), (700, 40), (0, 0)), image("#00000055")],
         "children": [{"name": "ProgressFill", "components": [rect(stretch=True),
                                                              image(GOLD, None, type="Filled", fillMethod="Horizontal",
                                                                    fillAmount=0)]}]},
        label("ProgressCount", "0", 40, (0.5, 0.92), (0, 0), width=200),
        label("Score", "0", 96, (0.5, 0.86), (0, 0), extra=[{"type": "ScoreViewScript"}]),
        {"name": "GemBox", "components": [rect((1, 1), (260, 100), (-170, -230)), image("#00000055")],
         "children": [{"name": "GemIcon", "components": [rect((0, 0.5), (60, 60), (55, 0)), image("#3DDC97", "Sprites/UI/Dot")]},
                      label("Gems", "0", 64, (0.6, 0.5), (0, 0), width=160, extra=[{"type": "GemCountScript"}])]},
        button("PauseButton", "II", (0, 1), (120, 120), (100, -100), "#00000066", 64),
        {"name": "NewBest", "active": False, "children": [label("NewBestText", "NEW BEST!", 80, (0.5, 0.78), (0, 0), GOLD)],
         "components": [rect(stretch=True)]},
        {"name": "SwipeHint", "components": [rect((0.5, 0.2), (10, 10), (0, 0)), {"type": "InstructionController", "fields": {
            "rightArrowContainer": {"ref": "Menu/HUD/SwipeHint/RightArrows"},
            "leftArrowContainer": {"ref": "Menu/HUD/SwipeHint/LeftArrows"},
            "hand": {"ref": "Menu/HUD/SwipeHint/Hand"}}}],
         "children": [arrows("RightArrows", 1), arrows("LeftArrows", -1),
                      {"name": "Hand", "components": [rect((0.5, 0.5), (90, 90), (0, 0)), image(WHITE, "Sprites/UI/Dot")]}]},
        {"name": "Joystick", "components": [rect((0.5, 0.08), (240, 240), (0, 0)), image("#FFFFFF33", "Sprites/UI/Dot", raycast=True),
                                            {"type": "VirtualJoystickController", "fields": {
                                                "knob": {"ref": "Menu/HUD/Joystick/Knob"}}}],
         "children": [{"name": "Knob", "components": [rect((0.5, 0.5), (100, 100), (0, 0)), image("#FFFFFFAA", "Sprites/UI/Dot")]}]},
        {"name": "PausePanel", "active": False, "components": [rect(stretch=True), image("#14213DCC")],
         "children": [label("PausedText", "PAUSED", 120, (0.5, 0.55), (0, 0), GOLD),
                      label("PausedHint", "tap II to go on", 56, (0.5, 0.47), (0, 0))]},
    ]}
    buttons = {"name": "ButtonsPanel", "components": [rect(stretch=True)], "children": [
        button("SettingsButton", None, (1, 1), (120, 120), (-100, -100), "#00000066", sprite="Sprites/UI/Gear")]}
    overlay = {"name": "SettingsOverlay", "active": False, "components": [
        rect(stretch=True), image("#00000088", raycast=True),
        {"type": "CloseOnTapScript", "fields": {"SettingsPanel": {"ref": "Menu/SettingsOverlay/SettingsPanel"},
                                                "buttonsPanel": {"ref": "Menu/ButtonsPanel"}}}],
        "children": [{"name": "SettingsPanel", "components": [
            rect((0.5, 0.5), (760, 820), (0, 0)), image(NAVY, raycast=True),
            {"type": "SettingsControllerScript", "fields": {
                "sfxButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/SfxButton", "component": "Button"},
                "musicButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/MusicButton", "component": "Button"},
                "velmarLogo": {"ref": "Menu/SettingsOverlay/SettingsPanel/Logo"},
                "creditsText": {"ref": "Menu/SettingsOverlay/SettingsPanel/Credits"},
                "SFXSprites": ["Sprites/UI/SoundOff", "Sprites/UI/SoundOn"],
                "MusicSprites": ["Sprites/UI/MusicOff", "Sprites/UI/MusicOn"],
                "studioPageUrl": "https://ropeswarm.example/"}}],
            "children": [
                label("SettingsTitle", "SETTINGS", 84, (0.5, 0.88), (0, 0), GOLD),
                button("SfxButton", None, (0.3, 0.62), (190, 190), (0, 0), "#FFFFFF22", sprite="Sprites/UI/SoundOn"),
                button("MusicButton", None, (0.7, 0.62), (190, 190), (0, 0), "#FFFFFF22", sprite="Sprites/UI/MusicOn"),
                button("CreditsButton", "CREDITS", (0.5, 0.36), (420, 120), (0, 0), GREEN, 56),
                button("Logo", "ROPESWARM STUDIO", (0.5, 0.14), (600, 110), (0, 0), "#FFFFFF11", 48),
                {"name": "Credits", "active": False, "components": [rect((0.5, 0.14), (700, 140), (0, 0))],
                 "children": [label("CreditsText", "Made with love by the Ropeswarm team", 40, (0.5, 0.5), (0, 0),
                                    width=700)]}]}]}
    return {"name": "Menu", "components": [
        {"type": "Canvas", "fields": {"sortOrder": 10, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5}},
        {"type": "GameHUDController", "fields": {"gameHUDPanel": {"ref": "Menu/HUD"},
                                                 "pausePanel": {"ref": "Menu/HUD/PausePanel"},
                                                 "newHighScore": {"ref": "Menu/HUD/NewBest"}}},
        {"type": "MenuController", "fields": {"startButton": {"ref": "Menu/MenuContainer/PlayButton"},
                                              "menuContainer": {"ref": "Menu/MenuContainer"}}},
        {"type": "ProgressBarController", "fields": {
            "progressImage": {"ref": "Menu/HUD/ProgressBack/ProgressFill", "component": "Image"},
            "count": {"ref": "Menu/HUD/ProgressCount", "component": "Text"}}}],
        "children": [hud, menu, buttons, overlay]}


def main():
    scene = {"name": "Legacy", "components": [
        {"type": "GameManager"}, {"type": "PlayerProgression"}, {"type": "InputManager"},
        {"type": "LegacySceneDriver", "fields": {
            "playButton": {"ref": "Menu/MenuContainer/PlayButton", "component": "Button"},
            "pauseButton": {"ref": "Menu/HUD/PauseButton", "component": "Button"},
            "settingsButton": {"ref": "Menu/ButtonsPanel/SettingsButton", "component": "Button"},
            "sfxButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/SfxButton", "component": "Button"},
            "musicButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/MusicButton", "component": "Button"},
            "creditsButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/CreditsButton", "component": "Button"},
            "logoButton": {"ref": "Menu/SettingsOverlay/SettingsPanel/Logo", "component": "Button"},
            "settingsOverlay": {"ref": "Menu/SettingsOverlay"},
            "buttonsPanel": {"ref": "Menu/ButtonsPanel"},
            "menu": {"ref": "Menu", "component": "MenuController"},
            "hud": {"ref": "Menu", "component": "GameHUDController"},
            "settings": {"ref": "Menu/SettingsOverlay/SettingsPanel", "component": "SettingsControllerScript"},
            "reward": {"ref": "Menu/MenuContainer/Reward", "component": "RewardButtonScript"},
            "runner": {"ref": "Runner"}}}],
        "children": [
            {"name": "MainCamera", "position": [0, 7, -9], "rotation": [28, 0, 0],
             "components": [{"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.3,
                                                          "farClipPlane": 300}},
                            {"type": "CameraBrain", "fields": {"defaultBlendTime": 0.5}}]},
            {"name": "FollowCamera", "components": [{"type": "VirtualCamera", "fields": {
                "priority": 10, "follow": {"ref": "Runner"}, "followOffset": [0, 6.5, -9],
                "followDamping": 0.1, "lookAt": {"ref": "Runner"}, "lookAtOffset": [0, 1, 6],
                "fieldOfView": 60}}]},
            {"template": "Audio/SoundManager", "name": "SoundManager"},
            course(), runner(), ui()]}
    with open(OUT, "w") as f:
        json.dump(scene, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
