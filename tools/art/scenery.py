"""Buildings, towers, portals, ground tiles, roads, liquids, projectiles and
battle effects, by biome: the green heartland (h_), the eastern sands (a_)
and the volcano (v_), plus the four school trials (ch_f_, ch_i_, ch_d_, ch_u_).
Buildings are drawn as a front view with the roof seen from above, the light
from the top left; damage states add cracks, soot, fire and finally rubble.
"""
import math

from svgkit import Rng, Svg, ellipse_d, fmt, mix, ngon_pts, poly_d, rrect_d, seed_of, shade, star_pts

OUTLINE = "#1b1430"
FIRE, ICE, DEATH = "#ff5926", "#40ccff", "#9933ff"
GOLD = "#ffd082"

BIOME = {
    "h": dict(wall="#e8dcc0", wall2="#b8a27e", roof="#b5523b", roof2="#7a2f22", wood="#7a5230", stone="#9a9a92",
              stone2="#6a6c68", ground="#5e9e3e", accent="#3f7fd8"),
    "a": dict(wall="#e8c890", wall2="#c09458", roof="#2fa9a0", roof2="#1b6f69", wood="#9a6a34", stone="#d8b478",
              stone2="#a88450", ground="#dcc07a", accent="#c8523a"),
    "v": dict(wall="#5e4e50", wall2="#3a2e30", roof="#2a2024", roof2="#140e10", wood="#4a3a34", stone="#6a5c5e",
              stone2="#3e3234", ground="#4a3e3c", accent="#ff7a1a"),
    "ch_f": dict(wall="#6a3a30", wall2="#40201a", roof="#a8321e", roof2="#5a160c", wood="#4a2a1a", stone="#6a4a40",
                 stone2="#3a2620", ground="#4a2820", accent=FIRE),
    "ch_i": dict(wall="#d8eef8", wall2="#98c0d8", roof="#5ab0e0", roof2="#2a6a98", wood="#6a8090", stone="#b8d8e8",
                 stone2="#7aa0b8", ground="#cfe6f2", accent=ICE),
    "ch_d": dict(wall="#4a3a5a", wall2="#2a2038", roof="#3a2a4e", roof2="#1c1428", wood="#3a3040", stone="#5a5068",
                 stone2="#322a40", ground="#2c2436", accent=DEATH),
    "ch_u": dict(wall="#3a4a8a", wall2="#222c5a", roof="#d8b04a", roof2="#8a6a1e", wood="#4a3a2a", stone="#4a5a9a",
                 stone2="#2a3468", ground="#262e5e", accent=GOLD),
}


def grad_v(s, c, top=0.18, bottom=-0.28):
    return s.lin([(0, shade(c, top)), (1, shade(c, bottom))])


# Damage ------------------------------------------------------------------------

def damage(s, key, state, states, box):
    """Cracks, soot, flames and rubble over a drawn building; state 0 is whole."""
    if state == 0:
        return
    x, y, w, h = box
    f = state / max(states - 1, 1)
    rng = Rng(seed_of(key) + state)
    cracks = []
    for _ in range(1 + int(3 * f)):
        cx, cy = x + rng.range(0.2, 0.8) * w, y + rng.range(0.25, 0.7) * h
        pts = [(cx, cy)]
        for _ in range(3):
            cx += rng.range(-0.12, 0.12) * w
            cy += rng.range(0.05, 0.15) * h
            pts.append((cx, cy))
        cracks.append(poly_d(pts, close=False))
    s.path(" ".join(cracks), "none", "#2a1e1a", 1.6 + f)
    s.path(ellipse_d(x + w * 0.5, y + h * 0.55, w * 0.32 * f + 4, h * 0.25 * f + 3), "#1a1010", op=0.25 + 0.3 * f)
    if f >= 0.5:  # flames through the roof
        for k in range(1 + int(2 * f)):
            fx = x + w * (0.3 + 0.2 * k)
            fy = y + h * 0.2
            s.path(f"M{fmt(fx - 6)} {fmt(fy + 8)} Q{fmt(fx - 7)} {fmt(fy - 6)} {fmt(fx)} {fmt(fy - 14)} "
                   f"Q{fmt(fx + 7)} {fmt(fy - 6)} {fmt(fx + 6)} {fmt(fy + 8)} Z",
                   s.lin([(0, "#ffe08a"), (0.5, "#ff8a1e"), (1, "#d8321e")]), op=0.9)
    if state == states - 1 and states > 2:  # rubble at the foot
        stones = " ".join(ellipse_d(x + w * (0.1 + 0.16 * k), y + h * 0.92 - (k % 2) * 4, 7 + (k % 3) * 2, 4 + (k % 2) * 2)
                          for k in range(6))
        s.path(stones, "#7a706a", OUTLINE, 1.2)


# Houses and buildings ----------------------------------------------------------

def house_h(s, key, w, h, pal, variant):
    """Timber cottage with a tiled roof (heartland)."""
    base_y = h * 0.92
    wall_top = h * (0.48 if variant != "tall" else 0.42)
    inset = w * 0.12
    s.path(ellipse_d(w / 2, base_y, w * 0.46, h * 0.06), "#000000", op=0.25)
    s.rect(inset, wall_top, w - 2 * inset, base_y - wall_top, grad_v(s, pal["wall"]), stroke=OUTLINE, sw=2)
    beams = f"M{fmt(inset)} {fmt(wall_top + 4)} H{fmt(w - inset)} M{fmt(w / 2)} {fmt(wall_top)} V{fmt(base_y)}"
    s.path(beams, "none", pal["wood"], 2.5)
    # door and windows
    s.path(rrect_d(w / 2 - w * 0.08, base_y - h * 0.22, w * 0.16, h * 0.22, 3), grad_v(s, pal["wood"]), OUTLINE, 1.5)
    win = " ".join(rrect_d(x, wall_top + h * 0.1, w * 0.12, h * 0.1, 2) for x in (inset + w * 0.06, w - inset - w * 0.18))
    s.path(win, s.lin([(0, "#ffe9a8"), (1, "#e0a040")]), OUTLINE, 1.4)
    # roof seen from above the ridge
    over = w * 0.04
    s.poly([(inset - over, wall_top + 2), (w * 0.5, h * 0.06), (w - inset + over, wall_top + 2)],
           grad_v(s, pal["roof"], 0.25, -0.2), OUTLINE, 2.2)
    rows = " ".join(f"M{fmt(inset + (w * 0.5 - inset) * k / 4)} {fmt(wall_top - (wall_top - h * 0.06) * k / 4)} "
                    f"L{fmt(w - inset - (w * 0.5 - inset) * k / 4)} {fmt(wall_top - (wall_top - h * 0.06) * k / 4)}"
                    for k in (1, 2, 3))
    s.path(rows, "none", pal["roof2"], 1.4, op=0.7)
    if variant in ("chimney", "tall"):
        s.rect(w * 0.66, h * 0.14, w * 0.08, h * 0.16, pal["stone"], stroke=OUTLINE, sw=1.5)


def house_a(s, key, w, h, pal, variant):
    """Flat-roofed adobe house; domes and striped awnings (eastern sands)."""
    base_y = h * 0.92
    top = h * (0.3 if variant != "low" else 0.4)
    inset = w * 0.1
    s.path(ellipse_d(w / 2, base_y, w * 0.46, h * 0.06), "#000000", op=0.25)
    if variant == "dome":
        s.path(f"M{fmt(w * 0.26)} {fmt(top + 4)} Q{fmt(w * 0.26)} {fmt(h * 0.02)} {fmt(w * 0.5)} {fmt(h * 0.02)} "
               f"Q{fmt(w * 0.74)} {fmt(h * 0.02)} {fmt(w * 0.74)} {fmt(top + 4)} Z",
               s.rad([(0, shade(pal["roof"], 0.35)), (1, pal["roof2"])], cx=0.35, cy=0.3, r=0.8), OUTLINE, 2)
    s.rect(inset, top, w - 2 * inset, base_y - top, grad_v(s, pal["wall"]), stroke=OUTLINE, sw=2)
    s.rect(inset - 2, top - 4, w - 2 * inset + 4, 6, shade(pal["wall2"], -0.1), stroke=OUTLINE, sw=1.5)
    arch = f"M{fmt(w / 2 - w * 0.09)} {fmt(base_y)} V{fmt(base_y - h * 0.16)} Q{fmt(w / 2)} {fmt(base_y - h * 0.3)} " \
           f"{fmt(w / 2 + w * 0.09)} {fmt(base_y - h * 0.16)} V{fmt(base_y)} Z"
    s.path(arch, "#3a2410", OUTLINE, 1.5)
    wins = " ".join(f"M{fmt(x)} {fmt(top + h * 0.2)} v{fmt(-h * 0.05)} q{fmt(w * 0.05)} {fmt(-h * 0.08)} "
                    f"{fmt(w * 0.1)} 0 v{fmt(h * 0.05)} Z" for x in (inset + w * 0.05, w - inset - w * 0.15))
    s.path(wins, "#2a1a10")
    if variant == "awning":
        stripes = []
        for k in range(5):
            x0 = inset + (w - 2 * inset) * k / 5
            stripes.append(f"M{fmt(x0)} {fmt(top + h * 0.3)} h{fmt((w - 2 * inset) / 5)} l-3 8 h{fmt(-(w - 2 * inset) / 5)} Z")
        s.path(" ".join(stripes[::2]), pal["accent"], OUTLINE, 1)
        s.path(" ".join(stripes[1::2]), "#f4ecd8", OUTLINE, 1)


def tent_a(s, key, w, h, pal, variant):
    base_y = h * 0.92
    s.path(ellipse_d(w / 2, base_y, w * 0.46, h * 0.06), "#000000", op=0.25)
    s.poly([(w * 0.06, base_y), (w * 0.5, h * 0.08), (w * 0.94, base_y)], grad_v(s, "#e8d8b8"), OUTLINE, 2)
    s.path(" ".join(f"M{fmt(w * 0.5)} {fmt(h * 0.08)} L{fmt(w * (0.06 + 0.88 * k / 6))} {fmt(base_y)}"
                    for k in (1, 3, 5)), "none", pal["accent"], 4)
    s.poly([(w * 0.4, base_y), (w * 0.5, h * 0.5), (w * 0.6, base_y)], "#3a2410", OUTLINE, 1.5)
    s.path(f"M{fmt(w * 0.5)} {fmt(h * 0.08)} v-6", "none", pal["wood"], 2)
    s.path(f"M{fmt(w * 0.5)} {fmt(h * 0.02)} l8 3 l-8 3 Z", pal["accent"])


def hut_v(s, key, w, h, pal, variant):
    """Basalt hut with glowing seams (volcano)."""
    base_y = h * 0.92
    s.path(ellipse_d(w / 2, base_y, w * 0.46, h * 0.06), "#000000", op=0.3)
    s.path(f"M{fmt(w * 0.1)} {fmt(base_y)} L{fmt(w * 0.16)} {fmt(h * 0.45)} L{fmt(w * 0.84)} {fmt(h * 0.45)} "
           f"L{fmt(w * 0.9)} {fmt(base_y)} Z", grad_v(s, pal["wall"]), OUTLINE, 2)
    s.poly([(w * 0.06, h * 0.48), (w * 0.5, h * 0.1), (w * 0.94, h * 0.48)], grad_v(s, "#5a4a44"), OUTLINE, 2)
    s.path(f"M{fmt(w * 0.2)} {fmt(h * 0.6)} l10 6 l-4 10 M{fmt(w * 0.75)} {fmt(h * 0.55)} l-6 10 l8 8", "none",
           pal["accent"], 1.8)
    s.path(rrect_d(w * 0.42, base_y - h * 0.24, w * 0.16, h * 0.24, 3), s.lin([(0, "#ffd04a"), (1, "#ff5a1a")]),
           OUTLINE, 1.5)
    if variant == "forge":
        s.rect(w * 0.68, h * 0.02, w * 0.12, h * 0.26, pal["stone"], stroke=OUTLINE, sw=1.5)
        s.circle(w * 0.74, h * 0.02, w * 0.08, s.rad([(0, "#ffe08a", 0.9), (1, FIRE, 0)]))


def tower_small(s, key, w, h, pal, variant):
    """Watchtower: stone shaft, wooden platform, pointed roof."""
    base_y = h * 0.94
    s.path(ellipse_d(w / 2, base_y, w * 0.44, h * 0.04), "#000000", op=0.25)
    s.path(f"M{fmt(w * 0.22)} {fmt(base_y)} L{fmt(w * 0.28)} {fmt(h * 0.36)} L{fmt(w * 0.72)} {fmt(h * 0.36)} "
           f"L{fmt(w * 0.78)} {fmt(base_y)} Z", grad_v(s, pal["stone"]), OUTLINE, 2)
    bricks = " ".join(f"M{fmt(w * 0.26)} {fmt(h * (0.45 + 0.1 * k))} H{fmt(w * 0.74)}" for k in range(5))
    s.path(bricks, "none", pal["stone2"], 1.2)
    s.rect(w * 0.14, h * 0.3, w * 0.72, h * 0.07, grad_v(s, pal["wood"]), stroke=OUTLINE, sw=1.6)
    roof = pal["roof"]
    s.poly([(w * 0.1, h * 0.31), (w * 0.5, h * 0.02), (w * 0.9, h * 0.31)], grad_v(s, roof, 0.25, -0.25), OUTLINE, 2)
    s.rect(w * 0.44, h * 0.5, w * 0.12, h * 0.1, "#2a1a10", rx=2)


def mage_tower(s, key, w, h, pal, crystal):
    """The towers the player defends: a round spire crowned with a glowing crystal."""
    base_y = h * 0.95
    s.path(ellipse_d(w / 2, base_y, w * 0.46, h * 0.04), "#000000", op=0.3)
    s.path(f"M{fmt(w * 0.18)} {fmt(base_y)} L{fmt(w * 0.26)} {fmt(h * 0.42)} L{fmt(w * 0.74)} {fmt(h * 0.42)} "
           f"L{fmt(w * 0.82)} {fmt(base_y)} Z", s.lin([(0, shade(pal["stone"], 0.25)), (0.6, pal["stone"]),
                                                   (1, pal["stone2"])], x1=0, y1=0, x2=1, y2=0), OUTLINE, 2.2)
    s.path(" ".join(f"M{fmt(w * 0.22)} {fmt(h * (0.5 + 0.09 * k))} Q{fmt(w * 0.5)} {fmt(h * (0.53 + 0.09 * k))} "
                    f"{fmt(w * 0.78)} {fmt(h * (0.5 + 0.09 * k))}" for k in range(5)), "none", pal["stone2"], 1.2)
    s.path(f"M{fmt(w * 0.42)} {fmt(base_y)} V{fmt(h * 0.8)} Q{fmt(w * 0.5)} {fmt(h * 0.72)} {fmt(w * 0.58)} "
           f"{fmt(h * 0.8)} V{fmt(base_y)} Z", "#2a1a10", OUTLINE, 1.4)
    s.path(rrect_d(w * 0.45, h * 0.55, w * 0.1, h * 0.08, 3), s.lin([(0, "#ffe9a8"), (1, crystal)]), OUTLINE, 1.2)
    # battlement
    s.rect(w * 0.16, h * 0.36, w * 0.68, h * 0.07, grad_v(s, pal["stone"]), stroke=OUTLINE, sw=2)
    s.path(" ".join(rrect_d(w * (0.16 + 0.14 * k), h * 0.31, w * 0.09, h * 0.06, 1) for k in range(5)),
           grad_v(s, pal["stone"]), OUTLINE, 1.6)
    # roof and crystal
    s.poly([(w * 0.26, h * 0.32), (w * 0.5, h * 0.14), (w * 0.74, h * 0.32)], grad_v(s, pal["roof"], 0.3, -0.2),
           OUTLINE, 2)
    s.circle(w * 0.5, h * 0.1, w * 0.26, s.rad([(0, crystal, 0.6), (1, crystal, 0)]))
    s.poly([(w * 0.5, h * 0.0 + 2), (w * 0.6, h * 0.1), (w * 0.5, h * 0.2), (w * 0.4, h * 0.1)],
           s.lin([(0, "#ffffff"), (0.5, crystal), (1, shade(crystal, -0.4))], x1=0, y1=0, x2=1, y2=1), OUTLINE, 1.6)


def wall_seg(s, key, w, h, pal, variant):
    """A straight wall: stone blocks (heartland), sandstone with merlons, basalt."""
    y0, y1 = h * 0.2, h * 0.9
    s.path(ellipse_d(w / 2, y1, w * 0.5, h * 0.1), "#000000", op=0.2)
    s.rect(w * 0.02, y0, w * 0.96, y1 - y0, grad_v(s, pal["stone"]), stroke=OUTLINE, sw=2)
    rows = 3
    d = []
    for r in range(1, rows):
        yy = y0 + (y1 - y0) * r / rows
        d.append(f"M{fmt(w * 0.02)} {fmt(yy)} H{fmt(w * 0.98)}")
    for r in range(rows):
        off = (r % 2) * w * 0.06
        for k in range(8):
            xx = w * 0.02 + off + w * 0.12 * k
            if 0.03 * w < xx < 0.97 * w:
                d.append(f"M{fmt(xx)} {fmt(y0 + (y1 - y0) * r / rows)} v{fmt((y1 - y0) / rows)}")
    s.path(" ".join(d), "none", pal["stone2"], 1.1)
    if variant == "merlons":
        s.path(" ".join(rrect_d(w * (0.03 + 0.2 * k), h * 0.02, w * 0.12, h * 0.22, 1) for k in range(5)),
               grad_v(s, pal["stone"]), OUTLINE, 1.6)


def wall_diag(s, key, w, h, pal, variant):
    s.path(f"M{fmt(w * 0.06)} {fmt(h * 0.74)} L{fmt(w * 0.74)} {fmt(h * 0.06)} L{fmt(w * 0.94)} {fmt(h * 0.26)} "
           f"L{fmt(w * 0.26)} {fmt(h * 0.94)} Z", grad_v(s, pal["stone"]), OUTLINE, 2)
    s.path(" ".join(f"M{fmt(w * (0.16 + 0.14 * k))} {fmt(h * (0.84 - 0.14 * k))} l{fmt(-w * 0.08)} {fmt(-h * 0.08)}"
                    for k in range(5)), "none", pal["stone2"], 1.4)
    s.path(f"M{fmt(w * 0.16)} {fmt(h * 0.74)} L{fmt(w * 0.74)} {fmt(h * 0.16)}", "none", pal["stone2"], 1.2)


def fence(s, key, w, h, pal, variant):
    rail = f"M{fmt(w * 0.03)} {fmt(h * 0.45)} H{fmt(w * 0.97)} M{fmt(w * 0.03)} {fmt(h * 0.72)} H{fmt(w * 0.97)}"
    s.path(rail, "none", OUTLINE, 5)
    s.path(rail, "none", pal["wood"], 3)
    posts = " ".join(f"M{fmt(w * (0.06 + 0.148 * k))} {fmt(h * 0.95)} V{fmt(h * 0.22)} l{fmt(w * 0.02)} {fmt(-h * 0.16)} "
                     f"l{fmt(w * 0.02)} {fmt(h * 0.16)} V{fmt(h * 0.95)} Z" for k in range(7))
    s.path(posts, grad_v(s, shade(pal["wood"], 0.15)), OUTLINE, 1.4)


def mill(s, i, w, h, pal):
    house_h(s, "h_mill", w, h, pal, "tall")
    cx, cy = w * 0.5, h * 0.32
    ang = i * 90 / 4
    blades = []
    for k in range(4):
        a = math.radians(ang + 90 * k)
        ex, ey = cx + w * 0.44 * math.cos(a), cy + w * 0.44 * math.sin(a)
        px, py = -math.sin(a) * w * 0.08, math.cos(a) * w * 0.08
        blades.append(poly_d([(cx, cy), (ex, ey), (ex + px, ey + py), (cx + px * 0.4, cy + py * 0.4)]))
    s.path(" ".join(blades), "#f0e6d0", OUTLINE, 1.6)
    s.circle(cx, cy, w * 0.05, pal["wood"], OUTLINE, 1.5)


def temple_a(s, key, w, h, pal, variant):
    base_y = h * 0.92
    s.path(ellipse_d(w / 2, base_y, w * 0.48, h * 0.05), "#000000", op=0.25)
    s.rect(w * 0.08, h * 0.78, w * 0.84, h * 0.14, grad_v(s, pal["stone2"]), stroke=OUTLINE, sw=2)
    s.rect(w * 0.14, h * 0.4, w * 0.72, h * 0.38, grad_v(s, pal["wall"]), stroke=OUTLINE, sw=2)
    s.path(" ".join(rrect_d(w * (0.18 + 0.16 * k), h * 0.44, w * 0.06, h * 0.34, 2) for k in range(5)),
           grad_v(s, "#f4e4c0"), OUTLINE, 1.2)
    s.path(f"M{fmt(w * 0.22)} {fmt(h * 0.4)} Q{fmt(w * 0.22)} {fmt(h * 0.06)} {fmt(w * 0.5)} {fmt(h * 0.06)} "
           f"Q{fmt(w * 0.78)} {fmt(h * 0.06)} {fmt(w * 0.78)} {fmt(h * 0.4)} Z",
           s.rad([(0, shade(pal["roof"], 0.35)), (1, pal["roof2"])], cx=0.35, cy=0.3, r=0.8), OUTLINE, 2)
    s.path(f"M{fmt(w * 0.5)} {fmt(h * 0.06)} v-6", "none", GOLD, 2.5)
    s.circle(w * 0.5, h * 0.0 + 3, 3, GOLD)


def palace_a(s, key, w, h, pal, variant):
    base_y = h * 0.94
    s.path(ellipse_d(w / 2, base_y, w * 0.48, h * 0.05), "#000000", op=0.25)
    for x in (0.04, 0.8):  # minarets
        s.rect(w * x, h * 0.2, w * 0.16, h * 0.74, grad_v(s, pal["wall"]), stroke=OUTLINE, sw=1.8)
        s.path(f"M{fmt(w * x)} {fmt(h * 0.2)} Q{fmt(w * (x + 0.08))} {fmt(h * 0.0)} {fmt(w * (x + 0.16))} {fmt(h * 0.2)} Z",
               pal["roof"], OUTLINE, 1.6)
    house_a(s, key, w, h, pal, "dome")


def obelisk(s, key, w, h, pal, variant):
    base_y = h * 0.95
    s.path(ellipse_d(w / 2, base_y, w * 0.44, h * 0.04), "#000000", op=0.3)
    s.poly([(w * 0.3, base_y), (w * 0.38, h * 0.12), (w * 0.5, h * 0.02), (w * 0.62, h * 0.12), (w * 0.7, base_y)],
           s.lin([(0, shade(pal["stone"], 0.3)), (1, pal["stone2"])], x1=0, y1=0, x2=1, y2=0), OUTLINE, 2)
    s.path(f"M{fmt(w * 0.5)} {fmt(h * 0.2)} v{fmt(h * 0.6)} M{fmt(w * 0.44)} {fmt(h * 0.35)} h{fmt(w * 0.12)} "
           f"M{fmt(w * 0.44)} {fmt(h * 0.55)} h{fmt(w * 0.12)}", "none", pal["accent"], 2)


def rock(s, key, w, h, pal, variant):
    rng = Rng(seed_of(key))
    pts = [(w * (0.5 + 0.44 * math.cos(a) * rng.range(0.8, 1.05)), h * (0.58 + 0.36 * math.sin(a) * rng.range(0.8, 1.05)))
           for a in [2 * math.pi * k / 9 for k in range(9)]]
    s.path(ellipse_d(w / 2, h * 0.9, w * 0.46, h * 0.08), "#000000", op=0.3)
    col = pal["stone"] if variant != "ice" else "#bfe8f8"
    s.poly(pts, s.lin([(0, shade(col, 0.3)), (1, shade(col, -0.35))], x1=0, y1=0, x2=1, y2=1), OUTLINE, 2)
    s.path(f"M{fmt(w * 0.3)} {fmt(h * 0.45)} l{fmt(w * 0.15)} {fmt(h * 0.12)} l{fmt(w * 0.2)} {fmt(-h * 0.05)}",
           "none", shade(col, -0.45), 1.6)
    if variant == "lava":
        s.path(f"M{fmt(w * 0.35)} {fmt(h * 0.6)} l{fmt(w * 0.1)} {fmt(h * 0.1)} l{fmt(w * 0.12)} {fmt(-h * 0.04)}",
               "none", FIRE, 2.2)


def statue(s, key, w, h, pal, variant):
    """Hazard statues and sources of the trials."""
    base_y = h * 0.94
    s.path(ellipse_d(w / 2, base_y, w * 0.44, h * 0.05), "#000000", op=0.3)
    s.rect(w * 0.2, h * 0.72, w * 0.6, h * 0.22, grad_v(s, pal["stone"]), stroke=OUTLINE, sw=2)
    glow = pal["accent"]
    if variant == "skull":
        s.circle(w / 2, h * 0.45, w * 0.3, s.lin([(0, "#f0e8d8"), (1, "#a89c84")]), OUTLINE, 2)
        s.rect(w * 0.36, h * 0.6, w * 0.28, h * 0.14, "#c8bca4", stroke=OUTLINE, sw=1.6)
        s.path(ellipse_d(w * 0.39, h * 0.45, w * 0.08, h * 0.08) + " " + ellipse_d(w * 0.61, h * 0.45, w * 0.08, h * 0.08),
               glow)
    elif variant == "source":
        s.circle(w / 2, h * 0.46, w * 0.4, s.rad([(0, "#ffffff", 0.9), (0.4, glow, 0.7), (1, glow, 0)]))
        s.poly(star_pts(w / 2, h * 0.46, w * 0.2, w * 0.08, 4), s.lin([(0, "#ffffff"), (1, glow)]), OUTLINE, 1.4)
    elif variant == "grave":
        s.path(f"M{fmt(w * 0.28)} {fmt(h * 0.74)} V{fmt(h * 0.3)} Q{fmt(w * 0.5)} {fmt(h * 0.05)} {fmt(w * 0.72)} "
               f"{fmt(h * 0.3)} V{fmt(h * 0.74)} Z", grad_v(s, pal["stone"]), OUTLINE, 2)
        s.path(f"M{fmt(w * 0.5)} {fmt(h * 0.28)} v{fmt(h * 0.3)} M{fmt(w * 0.4)} {fmt(h * 0.38)} h{fmt(w * 0.2)}",
               "none", glow, 2.5)
    else:  # demon / monster statue
        s.path(f"M{fmt(w * 0.26)} {fmt(h * 0.74)} Q{fmt(w * 0.2)} {fmt(h * 0.3)} {fmt(w * 0.5)} {fmt(h * 0.2)} "
               f"Q{fmt(w * 0.8)} {fmt(h * 0.3)} {fmt(w * 0.74)} {fmt(h * 0.74)} Z", grad_v(s, pal["stone"]), OUTLINE, 2)
        s.path(f"M{fmt(w * 0.32)} {fmt(h * 0.26)} l{fmt(-w * 0.1)} {fmt(-h * 0.2)} l{fmt(w * 0.2)} {fmt(h * 0.1)} Z "
               f"M{fmt(w * 0.68)} {fmt(h * 0.26)} l{fmt(w * 0.1)} {fmt(-h * 0.2)} l{fmt(-w * 0.2)} {fmt(h * 0.1)} Z",
               "#d8d0bc", OUTLINE, 1.4)
        s.path(ellipse_d(w * 0.42, h * 0.36, w * 0.05, h * 0.04) + " " + ellipse_d(w * 0.58, h * 0.36, w * 0.05, h * 0.04),
               glow)


def shift_stone(s, key, w, h, pal, colour):
    s.path(ellipse_d(w / 2, h * 0.88, w * 0.4, h * 0.08), "#000000", op=0.3)
    s.circle(w / 2, h * 0.5, w * 0.46, s.rad([(0, colour, 0.55), (1, colour, 0)]))
    s.poly(ngon_pts(w / 2, h * 0.52, w * 0.3, 6), s.lin([(0, "#4a4a6a"), (1, "#22223a")]), OUTLINE, 2)
    s.poly(star_pts(w / 2, h * 0.52, w * 0.2, w * 0.08, 5), s.lin([(0, "#ffffff"), (1, colour)]), OUTLINE, 1.2)


# Ground and liquids ------------------------------------------------------------

def ground_tile(s, key, w, h, base, spots, tufts=None, cracks=None):
    """A seamless tile: flat ground with soft patches and small details; anything
    crossing an edge is drawn again on the far side, so the repeat shows no seam."""
    s.rect(0, 0, w, h, base)
    rng = Rng(seed_of(key))

    def wrapped(x, y, r):
        for dx in (-w, 0, w):
            for dy in (-h, 0, h):
                if -r <= x + dx <= w + r and -r <= y + dy <= h + r:
                    yield x + dx, y + dy
    for colour, count, size, op in spots:
        d = []
        for _ in range(count):
            x, y = rng.range(0, w), rng.range(0, h)
            r = size * rng.range(0.6, 1.3)
            ry = r * rng.range(0.45, 0.8)
            d += [ellipse_d(px, py, r, ry) for px, py in wrapped(x, y, r)]
        s.path(" ".join(d), colour, op=op)
    if tufts:
        colour, count = tufts
        d = []
        for _ in range(count):
            x, y = rng.range(6, w - 10), rng.range(8, h - 2)
            d.append(f"M{fmt(x - 3)} {fmt(y)} l1.5 -6 l1.5 6 l1.5 -7 l1.5 7 l1.5 -5 l1 5")
        s.path(" ".join(d), "none", colour, 1.3)
    if cracks:
        colour, count = cracks
        d = []
        for _ in range(count):
            x, y = rng.range(0.15, 0.85) * w, rng.range(0.15, 0.8) * h
            d.append(f"M{fmt(x)} {fmt(y)} l{fmt(rng.range(-14, 14))} {fmt(rng.range(4, 14))} "
                     f"l{fmt(rng.range(-10, 10))} {fmt(rng.range(4, 12))}")
        s.path(" ".join(d), "none", colour, 1.6)


def road_tile(s, key, w, h, base, edge, stones, vertical=True):
    s.rect(0, 0, w, h, base)
    if vertical:
        s.path(f"M{fmt(w * 0.06)} 0 V{h} M{fmt(w * 0.94)} 0 V{h}", "none", edge, w * 0.1, op=0.7)
    else:
        s.path(f"M0 {fmt(h * 0.06)} H{w} M0 {fmt(h * 0.94)} H{w}", "none", edge, h * 0.1, op=0.7)
    rng = Rng(seed_of(key))
    d = []
    for _ in range(14):
        x = rng.range(0.2, 0.8) * w if vertical else rng.range(0.05, 0.95) * w
        y = rng.range(0.05, 0.95) * h if vertical else rng.range(0.2, 0.8) * h
        d.append(ellipse_d(x, y, rng.range(2, 5), rng.range(1.5, 3.5)))
    s.path(" ".join(d), stones, op=0.8)
    d = []
    for k in range(4):
        if vertical:
            y = h * (k + 0.5) / 4
            d.append(f"M{fmt(w * 0.3)} {fmt(y)} q{fmt(w * 0.2)} 4 {fmt(w * 0.4)} 0")
        else:
            x = w * (k + 0.5) / 4
            d.append(f"M{fmt(x)} {fmt(h * 0.3)} q4 {fmt(h * 0.2)} 0 {fmt(h * 0.4)}")
    s.path(" ".join(d), "none", shade(base, -0.2), 1.4, op=0.6)


def liquid_pool(s, key, w, h, water, deep, shore, lava=False):
    s.path(ellipse_d(w / 2, h / 2, w * 0.49, h * 0.47), shore)
    s.path(ellipse_d(w / 2, h / 2, w * 0.43, h * 0.4), s.rad([(0, shade(water, 0.3)), (0.7, water), (1, deep)]))
    if lava:
        s.path(f"M{fmt(w * 0.25)} {fmt(h * 0.45)} q{fmt(w * 0.12)} {fmt(-h * 0.1)} {fmt(w * 0.25)} 0 "
               f"M{fmt(w * 0.5)} {fmt(h * 0.62)} q{fmt(w * 0.1)} {fmt(h * 0.08)} {fmt(w * 0.2)} 0", "none", "#ffe08a", 2.5)
        s.path(ellipse_d(w * 0.62, h * 0.4, w * 0.05, h * 0.04) + " " + ellipse_d(w * 0.36, h * 0.6, w * 0.04, h * 0.03),
               "#3a1a10", op=0.7)
    else:
        s.path(f"M{fmt(w * 0.28)} {fmt(h * 0.42)} q{fmt(w * 0.08)} -3 {fmt(w * 0.16)} 0 "
               f"M{fmt(w * 0.52)} {fmt(h * 0.6)} q{fmt(w * 0.08)} -3 {fmt(w * 0.16)} 0", "none", "#ffffff", 2, op=0.6)
        if key in ("h_pond",):
            s.path(ellipse_d(w * 0.7, h * 0.38, w * 0.07, h * 0.06), "#4a9a3a", OUTLINE, 1)


def square_tile(s, key, w, h, stone, joint):
    s.rect(0, 0, w, h, stone, rx=w * 0.08)
    d = []
    for r in range(1, 6):
        d.append(f"M{fmt(w * 0.03)} {fmt(h * r / 6)} H{fmt(w * 0.97)}")
    for r in range(6):
        off = (r % 2) * w / 12
        for k in range(1, 6):
            d.append(f"M{fmt(off + w * k / 6)} {fmt(h * r / 6)} v{fmt(h / 6)}")
    s.path(" ".join(d), "none", joint, 1.2)
    s.rect(w * 0.02, h * 0.02, w * 0.96, h * 0.96, "none", rx=w * 0.08, stroke=shade(joint, -0.2), sw=2)


def field_tile(s, key, w, h, soil, crop):
    s.rect(0, 0, w, h, soil, rx=6)
    s.path(" ".join(f"M{fmt(w * 0.06)} {fmt(h * (k + 0.5) / 7)} H{fmt(w * 0.94)}" for k in range(7)), "none", crop, 4)


# Portals, hazards, projectiles, effects -----------------------------------------

def portal(s, i, n, stone, vortex, vortex2):
    a = 360 * i / n
    s.path(ellipse_d(50, 92, 38, 6), "#000000", op=0.35)
    s.circle(50, 52, 44, s.rad([(0, vortex, 0.5), (1, vortex, 0)]))
    s.ellipse(50, 54, 30, 36, s.rad([(0, "#ffffff"), (0.25, vortex2), (0.7, vortex), (1, shade(vortex, -0.5))]))
    arms = []
    for k in range(3):
        ang = math.radians(a + 120 * k)
        pts = []
        for j in range(8):
            r = 4 + j * 3.4
            t = ang + j * 0.45
            pts.append((50 + r * math.cos(t) * 0.85, 54 + r * math.sin(t)))
        arms.append(poly_d(pts, close=False))
    s.path(" ".join(arms), "none", "#ffffff", 2.2, op=0.7)
    # stone arch
    s.path("M14 92 V46 Q14 10 50 8 Q86 10 86 46 V92 H74 V48 Q74 22 50 20 Q26 22 26 48 V92 Z",
           s.lin([(0, shade(stone, 0.25)), (1, shade(stone, -0.35))]), OUTLINE, 2.2)
    runes = " ".join(f"M{fmt(50 + 30 * math.cos(math.radians(t)))} {fmt(48 + 32 * math.sin(math.radians(t)))} l2 -3 l2 3"
                     for t in range(200, 341, 35))
    glow = 0.5 + 0.5 * math.sin(2 * math.pi * i / n)
    s.path(runes, "none", vortex2, 2, op=0.5 + 0.5 * glow)


def crystal_border(s, i):
    """Frames 0-9 grow the ice wall, 10-14 crack it, 15 repeats the last."""
    grow = min(i, 9) / 9
    hurt = max(0, min(i, 14) - 10)
    hgt = 20 + 60 * grow
    s.path(ellipse_d(50, 90, 40 * (0.4 + 0.6 * grow), 6), "#000000", op=0.25)
    shards = []
    for k, (x, hh) in enumerate([(30, 0.7), (42, 1.0), (56, 0.85), (68, 0.6)]):
        top = 90 - hgt * hh
        shards.append(poly_d([(x - 9, 90), (x - 5, top + 10), (x, top), (x + 5, top + 12), (x + 9, 90)]))
    s.path(" ".join(shards), s.lin([(0, "#ffffff"), (0.5, "#9ae6ff"), (1, "#2a8ac8")]), OUTLINE, 1.8, op=0.92)
    s.path("M38 80 l4 -30 M54 82 l2 -26", "none", "#ffffff", 2, op=0.6)
    if hurt:
        d = " ".join(f"M{34 + 10 * k} {fmt(60 + 5 * k)} l6 8 l-4 6 l6 6" for k in range(hurt))
        s.path(d, "none", "#1a4a6a", 1.8)


def bolt(s, core, halo, tail=True, shape="orb"):
    if tail:
        s.path("M50 30 Q20 50 6 50 Q20 50 50 70 Z", s.lin([(0, halo, 0), (1, halo, 0.8)], x1=0, y1=0, x2=1, y2=0))
    s.circle(56, 50, 40, s.rad([(0, halo, 0.6), (1, halo, 0)]))
    if shape == "shard":
        s.poly([(30, 50), (58, 36), (86, 50), (58, 64)], s.lin([(0, "#ffffff"), (0.5, core), (1, halo)]), OUTLINE, 2)
    elif shape == "skull":
        s.circle(58, 48, 18, s.rad([(0, "#ffffff"), (0.5, core), (1, halo)]))
        s.path(ellipse_d(52, 46, 4, 4.5) + " " + ellipse_d(64, 46, 4, 4.5), "#1b1430")
    else:
        s.circle(58, 50, 18, s.rad([(0, "#ffffff"), (0.45, core), (1, halo)], cx=0.4, cy=0.4))


def soft_point(s, colour):
    s.circle(50, 50, 48, s.rad([(0, "#ffffff"), (0.25, colour), (1, colour, 0)]))


def flame_frame(s, i, n):
    t = i / n
    for k, (x, sc) in enumerate([(34, 0.7), (50, 1.0), (66, 0.75)]):
        sway = 5 * math.sin(2 * math.pi * (t + k / 3))
        top = 90 - 70 * sc * (0.85 + 0.15 * math.sin(2 * math.pi * (t * 2 + k / 3)))
        s.path(f"M{x - 12 * sc} 90 Q{fmt(x - 14 * sc)} {fmt((top + 90) / 2)} {fmt(x + sway)} {fmt(top)} "
               f"Q{fmt(x + 14 * sc)} {fmt((top + 90) / 2)} {x + 12 * sc} 90 Z",
               s.lin([(0, "#fff2b0"), (0.4, "#ffa020"), (1, "#e0301a", 0.8)]))


def ring(s, colour, inner=0.55, spokes=0, rot=0):
    s.circle(50, 50, 48, s.rad([(0, colour, 0), (inner, colour, 0), (inner + 0.15, colour, 0.85), (1, colour, 0)]))
    if spokes:
        s.path(" ".join(f"M{fmt(50 + 30 * math.cos(math.radians(rot + 360 * k / spokes)))} "
                        f"{fmt(50 + 30 * math.sin(math.radians(rot + 360 * k / spokes)))} l0 0.1"
                        for k in range(spokes)), "none", "#ffffff", 4)


def frost(s, i=0, n=1):
    pulse = 0.8 + 0.2 * math.sin(2 * math.pi * i / n) if n > 1 else 1
    s.circle(50, 50, 46 * pulse, s.rad([(0, ICE, 0.1), (0.7, ICE, 0.35), (1, ICE, 0)]))
    d = []
    for k in range(6):
        a = math.radians(60 * k)
        ex, ey = 50 + 34 * pulse * math.cos(a), 50 + 34 * pulse * math.sin(a)
        d.append(f"M50 50 L{fmt(ex)} {fmt(ey)}")
        for f in (0.5, 0.75):
            bx, by = 50 + (ex - 50) * f, 50 + (ey - 50) * f
            for sg in (-1, 1):
                b = a + sg * math.radians(40)
                d.append(f"M{fmt(bx)} {fmt(by)} l{fmt(8 * math.cos(b))} {fmt(8 * math.sin(b))}")
    s.path(" ".join(d), "none", "#e8fbff", 3, op=0.9)


def shield_bubble(s, i, n):
    t = i / n
    s.circle(50, 52, 44, s.rad([(0, ICE, 0.05), (0.8, ICE, 0.25), (0.95, "#e8fbff", 0.8), (1, ICE, 0)]))
    hexes = []
    for k in range(6):
        a = math.radians(60 * k + 360 * t / 6)
        hexes.append(poly_d(ngon_pts(50 + 24 * math.cos(a), 52 + 24 * math.sin(a), 10, 6, rot=0)))
    s.path(" ".join(hexes), "none", "#e8fbff", 1.4, op=0.55)


def ice_tower(s, i, n):
    """The ice school's frost spire; frames shimmer its crystal."""
    t = i / n
    s.path(ellipse_d(50, 92, 30, 6), "#000000", op=0.3)
    s.circle(50, 40, 40, s.rad([(0, ICE, 0.45 + 0.2 * math.sin(2 * math.pi * t)), (1, ICE, 0)]))
    s.poly([(32, 92), (40, 30), (50, 6), (60, 30), (68, 92)], s.lin([(0, "#ffffff"), (0.5, "#8fe0ff"), (1, "#2a7ab8")],
                                                                      x1=0, y1=0, x2=1, y2=1), OUTLINE, 2)
    s.poly([(22, 92), (28, 60), (36, 92)], "#bfefff", OUTLINE, 1.6)
    s.poly([(64, 92), (72, 56), (78, 92)], "#bfefff", OUTLINE, 1.6)
    s.path(f"M46 80 L50 {fmt(20 + 6 * math.sin(2 * math.pi * t))}", "none", "#ffffff", 2.5, op=0.8)


def splash(s, i, n, colour, hot):
    t = (i + 1) / n
    s.circle(50, 60, 46 * t, s.rad([(0, colour, 0.1), (0.75, colour, 0.6 * (1 - t) + 0.2), (1, colour, 0)]))
    drops = " ".join(ellipse_d(50 + 36 * t * math.cos(math.radians(a)), 60 + 24 * t * math.sin(math.radians(a)) - 10 * t,
                               4 * (1.2 - t), 4 * (1.2 - t)) for a in range(0, 360, 45))
    s.path(drops, hot, op=1 - 0.6 * t)


def burst(s, i, n, core, halo, spikes=8, ring_col=None):
    """An explosion: a bright flash that swells and fades, a shock ring and flying sparks."""
    t = (i + 0.5) / n
    fade = 1 - t
    s.circle(50, 50, 24 + 24 * t, s.rad([(0, halo, 0.8 * fade), (1, halo, 0)]))
    s.circle(50, 50, 10 + 26 * t ** 0.7, s.rad([(0, "#ffffff", fade), (0.45, core, 0.95 * fade), (1, halo, 0)]))
    if ring_col:
        s.circle(50, 50, 14 + 34 * t, "none", ring_col, 7 * fade + 1, op=fade)
    rays = []
    for k in range(spikes):
        a = 2 * math.pi * k / spikes + 0.3
        r0, r1 = 8 + 30 * t, 16 + 36 * t
        rays.append(f"M{fmt(50 + r0 * math.cos(a))} {fmt(50 + r0 * math.sin(a))} "
                    f"L{fmt(50 + r1 * math.cos(a))} {fmt(50 + r1 * math.sin(a))}")
    s.path(" ".join(rays), "none", core, 4 * fade + 1, op=min(1, 1.4 * fade))


def crater(s, i):
    s.path(ellipse_d(50, 54, 44, 26), s.rad([(0, "#1a1210", 0.7), (0.7, "#3a2a22", 0.5), (1, "#3a2a22", 0)]))
    s.path("M20 54 l-12 -4 M80 52 l14 -6 M50 32 l0 -10 M34 70 l-8 10 M66 72 l8 8", "none", "#2a1e18", 3, op=0.7)
    if i:
        s.path(ellipse_d(50, 54, 30, 16), "none", "#5a4a40", 2, op=0.5)


def blood(s, i, n):
    t = i / max(n - 1, 1)
    d = ellipse_d(50, 54, 22 + 8 * t, 14 + 5 * t) + " " + " ".join(
        ellipse_d(50 + 30 * math.cos(a) * (0.8 + 0.3 * t), 54 + 18 * math.sin(a) * (0.8 + 0.3 * t), 5, 4)
        for a in (0.4, 1.6, 2.7, 3.9, 5.2))
    s.path(d, "#7a0a1a", op=0.85)


def meteor(s):
    s.path("M58 42 L96 4 L74 50 Z M54 50 L90 30 L66 60 Z", s.lin([(0, "#ffe08a", 0), (1, "#ff6a1a", 0.9)],
                                                                  x1=1, y1=0, x2=0, y2=1))
    s.circle(46, 56, 40, s.rad([(0, FIRE, 0.5), (1, FIRE, 0)]))
    s.poly([(26, 52), (34, 36), (52, 32), (66, 44), (64, 66), (48, 76), (30, 70)],
           s.lin([(0, "#7a5a4a"), (1, "#2a1a14")], x1=0, y1=0, x2=1, y2=1), OUTLINE, 2)
    s.path("M36 50 l10 6 l8 -4 M40 64 l8 -2", "none", "#ffb040", 2.4)


def shadow(s, op=0.5):
    s.ellipse(50, 25, 48, 24, s.rad([(0, "#000000", op), (0.6, "#000000", op * 0.6), (1, "#000000", 0)]))


def crown(s, tier):
    col = GOLD if tier == 1 else "#ff9a3a"
    pts = [(14, 80), (10, 30), (32, 52), (50, 14), (68, 52), (90, 30), (86, 80)]
    s.poly(pts, s.lin([(0, shade(col, 0.4)), (1, shade(col, -0.4))]), OUTLINE, 3)
    s.path(ellipse_d(50, 62, 7, 8), "#d83a4a" if tier == 1 else "#9933ff", OUTLINE, 2)
    s.path(ellipse_d(28, 68, 4, 4) + " " + ellipse_d(72, 68, 4, 4), "#40ccff")


def sword(s, blade_only=False):
    if not blade_only:
        s.rect(4, 42, 16, 16, s.lin([(0, "#8a5a32"), (1, "#4a2a14")]), rx=3, stroke=OUTLINE, sw=2)
        s.rect(20, 30, 8, 40, s.lin([(0, GOLD), (1, "#a07020")]), rx=2, stroke=OUTLINE, sw=2)
    s.path("M28 44 L88 46 L98 50 L88 54 L28 56 Z" if not blade_only else "M2 40 L86 42 L98 50 L86 58 L2 60 Z",
           s.lin([(0, "#ffffff"), (0.5, "#c8d0dc"), (1, "#7a8494")]), OUTLINE, 2)


# The magic field's pylons: a sword planted point-down at each end of the field, in the look
# of the school in hand. Drawn in a 50 x 100 box, hilt up, lit from the top left.
PYLON = {
    "fire": dict(blade=("#ffffff", "#c8d0dc", "#7a8494"), hot=("#fff2b0", "#ffa020", "#c8321a"),
                 guard=(GOLD, "#a07020"), gem=FIRE, glow=FIRE),
    "ice": dict(blade=("#f4fdff", "#9ae4ff", "#2a7ab8"), guard=("#e8fbff", "#6aa8d0"), gem=ICE, glow=ICE),
    "death": dict(blade=("#eadcff", "#9a6ae0", "#3a1468"), guard=("#6a5a7a", "#2a2038"), gem="#7aff9a", glow=DEATH),
}
PYLON_BLADE = [(19, 33), (31, 33), (30.5, 80), (25, 97), (19.5, 80)]


def pylon_sword(s, school, heat=1.0):
    """heat 0..1 lights the fire school's blade, from cold steel to a sword in flames."""
    look = PYLON[school]
    glow = look["glow"]
    strength = heat if school == "fire" else 1.0
    if strength > 0:
        s.ellipse(25, 62, 24, 40, s.rad([(0, glow, 0.55 * strength), (0.6, glow, 0.2 * strength), (1, glow, 0)]))
    stops = look["blade"]
    if school == "fire" and heat > 0:
        stops = tuple(mix(a, b, heat) for a, b in zip(look["blade"], look["hot"]))
    s.poly(PYLON_BLADE, s.lin([(0, stops[0]), (0.5, stops[1]), (1, stops[2])], x1=0, y1=0, x2=1, y2=0), OUTLINE, 2)
    s.path("M25 36 L25 84", "none", shade(stops[0], 0.2), 1.6, op=0.8)  # the fuller catches the light
    if school == "fire" and heat > 0:
        # Flames licking up both edges, taller as the blade heats.
        d = []
        for k, y0 in enumerate((92, 80, 68, 56, 44)):
            rise = (8 + 4 * (k % 2)) * heat
            for side, x in ((-1, 19.5), (1, 30.5)):
                d.append(f"M{fmt(x)} {y0} q{fmt(side * 6 * heat)} {fmt(-rise * 0.5)} {fmt(side * 2)} {fmt(-rise)} "
                         f"q{fmt(-side * 1)} {fmt(rise * 0.6)} {fmt(-side * 3)} {fmt(rise)} Z")
        s.path(" ".join(d), s.lin([(0, "#fff2b0"), (0.5, "#ffa020"), (1, "#e0301a", 0.8)]), op=min(1, 0.3 + heat))
    elif school == "ice":
        s.poly([(19, 44), (11, 38), (19, 52)], "#bfefff", OUTLINE, 1.4)
        s.poly([(31, 58), (39, 50), (31, 66)], "#bfefff", OUTLINE, 1.4)
    elif school == "death":
        runes = " ".join(ellipse_d(25, y, 1.6, 1.6) for y in (46, 58, 70))
        s.path(runes, look["gem"], op=0.9)
    g0, g1 = look["guard"]
    s.path("M6 28 Q8 34 14 33 L36 33 Q42 34 44 28 L40 27 Q25 30 10 27 Z", s.lin([(0, g0), (1, g1)]), OUTLINE, 2)
    s.rect(21.5, 10, 7, 18, s.lin([(0, "#8a5a32"), (1, "#4a2a14")], x1=0, y1=0, x2=1, y2=0), rx=2, stroke=OUTLINE, sw=2)
    s.path("M21.5 15 l7 -2 M21.5 20 l7 -2 M21.5 25 l7 -2", "none", "#2a160a", 1.2, op=0.8)
    s.circle(25, 7, 4.5, s.rad([(0, "#ffffff"), (0.4, g0), (1, g1)], cx=0.35, cy=0.35), OUTLINE, 2)
    s.circle(25, 30.5, 2.6, s.rad([(0, "#ffffff"), (0.5, look["gem"]), (1, shade(look["gem"], -0.4))]), OUTLINE, 1.2)


def orb_well_ring(s):
    """The orb well: a dark basin inside a glowing ring, gold-rimmed, with rune notches."""
    s.circle(50, 50, 49, s.rad([(0, "#3de6ff", 0), (0.72, "#3de6ff", 0.15), (0.86, "#3de6ff", 0.7), (1, "#3de6ff", 0)]))
    s.circle(50, 50, 36, s.rad([(0, "#0b1a2a", 0.75), (0.8, "#0b1a2a", 0.85), (1, "#123a58", 0.9)]))
    s.circle(50, 50, 38, "none", OUTLINE, 5)
    s.circle(50, 50, 38, "none", s.lin([(0, "#fff2c8"), (0.5, GOLD), (1, "#a07020")], x1=0, y1=0, x2=1, y2=1), 2.6)
    notches = []
    for k in range(8):
        a = math.radians(22.5 + 45 * k)
        notches.append(f"M{fmt(50 + 42 * math.cos(a))} {fmt(50 + 42 * math.sin(a))} "
                       f"L{fmt(50 + 46 * math.cos(a))} {fmt(50 + 46 * math.sin(a))}")
    s.path(" ".join(notches), "none", "#e8fbff", 2.2, op=0.85)


def orb_well_lightning(s, i, n):
    """A crackle of lightning from the basin out to its ring, fading over the clip."""
    fade = 1 - i / n
    rng = Rng(seed_of(f"orb_well_lightning_{i}"))
    d = []
    for k in range(3):
        a = 2 * math.pi * (k / 3 + rng.range(-0.08, 0.08))
        pts = [(50 + 6 * math.cos(a), 50 + 6 * math.sin(a))]
        for step in range(1, 6):
            r = 6 + 8 * step
            b = a + rng.range(-0.35, 0.35)
            pts.append((50 + r * math.cos(b), 50 + r * math.sin(b)))
        d.append(poly_d(pts, close=False))
    path = " ".join(d)
    s.path(path, "none", "#3de6ff", 6, op=0.45 * fade)
    s.path(path, "none", "#ffffff", 2, op=fade)
    s.circle(50, 50, 14, s.rad([(0, "#ffffff", 0.8 * fade), (1, "#3de6ff", 0)]))


def orb_well_orb(s):
    """One of the player's orbs circling in a well: a bright pearl in a cyan glow."""
    s.circle(50, 50, 48, s.rad([(0, "#ffffff", 0.9), (0.35, "#9af4ff", 0.7), (1, "#3de6ff", 0)]))
    s.circle(50, 50, 22, s.rad([(0, "#ffffff"), (0.6, "#d8fbff"), (1, "#6ad8f0")], cx=0.4, cy=0.4), OUTLINE, 3)
    s.circle(43, 43, 6, "#ffffff", op=0.9)


# The magic field in one picture, so its pylons, well rings, orbs and lightning draw from one
# texture in one batch, whatever else fills the renderer's shared atlas. Two grids read it: the
# top row as 12 tall cells (the pylon swords: the fire ignition clip 0 to 7, ice 8, death 9) and
# the lower half as 8 square cells a row (ring 16, orb 17, lightning clip 18 to 23).
FIELD_W, FIELD_H = 768, 384
FIELD_TALL, FIELD_SQUARE = (64, 128), (96, 96)


def magic_field(s):
    tw = FIELD_TALL[0]
    swords = [("fire", max(0, i - 3) / 4) for i in range(8)] + [("ice", 1.0), ("death", 1.0)]
    for i, (school, heat) in enumerate(swords):
        s.push(f"translate({tw * i},0) scale({fmt(tw / 50)})")
        pylon_sword(s, school, heat)
        s.pop()
    sw, sh = FIELD_SQUARE
    squares = [orb_well_ring, orb_well_orb] + [lambda s, i=i: orb_well_lightning(s, i, 6) for i in range(6)]
    for i, draw in enumerate(squares):
        s.push(f"translate({sw * (i % 8)},{sh * (2 + i // 8)}) scale({fmt(sw / 100)})")
        draw(s)
        s.pop()


def add_magic_field(c):
    rel = "Sprites/Fx/magic_field.svg"
    svg = Svg(FIELD_W, FIELD_H)
    magic_field(svg)
    c.write(rel, svg)
    for name, (cw, ch) in (("magic_field_pylons", FIELD_TALL), ("magic_field_wells", FIELD_SQUARE)):
        c.textures.append({"name": name, "assetPath": rel, "width": FIELD_W, "height": FIELD_H, "sliceMode": "grid",
                           "cols": FIELD_W // cw, "rows": FIELD_H // ch, "groups": ["Fx"]})


# The catalog --------------------------------------------------------------------

HOUSES = {
    # key: (drawer, variant, biome, map size w, h, damage states)
    "h_house1": (house_h, "plain", "h", 70, 70, 2), "h_house2": (house_h, "chimney", "h", 70, 70, 2),
    "h_house3": (house_h, "plain", "h", 76, 70, 2), "h_house_k1": (house_h, "chimney", "h", 80, 76, 2),
    "h_house_k2": (house_h, "tall", "h", 84, 80, 3), "h_house_k3": (house_h, "chimney", "h", 86, 82, 3),
    "h_house_k4": (house_h, "tall", "h", 90, 84, 3), "h_house_k5": (house_h, "chimney", "h", 96, 90, 3),
    "h_tower1": (tower_small, "", "h", 50, 90, 5), "h_tower2": (tower_small, "", "h", 50, 96, 5),
    "h_tower3": (tower_small, "", "h", 56, 100, 5),
    "h_wall": (wall_seg, "", "h", 120, 30, 4), "h_wall_diag": (wall_diag, "", "h", 80, 80, 4),
    "h_fence": (fence, "", "h", 90, 24, 2),
    "a_city_house_big": (house_a, "dome", "a", 100, 90, 3), "a_city_house_small": (house_a, "plain", "a", 70, 70, 2),
    "a_poor_house": (house_a, "low", "a", 70, 60, 2), "a_poor_house_big": (house_a, "low", "a", 90, 70, 2),
    "a_trade_house_big": (house_a, "awning", "a", 100, 80, 2), "a_trade_house_small": (house_a, "awning", "a", 70, 70, 2),
    "a_tent_big": (tent_a, "", "a", 90, 76, 2), "a_tent_small": (tent_a, "", "a", 60, 56, 2),
    "a_tower": (tower_small, "", "a", 50, 100, 4), "a_palace": (palace_a, "", "a", 160, 130, 4),
    "a_palace_wall": (wall_seg, "merlons", "a", 140, 36, 4), "a_palace_wall2": (wall_seg, "merlons", "a", 140, 36, 4),
    "a_wall_1": (wall_seg, "merlons", "a", 120, 32, 4), "a_wall_2": (wall_seg, "", "a", 120, 32, 4),
    "a_wall_3": (wall_seg, "merlons", "a", 120, 32, 4), "a_fence": (fence, "", "a", 90, 24, 2),
    "a_old_temple": (temple_a, "", "a", 110, 110, 1),
    "v_hut": (hut_v, "", "v", 76, 70, 1), "v_forge": (hut_v, "forge", "v", 96, 86, 1),
    "v_wall": (wall_seg, "", "v", 120, 32, 1), "v_obelisk": (obelisk, "", "v", 44, 100, 1),
    "v_rock_1": (rock, "lava", "v", 70, 60, 1), "v_rock_2": (rock, "lava", "v", 90, 70, 1),
    "ch_f_warehouse": (house_h, "plain", "ch_f", 90, 76, 2), "ch_f_rock_4": (rock, "lava", "ch_f", 70, 60, 1),
    "ch_f_volcano_hazard": (rock, "lava", "ch_f", 80, 70, 1),
    "ch_i_ice_rock": (rock, "ice", "ch_i", 80, 60, 1), "ch_i_monster": (statue, "demon", "ch_i", 76, 80, 1),
    "ch_d_grave": (statue, "grave", "ch_d", 60, 50, 1), "ch_d_necr_source": (statue, "source", "ch_d", 60, 60, 1),
    "ch_d_necr_scull": (statue, "skull", "ch_d", 60, 60, 1),
    "ice_demon": (statue, "demon", "ch_i", 76, 80, 1), "death_demon": (statue, "demon", "ch_d", 76, 80, 1),
}

TOWERS = {  # the houses the player defends: key -> (palette, crystal colour, map w, h)
    "h_tower": ("h", ICE, 70, 110), "a_tower_big": ("a", "#ffd04a", 80, 120), "a_tower_small": ("a", "#38e0d0", 64, 100),
    "v_tower": ("v", FIRE, 76, 116), "v_tower_small": ("v", "#ffb03a", 60, 96),
    "ch_f_smithy_tower": ("ch_f", FIRE, 70, 110), "ch_i_tower": ("ch_i", ICE, 70, 110),
    "ch_d_tower": ("ch_d", DEATH, 70, 110), "ch_u_tower": ("ch_u", GOLD, 64, 100),
}

SCALE = 1.5  # art is drawn at 1.5 times the map's size, the size the battle draws it at


def px(v):
    return int(round(v * SCALE / 2)) * 2


def add_all(c):
    for key, (draw, variant, biome, w, h, states) in HOUSES.items():
        pal = BIOME[biome]
        group = "Buildings_" + biome.split("_")[0] if not biome.startswith("ch") else "Buildings_ch"
        for st in range(states):
            name = key if st == 0 else f"{key}_d{st}"

            def fn(s, d=draw, k=key, v=variant, p=pal, st=st, n=states, w=w, h=h):
                d(s, k, w, h, p, v)
                damage(s, k, st, n, (w * 0.1, h * 0.2, w * 0.8, h * 0.75))
            c.image(name, group, fn, px(w), px(h), w, h, damage=(key, st) if states > 1 else None)
    for key, (biome, crystal, w, h) in TOWERS.items():
        group = "Buildings_" + biome.split("_")[0] if not biome.startswith("ch") else "Buildings_ch"
        for st in range(3):
            name = key if st == 0 else f"{key}_d{st}"

            def fn(s, k=key, b=biome, cr=crystal, st=st, w=w, h=h):
                mage_tower(s, k, w, h, BIOME[b], cr)
                damage(s, k, st, 3, (w * 0.2, h * 0.35, w * 0.6, h * 0.6))
            c.image(name, group, fn, px(w), px(h), w, h, damage=(key, st))
    # animated buildings
    c.sheet("h_mill", "Buildings_h", 4, lambda s, i: mill(s, i, 80, 100, BIOME["h"]), px(80), px(100), 80, 100)

    def smithy(s, i):
        house_h(s, "ch_f_smithy", 90, 86, BIOME["ch_f"], "chimney")
        s.circle(62, 10 - 2 * (i % 2), 10 + 3 * (i % 2), s.rad([(0, "#ffe08a", 0.9), (1, FIRE, 0)]))
    c.sheet("ch_f_smithy", "Buildings_ch", 4, smithy, px(90), px(86), 90, 86)
    for key, colour in (("ch_u_shift_fire", FIRE), ("ch_u_shift_ice", ICE), ("ch_u_shift_necro", DEATH),
                        ("ch_u_shift_place", GOLD)):
        c.image(key, "Buildings_ch", lambda s, k=key, col=colour: shift_stone(s, k, 90, 90, BIOME["ch_u"], col),
                px(90), px(90), 90, 90)
    # portals and crystal borders
    c.sheet("h_portal", "Buildings_h", 16, lambda s, i: portal(s, i, 16, "#8a8a96", "#6a3ad8", "#b8f0ff"), 96, 96)
    c.sheet("a_portal", "Buildings_a", 16, lambda s, i: portal(s, i, 16, "#d8b478", "#e0601a", "#ffe08a"), 96, 96)
    c.sheet("ice_border", "Fx", 16, lambda s, i: crystal_border(s, i), 64, 64)
    c.sheet("ulti1_slow", "Fx", 6, lambda s, i: ice_tower(s, i, 6), 96, 96)
    c.sheet("tower_ice_shiled", "Fx", 8, lambda s, i: shield_bubble(s, i, 8), 128, 128)
    add_ground(c)
    add_fx(c)


def add_ground(c):
    G = "Terrain"
    tiles = {
        "h_grass": ("#5a9a3c", [("#66aa46", 16, 30, 0.55), ("#4e8c34", 14, 22, 0.5), ("#74b450", 10, 12, 0.5)],
                    ("#3f7a2a", 46), None),
        "a_ground": ("#dcbf7c", [("#e6cc8e", 14, 34, 0.55), ("#cdae6a", 12, 22, 0.45), ("#efd9a4", 8, 12, 0.5)],
                     None, ("#b8945a", 8)),
        "v_ground_dark": ("#4a3e3c", [("#544644", 14, 30, 0.6), ("#3e3432", 12, 22, 0.6), ("#5e4e4a", 8, 12, 0.5)],
                          None, ("#ff6a1a", 7)),
        "ch_f_ground": ("#4a2820", [("#56302a", 14, 30, 0.6), ("#3e2019", 12, 22, 0.5)], None, ("#ff7a1a", 7)),
        "ch_i_ground": ("#cfe6f2", [("#e2f2fa", 14, 34, 0.6), ("#bcd9ea", 12, 22, 0.5)], None, ("#8ab8d8", 7)),
        "ch_d_ground": ("#2c2436", [("#362c42", 14, 30, 0.6), ("#241c2c", 12, 22, 0.6)], ("#4a3a5a", 24), None),
        "ch_u_ground": ("#262e5e", [("#2e3870", 14, 34, 0.6), ("#1e2450", 12, 22, 0.6)], None, ("#d8b04a", 6)),
    }
    for key, (base, spots, tufts, cracks) in tiles.items():
        c.image(key, G, lambda s, k=key, b=base, sp=spots, tu=tufts, cr=cracks: ground_tile(s, k, 256, 256, b, sp, tu, cr),
                256, 256, 256, 256, wrap=True)
    c.image("map_fog_tile", "Map", lambda s: ground_tile(s, "fog", 128, 128, "#3a4070",
                                                         [("#5a62a0", 10, 26, 0.6), ("#2a3058", 8, 20, 0.6)]),
            128, 128, 128, 128, wrap=True)
    roads = {
        "h_big_road": ("#a8865a", "#7a6040", "#d8c8a8", True), "a_road": ("#c8a060", "#a07840", "#f0dcb0", True),
        "v_ash_road": ("#6e625e", "#4a403e", "#9a8e8a", True), "road_g": ("#a8865a", "#7a6040", "#d8c8a8", True),
        "h_big_road_goind_side": ("#a8865a", "#7a6040", "#d8c8a8", False),
    }
    for key, (base, edge, stones, vertical) in roads.items():
        w, h = (64, 128) if vertical else (128, 64)
        c.image(key, G, lambda s, k=key, b=base, e=edge, st=stones, v=vertical, w=w, h=h:
                road_tile(s, k, w, h, b, e, st, v), w, h, w, h, wrap=True)

    def lava_river(s):
        s.rect(0, 0, 64, 64, s.lin([(0, "#ff8a1e"), (0.5, "#ffd04a"), (1, "#ff8a1e")], x1=0, y1=0, x2=1, y2=0))
        s.path("M8 0 Q16 32 8 64 M56 0 Q48 32 56 64", "none", "#c8321a", 4, op=0.7)
        s.path("M24 10 q8 6 16 0 M20 40 q10 6 20 0", "none", "#fff2b0", 2.5, op=0.8)
    c.image("v_lava_ground_river", G, lava_river, 64, 64, 64, 64, wrap=True)
    pools = {"h_pond": ("#4aa8d8", "#1f5a98", "#8a7a4a", False, 120, 80),
             "a_lake1": ("#38c8c0", "#1a7a88", "#e8d8a0", False, 150, 100),
             "a_lake2": ("#38c8c0", "#1a7a88", "#e8d8a0", False, 120, 90),
             "v_ground_lava": ("#ffb03a", "#d83a1a", "#3a2a26", True, 110, 80),
             "v_lava_ground_pool": ("#ffb03a", "#d83a1a", "#3a2a26", True, 90, 70)}
    for key, (water, deep, shore, lava, w, h) in pools.items():
        c.image(key, G, lambda s, k=key, wa=water, de=deep, sh=shore, la=lava, w=w, h=h:
                liquid_pool(s, k, w, h, wa, de, sh, la), px(w), px(h), w, h)
    c.image("h_square", G, lambda s: square_tile(s, "h_square", 120, 90, "#b8b0a0", "#8a8272"), px(120), px(90), 120, 90)
    c.image("a_field_2", G, lambda s: field_tile(s, "a_field_2", 110, 80, "#a87a48", "#c8b04a"), px(110), px(80), 110, 80)
    c.image("field_1", G, lambda s: field_tile(s, "field_1", 110, 80, "#7a5a34", "#8ac04a"), px(110), px(80), 110, 80)
    c.image("field_2", G, lambda s: field_tile(s, "field_2", 110, 80, "#8a6a3a", "#d8c04a"), px(110), px(80), 110, 80)


def add_fx(c):
    F = "Fx"
    c.image("contact_shadow", F, lambda s: shadow(s, 0.55), 64, 32, 100, 50, file=None)
    c.image("mage_shoot_shadow", F, lambda s: shadow(s, 0.45), 48, 24, 100, 50)
    c.image("meteor_shadow", F, lambda s: shadow(s, 0.5), 96, 48, 100, 50)
    c.image("fireball", F, lambda s: bolt(s, "#ffb040", FIRE), 64, 64)
    c.image("ice_ball", F, lambda s: bolt(s, "#bff0ff", ICE, shape="shard"), 64, 64)
    c.image("death_shoot", F, lambda s: bolt(s, "#d8a0ff", DEATH, shape="skull"), 64, 64)
    c.image("orb_shoot", F, lambda s: bolt(s, "#fff2b0", GOLD), 64, 64)
    c.image("lich_shoot", F, lambda s: bolt(s, "#c8ffd8", "#7a3ad8"), 64, 64)
    c.image("mage_shoot", F, lambda s: bolt(s, "#e8fbff", "#38b8e8", shape="shard"), 64, 64)
    c.image("whisp_shoot", F, lambda s: bolt(s, "#ffffff", "#d8e4ff"), 48, 48)
    c.image("ch_f_lava_ball", F, lambda s: bolt(s, "#ffd04a", "#d83a1a", tail=False), 64, 64)
    c.image("ch_i_ice_ball", F, lambda s: bolt(s, "#e8fbff", ICE, tail=False), 64, 64)
    for key, col in (("point_blue", "#5a8aff"), ("point_fire", FIRE), ("point_ice", ICE), ("particle_death", DEATH)):
        c.image(key, F, lambda s, col=col: soft_point(s, col), 32, 32)
    c.image("meteor2", F, meteor, 96, 96)
    c.sheet("aura_1", F, 8, lambda s, i: ring(s, GOLD, 0.55 + 0.04 * math.sin(i * math.pi / 4), 8, i * 5.625), 96, 96)
    c.sheet("aura_2", F, 8, lambda s, i: ring(s, "#ff7a3a", 0.5 + 0.05 * math.sin(i * math.pi / 4), 12, i * 3.75),
            96, 96)
    c.sheet("burn", F, 6, lambda s, i: flame_frame(s, i, 6), 48, 48)
    def frost_forming(s, i):
        s.push(f"translate(50,50) scale({fmt(0.4 + 0.12 * i)}) translate(-50,-50)")
        frost(s)
        s.pop()
    c.sheet("ice_frost", F, 6, frost_forming, 64, 64)
    c.sheet("ice_frost_pulsation", F, 6, lambda s, i: frost(s, i, 6), 64, 64)
    c.sheet("ch_f_lava_splash", F, 6, lambda s, i: splash(s, i, 6, FIRE, "#ffd04a"), 64, 64)
    c.sheet("ch_i_splash", F, 6, lambda s, i: splash(s, i, 6, ICE, "#e8fbff"), 64, 64)
    c.sheet("lich_power_buff", F, 8, lambda s, i: ring(s, "#b98cff", 0.45 + 0.05 * math.sin(i * math.pi / 4), 6, i * 15),
            96, 96)
    for key, core, halo, ring_col in (("explosion", "#ffb040", FIRE, "#ffe08a"), ("ice_expl", "#bff0ff", ICE, "#e8fbff"),
                                      ("death_explosion", "#d8a0ff", DEATH, "#f0e0ff"),
                                      ("whisp_expl", "#ffffff", "#d8e4ff", None),
                                      ("shock_wave_blue", "#9ad8ff", "#3a7aff", "#c8ecff"),
                                      ("ch_i_explosion", "#e8fbff", ICE, "#ffffff"),
                                      ("orb_explosion", "#fff2b0", GOLD, "#ffffff"),
                                      ("ulti1_death", "#d8a0ff", "#5a1aa8", "#7aff9a"),
                                      ("ulti2_death", "#7aff9a", "#3a0a6a", "#b98cff"),
                                      ("ulti2_fire", "#ffd04a", "#d8321e", "#ffb040")):
        c.sheet(key, F, 8, lambda s, i, co=core, ha=halo, rc=ring_col: burst(s, i, 8, co, ha, 10, rc), 96, 96)
    c.sheet("hit_golem_ground", F, 2, lambda s, i: crater(s, i), 96, 96)
    c.sheet("blood", F, 4, lambda s, i: blood(s, i, 4), 48, 48)
    c.image("crown_a1", F, lambda s: crown(s, 1), 48, 48)
    c.image("crown_a2", F, lambda s: crown(s, 2), 48, 48)
    c.image("elite_crown_a1", F, lambda s: crown(s, 1), 48, 48, file="crown_a1")
    c.image("elite_crown_a2", F, lambda s: crown(s, 2), 48, 48, file="crown_a2")
    def centred(fn):
        def draw(s):
            s.push("translate(0,-37.5)")
            fn(s)
            s.pop()
        return draw
    c.image("sword", F, centred(lambda s: sword(s)), 128, 32, 100, 25)
    c.image("sword_blade", F, centred(lambda s: sword(s, True)), 128, 32, 100, 25)
    add_magic_field(c)
