"""The four course layouts. Distances along +z in world units; `top` is the platform's top
surface height. Ground rings stand on the platforms; air rings sit on the path of a player
who presses shortly before each gap and lets go under the anchor."""

from course_sim import Platform

PLATFORM_WIDTH = 16.0


def level(platforms, finish_z, main_enemy_z, ground_rings=(), air_rings=(), obstacles=(),
          enemies=(), elements=(), guards=()):
    return {
        "platforms": [Platform(*p) for p in platforms],
        "finish_z": finish_z,
        "main_enemy_z": main_enemy_z,
        # (x, z, value): a ring standing on the platform at z.
        "ground_rings": list(ground_rings),
        # (swing number, x, value): a ring at the lowest point of the reference player's
        # swing of that number (0 first).
        "air_rings": list(air_rings),
        # (shape, x, z, scale): an obstacle standing on the platform at z, placed from the
        # level's data file: "wall" (3 x 3 cubes), "cube" (2 x 2 x 2) or "spheres" (one on the
        # ground, one 4 x scale above and ahead). x is the centre of the blocks on the ground.
        # Clones die within 2.25 of a block, so an obstacle must leave one side of the lane open.
        "obstacles": list(obstacles),
        # (x, z): an enemy leader on the platform at z.
        "enemies": list(enemies),
        # (template key, x, z, height above the platform): boxes, pickups; "Endboard" lies
        # on the platform from z on.
        "elements": list(elements),
        # (x, z): the main enemy's guards past the finish line, nearest the line first, each
        # an enemy with a crowd of its own; one more on every later level.
        "guards": list(guards),
    }


LEVELS = {
    # Easy: short gaps, generous rings, blocks only at the edges, no enemy before the end.
    1: level(
        platforms=[(-20, 130), (150, 290), (312, 450), (472, 760)],
        finish_z=560, main_enemy_z=640,
        ground_rings=[(0, 60, 10), (0, 90, 10), (-3.5, 205, 20), (3.5, 205, 10), (0, 250, 10),
                      (0, 370, 30), (0, 410, 20)],
        air_rings=[(0, 0, 10), (1, 0, 15), (2, 0, 10)],
        obstacles=[("wall", -5.5, 100, 1.0), ("cube", 5.5, 118, 1.5), ("wall", -6.5, 240, 1.0),
                   ("cube", 6.5, 255, 1.5), ("spheres", 6.5, 420, 2.0), ("wall", -6.5, 520, 1.0)],
        elements=[("BoxTNT", 2.5, 40, 0.8), ("PickUp", -3.0, 340, 1.6), ("Endboard", 0, 562, 0.02)],
        guards=[(0, 624)],
    ),
    # One enemy on the way, wider gaps, blocks in the lane to steer around.
    2: level(
        platforms=[(-20, 120), (146, 262), (290, 400), (430, 545), (572, 840)],
        finish_z=640, main_enemy_z=720,
        ground_rings=[(0, 55, 10), (0, 80, 10), (-3.5, 190, 20), (3.5, 190, 10), (0, 330, 20),
                      (0, 250, 10), (-3.5, 495, 30), (3.5, 495, 10), (0, 525, 10)],
        air_rings=[(0, 0, 15), (1, 0, 15), (2, 0, 10), (3, 0, 20)],
        obstacles=[("wall", 6.5, 95, 1.0), ("cube", 0, 225, 1.5), ("wall", -4, 375, 2.0),
                   ("spheres", 6.5, 510, 2.0), ("wall", -6.5, 600, 1.0)],
        elements=[("BoxTNT", -3.0, 110, 0.8), ("PickUp", 3.0, 320, 1.6), ("Endboard", 0, 642, 0.02)],
        enemies=[(0, 355)],
        guards=[(-2.5, 690), (2.5, 705)],
    ),
    # Steps up and down, two enemies, half walls that leave one side open.
    3: level(
        platforms=[(-20, 120, 0), (148, 250, 1.5), (280, 380, 0), (410, 525, -4),
                   (555, 665, -2.5), (695, 975, 0)],
        finish_z=765, main_enemy_z=845,
        ground_rings=[(0, 60, 10), (0, 80, 10), (-3.5, 180, 20), (3.5, 180, 10), (0, 315, 20),
                      (-3.5, 470, 30), (3.5, 470, 10), (0, 570, 20), (0, 650, 15)],
        air_rings=[(0, 0, 15), (1, 0, 20), (2, 0, 15), (3, 0, 20)],
        obstacles=[("wall", -6.5, 90, 1.0), ("spheres", 6.5, 90, 2.0), ("cube", 0, 215, 1.5),
                   ("wall", 5.5, 345, 1.65), ("wall", -5.5, 500, 1.65), ("cube", 0, 625, 1.5),
                   ("wall", -6.5, 730, 1.0), ("wall", 6.5, 730, 1.0)],
        elements=[("BoxTNT", 3.0, 300, 0.8), ("PickUp", -3.0, 590, 1.6), ("Endboard", 0, 767, 0.02)],
        enemies=[(0, 232), (0, 612)],
        guards=[(0, 800), (-2.5, 815), (2.5, 830)],
    ),
    # Hard: long gaps, three enemies, a block or half wall on every platform.
    4: level(
        platforms=[(-20, 110, 0), (140, 235, 0), (268, 350, 1.5), (383, 495, -3),
                   (528, 615, 0), (649, 765, 1.5), (795, 1100, 0)],
        finish_z=880, main_enemy_z=965,
        ground_rings=[(0, 55, 10), (0, 75, 10), (-3.5, 170, 20), (3.5, 170, 10), (0, 310, 20),
                      (-3.5, 440, 30), (3.5, 440, 10), (0, 540, 20), (0, 675, 20),
                      (0, 725, 15)],
        air_rings=[(0, 0, 15), (1, 0, 20), (2, 0, 15), (3, 0, 25), (4, 0, 20)],
        obstacles=[("wall", -6.5, 85, 1.0), ("wall", 6.5, 85, 1.0), ("cube", 0, 200, 1.5),
                   ("spheres", -6.5, 215, 2.0), ("wall", -5.5, 330, 1.65), ("wall", 5.5, 470, 1.65),
                   ("cube", 0, 585, 1.5), ("spheres", 6.5, 600, 2.0), ("wall", -5.5, 745, 1.65),
                   ("wall", -6.5, 840, 1.0), ("wall", 6.5, 840, 1.0)],
        elements=[("Endboard", 0, 882, 0.02)],
        enemies=[(0, 180), (0, 410), (0, 570)],
        guards=[(0, 905), (-2.5, 920), (2.5, 935), (0, 950)],
    ),
}
