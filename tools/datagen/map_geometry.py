"""Shared geometry of the battle field for the data generators.

The field is the 480 x 800 reference view, cut into 20-pixel walk cells
(24 columns by 40 rows). A cell is blocked when its square overlaps an
obstacle's hit box grown by the bake factor, which mirrors how the game's
nav grid decides walkability, so the generator can reject a layout that
would strand a monster before it is ever written out.
"""

VIEW_W = 480.0
VIEW_H = 800.0
CELL = 20.0
COLS = 24
ROWS = 40
OBSTACLE_FACTOR = 1.2
HOUSE_FACTOR = 1.0


def hit_box(obj, sizes):
    """Centre and size of an object's hit box in reference pixels."""
    rs = sizes.get(obj["textureName"], {})
    w = int(obj["rawWidth"] / 1.5) * 1.5 if obj["objectType"] != 1 else min(obj["rawWidth"], VIEW_W)
    h = int(obj["rawHeight"] / 1.5) * 1.5 if obj["objectType"] != 1 else min(obj["rawHeight"], VIEW_H)
    sx = -1.0 if obj.get("flipX") else 1.0
    sy = 1.0 if obj.get("flipY") else -1.0
    cx = obj["normX"] * VIEW_W + sx * w * rs.get("xcMod", 0.0)
    cy = obj["normY"] * VIEW_H + sy * h * rs.get("ycMod", 0.0)
    return cx, cy, w * rs.get("xS", 1.0), h * rs.get("yS", 1.0)


def overlaps_cell(col, row, box, factor):
    cx, cy, w, h = box
    px = CELL / 2 + CELL * col
    py = CELL / 2 + CELL * row
    return abs(px - cx) <= (CELL + w) * factor / 2 and abs(py - cy) <= (CELL + h) * factor / 2


def bake(objects, sizes):
    """Per cell: None when free, else the index of the object holding it
    (target houses and buildings) or -1 for a blocking tile."""
    grid = [[None] * COLS for _ in range(ROWS)]
    houses = [i for i, o in enumerate(objects) if o["objectType"] == 3]
    buildings = [i for i, o in enumerate(objects) if o["objectType"] == 2]
    tiles = [i for i, o in enumerate(objects) if o["objectType"] == 1 and not o.get("canWalkThrough")]
    for r in range(ROWS):
        for c in range(COLS):
            hold = None
            for i in houses:
                if overlaps_cell(c, r, hit_box(objects[i], sizes), HOUSE_FACTOR):
                    hold = i
                    break
            if hold is None:
                for i in buildings:
                    if overlaps_cell(c, r, hit_box(objects[i], sizes), OBSTACLE_FACTOR):
                        hold = i
                        break
            if hold is None:
                for i in tiles:
                    if overlaps_cell(c, r, hit_box(objects[i], sizes), OBSTACLE_FACTOR):
                        hold = -1
                        break
            grid[r][c] = hold
    return grid


def cell_at(x_norm, y_norm):
    c = min(max(int(x_norm * VIEW_W // CELL), 0), COLS - 1)
    r = min(max(int(y_norm * VIEW_H // CELL), 0), ROWS - 1)
    return c, r


def reachable(grid, start, target_house_index, target_cell):
    """Whether a walker that only crosses free cells (and its own target's
    cells) gets from start to the target cell."""
    seen = {start}
    todo = [start]
    while todo:
        c, r = todo.pop()
        if (c, r) == target_cell:
            return True
        for dc, dr in ((1, 0), (1, 1), (0, 1), (-1, 1), (-1, 0), (-1, -1), (0, -1), (1, -1)):
            n = (c + dc, r + dr)
            if not (0 <= n[0] < COLS and 0 <= n[1] < ROWS) or n in seen:
                continue
            hold = grid[n[1]][n[0]]
            if hold is None or hold == target_house_index or n == target_cell:
                seen.add(n)
                todo.append(n)
    return False


def house_target_norm(obj, sizes):
    cx, cy, _, _ = hit_box(obj, sizes)
    return min(max(cx / VIEW_W, 0.0), 1.0), min(max(cy / VIEW_H, 0.0), 1.0)
