#!/usr/bin/env python3
"""Writes resources/RawData/spells_gestures.json: the recorded samples of the three runes and of the
shapes that must never cast.

The runes are the ones the skills dialog and the battle HUD show: a circle for the first ultimate
("ulti1"), a chevron, up then down, for the second ("ulti2") and an infinity sign for the third
("ulti3"). Players start them anywhere and draw them either way round, so each rune gets one sample
per start and direction they use. The matcher only removes rotation up to the nearest 45 degrees, so
every sample keeps its upright orientation; coordinates are top-down (y grows downward).

Run by hand from the repository root after changing a shape:
    python3 tools/datagen/gen_gestures.py
"""
import json
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData", "spells_gestures.json")
BOX = 200.0        # samples are drawn in a 200 px box
POINTS_PER_TURN = 48
MS_PER_POINT = 16  # a 60 Hz touch screen
SAMPLES = 16       # the matcher's sample count
ACCEPT_RAD = 0.4   # the matcher accepts a rune closer than this (the catalog's score threshold 2.5)

# Infinity signs come with round loops and with narrow ones pinched at the crossing: (height, pinch).
INFINITY_SHAPES = ((0.4, 0.0), (0.45, 1.0))

# Random scribbles that would come close enough to a rune to cast are answered by samples that never
# cast: out of SCRIBBLE_POOL scribbles, up to SCRIBBLE_SAMPLES that catch the most others. None may
# lie closer than SCRIBBLE_MIN_RAD to a rune sample or take any of DRAWN_RUNES loosely drawn runes.
SCRIBBLE_POOL = 40000
SCRIBBLE_SAMPLES = 120
SCRIBBLE_MIN_RAD = 0.3
DRAWN_RUNES = 3000


def ellipse(start_deg, direction, sweep=1.0):
    """A circle from start_deg (0 = right, 90 = up), direction +1 anticlockwise."""
    steps = max(2, int(POINTS_PER_TURN * sweep))
    pts = []
    for i in range(steps + 1):
        a = math.radians(start_deg) + direction * sweep * 2 * math.pi * i / steps
        pts.append((math.cos(a), math.sin(a)))
    return pts


def lemniscate(start_t, direction, height=0.4, pinch=0.0):
    """An infinity sign: x = cos t / (1 + p sin^2 t), y = 2 h sin t cos t / (1 + p sin^2 t); the loops lie
    left and right of the crossing at t = pi/2 and 3pi/2. Pinch 0 gives round loops meeting at a
    wide crossing, pinch 1 narrower loops with a sharp one."""
    steps = 2 * POINTS_PER_TURN
    pts = []
    for i in range(steps + 1):
        t = start_t + direction * 2 * math.pi * i / steps
        d = 1 + pinch * math.sin(t) ** 2
        pts.append((math.cos(t) / d, height * 2 * math.sin(t) * math.cos(t) / d))
    return pts


def polyline(corners, per_leg=12):
    pts = []
    for (x0, y0), (x1, y1) in zip(corners, corners[1:]):
        for k in range(per_leg):
            t = k / per_leg
            pts.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
    pts.append(corners[-1])
    return pts


def to_box(pts_y_up):
    """Scales a y-up outline into the sample box, y turned downward."""
    xs = [p[0] for p in pts_y_up]
    ys = [p[1] for p in pts_y_up]
    span = max(max(xs) - min(xs), max(ys) - min(ys), 1e-9)
    cx, cy = (max(xs) + min(xs)) / 2, (max(ys) + min(ys)) / 2
    s = (BOX * 0.9) / span
    return [(BOX / 2 + (x - cx) * s, BOX / 2 - (y - cy) * s) for x, y in pts_y_up]


def circles():
    out = []
    for start in range(0, 360, 45):
        for direction in (1, -1):
            out.append(ellipse(start, direction))
    return out


def chevrons():
    out = []
    for w in (0.8, 1.0, 1.25):
        left = polyline([(-w / 2, -0.5), (0.0, 0.5), (w / 2, -0.5)])
        out += [left, list(reversed(left))]
    return out


def infinities():
    out = []
    # From the crossing into either loop, either way round, and from the far end of either loop.
    for start in (math.pi / 2, 3 * math.pi / 2, 0.0, math.pi):
        for direction in (1, -1):
            for height, pinch in INFINITY_SHAPES:
                out.append(lemniscate(start, direction, height, pinch))
    return out


def lines():
    out = []
    for deg in range(0, 360, 45):
        a = math.radians(deg)
        out.append(polyline([(0.0, 0.0), (math.cos(a), math.sin(a))]))
    return out


def vees():
    right = polyline([(-0.5, 0.5), (0.0, -0.5), (0.5, 0.5)])
    return [right, list(reversed(right))]


def zigzags():
    out = []
    for legs in (3, 4, 5):
        corners = [(i / legs, 0.0 if i % 2 == 0 else 1.0) for i in range(legs + 1)]
        for flip in (False, True):
            c = [(x, 1.0 - y) for x, y in corners] if flip else corners
            out += [polyline(c), list(reversed(polyline(c)))]
    return out


def squares():
    out = []
    corners = [(-1.0, 1.0), (1.0, 1.0), (1.0, -1.0), (-1.0, -1.0)]
    for first in range(4):
        ring = corners[first:] + corners[:first] + [corners[first]]
        out += [polyline(ring), list(reversed(polyline(ring)))]
    return out


# The game's matcher, step for step: resample to equidistant points, centre, snap the first point's
# angle to 45 degrees, scale to unit length; closed-form optimal cosine distance.
def resample(pts, n=SAMPLES):
    total = sum(math.dist(a, b) for a, b in zip(pts, pts[1:]))
    if total <= 1e-6:
        return [pts[0]] * n
    step, out, acc, prev = total / (n - 1), [pts[0]], 0.0, pts[0]
    for cur in pts[1:]:
        if len(out) >= n:
            break
        d = math.dist(prev, cur)
        if d <= 1e-6:
            continue
        if acc + d >= step:
            q, rest, need = prev, d, step - acc
            while rest >= need and len(out) < n:
                t = need / rest
                q = (q[0] + (cur[0] - q[0]) * t, q[1] + (cur[1] - q[1]) * t)
                out.append(q)
                rest, need = math.dist(q, cur), step
            acc = rest
        else:
            acc += d
        prev = cur
    return out + [pts[-1]] * (n - len(out))


def vectorise(pts):
    v = resample(pts)
    cx, cy = sum(p[0] for p in v) / len(v), sum(p[1] for p in v) / len(v)
    v = [(x - cx, y - cy) for x, y in v]
    a = math.atan2(v[0][1], v[0][0])
    r = round(a / (math.pi / 4)) * (math.pi / 4) - a
    c, s = math.cos(r), math.sin(r)
    v = [(x * c - y * s, x * s + y * c) for x, y in v]
    m = math.sqrt(sum(x * x + y * y for x, y in v)) or 1.0
    return [(x / m, y / m) for x, y in v]


def distance(t, v):
    a = sum(p[0] * q[0] + p[1] * q[1] for p, q in zip(t, v))
    b = sum(p[0] * q[1] - q[0] * p[1] for p, q in zip(t, v))
    if abs(a) <= 1e-7:
        return math.pi / 2
    th = math.atan(b / a)
    return math.acos(max(-1.0, min(1.0, a * math.cos(th) + b * math.sin(th))))


def random_scribble(rng):
    """A stroke that means nothing: a smooth curve or a jagged walk through random points."""
    if rng.random() < 0.5:
        knots = [(rng.random(), rng.random()) for _ in range(rng.randint(4, 10))]
        pts = [knots[0]]
        for (x0, y0), (x1, y1), (x2, y2) in zip(knots, knots[1:], knots[2:]):
            a, b = ((x0 + x1) / 2, (y0 + y1) / 2), ((x1 + x2) / 2, (y1 + y2) / 2)
            for k in range(1, 9):
                t = k / 8
                pts.append(((1 - t) ** 2 * a[0] + 2 * t * (1 - t) * x1 + t * t * b[0],
                            (1 - t) ** 2 * a[1] + 2 * t * (1 - t) * y1 + t * t * b[1]))
        pts.append(knots[-1])
    else:
        x, y, pts = 0.5, 0.5, [(0.5, 0.5)]
        for _ in range(rng.randint(6, 16)):
            x = min(1.0, max(0.0, x + rng.gauss(0, 0.3)))
            y = min(1.0, max(0.0, y + rng.gauss(0, 0.3)))
            pts.append((x, y))
        pts = polyline(pts, 6)
    sx = rng.uniform(0.6, 1.6)
    turn = math.radians(rng.uniform(-20, 20))
    c, s = math.cos(turn), math.sin(turn)
    return [((x * sx) * c - y * s + rng.uniform(-0.01, 0.01), (x * sx) * s + y * c + rng.uniform(-0.01, 0.01))
            for x, y in pts]


def loosely(rng, pts):
    """A rune as a careless hand draws it: stretched, slanted, shaky."""
    sx, sy = rng.uniform(0.7, 1.4), 1.0
    turn = math.radians(rng.uniform(-18, 18))
    c, s = math.cos(turn), math.sin(turn)
    wobble, phase = rng.uniform(0.0, 0.03), rng.uniform(0, 2 * math.pi)
    return [(x * sx * c - y * sy * s + wobble * math.sin(7 * k / len(pts) + phase) + rng.uniform(-0.01, 0.01),
             x * sx * s + y * sy * c + wobble * math.cos(5 * k / len(pts) + phase) + rng.uniform(-0.01, 0.01))
            for k, (x, y) in enumerate(pts)]


def drawn_runes(rng, count):
    """Rune strokes the scribble samples must leave alone."""
    out = []
    for _ in range(count):
        kind = rng.randrange(3)
        if kind == 0:
            pts = ellipse(rng.uniform(0, 360), rng.choice((1, -1)), sweep=rng.uniform(0.9, 1.1))
        elif kind == 1:
            w = rng.uniform(0.7, 1.3)
            pts = polyline([(-w / 2, rng.uniform(-0.65, -0.35)), (rng.uniform(-0.15, 0.15), 0.5),
                            (w / 2, rng.uniform(-0.65, -0.35))])
            if rng.random() < 0.5:
                pts.reverse()
        else:
            pts = lemniscate(rng.choice((math.pi / 2, 3 * math.pi / 2, 0.0, math.pi)), rng.choice((1, -1)),
                             rng.uniform(0.3, 0.5), rng.uniform(0.0, 1.0))
            left = rng.uniform(0.8, 1.2)
            pts = [(x * left, y * left) if x < 0 else (x, y) for x, y in pts]
            cut = int(len(pts) * rng.uniform(0.0, 0.06))
            pts = pts[:len(pts) - cut]
        out.append(vectorise(to_box(loosely(rng, pts))))
    return out


def near_misses(rune_outlines, other_outlines):
    """Scribbles that the other samples would let cast, picked so that each catches as many of its
    neighbours as it can and takes none of the drawn runes."""
    runes = [(name, vectorise(to_box(o))) for name, outlines in rune_outlines for o in outlines]
    others = [vectorise(to_box(o)) for o in other_outlines]
    rng = random.Random(32)
    hits = []
    for _ in range(SCRIBBLE_POOL):
        outline = random_scribble(rng)
        v = vectorise(to_box(outline))
        rune_d = min(distance(t, v) for _, t in runes)
        if rune_d < ACCEPT_RAD and rune_d < min(distance(t, v) for t in others):
            hits.append((outline, v, rune_d))
    drawn = [(v, min(distance(t, v) for _, t in runes)) for v in drawn_runes(rng, DRAWN_RUNES)]
    candidates = [h for h in hits if h[2] >= SCRIBBLE_MIN_RAD
                  and all(distance(h[1], v) >= d for v, d in drawn)]
    catches = [{i for i, h in enumerate(hits) if distance(c[1], h[1]) < h[2]} for c in candidates]
    chosen, caught = [], set()
    while len(chosen) < SCRIBBLE_SAMPLES:
        best = max(range(len(candidates)), key=lambda k: len(catches[k] - caught), default=None)
        if best is None or not catches[best] - caught:
            break
        caught |= catches[best]
        chosen.append(candidates[best][0])
    print(f"{len(candidates)} candidates; {len(hits)} of {SCRIBBLE_POOL} scribbles near a rune, {len(caught)} caught by {len(chosen)} samples")
    return chosen


def entry(name, outlines, first_id):
    gestures = []
    for i, outline in enumerate(outlines):
        points = [{"x": round(x, 1), "y": round(y, 1), "timestamp": k * MS_PER_POINT}
                  for k, (x, y) in enumerate(to_box(outline))]
        gestures.append({"id": first_id + i, "strokes": [{"points": points}]})
    return {"name": name, "gestures": gestures}


def main():
    runes = [("ulti1", circles()), ("ulti2", chevrons()), ("ulti3", infinities())]
    others = [("line", lines()), ("vee", vees()), ("zigzag", zigzags()), ("square", squares())]
    others.append(("scribble", near_misses(runes, [o for _, outlines in others for o in outlines])))
    entries = [entry(name, outlines, 1000 * (i + 1)) for i, (name, outlines) in enumerate(runes + others)]
    # One sample to a line keeps the file small and its diffs readable.
    rows = []
    for e, item in enumerate(entries):
        gestures = ",\n".join("      " + json.dumps(g, separators=(",", ":")) for g in item["gestures"])
        rows.append(f'    {{"name": "{item["name"]}", "gestures": [\n{gestures}\n    ]}}' + ("," if e + 1 < len(entries) else ""))
    with open(OUT, "w", encoding="utf-8") as f:
        f.write('{\n  "version": 1,\n  "entries": [\n' + "\n".join(rows) + "\n  ]\n}\n")


if __name__ == "__main__":
    main()
