"""Kinematic model of the player's motion, used to check that a course can be played.

It follows the session's own step (rope growth, swing, flight with drag, running, landing)
closely enough to tell whether a gap can be crossed and where the player passes, so the
generator can place air rings on a path a player actually takes.
"""

import math
from dataclasses import dataclass, field

DT = 1.0 / 60.0
GRAVITY = 10.0
FALL_MULTIPLIER = 1.25
DRAG = 0.25
JUMP_VEL = 15.0
ROPE_LENGTH = 32.0
HOOK_ANGLE = math.radians(36.0)
HOOK_GROWTH = 200.0
SWING_ACC = 24.0
SWING_PUSH = 10.0
RELEASE_LIMIT = -45.0
MIN_RUN_SPEED = 12.0
RUN_ACCEL = 12.0
TOUCH_MARGIN = 0.1
BATTLE_DISTANCE = 15.0


@dataclass
class Platform:
    z0: float
    z1: float
    top: float = 0.0


@dataclass
class Course:
    platforms: list
    kill_y: float

    def ground_below(self, z, y):
        """Top of the platform under z that a ray from y + 2 straight down reaches."""
        best = None
        for p in self.platforms:
            if p.z0 <= z <= p.z1 and p.top <= y + 2.0:
                if best is None or p.top > best:
                    best = p.top
        return best

    def next_edge(self, z):
        for p in self.platforms:
            if p.z0 <= z <= p.z1:
                return p.z1
        return None


@dataclass
class Run:
    events: list = field(default_factory=list)
    path: list = field(default_factory=list)  # (t, z, y, state)
    fell: bool = False
    finish_time: float = None


class Bot:
    """Press and release rules. `press_lead`: how far before an edge a runner presses
    (None: press as soon as it lands). `release_angle`: swing angle in degrees (positive
    behind the anchor) at which the finger lifts."""

    def __init__(self, press_lead=8.0, release_angle=0.0, rescue=True):
        self.press_lead = press_lead
        self.release_angle = release_angle
        self.rescue = rescue


def simulate(course, bot, start_top=0.0, finish_z=None, max_time=90.0, stop_z=None):
    y = start_top + 1.0
    z = 0.0
    vy, vz = JUMP_VEL / 3.0, JUMP_VEL / 3.0
    state = "Jumping"
    vy += JUMP_VEL
    vz += JUMP_VEL * 0.1
    touch = False
    rescuing = False  # a press made while falling into a gap: held to the automatic release
    hook = None
    grow_time = 0.0
    t = 0.0
    run = Run()
    rope_dir = (math.cos(HOOK_ANGLE), math.sin(HOOK_ANGLE))
    while t < max_time:
        # Finger.
        if not touch:
            press = False
            if state == "Running":
                edge = course.next_edge(z)
                if bot.press_lead is None or (edge is not None and edge - z < bot.press_lead):
                    press = True
            elif state in ("Flying", "Jumping") and bot.rescue and vy < 0:
                ground = course.ground_below(z, y)
                if ground is None and y < start_top - 1.0:
                    press = True
                    rescuing = True
            if press:
                touch = True
                if state == "Running":
                    state = "Jumping"
                    vy += JUMP_VEL
                    vz += JUMP_VEL * 0.1
                else:
                    state = "Hooking"
                run.events.append(("press", round(t, 2), round(z, 1), round(y, 1)))
        elif state == "Swinging" and not rescuing:
            angle = math.degrees(math.asin(max(-1.0, min(1.0, (hook[1] - z) / ROPE_LENGTH))))
            if angle < bot.release_angle:
                touch = False
                vz += SWING_PUSH
                state = "Flying"
                run.events.append(("release", round(t, 2), round(z, 1), round(y, 1)))
        # Rope.
        if state == "Hooking":
            length = HOOK_GROWTH * grow_time
            grow_time += DT
            if length > ROPE_LENGTH:
                hook = (y + rope_dir[0] * length, z + rope_dir[1] * length)
                state = "Swinging"
                vy = max(vy, 0.0)
        elif state == "Jumping":
            if vy < 5.0 and touch:
                state = "Hooking"
        elif state != "Swinging":
            grow_time = 0.0
        # Motion.
        if state == "Swinging":
            ry, rz = hook[0] - y, hook[1] - z
            r = math.hypot(ry, rz)
            ny, nz = ry / r, rz / r
            ty, tz = -nz, ny
            h = vy * ty + vz * tz
            s = (hook[1] - z) / ROPE_LENGTH
            if -1.0 <= s <= 1.0 and math.degrees(math.asin(s)) < RELEASE_LIMIT:
                vy, vz = ty * h, tz * h + SWING_PUSH
                state = "Flying"
                touch = False
                rescuing = False
                run.events.append(("auto-release", round(t, 2), round(z, 1), round(y, 1)))
            else:
                h += SWING_ACC * DT
                vy, vz = ty * h, tz * h
        elif state == "Running":
            if vz < MIN_RUN_SPEED:
                vz += RUN_ACCEL * DT
            ground = course.ground_below(z, y)
            if ground is None or y - ground > TOUCH_MARGIN:
                state = "Flying"
            elif y < ground:
                y = ground
        else:
            dy = -DRAG * vy if state == "Flying" else 0.0
            dz = -DRAG * vz if state == "Flying" else 0.0
            m = FALL_MULTIPLIER if vy < 0 else 1.0
            if finish_z is not None and z >= finish_z:
                m = 2.5
            vy += (dy - GRAVITY * m) * DT
            vz += dz * DT
            if vy <= 0:
                ground = course.ground_below(z, y)
                if ground is not None and y - ground < TOUCH_MARGIN:
                    y = ground + TOUCH_MARGIN * 0.5
                    vy = 0.0
                    state = "Running"
                    run.events.append(("land", round(t, 2), round(z, 1), round(vz, 1)))
        y += vy * DT
        z += vz * DT
        t += DT
        run.path.append((t, z, y, state))
        if finish_z is not None and run.finish_time is None and z >= finish_z:
            run.finish_time = t
        if y < course.kill_y:
            run.fell = True
            run.events.append(("fell", round(t, 2), round(z, 1)))
            break
        if stop_z is not None and z >= stop_z:
            break
    return run


def swings(run):
    """The swings of a run, in order: lists of (z, y) while the player hangs on the rope."""
    out, current = [], []
    for t, z, y, state in run.path:
        if state == "Swinging":
            current.append((z, y))
        elif current:
            out.append(current)
            current = []
    if current:
        out.append(current)
    return out
