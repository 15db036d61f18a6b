#!/usr/bin/env python3
"""Lays each campaign map's roads along the walks its monsters really make.

A battle's monsters walk from each spawn (and portal place) to any house over the
cells the game's path finder gives them, around the buildings. The game prints
those walks (glintvane-battle --walks); this script replaces a map's road tiles
with upright tiles along them, from the top edge through every bend to the house,
and leaves every other object as it stands, so play does not change. Run after
gen_levels.py, from the repository root, with a built runner:
    python3 tools/datagen/lay_roads.py build/release/tools/glintvane-battle [LEVEL...]
Maps without roads (the trial arenas) are left alone.
"""
import json
import os
import subprocess
import sys

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData")
WIDTH = 56.0          # a road's breadth, as the old straight roads had
VIEW_W, VIEW_H = 480.0, 800.0
CROSSWAYS = {"h_big_road": "h_big_road_goind_side"}  # the texture whose edges run across


def r4(v):
    return round(v, 4)


def tile(key, cx, cy, w, h):
    y = cy / VIEW_H
    return {"normX": r4(cx / VIEW_W), "normYRaw": r4(1.0 - y), "normY": r4(y), "rawWidth": int(round(w)),
            "rawHeight": int(round(h)), "rotation": 0.0, "textureName": key, "repeatTexture": True, "flipX": False,
            "flipY": False, "objectType": 1, "animCycle": False, "animIndex": 0, "canWalkThrough": True}


def runs(points):
    """Splits a walk into straight runs of equal steps: (start, end, (dx, dy))."""
    out = []
    start = 0
    for i in range(1, len(points)):
        step = (points[i][0] - points[i - 1][0], points[i][1] - points[i - 1][1])
        sign = (int(step[0] > 0) - int(step[0] < 0), int(step[1] > 0) - int(step[1] < 0))
        if out and out[-1][2] == sign and out[-1][1] == i - 1:
            out[-1] = (out[-1][0], i, sign)
        else:
            out.append((i - 1, i, sign))
    return [(points[a], points[b], d) for a, b, d in out] if out else [(points[0], points[0], (0, 0))]


def lay(key, walk, cell):
    pts = [tuple(walk["from"])] + [tuple(c) for c in walk["cells"]]
    hx, hy = walk["house"]
    hw, hh = walk["houseHalfSize"]
    # The walk ends where it reaches its house: the house stands at the road's end.
    for i, (x, y) in enumerate(pts):
        if abs(x - hx) <= hw + cell and abs(y - hy) <= hh + cell:
            pts = pts[:i + 1]
            break
    # Monsters come in from beyond the top edge.
    fx, fy = pts[0]
    top = [(fx, VIEW_H + WIDTH / 2)] if fy > VIEW_H - 2 * cell else []
    tiles = []
    for (ax, ay), (bx, by), (dx, dy) in runs(top + pts):
        if dx == 0 or dy == 0:
            w = abs(bx - ax) + WIDTH
            h = abs(by - ay) + WIDTH
            k = CROSSWAYS.get(key, key) if w > h else key
            tiles.append(tile(k, (ax + bx) / 2, (ay + by) / 2, w, h))
            continue
        # A slant is drawn as overlapping squares, one a cell, so that it reads as one band.
        n = int(round(abs(bx - ax) / cell))
        for i in range(n + 1):
            tiles.append(tile(key, ax + dx * cell * i, ay + dy * cell * i, WIDTH, WIDTH))
    return tiles


def contains(a, b):
    """True when tile a covers tile b."""
    ax, ay, aw, ah = a["normX"] * VIEW_W, a["normY"] * VIEW_H, a["rawWidth"] / 2, a["rawHeight"] / 2
    bx, by, bw, bh = b["normX"] * VIEW_W, b["normY"] * VIEW_H, b["rawWidth"] / 2, b["rawHeight"] / 2
    return ax - aw <= bx - bw + 0.5 and bx + bw <= ax + aw + 0.5 and ay - ah <= by - bh + 0.5 and by + bh <= ay + ah + 0.5


def main():
    runner = sys.argv[1]
    levels = json.load(open(os.path.join(ROOT, "levels_desc.json")))["levels"]
    wanted = set(sys.argv[2:])
    for level in levels:
        lid = level["levelId"]
        map_id = level.get("mapFileId") or lid
        if wanted and lid not in wanted:
            continue
        path = os.path.join(ROOT, "Levels", map_id + ".json")
        if not os.path.exists(path):  # a trial shares its arena's map
            continue
        data = json.load(open(path))
        objects = data["objects"]
        roads = [i for i, o in enumerate(objects) if o["objectType"] == 1 and "road" in o["textureName"]]
        if not roads:
            continue
        key = min((objects[i]["textureName"] for i in roads), key=len)
        walks = json.loads(subprocess.run([runner, "--walks", "--level", lid], check=True, capture_output=True,
                                          text=True).stdout.strip().splitlines()[-1])
        laid = []
        for walk in walks["walks"]:
            for t in lay(key, walk, walks["cellPx"]):
                if not any(contains(o, t) for o in laid):
                    laid = [o for o in laid if not contains(t, o)] + [t]
        # One texture after the other, so the roads draw in as few batches as they can.
        laid.sort(key=lambda o: o["textureName"])
        # The new roads take the old ones' place in the drawing order.
        at = roads[0]
        kept = [o for i, o in enumerate(objects) if i not in roads]
        data["objects"] = kept[:at] + laid + kept[at:]
        with open(path, "w", encoding="utf-8") as f:
            json.dump(data, f, ensure_ascii=False, indent=2)
            f.write("\n")
        print(lid, len(roads), "->", len(laid), "road tiles")


if __name__ == "__main__":
    main()
