#!/usr/bin/env python3
"""Prints a level map's walk grid as text (top row first), for a quick look:
    python3 tools/datagen/show_map.py h_1
'#' blocked by a building, 'T' target house, '~' blocking ground,
'E' enter point, 'P' portal place, '.' free."""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import map_geometry as geo  # noqa: E402

ROOT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData")
sizes = {e["name"]: e for e in json.load(open(os.path.join(ROOT, "size_config.json")))["entries"]}
for mid in sys.argv[1:]:
    objects = json.load(open(os.path.join(ROOT, "Levels", mid + ".json")))["objects"]
    grid = geo.bake(objects, sizes)
    marks = {}
    for o in objects:
        if o["objectType"] in (11, 12):
            marks[geo.cell_at(o["normX"], o["normY"])] = "E" if o["objectType"] == 11 else "P"
    print(mid)
    for r in reversed(range(geo.ROWS)):
        line = ""
        for c in range(geo.COLS):
            h = grid[r][c]
            ch = "." if h is None else "~" if h == -1 else "T" if objects[h]["objectType"] == 3 else "#"
            line += marks.get((c, r), ch)
        print(line)
