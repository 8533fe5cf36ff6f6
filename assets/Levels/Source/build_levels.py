#!/usr/bin/env python3
"""Writes the eight level templates, their LevelScriptable assets and the car template.

Authoring source, not a game asset: the game reads only the JSON it writes. After running it, bring the
files into their canonical form and fill every path from its children with the tool:

    python3 assets/Levels/Source/build_levels.py
    for n in 1 2 3 4 5 6 7 8; do build/release/app/kerbside-tool paths fill "Levels/Prefabs/Level $n" --replace; done
    build/release/app/kerbside-tool paths fill templates/car/Car --replace
    build/release/app/kerbside-tool levels find

Conventions of every level: the street runs along +z from the player's start at the origin; the player's
covers face +z and their walls stand 0.6 m in front; enemies face -z, so an enemy's RightCover wall stands
to its left (+x) and it leans out to -x. Player routes stay within |x| < 3, enemy covers at |x| >= 3.5
or well beyond the next player cover, so no run passes through a wall.
"""
import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[3] / "assets"

WALL_COLOURS = {"tall": [0.55, 0.27, 0.2, 1.0], "low": [0.6, 0.55, 0.4, 1.0]}


def box(name, pos, size, colour, collider=True, layer=None, rot=None):
    o = {"name": name, "position": list(pos)}
    if layer:
        o["layer"] = layer
    if rot:
        o["rotation"] = list(rot)
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "size": list(size)})
    comps.append({"type": "ShapeRenderer", "primitive": "Box", "size": list(size), "color": colour})
    o["components"] = comps
    return o


def shape(primitive, centre, size, colour):
    return {"type": "ShapeRenderer", "primitive": primitive, "center": list(centre), "size": list(size),
            "color": colour}


def car_model(name, pos, yaw, colour, collider=True):
    """A car of boxes and wheels, its front towards local +z."""
    wheel = [0.12, 0.12, 0.12, 1.0]
    glass = [0.25, 0.32, 0.38, 1.0]
    comps = []
    if collider:
        comps.append({"type": "BoxCollider", "center": [0.0, 0.75, 0.0], "size": [1.8, 1.3, 4.2]})
    comps += [
        shape("Box", [0, 0.6, 0], [1.8, 0.7, 4.2], colour),
        shape("Box", [0, 1.2, -0.2], [1.6, 0.55, 2.2], colour),
        shape("Box", [0, 1.2, 0.92], [1.5, 0.45, 0.04], glass),
        shape("Box", [0, 1.2, -1.32], [1.5, 0.45, 0.04], glass),
        shape("Box", [0, 0.65, 2.11], [1.5, 0.2, 0.02], [0.9, 0.9, 0.8, 1.0]),
    ]
    o = {"name": name, "position": list(pos), "rotation": [0.0, yaw, 0.0], "components": comps, "children": []}
    for i, (x, z) in enumerate([(-0.85, 1.35), (0.85, 1.35), (-0.85, -1.35), (0.85, -1.35)]):
        o["children"].append({"name": f"Wheel {i + 1}", "position": [x, 0.35, z], "rotation": [0.0, 0.0, 90.0],
                              "components": [shape("Cylinder", [0, 0, 0], [0.7, 0.25, 0.7], wheel)]})
    return o


def lamp(name, x, z):
    return {"name": name, "position": [x, 0.0, z], "components": [
        shape("Cylinder", [0, 2.0, 0], [0.12, 4.0, 0.12], [0.2, 0.2, 0.22, 1.0]),
        shape("Sphere", [0, 4.05, 0], [0.35, 0.35, 0.35], [0.95, 0.9, 0.6, 1.0])]}


def bin_(name, x, z):
    return {"name": name, "position": [x, 0.0, z], "components": [
        {"type": "BoxCollider", "center": [0, 0.45, 0], "size": [0.6, 0.9, 0.6]},
        shape("Cylinder", [0, 0.45, 0], [0.6, 0.9, 0.6], [0.2, 0.35, 0.22, 1.0])]}


def bench(name, x, z, yaw):
    wood = [0.5, 0.34, 0.2, 1.0]
    return {"name": name, "position": [x, 0.0, z], "rotation": [0.0, yaw, 0.0], "components": [
        {"type": "BoxCollider", "center": [0, 0.4, 0], "size": [1.8, 0.8, 0.5]},
        shape("Box", [0, 0.45, 0], [1.8, 0.08, 0.5], wood),
        shape("Box", [0, 0.75, -0.22], [1.8, 0.45, 0.06], wood),
        shape("Box", [-0.8, 0.22, 0], [0.08, 0.45, 0.45], [0.2, 0.2, 0.2, 1.0]),
        shape("Box", [0.8, 0.22, 0], [0.08, 0.45, 0.45], [0.2, 0.2, 0.2, 1.0])]}


def hydrant(name, x, z):
    red = [0.75, 0.12, 0.1, 1.0]
    return {"name": name, "position": [x, 0.0, z], "components": [
        shape("Cylinder", [0, 0.35, 0], [0.3, 0.7, 0.3], red),
        shape("Sphere", [0, 0.72, 0], [0.3, 0.3, 0.3], red)]}


BUILDING_COLOURS = [[0.45, 0.4, 0.36, 1.0], [0.35, 0.38, 0.45, 1.0], [0.52, 0.42, 0.3, 1.0],
                    [0.4, 0.42, 0.38, 1.0], [0.58, 0.5, 0.44, 1.0], [0.3, 0.32, 0.36, 1.0]]


def street(length, seed, palette_shift=0):
    """Ground, kerbs, pavements, centre line, buildings on both sides with windows, lamps."""
    z0, z1 = -14.0, length
    mid, span = (z0 + z1) / 2, z1 - z0
    kids = [
        box("Ground", [0, -0.25, mid], [34.0, 0.5, span], [0.22, 0.22, 0.24, 1.0], layer="Ground"),
        box("Left Kerb", [-5.0, 0.075, mid], [0.3, 0.15, span], [0.62, 0.6, 0.56, 1.0]),
        box("Right Kerb", [5.0, 0.075, mid], [0.3, 0.15, span], [0.62, 0.6, 0.56, 1.0]),
        box("Left Pavement", [-7.0, 0.07, mid], [3.7, 0.14, span], [0.5, 0.5, 0.5, 1.0], collider=False),
        box("Right Pavement", [7.0, 0.07, mid], [3.7, 0.14, span], [0.5, 0.5, 0.5, 1.0], collider=False),
        box("Centre Line", [0, 0.005, mid], [0.15, 0.01, span], [0.9, 0.85, 0.3, 1.0], collider=False),
    ]
    # Buildings: blocks of varying depth and height, a few windows on the street face.
    k = 0
    for side, sx in (("Left", -1), ("Right", 1)):
        z = z0
        i = 0
        while z < z1:
            depth = 7.0 + ((seed * 7 + i * 5 + (sx > 0) * 3) % 5)
            depth = min(depth, z1 - z)
            if depth < 2.0:
                break
            height = 5.0 + ((seed * 3 + i * 4 + (sx > 0) * 2) % 4) * 2.5
            colour = BUILDING_COLOURS[(i + palette_shift + (sx > 0) * 2 + seed) % len(BUILDING_COLOURS)]
            i += 1
            name = f"{side} Building {i}"
            b = box(name, [sx * 13.0, height / 2, z + depth / 2], [6.0, height, depth - 0.3], colour)
            windows = []
            rows = int((height - 1.5) // 2.5)
            cols = max(1, int((depth - 1.5) // 2.2))
            for r in range(rows):
                for c in range(cols):
                    wz = -((depth - 0.3) / 2) + 1.0 + c * ((depth - 2.3) / max(1, cols - 1) if cols > 1 else 0) + (
                        (depth - 2.3) / 2 if cols == 1 else 0)
                    windows.append(shape("Box", [-sx * 3.01, -height / 2 + 2.0 + r * 2.5, wz], [0.02, 1.2, 1.0],
                                         [0.2, 0.26, 0.32, 1.0]))
            b["components"] += windows
            kids.append(b)
            z += depth
            k += 1
    for j, lz in enumerate(range(int(z0) + 4, int(z1), 12)):
        kids.append(lamp(f"Lamp Post {j + 1}", 5.6 if j % 2 == 0 else -5.6, float(lz)))
    return {"name": "Street", "children": kids}


def cover(name, kind, pos, route, yaw=0.0):
    """A CoverWall object at the cover; its children are the route points (local), the last at the cover."""
    pts = [{"name": f"Point {i + 1}", "position": list(p)} for i, p in enumerate(route)]
    pts.append({"name": f"Point {len(route) + 1}"})
    c = {"name": name, "position": list(pos), "components": [{"type": "CoverWall", "pathPoints": [],
                                                             "coverType": kind}], "children": pts}
    if yaw:
        c["rotation"] = [0.0, yaw, 0.0]
    return c


def wall_for(name, kind, pos, facing):
    """The solid wall of a cover. facing +1: the player's (wall at +z); -1: an enemy's (wall at -z)."""
    x, _, z = pos
    if kind == "Uncovered":
        return None
    if kind == "ShortWall":
        return box(name + " Wall", [x, 0.5, z + 0.6 * facing], [2.0, 1.0, 0.45], WALL_COLOURS["low"])
    # The tall wall stands off to the side the cover does not lean to. The player's hides the player; an
    # enemy's covers the outer half of the enemy, so that from the middle of the street the enemy can be hit.
    lean = 1 if kind == "RightCover" else -1  # to the player's right (+x) or left (-x)
    if facing < 0:
        lean = -lean  # an enemy faces -z: its right is -x
    offset = 0.125 if facing > 0 else 0.45
    return box(name + " Wall", [x - offset * lean, 1.2, z + 0.6 * facing], [0.85, 2.4, 0.4], WALL_COLOURS["tall"])


class Level:
    def __init__(self, number, title, length, seed):
        self.number, self.title, self.length, self.seed = number, title, length, seed
        self.player_covers = []   # (kind, pos, route)
        self.waves = []           # list of lists of enemies
        self.props = []
        self.car = None

    def player(self, kind, pos, route):
        self.player_covers.append((kind, pos, route))

    def wave(self, *enemies):
        self.waves.append(list(enemies))

    def build(self):
        root = self.title
        covers, walls = [], []
        for i, (kind, pos, route) in enumerate(self.player_covers):
            name = f"Cover {i + 1}"
            covers.append(cover(name, kind, pos, route))
            w = wall_for(name, kind, pos, +1)
            if w:
                walls.append(w)
        enemy_cover_groups, wave_objs = [], []
        boss_ref = None
        for wi, enemies in enumerate(self.waves):
            wname = f"Wave {wi + 1}"
            group = {"name": wname, "children": []}
            members = []
            for ei, e in enumerate(enemies):
                ename = f"Enemy {ei + 1}"
                refs = []
                for ci, (kind, pos, route) in enumerate(e["covers"]):
                    cname = f"{wname} {ename} Cover" + (f" {ci + 1}" if len(e["covers"]) > 1 else "")
                    group["children"].append(cover(cname, kind, pos, route, yaw=180.0))
                    refs.append({"ref": f"Enemy Covers/{wname}/{cname}"})
                    w = wall_for(cname, kind, pos, -1)
                    if w:
                        walls.append(w)
                    if e.get("board") and ci == 0:
                        bx, bz = e["board"]
                        walls.append({"template": "templates/pool/TargetBoard", "name": f"{cname} Target Board",
                                      "position": [bx, 0.0, bz], "rotation": [0.0, 180.0, 0.0]})
                comp = e["component"]
                override = {comp: e["fields"], e["movement"]: {"coverWalls": refs}}
                members.append({"template": e["template"], "name": ename, "position": list(e["spawn"]),
                                "rotation": [0.0, 180.0, 0.0], "override": override})
            enemy_cover_groups.append(group)
            wave_objs.append({"name": wname, "components": [{"type": "EnemyWave"}], "children": members})
        children = [
            {"name": "Player Start"},
            {"name": "Level Camera", "position": [0.0, 7.0, -9.0], "rotation": [25.0, 0.0, 0.0],
             "components": [{"type": "Camera", "depth": 1.0}]},
            {"name": "Player Covers", "children": covers},
            {"name": "Enemy Covers", "children": enemy_cover_groups},
            {"name": "Wave Manager", "components": [{"type": "WaveManager"}], "children": wave_objs},
            street(self.length, self.seed, self.number),
            {"name": "Cover Walls", "children": walls},
            {"name": "Props", "children": self.props},
        ]
        if self.car:
            children += self.car
        return {"name": root, "components": [{
            "type": "LevelController", "playerStartPoint": {"ref": "Player Start"},
            "levelCamera": {"ref": "Level Camera"},
            "coverWalls": [{"ref": f"Player Covers/Cover {i + 1}"} for i in range(len(covers))]}],
            "children": children}


GUNS = {"Pistol1": "Pistol", "Pistol2": "Pistol", "Shotgun": "Shotgun", "SMG": "SMG", "AK47": "Riffle",
        "M4": "Riffle", "Knife": "HandWeapon", "Bat": "HandWeapon"}


def enemy(gun, spawn, covers, look="V1", group="BikerGang", armour=False, board=None):
    fields = {"gunType": GUNS[gun], "gunModelType": gun, "groupType": group, "enemyType": look}
    if armour:
        fields["armorActive"] = True
    return {"template": "templates/enemies/Enemy", "component": "Enemy", "movement": "EnemyMovement",
            "fields": fields, "spawn": spawn, "covers": covers, "board": board}


def bomber(spawn, covers, group="BikerGang"):
    return {"template": "templates/enemies/SuicideBomber", "component": "SuicideBomber",
            "movement": "EnemyMovement", "fields": {"groupType": group}, "spawn": spawn, "covers": covers}


def boss(spawn, covers, group="BikerGang", steps=(400.0, 200.0)):
    return {"template": "templates/enemies/EnemyBoss", "component": "EnemyBoss", "movement": "EnemyBossMovement",
            "fields": {"groupType": group, "healthValues": list(steps)}, "spawn": spawn, "covers": covers}


def ecover(kind, pos, via=()):
    """An enemy cover at pos reached through `via` (world points), as local route points."""
    x, y, z = pos
    if kind in ("LeftCover", "RightCover"):
        # An enemy leans out towards the middle of the street, its wall on the outer side.
        kind = "LeftCover" if x < 0 else "RightCover"
    # The cover object is turned 180 degrees: local = (-(wx - x), wy, -(wz - z)).
    return (kind, pos, [(-(vx - x), 0.0, -(vz - z)) for vx, _, vz in via])


def pcover(kind, pos, prev, side, prev_kind="RightCover"):
    """A player cover at pos, run to from the previous cover `prev` (world) leaving on `side` (+1 right)."""
    x, _, z = pos
    px, _, pz = prev
    # Round the previous wall: a tall one is narrow, a short wall reaches a metre to each side.
    reach = 1.8 if prev_kind == "ShortWall" else 1.35
    exit_point = (px + side * reach - x, 0.0, pz - 1.0 - z)
    approach = (0.0, 0.0, -2.5)
    return (kind, pos, [exit_point, approach] if prev != (0.0, 0.0, 0.0) else [(-0.5 * x, 0.0, -3.0)])


def add_cover(level, kind, pos, side=1):
    prev = level.player_covers[-1][1] if level.player_covers else (0.0, 0.0, 0.0)
    prev_kind = level.player_covers[-1][0] if level.player_covers else "Uncovered"
    k, p, route = pcover(kind, pos, prev, side, prev_kind)
    level.player(k, p, route)


def parked(level, name, x, z, yaw, colour):
    level.props.append(car_model(name, (x, 0.0, z), yaw, colour))


def levels():
    out = []

    # 1. A short first fight: two waves of pistols, uncovered and at left and right covers.
    L = Level(1, "First Fight", 46.0, 1)
    add_cover(L, "RightCover", (1.0, 0.0, 8.0))
    add_cover(L, "ShortWall", (-1.0, 0.0, 16.0), side=-1)
    L.wave(enemy("Pistol1", (-4.0, 0.0, 27.0), [ecover("Uncovered", (-2.5, 0.0, 20.0), [(-4.0, 0, 24.0)])]),
           enemy("Pistol1", (4.0, 0.0, 20.5), [ecover("RightCover", (4.0, 0.0, 20.0))], look="V3"),
           enemy("Pistol1", (-0.5, 0.0, 15.5), [ecover("Uncovered", (-0.5, 0.0, 15.0))], look="V2"),
           enemy("Pistol2", (2.5, 0.0, 16.5), [ecover("Uncovered", (2.5, 0.0, 16.0))], look="V4"))
    L.wave(enemy("Pistol1", (-4.5, 0.0, 36.0), [ecover("LeftCover", (-4.0, 0.0, 28.0))], look="V5"),
           enemy("Pistol2", (4.5, 0.0, 36.0), [ecover("RightCover", (4.0, 0.0, 28.0))]),
           enemy("Pistol1", (1.0, 0.0, 23.5), [ecover("Uncovered", (1.0, 0.0, 23.0))], look="V4"),
           enemy("Pistol1", (-1.5, 0.0, 24.5), [ecover("Uncovered", (-1.5, 0.0, 24.0))], look="V1"))
    parked(L, "Parked Car 1", -3.9, 4.0, 0.0, [0.6, 0.1, 0.1, 1.0])
    parked(L, "Parked Car 2", 3.9, 33.0, 180.0, [0.2, 0.3, 0.6, 1.0])
    L.props += [bin_("Bin 1", 6.0, 11.0), bench("Bench 1", -6.5, 12.0, 90.0), hydrant("Hydrant 1", 5.5, 24.0)]
    out.append(L)

    # 2. Shotguns and SMGs, a short wall.
    L = Level(2, "Corner Store", 52.0, 2)
    add_cover(L, "ShortWall", (0.0, 0.0, 8.0))
    add_cover(L, "RightCover", (-1.0, 0.0, 17.0), side=-1)
    add_cover(L, "ShortWall", (1.0, 0.0, 26.0), side=1)
    L.wave(enemy("Shotgun", (-3.0, 0.0, 24.0), [ecover("Uncovered", (-3.0, 0.0, 16.0))], look="V2"),
           enemy("SMG", (4.0, 0.0, 25.0), [ecover("ShortWall", (4.0, 0.0, 18.0))]),
           enemy("SMG", (1.5, 0.0, 14.5), [ecover("Uncovered", (1.5, 0.0, 14.0))], look="V4"))
    L.wave(enemy("SMG", (-4.5, 0.0, 33.0), [ecover("RightCover", (-4.0, 0.0, 26.0))], look="V3"),
           enemy("Shotgun", (4.5, 0.0, 33.0), [ecover("LeftCover", (4.0, 0.0, 25.0))], look="V5"))
    L.wave(enemy("SMG", (-4.0, 0.0, 44.0), [ecover("ShortWall", (-3.5, 0.0, 35.0))]),
           enemy("Shotgun", (0.5, 0.0, 44.0), [ecover("Uncovered", (0.5, 0.0, 33.0))], look="V3"),
           enemy("SMG", (4.5, 0.0, 44.0), [ecover("RightCover", (4.0, 0.0, 36.0))], look="V5"))
    parked(L, "Parked Car 1", 3.9, 6.0, 0.0, [0.85, 0.75, 0.2, 1.0])
    parked(L, "Parked Car 2", -3.9, 40.0, 180.0, [0.3, 0.3, 0.3, 1.0])
    L.props += [bin_("Bin 1", -6.0, 9.0), bin_("Bin 2", 6.2, 20.0), bench("Bench 1", 6.5, 30.0, -90.0)]
    out.append(L)

    # 3. Knives and bats that strike up close, among rifles.
    L = Level(3, "Back Alley", 52.0, 3)
    add_cover(L, "RightCover", (1.5, 0.0, 8.0))
    add_cover(L, "Uncovered", (-1.0, 0.0, 17.0), side=-1)
    add_cover(L, "LeftCover", (-1.5, 0.0, 27.0), side=-1)
    L.wave(enemy("Knife", (-3.0, 0.0, 24.0), [ecover("Uncovered", (1.3, 0.0, 10.2), [(-2.5, 0, 14.0)])],
                 look="V3"),
           enemy("AK47", (4.0, 0.0, 19.5), [ecover("RightCover", (4.0, 0.0, 19.0))]))
    L.wave(enemy("Bat", (3.0, 0.0, 33.0), [ecover("Uncovered", (-0.8, 0.0, 19.0), [(2.5, 0, 24.0)])],
                 look="V5"),
           enemy("M4", (-4.5, 0.0, 34.0), [ecover("ShortWall", (-4.0, 0.0, 27.5))], look="V2"),
           enemy("Knife", (4.5, 0.0, 36.0), [ecover("Uncovered", (0.8, 0.0, 19.5), [(3.5, 0, 26.0)])]))
    L.wave(enemy("Bat", (-3.5, 0.0, 44.0), [ecover("Uncovered", (-1.4, 0.0, 29.2), [(-3.0, 0, 34.0)])]),
           enemy("AK47", (2.5, 0.0, 44.0), [ecover("RightCover", (1.0, 0.0, 37.5))], look="V3"),
           enemy("Knife", (0.0, 0.0, 46.0), [ecover("Uncovered", (-2.0, 0.0, 29.5), [(1.5, 0, 36.0)])],
                 look="V5"))
    parked(L, "Parked Car 1", -3.9, 3.0, 0.0, [0.15, 0.45, 0.3, 1.0])
    L.props += [bin_("Bin 1", 6.0, 14.0), bin_("Bin 2", -6.2, 22.0), hydrant("Hydrant 1", -5.5, 33.0)]
    out.append(L)

    # 4. Armoured enemies and target boards.
    L = Level(4, "Armoured Yard", 52.0, 4)
    add_cover(L, "LeftCover", (-1.5, 0.0, 8.0))
    add_cover(L, "ShortWall", (1.0, 0.0, 17.0), side=1)
    add_cover(L, "RightCover", (1.5, 0.0, 27.0), side=1)
    L.wave(enemy("AK47", (-4.5, 0.0, 26.0), [ecover("RightCover", (-4.0, 0.0, 19.0))], look="V2", armour=True,
                 board=(-2.9, 18.2)),
           enemy("Pistol2", (-0.5, 0.0, 26.0), [ecover("ShortWall", (-0.5, 0.0, 20.5))], look="V1"))
    L.wave(enemy("SMG", (4.5, 0.0, 35.0), [ecover("LeftCover", (4.0, 0.0, 28.0))], look="V4", armour=True,
                 board=(2.6, 27.0)),
           enemy("Shotgun", (-4.5, 0.0, 35.0), [ecover("Uncovered", (-3.8, 0.0, 27.0))], look="V3"))
    L.wave(enemy("M4", (-3.0, 0.0, 45.0), [ecover("ShortWall", (-1.8, 0.0, 37.5))], look="V2", armour=True),
           enemy("AK47", (4.5, 0.0, 45.0), [ecover("RightCover", (4.0, 0.0, 38.0))], look="V4",
                 board=(2.8, 36.8)),
           enemy("Pistol2", (0.0, 0.0, 46.0), [ecover("Uncovered", (0.5, 0.0, 39.0))], look="V5"))
    L.props += [bin_("Bin 1", 6.0, 6.0), bench("Bench 1", -6.5, 15.0, 90.0), hydrant("Hydrant 1", 5.5, 30.0)]
    parked(L, "Parked Car 1", 3.9, 12.0, 180.0, [0.5, 0.5, 0.55, 1.0])
    out.append(L)

    # 5. Opens with the car: the player is driven in and steps out before the fight.
    L = Level(5, "Drive In", 52.0, 5)
    add_cover(L, "RightCover", (1.5, 0.0, 8.0))
    add_cover(L, "ShortWall", (-1.0, 0.0, 17.0), side=-1)
    add_cover(L, "LeftCover", (-1.5, 0.0, 27.0), side=1)
    L.wave(enemy("AK47", (-3.5, 0.0, 26.0), [ecover("LeftCover", (-2.2, 0.0, 19.5))]),
           enemy("Pistol2", (4.5, 0.0, 26.0), [ecover("RightCover", (4.0, 0.0, 19.0))], look="V3"),
           enemy("Pistol2", (0.5, 0.0, 22.5), [ecover("Uncovered", (0.5, 0.0, 22.0))], look="V1"))
    L.wave(enemy("SMG", (4.5, 0.0, 35.0), [ecover("ShortWall", (4.0, 0.0, 28.0))], look="V5"),
           enemy("Shotgun", (-4.5, 0.0, 35.0), [ecover("Uncovered", (-3.8, 0.0, 27.5))], look="V2"))
    L.wave(enemy("M4", (-4.5, 0.0, 45.0), [ecover("RightCover", (-4.0, 0.0, 37.0))], look="V4"),
           enemy("AK47", (3.5, 0.0, 45.0), [ecover("LeftCover", (1.2, 0.0, 39.0))]))
    # The road: in along the right lane, swinging to the centre, stopping short of the first cover.
    L.car = [
        {"name": "Car Road", "components": [{"type": "TargetPointPath", "pathPoints": []}], "children": [
            {"name": "Point 1", "position": [2.2, 0.0, -40.0]},
            {"name": "Point 2", "position": [2.2, 0.0, -22.0]},
            {"name": "Point 3", "position": [1.4, 0.0, -10.0]},
            {"name": "Point 4", "position": [1.9, 0.0, -1.0]}]},
        {"template": "templates/car/Car", "name": "Car", "position": [2.2, 0.0, -40.0],
         "override": {"CarController": {"targetPointPath": {"ref": "Car Road"}}}},
    ]
    parked(L, "Parked Car 1", -3.9, 14.0, 0.0, [0.2, 0.25, 0.55, 1.0])
    L.props += [bin_("Bin 1", 6.0, 16.0), bench("Bench 1", -6.5, 30.0, 90.0)]
    out.append(L)

    # 6. Suicide bombers among the shooters.
    L = Level(6, "Bomber Street", 52.0, 6)
    add_cover(L, "ShortWall", (0.0, 0.0, 8.0))
    add_cover(L, "RightCover", (1.5, 0.0, 17.0), side=1)
    add_cover(L, "LeftCover", (-1.5, 0.0, 27.0), side=-1)
    L.wave(bomber((0.5, 0.0, 30.0), [ecover("Uncovered", (0.3, 0.0, 10.5), [(0.5, 0, 20.0)])]),
           enemy("AK47", (-4.0, 0.0, 19.5), [ecover("RightCover", (-4.0, 0.0, 19.0))]),
           enemy("SMG", (4.5, 0.0, 26.0), [ecover("ShortWall", (4.0, 0.0, 19.0))], look="V3"),
           enemy("SMG", (0.8, 0.0, 22.5), [ecover("Uncovered", (0.8, 0.0, 22.0))], look="V4"))
    L.wave(bomber((-3.0, 0.0, 38.0), [ecover("Uncovered", (1.2, 0.0, 19.5), [(-2.5, 0, 28.0)])]),
           bomber((3.5, 0.0, 42.0), [ecover("Uncovered", (2.0, 0.0, 19.8), [(3.0, 0, 30.0)])]),
           enemy("M4", (4.5, 0.0, 35.0), [ecover("LeftCover", (4.0, 0.0, 28.0))], look="V5"))
    L.wave(enemy("Shotgun", (-4.5, 0.0, 45.0), [ecover("ShortWall", (-4.0, 0.0, 37.0))], look="V2"),
           bomber((0.0, 0.0, 48.0), [ecover("Uncovered", (-1.4, 0.0, 29.4), [(0.0, 0, 38.0)])]),
           enemy("AK47", (3.5, 0.0, 45.0), [ecover("RightCover", (1.2, 0.0, 39.0))], look="V3"))
    parked(L, "Parked Car 1", 3.9, 4.0, 0.0, [0.7, 0.7, 0.72, 1.0])
    L.props += [bin_("Bin 1", -6.0, 12.0), hydrant("Hydrant 1", 5.5, 22.0), bin_("Bin 2", 6.0, 33.0)]
    out.append(L)

    # 7. The boss: three health stages, each ended by a run to a new cover, for the boss and the player.
    # The boss lies below the level's one wave: a boss below an earlier wave than the last could die
    # after the last wave is cleared, and then nothing would ever win the level.
    L = Level(7, "Boss Lane", 56.0, 7)
    add_cover(L, "RightCover", (1.5, 0.0, 8.0))
    add_cover(L, "ShortWall", (-1.0, 0.0, 18.0), side=-1)
    add_cover(L, "LeftCover", (-1.5, 0.0, 28.0), side=1)
    L.wave(boss((1.5, 0.0, 30.0), [ecover("ShortWall", (1.5, 0.0, 21.5)),
                                   ecover("RightCover", (4.0, 0.0, 30.0), [(3.5, 0, 24.0)]),
                                   ecover("LeftCover", (-4.0, 0.0, 40.0), [(-1.0, 0, 34.0)])]),
           enemy("AK47", (-3.5, 0.0, 27.0), [ecover("LeftCover", (-2.2, 0.0, 20.5))], look="V2", armour=True),
           enemy("SMG", (3.0, 0.0, 14.5), [ecover("Uncovered", (3.0, 0.0, 14.0))], look="V3"),
           enemy("Shotgun", (1.0, 0.0, 15.5), [ecover("Uncovered", (1.0, 0.0, 15.0))], look="V5"))
    parked(L, "Parked Car 1", -3.9, 4.0, 0.0, [0.1, 0.1, 0.1, 1.0])
    parked(L, "Parked Car 2", 3.9, 46.0, 180.0, [0.55, 0.1, 0.35, 1.0])
    L.props += [bench("Bench 1", 6.5, 12.0, -90.0), bin_("Bin 1", -6.0, 24.0)]
    out.append(L)

    # 8. Everything at once, both factions.
    L = Level(8, "Gang War", 64.0, 8)
    add_cover(L, "ShortWall", (0.0, 0.0, 8.0))
    add_cover(L, "LeftCover", (-1.5, 0.0, 17.0), side=-1)
    add_cover(L, "RightCover", (1.5, 0.0, 27.0), side=1)
    add_cover(L, "Uncovered", (0.0, 0.0, 37.0), side=1)
    L.wave(enemy("Pistol2", (-4.5, 0.0, 26.0), [ecover("Uncovered", (-3.8, 0.0, 18.0))], look="V1"),
           enemy("Shotgun", (4.5, 0.0, 26.0), [ecover("RightCover", (4.0, 0.0, 19.0))], group="Cartel"),
           enemy("SMG", (1.5, 0.0, 20.5), [ecover("Uncovered", (1.5, 0.0, 20.0))], look="V4", group="Cartel"),
           enemy("Knife", (0.0, 0.0, 30.0), [ecover("Uncovered", (-0.2, 0.0, 10.4), [(0.5, 0, 18.0)])],
                 look="V3", group="Cartel"))
    L.wave(enemy("SMG", (-4.5, 0.0, 34.0), [ecover("ShortWall", (-4.0, 0.0, 27.0))], look="V5"),
           bomber((4.0, 0.0, 40.0), [ecover("Uncovered", (-2.4, 0.0, 19.8), [(1.0, 0, 28.0)])], group="Cartel"),
           enemy("AK47", (-3.5, 0.0, 35.0), [ecover("LeftCover", (-3.0, 0.0, 29.0))], look="V2", armour=True,
                 board=(-4.3, 27.5)))
    L.wave(enemy("Bat", (-3.0, 0.0, 44.0), [ecover("Uncovered", (1.7, 0.0, 29.4), [(-2.0, 0, 36.0)])],
                 look="V5", group="Cartel"),
           enemy("M4", (-3.0, 0.0, 44.0), [ecover("RightCover", (-1.8, 0.0, 37.5))], look="V4", armour=True),
           enemy("Shotgun", (4.5, 0.0, 44.0), [ecover("ShortWall", (4.0, 0.0, 38.0))], look="V3",
                 group="Cartel"))
    L.wave(boss((0.0, 0.0, 56.0), [ecover("ShortWall", (0.0, 0.0, 46.0)),
                                   ecover("RightCover", (-4.0, 0.0, 50.0), [(-3.0, 0, 47.0)]),
                                   ecover("LeftCover", (4.0, 0.0, 52.0), [(2.0, 0, 51.0)])], group="Cartel"),
           bomber((-3.0, 0.0, 58.0), [ecover("Uncovered", (-0.8, 0.0, 39.4), [(-2.5, 0, 46.0)])]),
           enemy("AK47", (4.5, 0.0, 55.0), [ecover("LeftCover", (4.0, 0.0, 46.0))], look="V1"),
           enemy("SMG", (-4.5, 0.0, 55.0), [ecover("Uncovered", (-4.0, 0.0, 45.0))], look="V2", armour=True,
                 group="Cartel"))
    parked(L, "Parked Car 1", 3.9, 4.0, 0.0, [0.6, 0.1, 0.1, 1.0])
    parked(L, "Parked Car 2", -3.9, 22.0, 0.0, [0.85, 0.75, 0.2, 1.0])
    parked(L, "Parked Car 3", -3.9, 58.0, 180.0, [0.2, 0.3, 0.6, 1.0])
    L.props += [bin_("Bin 1", 6.0, 12.0), bench("Bench 1", -6.5, 33.0, 90.0), hydrant("Hydrant 1", 5.5, 42.0)]
    out.append(L)
    return out


def car_template():
    body = car_model("Body", (0.0, 0.0, 0.0), 0.0, [0.75, 0.22, 0.12, 1.0], collider=False)
    return {"name": "Car", "components": [
        {"type": "CarController", "outCameraPose": {"ref": "Out Camera Pose"},
         "drivingCameraPose": {"ref": "Driving Camera Pose"}, "playerPoint": {"ref": "Seat"}},
        {"type": "BoxCollider", "center": [0.0, 0.75, 0.0], "size": [1.8, 1.3, 4.2]}],
        "children": [
            body,
            {"name": "Seat", "position": [-0.45, 0.35, -0.1]},
            {"name": "Driving Camera Pose", "position": [0.0, 3.2, -7.5], "rotation": [14.0, 0.0, 0.0]},
            {"name": "Out Camera Pose", "position": [-4.6, 2.0, 1.6], "rotation": [12.0, 110.0, 0.0]},
            {"name": "Car Camera", "components": [{"type": "Camera", "enabled": False, "depth": 2.0}]},
        ]}


YAW = {"RightCover": (-30.0, 90.0), "LeftCover": (-80.0, 30.0), "ShortWall": (-75.0, 75.0),
       "Uncovered": (-75.0, 75.0)}


def sight_problems(L):
    """Every enemy must be in reach of the player at the cover its wave is fought from: inside the cover's
    look window and not behind the player's own wall (seen from the eye leaning out)."""
    import math
    problems = []
    for wi, enemies in enumerate(L.waves):
        stages = [wi] if len(L.waves) > 1 else None
        for e in enemies:
            for ci, (kind, pos, _) in enumerate(e["covers"]):
                stage = ci if stages is None and len(e["covers"]) > 1 else (wi if stages else 0)
                if stage >= len(L.player_covers):
                    stage = len(L.player_covers) - 1
                pkind, (px, _, pz), _ = L.player_covers[stage]
                ex, _, ez = pos
                eye = px + (0.65 if pkind == "RightCover" else -0.65 if pkind == "LeftCover" else 0.0)
                dz = ez - pz
                if dz <= 1.0:
                    problems.append(f"Level {L.number} wave {wi + 1}: an enemy at {pos} is not ahead of cover {stage + 1}")
                    continue
                yaw = math.degrees(math.atan2(ex - eye, dz))
                lo, hi = YAW[pkind]
                if not (lo + 7 < yaw < hi - 7):
                    problems.append(f"Level {L.number} wave {wi + 1}: {pos} at {yaw:.0f} deg is out of cover {stage + 1}'s window")
                if pkind in ("LeftCover", "RightCover"):
                    lean = 1 if pkind == "RightCover" else -1
                    wx0, wx1 = px - 0.125 * lean - 0.425 + 0.1, px - 0.125 * lean + 0.425 - 0.1
                    for wz in (pz + 0.4, pz + 0.8):
                        x = eye + (ex - eye) * (wz - pz) / dz
                        if wx0 < x < wx1:
                            problems.append(f"Level {L.number} wave {wi + 1}: {pos} is behind cover {stage + 1}'s wall")
                            break
                    # The bullet leaves the gun in the right hand, 0.3 m right of the eye and ahead of it:
                    # from a LeftCover it must clear the whole wall too.
                    if pkind == "LeftCover":
                        gx, gz = eye + 0.3, pz + 0.3
                        for wz in (pz + 0.6, pz + 0.8):
                            x = gx + (ex - gx) * (wz - gz) / (ez - gz)
                            if wx0 < x < wx1:
                                problems.append(f"Level {L.number} wave {wi + 1}: shots at {pos} hit cover {stage + 1}'s wall")
                                break
    return problems


def write(path, obj):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(obj, indent=4) + "\n")


def main():
    levels_dir = ROOT / "Levels"
    for old in list((levels_dir / "Prefabs").glob("Level *.template.json")) + list(levels_dir.glob("Level *.asset.json")):
        old.unlink()
    problems = [p for L in levels() for p in sight_problems(L)]
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        return 1
    for L in levels():
        write(levels_dir / "Prefabs" / f"Level {L.number}.template.json", L.build())
        write(levels_dir / f"Level {L.number}.asset.json",
              {"type": "LevelScriptable", "fields": {"levelPrefab": {"asset": f"Levels/Prefabs/Level {L.number}"}}})
    write(ROOT / "templates" / "car" / "Car.template.json", car_template())
    return 0


if __name__ == "__main__":
    sys.exit(main())
