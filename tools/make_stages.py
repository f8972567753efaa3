#!/usr/bin/env python3
"""Writes the campaign's stage files (content/stages/Stage_04.json to
Stage_30.json and the secret stages Stage_EX1 to _EX3) from the tables below.

Stage_01 to Stage_03 are written by hand and left alone. A field is made of
corridors: axis-aligned polylines of a width that enemies walk and friends may
not stand on; or of an open square with blocks in it. Scenery (trees, houses,
rocks) is scattered off the paths as obstacles, so that friends cannot stand on
it either; rivers are water with bridges where a path crosses.

Run from the repository root:  python3 tools/make_stages.py
"""
import json
import os
import random

HALF_X, HALF_Z = 11.0, 6.2  # the ground is 22 x 12.4, centred on the origin
OUT = os.path.join(os.path.dirname(__file__), "..", "content", "stages")

ENEMY = {
    "s": "Enemy/Enemy_Slime", "c": "Enemy/Enemy_Crow", "o": "Enemy/Enemy_Oni", "g": "Enemy/Enemy_Ghost",
    "b": "Enemy/Enemy_Bat", "f": "Enemy/Enemy_Fox", "G": "Enemy/Enemy_Golem", "$": "Enemy/Enemy_GoldSlime",
}

# The look of a field: ground, path colour, and the scenery scattered on it
# (sprite, footprint width, depth; standing art drawn over the footprint).
THEMES = {
    "meadow": dict(ground="art/field/ground.svg", path="#D8C08A",
                   scenery=[("art/field/tree.svg", 1.4, 1.75), ("art/field/tree.svg", 1.2, 1.5),
                            ("art/field/bush.svg", 1.4, 1.05), ("art/field/house.svg", 1.8, 1.8),
                            ("art/field/rock.svg", 1.1, 1.1)],
                   flat=["art/field/flowers.svg"]),
    "town": dict(ground="art/field/ground_town.svg", path="#C9C0AE",
                 scenery=[("art/field/house.svg", 1.9, 1.9), ("art/field/house_blue.svg", 1.9, 1.9),
                          ("art/field/tree.svg", 1.3, 1.6), ("art/field/lantern.svg", 0.7, 1.15),
                          ("art/field/bush.svg", 1.3, 1.0)],
                 flat=["art/field/flowers.svg"]),
    "autumn": dict(ground="art/field/ground_autumn.svg", path="#B99466",
                   scenery=[("art/field/tree_autumn.svg", 1.4, 1.75), ("art/field/tree_autumn.svg", 1.2, 1.5),
                            ("art/field/house.svg", 1.8, 1.8), ("art/field/rock.svg", 1.1, 1.1),
                            ("art/field/bush.svg", 1.2, 0.9)],
                   flat=[]),
    "sand": dict(ground="art/field/ground_sand.svg", path="#D2A35E",
                 scenery=[("art/field/cactus.svg", 1.0, 1.25), ("art/field/rock.svg", 1.3, 1.3),
                          ("art/field/rock.svg", 0.9, 0.9), ("art/field/cactus.svg", 0.8, 1.0)],
                 flat=[]),
    "snow": dict(ground="art/field/ground_snow.svg", path="#A9BBCB",
                 scenery=[("art/field/pine_snow.svg", 1.3, 1.6), ("art/field/pine_snow.svg", 1.1, 1.4),
                          ("art/field/rock.svg", 1.1, 1.1), ("art/field/house_blue.svg", 1.8, 1.8)],
                 flat=[]),
    "night": dict(ground="art/field/ground_night.svg", path="#8E7F62",
                  scenery=[("art/field/lantern.svg", 0.7, 1.15), ("art/field/torii.svg", 1.6, 1.6),
                           ("art/field/tree.svg", 1.3, 1.6), ("art/field/rock.svg", 1.1, 1.1)],
                  flat=[]),
}

# Screen areas that the battle screen covers (top bar, top-right buttons,
# friend count at the bottom left): nothing stands there.
UI = [(-11, 4.7, 3.1, 6.2), (4.3, 4.4, 11, 6.2), (-11, -6.2, -3.5, -4.8)]


def r2(v):
    return round(v, 2)


def rect_poly(x0, z0, x1, z1):
    return [[r2(x0), r2(z0)], [r2(x1), r2(z0)], [r2(x1), r2(z1)], [r2(x0), r2(z1)]]


def clamp_rect(x0, z0, x1, z1):
    return max(x0, -HALF_X), max(z0, -HALF_Z), min(x1, HALF_X), min(z1, HALF_Z)


def corridor_rects(points, width):
    """A polyline of axis-aligned segments as rectangles, overlapping at the joints."""
    h = width / 2
    rects = []
    for (ax, az), (bx, bz) in zip(points, points[1:]):
        assert ax == bx or az == bz, (points, "segments must be axis-aligned")
        x0, x1 = sorted((ax, bx))
        z0, z1 = sorted((az, bz))
        rects.append(clamp_rect(x0 - h, z0 - h, x1 + h, z1 + h))
    return rects


def overlaps(a, b, margin=0.0):
    return a[0] - margin < b[2] and b[0] - margin < a[2] and a[1] - margin < b[3] and b[1] - margin < a[3]


class Field:
    def __init__(self, name, theme):
        self.name = name
        self.theme = THEMES[theme]
        self.theme_name = theme
        self.walkable = []
        self.path_rects = []  # where nothing else may stand
        self.forbidden = []
        self.obstacles = []
        self.decorations = []
        self.taken = []  # footprints of scenery and water
        self.entries = []
        self.goal = None
        self.rng = random.Random(name)

    def corridor(self, points, width=2.2, forbid=True):
        for r in corridor_rects(points, width):
            self.walkable.append(rect_poly(*r))
            self.path_rects.append(r)
            if forbid:
                self.forbid(r)
        return self

    def open_area(self, x0, z0, x1, z1):
        r = clamp_rect(x0, z0, x1, z1)
        self.walkable.append(rect_poly(*r))
        self.path_rects.append(r)

    def forbid(self, r):
        self.forbidden.append({"center": [r2((r[0] + r[2]) / 2), r2((r[1] + r[3]) / 2)],
                               "size": [r2(r[2] - r[0]), r2(r[3] - r[1])]})

    def block(self, x, z, w, d, sprite="art/field/rock.svg", rotation=0):
        """An obstacle the enemies walk round (inside the walkable area)."""
        o = {"center": [r2(x), r2(z)], "size": [r2(w), r2(d)], "sprite": sprite}
        if rotation:
            o["rotation"] = rotation
        self.obstacles.append(o)
        self.taken.append((x - w / 2, z - d / 2, x + w / 2, z + d / 2))

    def river(self, x0, z0, x1, z1):
        """Water where friends cannot stand; a bridge wherever a path crosses it."""
        r = (x0, z0, x1, z1)
        vertical = (z1 - z0) > (x1 - x0)
        self.decorations.append({"sprite": "art/field/river_v.svg" if vertical else "art/field/river_h.svg", "position": [r2((x0 + x1) / 2), r2((z0 + z1) / 2)],
                                 "size": [r2(x1 - x0), r2(z1 - z0)], "groundLevel": 1})
        self.forbid(r)
        self.taken.append(r)
        for p in self.path_rects:
            if not overlaps(p, r):
                continue
            if vertical:  # a path running along x crosses it
                bx0, bx1 = x0 - 0.3, x1 + 0.3
                bz0, bz1 = max(p[1], z0) - 0.15, min(p[3], z1) + 0.15
                sprite = "art/field/bridge_h.svg"
            else:
                bz0, bz1 = z0 - 0.3, z1 + 0.3
                bx0, bx1 = max(p[0], x0) - 0.15, min(p[2], x1) + 0.15
                sprite = "art/field/bridge_v.svg"
            self.decorations.append({"sprite": sprite, "position": [r2((bx0 + bx1) / 2), r2((bz0 + bz1) / 2)],
                                     "size": [r2(bx1 - bx0), r2(bz1 - bz0)], "groundLevel": 2})

    def scatter(self, count, near=1.0):
        """Scenery off the paths, out of the battle screen's panels."""
        tries = 0
        placed = 0
        while placed < count and tries < 4000:
            tries += 1
            sprite, w, d = self.rng.choice(self.theme["scenery"])
            x = self.rng.uniform(-HALF_X + w / 2 + 0.1, HALF_X - w / 2 - 0.1)
            z = self.rng.uniform(-HALF_Z + d / 2 + 0.1, HALF_Z - d / 2 - 0.1)
            fp = (x - w / 2, z - d / 2, x + w / 2, z + d / 2)
            if any(overlaps(fp, p, near) for p in self.path_rects):
                continue
            if any(overlaps(fp, t, 0.25) for t in self.taken) or any(overlaps(fp, u, 0.1) for u in UI):
                continue
            if self.goal and overlaps(fp, (self.goal[0] - 1, self.goal[1] - 1, self.goal[0] + 1, self.goal[1] + 1)):
                continue
            self.block(x, z, w, d, sprite)
            placed += 1
        for _ in range(count // 2 if self.theme["flat"] else 0):
            for _ in range(200):
                x = self.rng.uniform(-10, 10)
                z = self.rng.uniform(-5.5, 5.5)
                fp = (x - 0.6, z - 0.3, x + 0.6, z + 0.3)
                if (any(overlaps(fp, p, 0.2) for p in self.path_rects) or any(overlaps(fp, t, 0.1) for t in self.taken)
                        or any(overlaps(fp, u, 0.1) for u in UI)):
                    continue
                self.decorations.append({"sprite": self.rng.choice(self.theme["flat"]), "position": [r2(x), r2(z)],
                                         "size": [1.2, 0.6], "groundLevel": 1})
                self.taken.append(fp)
                break

    def json(self):
        entries = list(self.entries) + [self.entries[0]] * (4 - len(self.entries))
        return {
            "groundSize": [22, 12.4],
            "groundSprite": self.theme["ground"],
            "pathColor": self.theme["path"],
            "walkable": self.walkable,
            "obstacles": self.obstacles,
            "decorations": self.decorations,
            "forbidden": self.forbidden,
            "GoalPoint": [r2(self.goal[0]), r2(self.goal[1])],
            "EnemyStartPoints": [[r2(x), r2(z)] for x, z in entries],
            "camera": {"position": [0, 20, 0], "orthographicSize": 6.2},
        }


def waves(wave_table, scale=1.0):
    """(delay, entry, interval, "3s 2c o", ufo) -> the wave table; `scale`
    multiplies every count (at least one of each kind named is kept)."""
    out = []
    for delay, entry, interval, enemies, *rest in wave_table:
        ufo = rest[0] if rest else False
        names = []
        for token in enemies.split():
            n = int(token[:-1]) if len(token) > 1 else 1
            names += [ENEMY[token[-1]]] * max(1, round(n * scale))
        w = {"m_delayTimeSec": delay, "m_entryPoint": entry, "m_entrySpeed": interval, "m_enemy": names}
        if ufo:
            w["m_ufo"] = "UFO/Ufo_01"
        # Every wave is called in by a horn.
        w["m_sound"] = {"m_se": "sounds/se_wave_start.ogg", "m_seVolume": 0.8}
        out.append(w)
    return out


# The story scene a clear leads to; the other stages go back to the stage select.
NEXT_SCENE = {"Stage_05": "Story_05", "Stage_10": "Story_10", "Stage_15": "Story_15", "Stage_20": "Story_20",
              "Stage_25": "Story_25", "Stage_30": "Story_Ending"}


# The big stages have their own battle music; the rest play their field's.
STAGE_MUSIC = {"Stage_10": "10", "Stage_20": "20", "Stage_30": "30"}


def music(name, field):
    key = "secret" if name.startswith("Stage_EX") else STAGE_MUSIC.get(name, field.theme_name)
    return "sounds/bgm_battle_" + key + ".ogg"


def stage(name, field, life, cost, wave_spec, unlock, secret="", rank="S", scale=1.0):
    return {
        "name": name,
        "m_life": life,
        "m_cost": cost,
        "m_nextScene": NEXT_SCENE.get(name, "01_SelectLevel"),
        "m_unlockStageName": unlock,
        "m_secretStage": {"m_unlockStageName": secret, "m_needClearRank": rank},
        "field": field.json(),
        "m_enemyGene": {"m_sound": {"m_bgm": music(name, field), "m_bgmVolume": 0.5},
                        "m_waves": waves(wave_spec, scale)},
    }


# ---------------------------------------------------------------- fields
# Entry points come first in a corridor's points; the goal is the last point
# of the first corridor.

def f04():  # a U-turn
    f = Field("Stage_04", "meadow")
    f.corridor([(-11, 2.8), (6, 2.8), (6, -2.2), (-6, -2.2)], 2.2)
    f.entries = [(-10.5, 2.8)]
    f.goal = (-6, -2.2)
    f.scatter(9)
    return f


def f05():  # two roads that meet
    f = Field("Stage_05", "meadow")
    f.corridor([(-11, 3.2), (0, 3.2), (0, 0), (10.2, 0)], 2.0)
    f.corridor([(-11, -3.4), (0, -3.4), (0, 0)], 2.0)
    f.entries = [(-10.5, 3.2), (-10.5, -3.4)]
    f.goal = (10.2, 0)
    f.scatter(9)
    return f


def f06():  # a long S through the town
    f = Field("Stage_06", "town")
    f.corridor([(-11, 3.4), (5.5, 3.4), (5.5, 0), (-5.5, 0), (-5.5, -3.4), (10.2, -3.4)], 1.8)
    f.entries = [(-10.5, 3.4)]
    f.goal = (10.2, -3.4)
    f.scatter(8, near=0.8)
    return f


def f07():  # a square between houses
    f = Field("Stage_07", "town")
    f.open_area(-11, -4.2, 11, 4.2)
    for x, z in [(-6, 2), (-6, -2), (-1.5, 0.2), (3, 2.4), (3, -2.2), (7, 0)]:
        f.block(x, z, 1.9, 1.9, f.rng.choice(["art/field/house.svg", "art/field/house_blue.svg"]))
    f.forbid((-11, -0.5, -8, 0.5))
    f.entries = [(-10.5, 3.2), (-10.5, -3.2)]
    f.goal = (10.2, 0)
    f.scatter(6, near=0.2)
    return f


def f08():  # over the river
    f = Field("Stage_08", "meadow")
    f.corridor([(-11, 2.5), (-4, 2.5), (-4, -1.5), (10.2, -1.5)], 2.0)
    f.corridor([(-7, 6.2), (-7, 2.5)], 2.0)
    f.river(1.5, -6.2, 3.3, 6.2)
    f.entries = [(-10.5, 2.5), (-7, 5.7)]
    f.goal = (10.2, -1.5)
    f.scatter(9)
    return f


def f09():  # from above, below and the side
    f = Field("Stage_09", "meadow")
    f.corridor([(-11, 0), (10.2, 0)], 2.0)
    f.corridor([(-5, 6.2), (-5, 0)], 1.8)
    f.corridor([(1, -6.2), (1, 0)], 1.8)
    f.entries = [(-10.5, 0), (-5, 5.7), (1, -5.7)]
    f.goal = (10.2, 0)
    f.scatter(10)
    return f


def f10():  # the crossroads of the town
    f = Field("Stage_10", "town")
    f.corridor([(-11, 0.5), (0, 0.5), (0, -2.5), (10.2, -2.5)], 2.0)
    f.corridor([(0, 6.2), (0, 0.5)], 2.0)
    f.corridor([(-6, -6.2), (-6, 0.5)], 2.0)
    f.entries = [(-10.5, 0.5), (0, 5.7), (-6, -5.7)]
    f.goal = (10.2, -2.5)
    f.scatter(9)
    return f


def f11():  # round the hill
    f = Field("Stage_11", "autumn")
    f.corridor([(-11, 3.6), (8, 3.6), (8, -3.6), (-8, -3.6), (-8, 0.2), (3.5, 0.2)], 1.7)
    f.block(-1, 1.9, 1.2, 1.2)
    f.entries = [(-10.5, 3.6)]
    f.goal = (3.5, 0.2)
    f.scatter(8, near=0.7)
    return f


def f12():  # two lanes
    f = Field("Stage_12", "autumn")
    f.corridor([(-11, 2.6), (7.5, 2.6), (7.5, 0), (10.2, 0)], 1.8)
    f.corridor([(-11, -2.6), (7.5, -2.6), (7.5, 0)], 1.8)
    f.block(-6, 0, 6, 0.6, "art/field/fence_h.svg")  # no friend between the lanes here
    f.entries = [(-10.5, 2.6), (-10.5, -2.6)]
    f.goal = (10.2, 0)
    f.scatter(10, near=0.7)
    return f


def f13():  # the brook and its two bridges
    f = Field("Stage_13", "autumn")
    f.corridor([(-8, 6.2), (-8, -3), (4, -3), (4, 2.5), (10.2, 2.5)], 2.0)
    f.corridor([(-11, 2), (-8, 2)], 2.0)
    f.river(-11, -0.2, 11, 1.2)
    f.entries = [(-8, 5.7), (-10.5, 2)]
    f.goal = (10.2, 2.5)
    f.scatter(8)
    return f


def f14():  # a field of rocks
    f = Field("Stage_14", "autumn")
    f.open_area(-11, -4.5, 11, 4.4)
    for x, z, w, d, rot in [(-6, 2.5, 1.6, 1.6, 0), (-6, -2.4, 1.6, 1.6, 15), (-2.5, 0, 1.4, 2.6, 0),
                            (1.5, 2.8, 1.8, 1.4, 0), (1.5, -2.6, 1.8, 1.4, 0), (5, 0.4, 1.4, 2.2, -20),
                            (8, 3, 1.2, 1.2, 0), (8, -3, 1.2, 1.2, 0)]:
        f.block(x, z, w, d, "art/field/rock.svg", rot)
    f.forbid((-11, -4.5, -8.5, 4.4))
    f.forbid((-11, -0.4, 11, 0.4))
    f.entries = [(-10.5, 3.5), (-10.5, -3.5), (-10.5, 0)]
    f.goal = (10.2, 0)
    f.scatter(4, near=0.1)
    return f


def f15():  # the goal in the middle
    f = Field("Stage_15", "autumn")
    f.corridor([(-11, 3), (-3, 3), (-3, 0), (0, 0)], 2.0)
    f.corridor([(11, -3), (3, -3), (3, 0), (0, 0)], 2.0)
    f.entries = [(-10.5, 3), (10.5, -3)]
    f.goal = (0, 0)
    f.scatter(10)
    return f


def f16():  # down to the well
    f = Field("Stage_16", "town")
    f.corridor([(-11, 2.5), (-2, 2.5), (-2, -3.2), (1.5, -3.2)], 1.8)
    f.corridor([(11, 1.5), (5, 1.5), (5, -3.2), (1.5, -3.2)], 1.8)
    f.corridor([(2, 6.2), (2, 2.5), (-2, 2.5)], 1.8)
    f.entries = [(-10.5, 2.5), (10.5, 1.5), (2, 5.7)]
    f.goal = (1.5, -3.2)
    f.scatter(8, near=0.8)
    return f


def f17():  # the dune road
    f = Field("Stage_17", "sand")
    f.corridor([(-11, 3.5), (-6, 3.5), (-6, -3.3), (-1, -3.3), (-1, 3.2), (4, 3.2), (4, -3.3), (10.2, -3.3)], 1.8)
    f.entries = [(-10.5, 3.5)]
    f.goal = (10.2, -3.3)
    f.scatter(10, near=0.7)
    return f


def f18():  # four corners
    f = Field("Stage_18", "sand")
    f.corridor([(-11, 3.4), (-3, 3.4), (-3, 0), (10.2, 0)], 1.8)
    f.corridor([(-11, -3.4), (-3, -3.4), (-3, 0)], 1.8)
    f.corridor([(6, 6.2), (6, 0)], 1.8)
    f.corridor([(3, -6.2), (3, 0)], 1.8)
    f.entries = [(-10.5, 3.4), (-10.5, -3.4), (6, 5.7), (3, -5.7)]
    f.goal = (10.2, 0)
    f.scatter(9, near=0.7)
    return f


def f19():  # the oasis
    f = Field("Stage_19", "sand")
    f.open_area(-11, -4.4, 11, 4.4)
    f.block(0, 0, 5, 3.6, "art/field/pond.svg")
    for x, z in [(-6, 2.6), (-6, -2.6), (5.5, 3), (5.5, -3)]:
        f.block(x, z, 1.0, 1.25, "art/field/cactus.svg")
    f.forbid((-11, -4.4, -8.5, 4.4))
    f.entries = [(-10.5, 3.4), (-10.5, -3.4)]
    f.goal = (10.2, 0)
    f.scatter(4, near=0.1)
    return f


def f20():  # the canyon
    f = Field("Stage_20", "sand")
    f.corridor([(-11, 0), (-4, 0), (-4, 3.4), (4, 3.4), (4, 0), (10.2, 0)], 1.8)
    f.corridor([(-8, -6.2), (-8, 0)], 1.8)
    f.corridor([(0, -6.2), (0, -2), (4, -2), (4, 0)], 1.8)
    f.entries = [(-10.5, 0), (-8, -5.7), (0, -5.7)]
    f.goal = (10.2, 0)
    f.scatter(9, near=0.7)
    return f


def f21():  # the frozen river
    f = Field("Stage_21", "snow")
    f.corridor([(-11, 3), (10.2, 3)], 1.8)
    f.corridor([(-11, -3), (6, -3), (6, 3)], 1.8)
    f.river(-1.2, -6.2, 0.8, 6.2)
    f.entries = [(-10.5, 3), (-10.5, -3)]
    f.goal = (10.2, 3)
    f.scatter(9, near=0.7)
    return f


def f22():  # the long way round
    f = Field("Stage_22", "snow")
    f.corridor([(-11, -3.6), (8.5, -3.6), (8.5, 3.4), (-8.5, 3.4), (-8.5, 0), (5, 0)], 1.6)
    f.entries = [(-10.5, -3.6)]
    f.goal = (5, 0)
    f.scatter(8, near=0.6)
    return f


def f23():  # the pine wood
    f = Field("Stage_23", "snow")
    f.open_area(-11, -4.5, 11, 4.4)
    for x, z in [(-7, 1.5), (-7, -2), (-4, 3), (-4, -0.5), (-1, 1.8), (-1, -3), (2, 0), (2, 3.2), (5, -1.8),
                 (5, 1.8), (8, -3.4), (8, 3.2)]:
        f.block(x, z, 1.2, 1.5, "art/field/pine_snow.svg")
    f.forbid((-11, -4.5, -9, 4.4))
    f.entries = [(-10.5, 3.5), (-10.5, -3.5), (-10.5, 0)]
    f.goal = (10.2, 0)
    return f


def f24():  # crossing lanes
    f = Field("Stage_24", "snow")
    f.corridor([(-11, 3.4), (-2, 3.4), (-2, -3.3), (10.2, -3.3)], 1.7)
    f.corridor([(-11, -1.5), (3, -1.5), (3, 2.8), (10.2, 2.8), (10.2, -3.3)], 1.7)
    f.entries = [(-10.5, 3.4), (-10.5, -1.5)]
    f.goal = (10.2, -3.3)
    f.scatter(8, near=0.6)
    return f


def f25():  # the snowman's square: four ways in
    f = Field("Stage_25", "snow")
    f.corridor([(-11, 0.5), (-1, 0.5)], 1.8)
    f.corridor([(11, -0.5), (1, -0.5), (1, 0.5), (-1, 0.5)], 1.8)
    f.corridor([(-4, 6.2), (-4, 0.5)], 1.8)
    f.corridor([(5, -6.2), (5, -0.5)], 1.8)
    f.entries = [(-10.5, 0.5), (10.5, -0.5), (-4, 5.7), (5, -5.7)]
    f.goal = (0, 0.5)
    f.scatter(10, near=0.7)
    return f


def f26():  # the shrine road at night
    f = Field("Stage_26", "night")
    f.corridor([(-11, 3.2), (3, 3.2), (3, -0.5), (-5, -0.5), (-5, -3.5), (10.2, -3.5)], 1.7)
    f.corridor([(11, 3.2), (3, 3.2)], 1.7)
    f.entries = [(-10.5, 3.2), (10.5, 3.2)]
    f.goal = (10.2, -3.5)
    f.scatter(9, near=0.6)
    return f


def f27():  # three gates
    f = Field("Stage_27", "night")
    f.corridor([(-11, 0), (-3, 0), (-3, -3), (6, -3), (6, 1), (10.2, 1)], 1.7)
    f.corridor([(-7, 6.2), (-7, 0)], 1.7)
    f.corridor([(2, 6.2), (2, -3)], 1.7)
    for x in (-7, 2):
        f.decorations.append({"sprite": "art/field/torii.svg", "position": [x, 3.6], "size": [2.2, 2.2]})
    f.entries = [(-10.5, 0), (-7, 5.7), (2, 5.7)]
    f.goal = (10.2, 1)
    f.scatter(8, near=0.6)
    return f


def f28():  # the dark river
    f = Field("Stage_28", "night")
    f.corridor([(-11, 3.2), (10.2, 3.2), (10.2, -2.8)], 1.7)
    f.corridor([(-11, -2.8), (10.2, -2.8)], 1.7)
    f.corridor([(-3, -6.2), (-3, -2.8)], 1.7)
    f.river(4.5, -6.2, 6.3, 6.2)
    f.entries = [(-10.5, 3.2), (-10.5, -2.8), (-3, -5.7)]
    f.goal = (10.2, -2.8)
    f.scatter(9, near=0.6)
    return f


def f29():  # the stone maze
    f = Field("Stage_29", "night")
    f.open_area(-11, -4.4, 11, 4.4)
    for x, z, w, d in [(-7.5, 1.2, 0.8, 6.4), (-3.5, -1.2, 0.8, 6.4), (0.5, 1.2, 0.8, 6.4), (4.5, -1.2, 0.8, 6.4)]:
        f.block(x, z, w, d, "art/field/fence_v.svg")
    f.forbid((-11, -4.4, -9, 4.4))
    f.entries = [(-10.5, 3.6), (-10.5, -3.6), (-10.5, 0), (-10.5, 2)]
    f.goal = (10.2, 0)
    f.scatter(3, near=0.1)
    return f


def f30():  # the last night: every road at once
    f = Field("Stage_30", "night")
    f.corridor([(-11, 3.4), (-4, 3.4), (-4, 0), (10.2, 0)], 1.7)
    f.corridor([(-11, -3.4), (-4, -3.4), (-4, 0)], 1.7)
    f.corridor([(0, 6.2), (0, 0)], 1.7)
    f.corridor([(7, -6.2), (7, 0)], 1.7)
    f.entries = [(-10.5, 3.4), (-10.5, -3.4), (0, 5.7), (7, -5.7)]
    f.goal = (10.2, 0)
    f.scatter(9, near=0.6)
    return f


def fex1():  # festival street
    f = Field("Stage_EX1", "town")
    f.corridor([(-11, 1), (10.2, 1)], 2.2)
    f.corridor([(-11, -3), (-3, -3), (-3, 1)], 1.8)
    for x in (-8, -4, 0, 4, 8):
        f.block(x, 3.2, 0.7, 1.15, "art/field/lantern.svg")
        f.block(x + 2, -1.2, 0.7, 1.15, "art/field/lantern.svg")
    f.entries = [(-10.5, 1), (-10.5, -3)]
    f.goal = (10.2, 1)
    f.scatter(5)
    return f


def fex2():  # the mirage
    f = Field("Stage_EX2", "sand")
    f.corridor([(-11, -3.5), (-7, -3.5), (-7, 3.4), (7, 3.4), (7, -3.5), (-2, -3.5), (-2, 0), (2.5, 0)], 1.6)
    f.entries = [(-10.5, -3.5)]
    f.goal = (2.5, 0)
    f.scatter(8, near=0.6)
    return f


def fex3():  # the moon gate
    f = Field("Stage_EX3", "night")
    f.corridor([(-11, 0), (0, 0)], 1.8)
    f.corridor([(11, 0), (0, 0)], 1.8)
    f.corridor([(0, 6.2), (0, 0)], 1.8)
    f.corridor([(0, -6.2), (0, 0)], 1.8)
    f.entries = [(-10.5, 0), (10.5, 0), (0, 5.7), (0, -5.7)]
    f.goal = (0, 0)
    f.scatter(10, near=0.7)
    return f


# ---------------------------------------------------------------- stages
# (field, life, cost, waves); a wave is (delay, entry, interval, enemies[, ufo]).
STAGES = {
    "Stage_04": (f04, 5, 600, [
        (3, 0, 1.2, "4s"), (8, 0, 1.0, "3c 2s"), (9, 0, 1.2, "2g 3s", True), (10, 0, 1.4, "o 2g 2c")]),
    "Stage_05": (f05, 5, 700, [
        (3, 0, 1.0, "3s"), (7, 1, 1.0, "3s 2c"), (8, 0, 0.8, "4b", True), (9, 1, 1.2, "2g 2s o"),
        (9, 0, 1.0, "3b 2g")]),
    "Stage_06": (f06, 5, 700, [
        (3, 0, 1.0, "4s 2c"), (8, 0, 0.8, "4b 2c"), (9, 0, 1.2, "3g o", True), (9, 0, 1.0, "2o 3g"),
        (10, 0, 0.8, "6b")]),
    "Stage_07": (f07, 5, 800, [
        (3, 0, 1.0, "4s"), (6, 1, 1.0, "4s 2c"), (8, 0, 1.2, "3g o", True), (8, 1, 1.0, "4b 2g"),
        (9, 0, 1.4, "2o 2g"), (8, 1, 0.8, "5b c")]),
    "Stage_08": (f08, 5, 800, [
        (3, 0, 1.0, "4s"), (7, 1, 1.0, "2f 2s", True), (8, 0, 0.9, "4b 2c"), (9, 1, 1.2, "2o 2g"),
        (9, 0, 1.0, "3f 2g", True), (9, 1, 1.2, "2o 3b")]),
    "Stage_09": (f09, 6, 900, [
        (3, 0, 1.0, "5s"), (6, 1, 1.0, "3b 2c"), (7, 2, 1.0, "3f", True), (8, 0, 1.2, "2o 2g"),
        (8, 1, 1.0, "4f"), (8, 2, 1.0, "3g 2b", True), (9, 0, 1.3, "3o 2f")]),
    "Stage_10": (f10, 6, 1000, [
        (3, 0, 1.0, "5s"), (6, 1, 1.0, "3f 2b"), (7, 2, 1.2, "2g $", True), (8, 0, 1.2, "3o"),
        (8, 1, 0.9, "5b 2c"), (8, 2, 1.2, "3f 2g", True), (9, 0, 1.4, "2o $ 2f")]),
    "Stage_11": (f11, 6, 1000, [
        (3, 0, 1.0, "6s"), (7, 0, 0.8, "5b 3c"), (8, 0, 1.2, "3g 2o", True), (9, 0, 1.0, "4f 2g"),
        (9, 0, 1.2, "$ 3o"), (9, 0, 0.8, "6b 3f")]),
    "Stage_12": (f12, 6, 1100, [
        (3, 0, 1.0, "5s"), (5, 1, 1.0, "5s 2c"), (7, 0, 1.0, "4f", True), (7, 1, 1.0, "4f 2g"),
        (8, 0, 1.2, "3o 2g"), (8, 1, 1.2, "2o $ 2b", True), (9, 0, 0.8, "6b 2f"), (9, 1, 1.2, "3o 2$")]),
    "Stage_13": (f13, 7, 1100, [
        (3, 0, 1.0, "5s"), (6, 1, 1.0, "4f"), (7, 0, 1.5, "G 2s", True), (8, 1, 1.0, "4b 3c"),
        (8, 0, 1.2, "3g 2o"), (8, 1, 1.5, "G 3f", True), (9, 0, 1.2, "2$ 2o 3b")]),
    "Stage_14": (f14, 7, 1200, [
        (3, 0, 1.0, "5s"), (5, 1, 1.0, "5s"), (6, 2, 1.0, "4f 2b", True), (7, 0, 1.2, "3o 2g"),
        (7, 1, 1.4, "G 3g"), (8, 2, 0.8, "6b 3f", True), (8, 0, 1.4, "G $ 2o"), (8, 1, 1.0, "4f 3g")]),
    "Stage_15": (f15, 7, 1200, [
        (3, 0, 1.0, "6s"), (5, 1, 1.0, "6s"), (7, 0, 1.0, "4f 2b", True), (7, 1, 1.0, "4f 2b"),
        (8, 0, 1.3, "G 3o"), (8, 1, 1.3, "G 2$", True), (9, 0, 0.8, "6b 4c"), (8, 1, 1.0, "5f 3g")]),
    "Stage_16": (f16, 8, 1300, [
        (3, 0, 1.0, "6s"), (5, 1, 1.0, "4f"), (6, 2, 0.8, "6b", True), (7, 0, 1.2, "3o 3g"),
        (7, 1, 1.4, "G 2$"), (8, 2, 1.0, "5f 2g", True), (8, 0, 1.4, "2G 2o"), (8, 1, 0.8, "6b 4f")]),
    "Stage_17": (f17, 8, 1300, [
        (3, 0, 0.9, "8s"), (6, 0, 0.8, "6b 4c", True), (8, 0, 1.0, "5f 3g"), (8, 0, 1.3, "2G 3o"),
        (8, 0, 1.0, "3$ 4f", True), (9, 0, 0.7, "8b 4f"), (9, 0, 1.3, "3G 2$")]),
    "Stage_18": (f18, 8, 1400, [
        (3, 0, 1.0, "6s"), (4, 1, 1.0, "6s"), (6, 2, 1.0, "4f", True), (6, 3, 0.8, "6b"),
        (7, 0, 1.3, "G 3o"), (7, 1, 1.0, "5f 3g", True), (8, 2, 1.2, "2$ 3o"), (8, 3, 1.4, "2G 3f"),
        (9, 0, 0.7, "8b 4f")]),
    "Stage_19": (f19, 8, 1400, [
        (3, 0, 1.0, "8s"), (5, 1, 0.8, "6b 4c"), (7, 0, 1.0, "6f", True), (7, 1, 1.3, "2G 2o"),
        (8, 0, 1.0, "3$ 4g"), (8, 1, 0.8, "8b 3f", True), (9, 0, 1.3, "3G 3o"), (8, 1, 1.0, "6f 2$")]),
    "Stage_20": (f20, 9, 1500, [
        (3, 0, 1.0, "8s"), (5, 1, 1.0, "5f", True), (6, 2, 0.8, "7b"), (7, 0, 1.3, "2G 3o"),
        (7, 1, 1.0, "3$ 4g", True), (8, 2, 1.0, "6f 3b"), (8, 0, 1.3, "3G 2$"), (8, 1, 0.8, "8b 5f", True)]),
    "Stage_21": (f21, 9, 1500, [
        (3, 0, 1.0, "8s"), (5, 1, 1.0, "6f"), (6, 0, 0.8, "8b", True), (7, 1, 1.3, "3G"),
        (7, 0, 1.0, "4$ 4g"), (8, 1, 0.8, "8b 4f", True), (8, 0, 1.3, "3G 3o"), (8, 1, 1.0, "6f 3$")]),
    "Stage_22": (f22, 9, 1500, [
        (3, 0, 0.9, "10s"), (6, 0, 0.8, "8b 4c"), (7, 0, 1.0, "6f 4g", True), (8, 0, 1.3, "3G 3o"),
        (8, 0, 1.0, "4$ 5f"), (8, 0, 0.7, "10b", True), (9, 0, 1.3, "4G 3$")]),
    "Stage_23": (f23, 10, 1600, [
        (3, 0, 1.0, "8s"), (4, 1, 1.0, "8s"), (5, 2, 1.0, "6f", True), (6, 0, 0.8, "8b"),
        (7, 1, 1.3, "3G 2o"), (7, 2, 1.0, "4$ 4g", True), (8, 0, 1.0, "7f 3b"), (8, 1, 1.3, "3G 3$"),
        (8, 2, 0.7, "10b 4f")]),
    "Stage_24": (f24, 10, 1600, [
        (3, 0, 1.0, "8s"), (4, 1, 1.0, "8s"), (6, 0, 1.0, "6f 2b", True), (6, 1, 0.8, "8b"),
        (7, 0, 1.3, "3G 3o"), (7, 1, 1.0, "4$ 4g", True), (8, 0, 0.8, "8f 4b"), (8, 1, 1.3, "4G 3$")]),
    "Stage_25": (f25, 10, 1700, [
        (3, 0, 1.0, "6s"), (3, 1, 1.0, "6s"), (5, 2, 1.0, "5f", True), (5, 3, 0.8, "7b"),
        (6, 0, 1.3, "2G 3o"), (6, 1, 1.0, "3$ 4g", True), (7, 2, 1.0, "6f 3b"), (7, 3, 1.3, "3G 2$"),
        (8, 0, 0.7, "8b 5f"), (8, 1, 1.2, "3G 4o")]),
    "Stage_26": (f26, 10, 1700, [
        (3, 0, 1.0, "6g 4s"), (5, 1, 1.0, "6g"), (6, 0, 0.8, "8b", True), (7, 1, 1.3, "3G 3g"),
        (7, 0, 1.0, "4$ 5f"), (8, 1, 0.8, "10b", True), (8, 0, 1.3, "4G 3o"), (8, 1, 1.0, "7f 3$")]),
    "Stage_27": (f27, 11, 1800, [
        (3, 0, 1.0, "8s 4g"), (4, 1, 1.0, "6f"), (5, 2, 0.8, "8b", True), (6, 0, 1.3, "3G 3o"),
        (6, 1, 1.0, "4$ 5g"), (7, 2, 0.8, "8f 4b", True), (8, 0, 1.3, "4G 3$"), (8, 1, 0.7, "10b 5f"),
        (8, 2, 1.3, "4G 4o")]),
    "Stage_28": (f28, 11, 1800, [
        (3, 0, 1.0, "10s"), (4, 1, 1.0, "6f 4g"), (5, 2, 0.8, "10b", True), (6, 0, 1.3, "4G 2o"),
        (6, 1, 1.0, "5$ 4g"), (7, 2, 0.8, "8f 6b", True), (8, 0, 1.3, "4G 4$"), (8, 1, 0.7, "12b 6f")]),
    "Stage_29": (f29, 12, 1900, [
        (3, 0, 1.0, "8s"), (3, 1, 1.0, "8s"), (4, 2, 1.0, "6f 4g", True), (5, 3, 0.8, "10b"),
        (6, 0, 1.3, "4G 3o"), (6, 1, 1.0, "5$ 4g", True), (7, 2, 0.8, "8f 6b"), (7, 3, 1.3, "4G 4$"),
        (8, 0, 0.7, "12b 6f"), (8, 1, 1.2, "5G 4o")]),
    "Stage_30": (f30, 12, 2000, [
        (3, 0, 1.0, "10s"), (3, 1, 1.0, "10s"), (4, 2, 1.0, "8f", True), (4, 3, 0.8, "10b"),
        (6, 0, 1.3, "4G 4o"), (6, 1, 1.0, "5$ 5g", True), (7, 2, 0.8, "10f 6b"), (7, 3, 1.3, "5G 4$"),
        (8, 0, 0.7, "14b 6f", True), (8, 1, 1.2, "6G 5o")]),
    "Stage_EX1": (fex1, 5, 1400, [
        (3, 0, 0.8, "6$"), (6, 1, 0.8, "6$", True), (7, 0, 0.7, "8b 4f"), (8, 1, 1.0, "6$ 2G"),
        (8, 0, 0.8, "8$", True)]),
    "Stage_EX2": (fex2, 8, 1600, [
        (3, 0, 0.6, "12b"), (5, 0, 0.7, "10f"), (6, 0, 0.6, "14b", True), (7, 0, 0.7, "12f 4$"),
        (8, 0, 0.5, "20b", True), (8, 0, 1.0, "4G 8f")]),
    "Stage_EX3": (fex3, 12, 2200, [
        (3, 0, 1.0, "8s"), (3, 1, 1.0, "8s"), (4, 2, 1.0, "8f", True), (4, 3, 0.8, "10b"),
        (6, 0, 1.3, "5G 4o"), (6, 1, 1.0, "6$ 5g", True), (7, 2, 0.8, "12f 6b"), (7, 3, 1.3, "6G 4$"),
        (8, 0, 0.7, "16b 8f", True), (8, 1, 1.2, "7G 6o")]),
}

# The secret stages and the exact rank that opens each.
SECRETS = {"Stage_10": ("Stage_EX1", "S"), "Stage_20": ("Stage_EX2", "A"), "Stage_30": ("Stage_EX3", "B")}


# Balance found by playing every stage with the greedy bot (level 1 friends):
# stage -> (count scale, starting cost, starting life) over the tables above.
TUNING = {
    "Stage_04": (1.25, 600, 5), "Stage_05": (1.25, 700, 5), "Stage_06": (1.25, 700, 5), "Stage_07": (0.8, 800, 5),
    "Stage_08": (1.25, 1000, 5), "Stage_09": (0.6, 1150, 6), "Stage_10": (1.1, 1300, 6), "Stage_11": (1.6, 1300, 6),
    "Stage_12": (0.6, 1100, 6), "Stage_13": (1.1, 1100, 7), "Stage_14": (0.7, 1200, 7), "Stage_15": (0.5, 2000, 7),
    "Stage_16": (0.4, 1650, 8), "Stage_17": (0.7, 1300, 8), "Stage_18": (0.4, 1400, 8), "Stage_19": (0.5, 1400, 8),
    "Stage_20": (0.4, 1500, 9), "Stage_21": (0.6, 1950, 9), "Stage_23": (0.6, 2050, 10), "Stage_24": (0.5, 2050, 10),
    "Stage_25": (0.6, 3400, 10), "Stage_26": (1.25, 1700, 12), "Stage_27": (0.6, 1800, 13), "Stage_28": (0.5, 2300, 11),
    "Stage_29": (0.8, 2600, 16), "Stage_22": (1.0, 1400, 10), "Stage_30": (0.5, 3000, 12),
    "Stage_EX1": (0.4, 1800, 5), "Stage_EX2": (0.7, 1600, 8), "Stage_EX3": (0.4, 6600, 12),
}


def main():
    out_dir = os.environ.get("STAGES_OUT", OUT)
    tuning = dict(TUNING)
    if os.environ.get("STAGES_TUNING"):  # trial values while balancing
        with open(os.environ["STAGES_TUNING"]) as f:
            tuning.update({k: tuple(v) for k, v in json.load(f).items()})
    only = os.environ.get("STAGES_ONLY", "").split(",") if os.environ.get("STAGES_ONLY") else None
    names = [n for n in STAGES if not n.startswith("Stage_EX")]
    for name, (make, life, cost, wave_table) in STAGES.items():
        if only and name not in only:
            continue
        scale = 1.0
        if name in tuning:
            scale, cost, life = tuning[name]
        if name.startswith("Stage_EX"):
            unlock = ""
        else:
            i = names.index(name)
            unlock = names[i + 1] if i + 1 < len(names) else ""
        secret, rank = SECRETS.get(name, ("", "S"))
        data = stage(name, make(), life, cost, wave_table, unlock, secret, rank, scale)
        with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(data, out, ensure_ascii=False, indent=1)
            out.write("\n")


if __name__ == "__main__":
    main()
