#!/usr/bin/env python3
"""Writes the level catalog, the orb balance, one battle map per level, the
wave configurations and the world-map territories under resources/RawData.

Run by hand from the repository root after changing a table below:
    python3 tools/datagen/gen_levels.py
then lay the roads along the monsters' walks with tools/datagen/lay_roads.py.
The output is committed; the game reads only the JSON.
"""
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(__file__))
import map_geometry as geo  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData")

HUMAN, ASIA, VOLCANO, FIRE_CH, ICE_CH, DEATH_CH, ULTI_CH = 1, 2, 3, 4, 5, 6, 7
WAVES_GOAL, PORTALS_GOAL, CHALLENGE_GOAL = 1, 2, 3
TILE, BUILDING, HOUSE, ENTER, PORTAL = 1, 2, 3, 11, 12

# id, biome, waves, complexity, goal, orbPrice, orbReward, maxDroppedOrbs,
# houses, enter points, portal places, building pool, extra feature
# The first-clear orbs are the campaign's income: a player who clears each level once
# can keep the fire school's first spell and ultimates abreast of the realms, with the
# talents that feed them, and still learn the other schools' first spells for the trials.
CAMPAIGN = [
    ("h_1", HUMAN, 5, 15, WAVES_GOAL, 0, 9, 0, 1, 1, 0, "farm", "mill"),
    ("h_2", HUMAN, 6, 25, WAVES_GOAL, 0, 12, 1, 2, 1, 0, "farm", None),
    ("h_3", HUMAN, 0, 28, PORTALS_GOAL, 0, 15, 1, 2, 1, 2, "village", None),
    ("h_4", HUMAN, 8, 45, WAVES_GOAL, 0, 15, 2, 2, 2, 0, "village", None),
    ("h_5", HUMAN, 9, 55, WAVES_GOAL, 0, 18, 2, 2, 2, 0, "town", "pond"),
    ("h_6", HUMAN, 0, 70, PORTALS_GOAL, 0, 24, 2, 3, 2, 3, "keep", None),
    ("a_1", ASIA, 8, 110, WAVES_GOAL, 0, 24, 2, 2, 2, 0, "caravan", None),
    ("a_2", ASIA, 9, 120, WAVES_GOAL, 0, 27, 2, 2, 2, 0, "oasis", "lakes"),
    ("a_3", ASIA, 10, 130, WAVES_GOAL, 0, 27, 3, 2, 2, 0, "bazaar", None),
    ("a_4", ASIA, 0, 140, PORTALS_GOAL, 0, 30, 3, 2, 2, 2, "dunes", "lakes"),
    ("a_5", ASIA, 10, 150, WAVES_GOAL, 0, 30, 3, 3, 2, 0, "temple", "temple"),
    ("a_6", ASIA, 11, 160, WAVES_GOAL, 0, 33, 3, 3, 3, 0, "tents", None),
    ("a_7", ASIA, 0, 175, PORTALS_GOAL, 0, 36, 4, 3, 2, 3, "palace", None),
    ("v_1", VOLCANO, 10, 200, WAVES_GOAL, 0, 36, 3, 2, 2, 0, "ash", "river"),
    ("v_2", VOLCANO, 11, 215, WAVES_GOAL, 0, 39, 3, 2, 2, 0, "ash", "pools"),
    ("v_3", VOLCANO, 0, 230, PORTALS_GOAL, 0, 42, 4, 2, 2, 3, "forge", "river"),
    ("v_4", VOLCANO, 12, 245, WAVES_GOAL, 0, 42, 4, 3, 3, 0, "forge", "pools"),
    ("v_5", VOLCANO, 12, 260, WAVES_GOAL, 0, 45, 4, 3, 3, 0, "obsidian", "river"),
    ("v_6", VOLCANO, 15, 280, WAVES_GOAL, 0, 60, 5, 3, 3, 0, "obsidian", "pools"),
]

# id, biome, complexity, orbPrice, name key
TRIALS = [
    ("ch_f_1", FIRE_CH, 90, 0, "S_fire"),
    ("ch_f_2", FIRE_CH, 130, 15, "S_fire_adv"),
    ("ch_i_1", ICE_CH, 100, 0, "S_ice"),
    ("ch_i_2", ICE_CH, 140, 15, "S_ice_adv"),
    ("ch_d_1", DEATH_CH, 110, 0, "S_death"),
    ("ch_d_2", DEATH_CH, 150, 15, "S_death_adv"),
    ("ch_u", ULTI_CH, 170, 25, "S_ultimate"),
]

GOAL_KEYS = {WAVES_GOAL: "goal_waves_desc", PORTALS_GOAL: "goal_portals_desc"}
TRIAL_GOAL_KEYS = {FIRE_CH: "goal_trial_fire_desc", ICE_CH: "goal_trial_ice_desc",
                   DEATH_CH: "goal_trial_death_desc", ULTI_CH: "goal_trial_ultimate_desc"}

GROUND = {HUMAN: "h_grass", ASIA: "a_ground", VOLCANO: "v_ground_dark"}
ROAD = {HUMAN: "h_big_road", ASIA: "a_road", VOLCANO: "v_ash_road"}
HOUSE_KEYS = {HUMAN: [("h_tower", 70, 110)], ASIA: [("a_tower_big", 80, 120), ("a_tower_small", 64, 100)],
              VOLCANO: [("v_tower", 76, 116), ("v_tower_small", 60, 96)]}

POOLS = {
    "farm": [("h_house1", 70, 70), ("h_house2", 70, 70), ("h_house3", 76, 70), ("h_fence", 90, 24)],
    "village": [("h_house1", 70, 70), ("h_house2", 70, 70), ("h_house_k1", 80, 76), ("h_house_k2", 84, 80),
                ("h_fence", 90, 24), ("h_tower1", 50, 90)],
    "town": [("h_house_k2", 84, 80), ("h_house_k3", 84, 80), ("h_house_k4", 90, 84), ("h_house3", 76, 70),
             ("h_wall", 120, 30), ("h_tower2", 50, 96)],
    "keep": [("h_house_k4", 90, 84), ("h_house_k5", 96, 90), ("h_wall", 120, 30), ("h_wall_diag", 80, 80),
             ("h_tower1", 50, 90), ("h_tower2", 50, 96), ("h_tower3", 56, 100)],
    "caravan": [("a_poor_house", 70, 60), ("a_tent_small", 60, 56), ("a_tent_big", 90, 76), ("a_fence", 90, 24),
                ("a_trade_house_small", 70, 70)],
    "oasis": [("a_poor_house", 70, 60), ("a_poor_house_big", 90, 70), ("a_tent_small", 60, 56),
              ("a_city_house_small", 70, 70)],
    "bazaar": [("a_trade_house_small", 70, 70), ("a_trade_house_big", 100, 80), ("a_city_house_small", 70, 70),
               ("a_city_house_big", 100, 90), ("a_fence", 90, 24)],
    "dunes": [("a_poor_house_big", 90, 70), ("a_tent_big", 90, 76), ("a_wall_1", 120, 32), ("a_tower", 50, 100)],
    "temple": [("a_city_house_small", 70, 70), ("a_city_house_big", 100, 90), ("a_wall_2", 120, 32),
               ("a_tower", 50, 100)],
    "tents": [("a_tent_small", 60, 56), ("a_tent_big", 90, 76), ("a_fence", 90, 24), ("a_poor_house", 70, 60)],
    "palace": [("a_palace_wall", 140, 36), ("a_palace_wall2", 36, 140), ("a_wall_3", 120, 32), ("a_tower", 50, 100),
               ("a_city_house_big", 100, 90)],
    "ash": [("v_rock_1", 70, 60), ("v_rock_2", 90, 70), ("v_hut", 76, 70)],
    "forge": [("v_forge", 96, 86), ("v_hut", 76, 70), ("v_wall", 120, 32), ("v_rock_1", 70, 60)],
    "obsidian": [("v_obelisk", 44, 100), ("v_rock_2", 90, 70), ("v_forge", 96, 86), ("v_wall", 120, 32)],
}

# Hit boxes of the map sprites: buildings are drawn with their roofs, so the
# part that blocks the way is the lower part of the picture.
SIZES = {}
for pool in POOLS.values():
    for key, w, h in pool:
        if "wall" in key or "fence" in key:
            SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.05, "xS": 0.95, "yS": 0.7}
        elif "tower" in key or "obelisk" in key:
            SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.2, "xS": 0.8, "yS": 0.5}
        else:
            SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.12, "xS": 0.85, "yS": 0.7}
for keys in HOUSE_KEYS.values():
    for key, w, h in keys:
        SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.18, "xS": 0.75, "yS": 0.55}
for key in ("h_mill", "a_palace", "a_old_temple", "ch_f_smithy", "ch_f_warehouse", "ch_d_grave", "ch_i_ice_rock"):
    SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.12, "xS": 0.85, "yS": 0.7}
for key in ("ch_f_smithy_tower", "ch_i_tower", "ch_d_tower", "ch_u_tower"):
    SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.18, "xS": 0.75, "yS": 0.55}
for key in ("a_lake1", "a_lake2", "h_pond", "v_ground_lava", "v_lava_ground_pool"):
    SIZES[key] = {"name": key, "xcMod": 0.0, "ycMod": 0.0, "xS": 0.85, "yS": 0.8}
SIZES["v_lava_ground_river"] = {"name": "v_lava_ground_river", "xcMod": 0.0, "ycMod": 0.0, "xS": 1.0, "yS": 0.7}


def r4(v):
    return round(v, 4)


def obj(kind, key, x, y, w=0, h=0, **extra):
    o = {"normX": r4(x), "normYRaw": r4(1.0 - y), "normY": r4(y), "rawWidth": int(w), "rawHeight": int(h),
         "rotation": 0.0, "textureName": key, "repeatTexture": False, "flipX": False, "flipY": False,
         "objectType": kind, "animCycle": False, "animIndex": 0, "canWalkThrough": False}
    o.update(extra)
    return o


def point(kind, x, y):
    return obj(kind, "", x, y)


def spread(n, rng, lo=0.18, hi=0.82, jitter=0.04):
    if n == 1:
        return [0.5 + rng.uniform(-jitter, jitter)]
    step = (hi - lo) / (n - 1)
    return [lo + i * step + rng.uniform(-jitter, jitter) for i in range(n)]


def seg_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy or 1.0)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def road_tile(key, a, b, width=56):
    ax, ay = a[0] * geo.VIEW_W, a[1] * geo.VIEW_H
    bx, by = b[0] * geo.VIEW_W, b[1] * geo.VIEW_H
    length = math.hypot(bx - ax, by - ay)
    # A tile turned by r degrees (counter-clockwise) carries its long axis
    # along (-sin r, cos r); point it from the house up to the spawn.
    angle = math.degrees(math.atan2(-(ax - bx), ay - by))
    o = obj(TILE, key, (ax + bx) / 2 / geo.VIEW_W, (ay + by) / 2 / geo.VIEW_H, width, min(length, geo.VIEW_H),
            repeatTexture=True, canWalkThrough=True)
    o["rotation"] = r4(angle)
    return o


def build_campaign_map(row, seed):
    lid, biome, waves, cx, goal, _, _, _, n_houses, n_enter, n_portals, pool, feature = row
    rng = random.Random(seed)
    objects = [obj(TILE, GROUND[biome], 0.5, 0.5, 480, 800, repeatTexture=True, canWalkThrough=True)]
    house_xs = spread(n_houses, rng, 0.22, 0.78, 0.03)
    houses = []
    for i, x in enumerate(house_xs):
        key, w, h = HOUSE_KEYS[biome][0 if i == n_houses // 2 else -1]
        houses.append(obj(HOUSE, key, x, 0.25 + rng.uniform(-0.02, 0.03), w, h))
    enters = [point(ENTER, x, 0.975) for x in spread(n_enter, rng, 0.2, 0.8, 0.05)]
    portals = [point(PORTAL, x, rng.uniform(0.72, 0.84)) for x in spread(n_portals, rng, 0.2, 0.8, 0.04)]

    # Roads run from every spawn to its nearest house; they stay clear of
    # obstacles, so each spawn keeps at least one open lane.
    roads = []
    for p in enters + portals:
        house = min(houses, key=lambda hh: abs(hh["normX"] - p["normX"]))
        roads.append(((p["normX"], p["normY"]), (house["normX"], house["normY"] + 0.05)))
    road_objs = [road_tile(ROAD[biome], a, b) for a, b in roads]
    if biome == HUMAN and len(houses) > 1:
        road_objs.append(obj(TILE, "h_big_road_goind_side", 0.5, 0.33, 400, 40, repeatTexture=True,
                             canWalkThrough=True))
    if biome == HUMAN and pool in ("town", "keep"):
        road_objs.append(obj(TILE, "h_square", 0.5, 0.34, 120, 90, canWalkThrough=True))
    if biome == ASIA and pool in ("caravan", "oasis", "dunes"):
        road_objs.append(obj(TILE, "a_field_2", rng.choice([0.2, 0.8]), 0.45, 110, 80, canWalkThrough=True))

    def near_road(x, y, margin):
        px, py = x * geo.VIEW_W, y * geo.VIEW_H
        for a, b in roads:
            if seg_distance(px, py, a[0] * geo.VIEW_W, a[1] * geo.VIEW_H, b[0] * geo.VIEW_W,
                            b[1] * geo.VIEW_H) < margin:
                return True
        return False

    placed = []  # (x px, y px, half w, half h)

    def free_spot(x, y, w, h):
        px, py = x * geo.VIEW_W, y * geo.VIEW_H
        for qx, qy, qw, qh in placed:
            if abs(px - qx) < w / 2 + qw + 12 and abs(py - qy) < h / 2 + qh + 12:
                return False
        for p in enters + portals:
            if math.hypot(px - p["normX"] * geo.VIEW_W, py - p["normY"] * geo.VIEW_H) < 60:
                return False
        return not near_road(x, y, 22 + 0.25 * max(w, h))

    blockers = []
    if feature == "river":
        # A lava river across the field, broken where the roads cross it.
        ry = rng.uniform(0.55, 0.62)
        crossings = sorted(
            (a[0] + (b[0] - a[0]) * (a[1] - ry) / (a[1] - b[1])) * geo.VIEW_W for a, b in roads if b[1] < ry < a[1])
        edges = [-40.0] + [c for x in crossings for c in (x - 55, x + 55)] + [geo.VIEW_W + 40]
        for i in range(0, len(edges), 2):
            left, right = edges[i], edges[i + 1]
            if right - left > 30:
                blockers.append(obj(TILE, "v_lava_ground_river", (left + right) / 2 / geo.VIEW_W, ry, right - left, 40,
                                    repeatTexture=True, canWalkThrough=False))
        placed.append((geo.VIEW_W / 2, ry * geo.VIEW_H, geo.VIEW_W, 30))
    ponds = {"pond": [("h_pond", 120, 80)], "lakes": [("a_lake1", 150, 100), ("a_lake2", 120, 90)],
             "pools": [("v_ground_lava", 110, 80), ("v_lava_ground_pool", 90, 70)]}.get(feature, [])
    for key, w, h in ponds:
        for _ in range(200):
            x, y = rng.uniform(0.15, 0.85), rng.uniform(0.42, 0.8)
            if free_spot(x, y, w, h) and routes_ok(
                    objects + blockers + [obj(TILE, key, x, y, w, h)] + houses + enters + portals):
                blockers.append(obj(TILE, key, x, y, w, h, canWalkThrough=False))
                placed.append((x * geo.VIEW_W, y * geo.VIEW_H, w / 2, h / 2))
                break

    buildings = []
    specials = {"mill": [("h_mill", 80, 100)], "temple": [("a_old_temple", 110, 110)]}.get(feature, [])
    if pool == "palace":
        specials = [("a_palace", 160, 130)]
    target = 7 + min(4, cx // 50)
    attempts = 0
    while len(buildings) < target + len(specials) and attempts < 1500:
        attempts += 1
        if specials and len(buildings) < len(specials):
            key, w, h = specials[len(buildings)]
        else:
            key, w, h = rng.choice(POOLS[pool])
        x, y = rng.uniform(0.1, 0.9), rng.uniform(0.4, 0.88)
        if not free_spot(x, y, w, h):
            continue
        extra = {"animCycle": True} if key == "h_mill" else {}
        if key in ("h_wall_diag",):
            extra["flipX"] = rng.random() < 0.5
        candidate = obj(BUILDING, key, x, y, w, h, **extra)
        # Every building must leave each spawn a way to every house.
        if not routes_ok(objects + blockers + buildings + [candidate] + houses + enters + portals):
            continue
        buildings.append(candidate)
        placed.append((x * geo.VIEW_W, y * geo.VIEW_H, w / 2, h / 2))
    # Keep the drawing order top to bottom so nearer buildings cover farther ones.
    buildings.sort(key=lambda o: -o["normY"])
    return objects + road_objs + blockers + buildings + houses + enters + portals


def trial_map(mid):
    """The four trial arenas: each is built around its hazard's landmarks."""
    def ground(key):
        return obj(TILE, key, 0.5, 0.5, 480, 800, repeatTexture=True, canWalkThrough=True)
    enters = [point(ENTER, 0.3, 0.975), point(ENTER, 0.7, 0.975)]
    if mid == "ch_f":
        return [ground("ch_f_ground"),
                obj(TILE, "v_ground_lava", 0.5, 0.66, 90, 60, canWalkThrough=False),
                obj(BUILDING, "ch_f_rock_4", 0.14, 0.55, 70, 60),
                obj(BUILDING, "ch_f_rock_4", 0.86, 0.55, 70, 60, flipX=True),
                obj(BUILDING, "ch_f_warehouse", 0.2, 0.8, 90, 76),
                obj(BUILDING, "ch_f_smithy", 0.8, 0.8, 90, 86, animCycle=True),
                obj(HOUSE, "ch_f_smithy_tower", 0.3, 0.26, 70, 110),
                obj(HOUSE, "ch_f_smithy_tower", 0.7, 0.26, 70, 110)] + enters
    if mid == "ch_i":
        return [ground("ch_i_ground"),
                obj(BUILDING, "ch_i_monster", 0.13, 0.48, 76, 80),
                obj(BUILDING, "ch_i_monster", 0.87, 0.48, 76, 80, flipX=True),
                obj(BUILDING, "ch_i_ice_rock", 0.5, 0.74, 80, 60),
                obj(BUILDING, "ch_i_ice_rock", 0.18, 0.84, 70, 56),
                obj(HOUSE, "ch_i_tower", 0.3, 0.25, 70, 110),
                obj(HOUSE, "ch_i_tower", 0.7, 0.25, 70, 110)] + enters
    if mid == "ch_d":
        return [ground("ch_d_ground"),
                obj(BUILDING, "ch_d_necr_source", 0.15, 0.52, 60, 60),
                obj(BUILDING, "ch_d_necr_source", 0.85, 0.52, 60, 60, flipX=True),
                obj(BUILDING, "ch_d_grave", 0.5, 0.7, 60, 50),
                obj(BUILDING, "ch_d_grave", 0.25, 0.82, 60, 50),
                obj(BUILDING, "ch_d_grave", 0.75, 0.82, 60, 50),
                obj(HOUSE, "ch_d_tower", 0.3, 0.25, 70, 110),
                obj(HOUSE, "ch_d_tower", 0.7, 0.25, 70, 110)] + enters
    return [ground("ch_u_ground"),
            obj(TILE, "ch_u_shift_place", 0.5, 0.52, 90, 90, canWalkThrough=True),
            obj(BUILDING, "ch_d_grave", 0.15, 0.7, 60, 50),
            obj(BUILDING, "ch_i_ice_rock", 0.85, 0.7, 70, 56),
            obj(BUILDING, "ch_f_rock_4", 0.5, 0.84, 70, 60),
            obj(HOUSE, "ch_u_tower", 0.2, 0.25, 64, 100),
            obj(HOUSE, "ch_u_tower", 0.5, 0.23, 64, 100),
            obj(HOUSE, "ch_u_tower", 0.8, 0.25, 64, 100),
            point(ENTER, 0.2, 0.975), point(ENTER, 0.5, 0.975), point(ENTER, 0.8, 0.975)]


def routes_ok(objects):
    grid = geo.bake(objects, SIZES)
    starts = [o for o in objects if o["objectType"] in (ENTER, PORTAL)]
    houses = [(i, o) for i, o in enumerate(objects) if o["objectType"] == HOUSE]
    for s in starts:
        sc = geo.cell_at(s["normX"], s["normY"])
        if grid[sc[1]][sc[0]] is not None:
            return False
        for i, h in houses:
            tc = geo.cell_at(*geo.house_target_norm(h, SIZES))
            if not geo.reachable(grid, sc, i, tc):
                return False
    return True


# Wave configurations: which monsters and elite tiers each level may field,
# the hit-point multiplier of its first wave and its growth per wave. The
# monsters of the eastern and volcano realms are already two and three times
# as tough as the human lands' ones, so their multipliers start near 1.
def waves_entry(wid, kinds, auras, hp, inc, custom=None):
    e = {"waveConfigId": wid}
    for k in ("Simple", "Heavy", "Fly", "Mage"):
        e["enable" + k] = k.lower() in kinds
    for k in ("simple", "heavy", "fly", "mage"):
        for t in (1, 2):
            e[f"{k}Aura{t}"] = f"{k}{t}" in auras
    e["hpMultiplier"] = hp
    e["hpMultiplierInc"] = inc
    e["customWaves"] = [{"waveIdx": idx, "spawns": [{"monsterType": m, "bossType": b, "count": c}
                                                    for m, b, c in spawns]} for idx, spawns in (custom or [])]
    return e


SIMPLE, HEAVY, FLY, MAGE = 1, 2, 3, 4
WAVES = [
    waves_entry("h_1_waves", "simple", "", 1.0, 0.05, [(1, [(SIMPLE, 0, 3)]), (5, [(SIMPLE, 0, 12)])]),
    waves_entry("h_2_waves", "simple heavy", "simple1", 1.0, 0.06, [(1, [(SIMPLE, 0, 3), (HEAVY, 0, 1)])]),
    waves_entry("h_3_waves", "simple heavy", "simple1", 1.05, 0.06),
    waves_entry("h_4_waves", "simple heavy fly", "simple1", 1.1, 0.06, [(1, [(SIMPLE, 0, 4), (FLY, 0, 2)])]),
    waves_entry("h_5_waves", "simple heavy fly", "simple1 heavy1", 1.15, 0.07),
    waves_entry("h_6_waves", "simple heavy fly mage", "simple1 heavy1 fly1", 1.2, 0.07,
                [(1, [(SIMPLE, 0, 4), (MAGE, 0, 1)])]),
    waves_entry("a_1_waves", "simple heavy fly", "simple1 heavy1", 1.0, 0.05),
    waves_entry("a_2_waves", "simple heavy fly mage", "simple1 heavy1 fly1", 1.05, 0.05),
    waves_entry("a_3_waves", "simple heavy fly mage", "simple1 simple2 heavy1 fly1", 1.1, 0.05),
    waves_entry("a_4_waves", "simple heavy fly mage", "simple1 simple2 heavy1 fly1 mage1", 1.15, 0.05),
    waves_entry("a_5_waves", "simple heavy fly mage", "simple1 simple2 heavy1 heavy2 fly1 mage1", 1.2, 0.06),
    waves_entry("a_6_waves", "simple heavy fly mage", "simple1 simple2 heavy1 heavy2 fly1 fly2 mage1", 1.25, 0.06),
    waves_entry("a_7_waves", "simple heavy fly mage", "simple1 simple2 heavy1 heavy2 fly1 fly2 mage1", 1.3, 0.06,
                [(1, [(HEAVY, 0, 4), (MAGE, 0, 2)])]),
    waves_entry("v_1_waves", "simple heavy fly mage", "simple1 simple2 heavy1 fly1 fly2 mage1", 1.1, 0.05),
    waves_entry("v_2_waves", "simple heavy fly mage", "simple1 simple2 heavy1 heavy2 fly1 fly2 mage1", 1.2, 0.06),
    waves_entry("v_3456_waves", "simple heavy fly mage",
                "simple1 simple2 heavy1 heavy2 fly1 fly2 mage1 mage2", 1.3, 0.06),
    # Trials never end: monsters toughen slowly, so a practised player's rank is set by
    # how long the houses hold rather than by a wall of hit points.
    waves_entry("ch_f_1_waves", "simple heavy fly mage",
                "simple1 simple2 heavy1 heavy2 fly1 fly2 mage1 mage2", 1.0, 0.02),
]


def clip(poly, a, b, c):
    """Keeps the part of a polygon where a*x + b*y <= c."""
    out = []
    for i, p in enumerate(poly):
        q = poly[(i + 1) % len(poly)]
        pin = a * p[0] + b * p[1] <= c
        qin = a * q[0] + b * q[1] <= c
        if pin:
            out.append(p)
        if pin != qin:
            t = (c - a * p[0] - b * p[1]) / (a * (q[0] - p[0]) + b * (q[1] - p[1]))
            out.append((p[0] + t * (q[0] - p[0]), p[1] + t * (q[1] - p[1])))
    return out


# Marker positions on the 2048 x 2048 world map: the human lands in the
# south-west, the eastern realm along the east, the volcano realm in the
# north and the seven trial isles in the north-east.
WORLD_SITES = {
    "h_1": (300, 260), "h_2": (560, 330), "h_3": (360, 560), "h_4": (700, 620), "h_5": (430, 860), "h_6": (760, 930),
    "a_1": (1100, 380), "a_2": (1380, 300), "a_3": (1680, 420), "a_4": (1300, 640), "a_5": (1640, 760),
    "a_6": (1280, 960), "a_7": (1620, 1120),
    "v_1": (520, 1240), "v_2": (860, 1300), "v_3": (360, 1540), "v_4": (720, 1620), "v_5": (1060, 1560),
    "v_6": (760, 1880),
    "ch_f_1": (1420, 1480), "ch_f_2": (1500, 1700), "ch_i_1": (1700, 1420), "ch_i_2": (1860, 1580),
    "ch_d_1": (1300, 1850), "ch_d_2": (1600, 1920), "ch_u": (1840, 1850),
}


def world_polygons():
    lo, hi = 0.0, 2048.0  # the lands reach the edges of the map picture: no bare sea rim
    out = []
    for lid, (x, y) in WORLD_SITES.items():
        poly = [(lo, lo), (hi, lo), (hi, hi), (lo, hi)]
        for other, (ox, oy) in WORLD_SITES.items():
            if other == lid:
                continue
            # Half-plane of points nearer to this site than to the other one.
            a, b = ox - x, oy - y
            c = (ox * ox + oy * oy - x * x - y * y) / 2.0
            poly = clip(poly, a, b, c)
        out.append({"levelId": lid, "centerX": float(x), "centerY": float(y),
                    "points": [{"x": round(px, 1), "y": round(py, 1)} for px, py in poly]})
    return out


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=2)
        f.write("\n")


def main():
    levels, balance = [], []
    prev = ""
    for row in CAMPAIGN:
        lid, biome, waves, cx, goal, price, reward, drops = row[:8]
        levels.append({"levelId": lid, "biomeType": biome, "waveGenerator": 2, "nameKey": f"lvl_{lid}_name",
                       "waves": waves, "complexity": cx, "goalType": goal, "goalDescKey": GOAL_KEYS[goal],
                       "dependencyLevelId": prev, "mapFileId": "", "waveConfigId": "", "orbPrice": price,
                       "orbReward": reward, "maxDroppedOrbs": drops})
        balance.append({"levelId": lid, "orbPrice": price, "orbReward": reward, "maxDroppedOrbs": drops})
        prev = lid
    for lid, biome, cx, price, name in TRIALS:
        levels.append({"levelId": lid, "biomeType": biome, "waveGenerator": 2, "nameKey": name, "waves": 0,
                       "complexity": cx, "goalType": CHALLENGE_GOAL, "goalDescKey": TRIAL_GOAL_KEYS[biome],
                       "dependencyLevelId": "", "mapFileId": "", "waveConfigId": "", "orbPrice": price,
                       "orbReward": 0, "maxDroppedOrbs": 5})
        balance.append({"levelId": lid, "orbPrice": price, "orbReward": 0, "maxDroppedOrbs": 5})
    write("levels_desc.json", {"levels": levels})
    write("orb_level_balance.json", {"entries": balance})

    for i, row in enumerate(CAMPAIGN):
        for attempt in range(50):
            objects = build_campaign_map(row, 1000 * i + attempt)
            if routes_ok(objects):
                break
        else:
            sys.exit(f"no open layout for {row[0]}")
        write(f"Levels/{row[0]}.json", {"levelId": row[0], "sourceFile": row[0] + ".lcfg", "objects": objects})
    for mid in ("ch_f", "ch_i", "ch_d", "ch_u"):
        objects = trial_map(mid)
        if not routes_ok(objects):
            sys.exit(f"trial map {mid} strands a monster")
        write(f"Levels/{mid}.json", {"levelId": mid, "sourceFile": mid + ".lcfg", "objects": objects})

    write("Waves/all_waves.json", {"waves": WAVES})
    write("world_map_config.json", {"polygons": world_polygons()})
    write("size_config.json", {"entries": sorted(SIZES.values(), key=lambda e: e["name"])})


if __name__ == "__main__":
    main()
