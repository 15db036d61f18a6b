"""The interface set: nine-slice panels and buttons, dock and menu icons, spell
and talent icons by school, rank medals, the world map of each mode, badges,
shop packs, toggles, slider parts, the logo, banners, rune gesture icons, help
pictures and the hero's portraits. Gold on deep navy, school colours for fire,
ice and death; no lettering anywhere, so every picture suits every language.
"""
import json
import math
import os

import monsters as M
import scenery as SC
from svgkit import ellipse_d, fmt, mix, ngon_pts, poly_d, rrect_d, shade, star_pts

OUTLINE = "#1b1430"
GOLD, GOLD_D = "#ffd082", "#a8742a"
NAVY, NAVY_D, NAVY_L = "#232c63", "#121838", "#3a4a9a"
FIRE, ICE, DEATH, ARCANE = "#ff5926", "#40ccff", "#9933ff", "#ffd082"
SCHOOL = {"fire": FIRE, "ice": ICE, "death": DEATH, "other": "#e8b84a"}
RAW = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "RawData")


def gold(s, horizontal=False):
    return s.lin([(0, "#fff0c0"), (0.45, GOLD), (1, GOLD_D)], x1=0, y1=0, x2=1 if horizontal else 0,
                 y2=0 if horizontal else 1)


# Panels --------------------------------------------------------------------------

def panel(s, w, h, r, fill, rim, rim_w, gems=None, inner=None):
    s.path(rrect_d(1, 2, w - 2, h - 2, r), "#000000", op=0.35)
    s.path(rrect_d(rim_w / 2, rim_w / 2, w - rim_w, h - rim_w - 1, r), fill, rim, rim_w)
    if inner:
        s.path(rrect_d(rim_w * 1.6, rim_w * 1.6, w - rim_w * 3.2, h - rim_w * 3.2 - 1, max(r - rim_w, 2)), "none",
               inner, 1.2, op=0.7)
    if gems:
        g = min(r, 12) * 0.55
        pts = " ".join(poly_d(ngon_pts(x, y, g, 4)) for x, y in
                       ((r * 0.7, r * 0.7), (w - r * 0.7, r * 0.7), (r * 0.7, h - r * 0.7 - 1), (w - r * 0.7, h - r * 0.7 - 1)))
        s.path(pts, s.lin([(0, "#ffffff"), (0.5, gems), (1, shade(gems, -0.4))]), OUTLINE, 1.2)


def navy_fill(s):
    return s.lin([(0, "#2c3878"), (1, NAVY_D)])


def button_face(s, w, h, base, pressed=False):
    top = shade(base, 0.25 if not pressed else -0.05)
    bot = shade(base, -0.35 if not pressed else -0.5)
    s.path(rrect_d(1, 3 if not pressed else 4, w - 2, h - 4, h * 0.4), "#000000", op=0.4)
    s.path(rrect_d(2, 1 if not pressed else 3, w - 4, h - 5, h * 0.38), s.lin([(0, top), (1, bot)]), OUTLINE, 2)
    if not pressed:
        s.path(rrect_d(6, 4, w - 12, h * 0.32, h * 0.16), "#ffffff", op=0.22)


def disc_button(s, base, glyph, pressed=False):
    s.circle(50, 53, 46, "#000000", op=0.35)
    s.circle(50, 50 + (2 if pressed else 0), 44, s.rad([(0, shade(base, 0.3)), (1, shade(base, -0.45))],
                                                        cx=0.4, cy=0.3, r=0.8), OUTLINE, 3)
    s.circle(50, 50 + (2 if pressed else 0), 37, "none", gold(s), 4)
    s.push("translate(0,2)" if pressed else "")
    glyph(s)
    s.pop()
    if pressed:
        s.circle(50, 52, 44, "#000000", op=0.2)


# Glyphs (drawn in a 100 x 100 box, centred) --------------------------------------------

def g_gear(s, col="#f4ecd8"):
    pts = []
    for k in range(16):
        r = 28 if k % 2 == 0 else 21
        a = math.radians(k * 22.5)
        pts.append((50 + r * math.cos(a), 50 + r * math.sin(a)))
    s.path(poly_d(pts) + " " + ellipse_d(50, 50, 9, 9), col, OUTLINE, 2.2)


def g_exit(s, col="#f4ecd8"):
    """A doorway with an arrow leaving it."""
    s.path("M28 22 H56 V78 H28 Z", s.lin([(0, "#5a3a22"), (1, "#2a1a10")]), OUTLINE, 2.5)
    s.path("M28 22 L46 28 V84 L28 78 Z", s.lin([(0, "#c8925a"), (1, "#8a5a32")]), OUTLINE, 2)
    s.circle(42, 54, 2.5, GOLD)
    s.path("M54 50 H80 M70 40 L80 50 L70 60", "none", OUTLINE, 11)
    s.path("M54 50 H80 M70 40 L80 50 L70 60", "none", col, 6)


def g_swords(s, col="#f4ecd8"):
    for sg in (-1, 1):
        s.push(f"rotate({45 * sg} 50 50)")
        s.path("M47 16 L50 10 L53 16 V62 H47 Z", s.lin([(0, "#ffffff"), (1, "#9aa4b4")], x1=0, y1=0, x2=1, y2=0),
               OUTLINE, 1.6)
        s.rect(38, 62, 24, 6, gold(s), rx=2, stroke=OUTLINE, sw=1.4)
        s.rect(47, 68, 6, 14, "#7a4a2a", rx=2, stroke=OUTLINE, sw=1.2)
        s.pop()


def g_orb(s, col=GOLD, r=22, cx=50, cy=52):
    s.circle(cx, cy, r * 1.5, s.rad([(0, col, 0.5), (1, col, 0)]))
    s.circle(cx, cy, r, s.rad([(0, "#ffffff"), (0.35, col), (1, shade(col, -0.5))], cx=0.38, cy=0.35, r=0.75), OUTLINE, 2)
    s.path(ellipse_d(cx - r * 0.35, cy - r * 0.4, r * 0.28, r * 0.18), "#ffffff", op=0.7)


def g_plus(s, col="#7aff8a"):
    s.path("M66 62 H86 M76 52 V72", "none", OUTLINE, 9)
    s.path("M66 62 H86 M76 52 V72", "none", col, 5)


def g_book(s, col="#f4ecd8"):
    s.path("M50 30 Q36 22 18 26 V72 Q36 68 50 76 Q64 68 82 72 V26 Q64 22 50 30 Z", col, OUTLINE, 2.2)
    s.path("M50 30 V76 M26 36 Q36 34 44 38 M26 46 Q36 44 44 48 M56 38 Q64 34 74 36 M56 48 Q64 44 74 46", "none",
           "#8a7a5a", 1.6)


def g_question(s, col="#f4ecd8"):
    d = "M36 38 Q36 22 50 22 Q66 22 66 36 Q66 46 54 50 Q50 52 50 60"
    s.path(d, "none", OUTLINE, 12)
    s.path(d, "none", col, 7)
    s.circle(50, 74, 6, col, OUTLINE, 2)


def g_star(s, col=GOLD, r=26):
    s.poly(star_pts(50, 52, r, r * 0.45, 5), s.lin([(0, "#ffffff"), (0.5, col), (1, shade(col, -0.4))]), OUTLINE, 2)


def g_spellbook(s):
    s.path(rrect_d(28, 22, 44, 58, 6), s.lin([(0, "#6a3aa8"), (1, "#2a1450")]), OUTLINE, 2.2)
    s.path("M34 22 V80", "none", GOLD, 3)
    g_star_small = star_pts(54, 50, 12, 5, 5)
    s.poly(g_star_small, gold(s), OUTLINE, 1.2)


def g_lock(s, col="#e8e0d0"):
    s.path("M36 46 V36 Q36 22 50 22 Q64 22 64 36 V46", "none", OUTLINE, 10)
    s.path("M36 46 V36 Q36 22 50 22 Q64 22 64 36 V46", "none", "#b8bcc8", 6)
    s.path(rrect_d(28, 44, 44, 36, 6), gold(s), OUTLINE, 2.2)
    s.path("M50 56 V66", "none", OUTLINE, 5)


def g_check(s, col="#7aff8a"):
    s.path("M28 52 L44 68 L74 34", "none", OUTLINE, 14)
    s.path("M28 52 L44 68 L74 34", "none", col, 8)


def g_gift(s):
    s.path(rrect_d(24, 44, 52, 36, 4), s.lin([(0, "#e84a5a"), (1, "#8a1a2a")]), OUTLINE, 2)
    s.path(rrect_d(20, 34, 60, 14, 3), s.lin([(0, "#ff6a7a"), (1, "#b82a3a")]), OUTLINE, 2)
    s.path("M50 34 V80", "none", gold(s), 7)
    s.path("M50 34 Q36 16 30 28 Q34 36 50 34 Q64 16 70 28 Q66 36 50 34 Z", gold(s), OUTLINE, 1.8)


def g_chest(s, orbs=3):
    s.path("M20 48 Q20 30 50 30 Q80 30 80 48 Z", s.lin([(0, "#9a6a3a"), (1, "#5a3a1a")]), OUTLINE, 2)
    for k in range(orbs):
        g_orb(s, GOLD, 7, 36 + 14 * (k % 3), 40 - 6 * (k // 3))
    s.path(rrect_d(20, 48, 60, 32, 4), s.lin([(0, "#8a5a2a"), (1, "#4a2a12")]), OUTLINE, 2)
    s.path("M20 56 H80 M50 48 V80", "none", gold(s), 4)


def g_pile(s, n):
    """A heap of glowing orbs; more orbs for the bigger packs."""
    rows = {3: [(50, 60)], 6: [(36, 64), (64, 64), (50, 46)],
            10: [(28, 68), (50, 68), (72, 68), (39, 50), (61, 50), (50, 32)]}[n]
    for x, y in rows:
        g_orb(s, GOLD, 13, x, y)


# School glyphs for spells and talents ---------------------------------------------

def flame(s, x, y, sc, col=FIRE):
    s.path(f"M{fmt(x - 14 * sc)} {fmt(y + 12 * sc)} Q{fmt(x - 18 * sc)} {fmt(y - 10 * sc)} {fmt(x)} {fmt(y - 26 * sc)} "
           f"Q{fmt(x + 2 * sc)} {fmt(y - 10 * sc)} {fmt(x + 10 * sc)} {fmt(y - 12 * sc)} Q{fmt(x + 18 * sc)} "
           f"{fmt(y + 2 * sc)} {fmt(x + 14 * sc)} {fmt(y + 12 * sc)} Q{fmt(x)} {fmt(y + 22 * sc)} {fmt(x - 14 * sc)} "
           f"{fmt(y + 12 * sc)} Z", s.lin([(0, "#fff2b0"), (0.45, "#ffa020"), (1, col)]), OUTLINE, 2)


def snowflake(s, x, y, r, col="#e8fbff", w=4):
    d = []
    for k in range(6):
        a = math.radians(60 * k - 90)
        ex, ey = x + r * math.cos(a), y + r * math.sin(a)
        d.append(f"M{fmt(x)} {fmt(y)} L{fmt(ex)} {fmt(ey)}")
        bx, by = x + r * 0.6 * math.cos(a), y + r * 0.6 * math.sin(a)
        for sg in (-1, 1):
            b = a + sg * math.radians(45)
            d.append(f"M{fmt(bx)} {fmt(by)} l{fmt(r * 0.3 * math.cos(b))} {fmt(r * 0.3 * math.sin(b))}")
    s.path(" ".join(d), "none", OUTLINE, w + 3)
    s.path(" ".join(d), "none", col, w)


def skull(s, x, y, sc, eye=DEATH):
    s.path(f"M{fmt(x - 16 * sc)} {fmt(y + 4 * sc)} Q{fmt(x - 18 * sc)} {fmt(y - 20 * sc)} {fmt(x)} {fmt(y - 20 * sc)} "
           f"Q{fmt(x + 18 * sc)} {fmt(y - 20 * sc)} {fmt(x + 16 * sc)} {fmt(y + 4 * sc)} L{fmt(x + 10 * sc)} "
           f"{fmt(y + 10 * sc)} V{fmt(y + 18 * sc)} H{fmt(x - 10 * sc)} V{fmt(y + 10 * sc)} Z",
           s.lin([(0, "#f8f2e4"), (1, "#b8ac94")]), OUTLINE, 2)
    s.path(ellipse_d(x - 7 * sc, y - 4 * sc, 5 * sc, 6 * sc) + " " + ellipse_d(x + 7 * sc, y - 4 * sc, 5 * sc, 6 * sc), eye)
    s.path(f"M{fmt(x - 6 * sc)} {fmt(y + 12 * sc)} V{fmt(y + 18 * sc)} M{fmt(x)} {fmt(y + 12 * sc)} V{fmt(y + 18 * sc)} "
           f"M{fmt(x + 6 * sc)} {fmt(y + 12 * sc)} V{fmt(y + 18 * sc)}", "none", "#6a604c", 1.5)


def shard(s, x, y, sc, col=ICE):
    s.poly([(x - 6 * sc, y + 20 * sc), (x - 10 * sc, y - 4 * sc), (x, y - 24 * sc), (x + 10 * sc, y - 4 * sc),
            (x + 6 * sc, y + 20 * sc)], s.lin([(0, "#ffffff"), (0.5, "#9ae6ff"), (1, col)], x1=0, y1=0, x2=1, y2=1),
           OUTLINE, 2)


def spell_glyph(s, school, kind):
    if school == "fire":
        if kind == "spell1":
            s.circle(56, 46, 18, s.rad([(0, "#ffffff"), (0.4, "#ffb040"), (1, FIRE)]), OUTLINE, 2)
            s.path("M42 56 Q28 70 16 84 M48 62 Q40 74 34 86", "none", "#ffa020", 5)
        elif kind == "spell2":
            for x, y in ((32, 36), (56, 28), (44, 62), (70, 56)):
                flame(s, x, y, 0.55)
        elif kind == "u1":
            s.path("M60 40 L88 12 L70 50 Z", "#ffb040", op=0.8)
            SC.meteor(s)
        elif kind == "u2":
            s.circle(50, 54, 34, "none", OUTLINE, 12)
            s.circle(50, 54, 34, "none", s.lin([(0, "#ffe08a"), (1, FIRE)]), 7)
            flame(s, 50, 50, 0.7)
        else:
            s.poly(star_pts(50, 52, 38, 14, 8), s.rad([(0, "#ffffff"), (0.4, "#ffd04a"), (1, FIRE)]), OUTLINE, 2)
    elif school == "ice":
        if kind == "spell1":
            s.push("rotate(40 50 50)")
            shard(s, 50, 50, 1.2)
            s.pop()
        elif kind == "spell2":
            s.circle(50, 50, 36, s.rad([(0, ICE, 0.1), (0.8, ICE, 0.6), (1, ICE, 0)]))
            snowflake(s, 50, 50, 26)
        elif kind == "u1":
            SC.ice_tower(s, 0, 1)
        elif kind == "u2":
            s.poly(ngon_pts(50, 52, 34, 6, 0), s.lin([(0, "#e8fbff", 0.9), (1, ICE, 0.6)]), OUTLINE, 2.4)
            s.poly(ngon_pts(50, 52, 20, 6, 0), "none", "#ffffff", 2.5)
        else:
            for x, y, r in ((36, 40, 14), (64, 46, 12), (48, 68, 13)):
                snowflake(s, x, y, r, w=3)
    elif school == "death":
        if kind == "spell1":
            s.circle(54, 48, 30, s.rad([(0, DEATH, 0.6), (1, DEATH, 0)]))
            skull(s, 52, 50, 1.2)
        elif kind == "spell2":
            s.path("M30 80 Q24 50 40 36 Q50 20 60 36 Q76 50 70 80 Q62 70 56 80 Q50 70 44 80 Q38 70 30 80 Z",
                   s.lin([(0, "#e8d8ff", 0.95), (1, DEATH, 0.7)]), OUTLINE, 2)
            s.path(ellipse_d(44, 44, 3.5, 4.5) + " " + ellipse_d(56, 44, 3.5, 4.5), OUTLINE)
        elif kind == "u1":
            s.push("translate(5,2) scale(0.9)")
            M.draw_lich(s, 2, 0, 6, False)
            s.pop()
        elif kind == "u2":
            s.path(ellipse_d(50, 64, 38, 16), s.rad([(0, "#4a1a6a"), (1, "#1a0a2a")]), OUTLINE, 2)
            s.path("M30 64 l4 -20 M48 66 l2 -26 M66 62 l-2 -18", "none", "#7aff9a", 3)
            skull(s, 50, 60, 0.55, "#7aff9a")
        else:
            s.circle(50, 50, 36, s.rad([(0, "#ffffff"), (0.3, "#d8a0ff"), (1, DEATH, 0)]))
            s.poly(star_pts(50, 50, 30, 8, 4, rot=45), "#f0e0ff", OUTLINE, 1.6)


TALENT_DRAW = {
    1: lambda s: (s.path("M28 78 Q20 40 50 20 Q80 40 72 78", "none", OUTLINE, 10),
                  s.path("M28 78 Q20 40 50 20 Q80 40 72 78", "none", "#9a6a3a", 6),
                  g_orb(s, GOLD, 12, 50, 44)),
    2: lambda s: (flame(s, 36, 54, 0.75), snowflake(s, 66, 50, 18, w=3)),
    3: lambda s: (s.path("M22 70 A32 32 0 0 1 78 70", "none", OUTLINE, 12),
                  s.path("M22 70 A32 32 0 0 1 78 70", "none", s.lin([(0, ICE), (1, FIRE)], x1=0, y1=0, x2=1, y2=0), 7),
                  s.path("M50 70 L68 40", "none", OUTLINE, 6), s.circle(50, 70, 7, gold(s), OUTLINE, 2)),
    4: lambda s: (s.push("rotate(-45 50 50)"), SC.sword(s), s.pop()),
    5: lambda s: (s.circle(50, 50, 36, s.rad([(0, ICE, 0.5), (1, ICE, 0)])), snowflake(s, 50, 50, 28)),
    6: lambda s: (s.push("translate(16,8) scale(0.68)"), SC.mage_tower(s, "t", 100, 120, SC.BIOME["h"], ICE), s.pop()),
    7: lambda s: skull(s, 50, 50, 1.3, "#7aff9a"),
    8: lambda s: (s.push("translate(12,14) scale(0.76)"), SC.crown(s, 2), s.pop()),
}


def icon_tile(s, col, glyph, size=100):
    """The square spell or talent icon: a framed gem-cut tile in the school colour."""
    s.path(rrect_d(3, 5, 94, 94, 18), "#000000", op=0.4)
    s.path(rrect_d(4, 4, 92, 92, 18), s.rad([(0, shade(col, 0.1)), (0.7, shade(col, -0.5)), (1, shade(col, -0.75))],
                                           cx=0.5, cy=0.4, r=0.75), gold(s), 4)
    s.path(rrect_d(11, 11, 78, 78, 12), "none", "#ffffff", 1.2, op=0.25)
    glyph(s)


def medal(s, col, rank, gray=False):
    if gray:
        col = "#8a8a96"
    ribbon = shade(col, -0.25)
    s.path("M30 8 L44 46 L36 52 L20 14 Z M70 8 L56 46 L64 52 L80 14 Z", s.lin([(0, ribbon), (1, shade(ribbon, -0.4))]),
           OUTLINE, 2)
    s.circle(50, 60, 34, s.lin([(0, "#fff0c0" if not gray else "#d8d8e0"), (0.5, GOLD if not gray else "#a0a0aa"),
                                (1, GOLD_D if not gray else "#5a5a66")]), OUTLINE, 2.5)
    s.circle(50, 60, 26, s.rad([(0, shade(col, 0.35)), (1, shade(col, -0.45))], cx=0.4, cy=0.35, r=0.8), OUTLINE, 1.6)
    n = max(rank, 1)
    for k in range(n):
        x = 50 + (k - (n - 1) / 2) * 13
        s.poly(star_pts(x, 60, 8 if n > 2 else 10, 3.6 if n > 2 else 4.5, 5), "#fff8e0" if not gray else "#c8c8d0",
               OUTLINE, 1.2)


def ribbon_tab(s, col):
    s.path("M20 0 H80 V92 L50 74 L20 92 Z", s.lin([(0, shade(col, 0.25)), (1, shade(col, -0.45))]), OUTLINE, 2.5)
    s.path("M28 0 V80 M72 0 V80", "none", gold(s), 3)


def toggle(s, on):
    s.path(rrect_d(3, 5, 94, 40, 20), "#000000", op=0.4)
    s.path(rrect_d(4, 4, 92, 40, 20), s.lin([(0, "#2a6a3a" if on else "#3a3a4a"), (1, "#5ad87a" if on else "#5a5a6a")]),
           gold(s), 3)
    x = 72 if on else 28
    s.circle(x, 24, 16, s.rad([(0, "#ffffff"), (1, "#c8ccd8")], cx=0.4, cy=0.35, r=0.8), OUTLINE, 2)


def crystal_knob(s):
    s.circle(50, 50, 46, s.rad([(0, ICE, 0.5), (1, ICE, 0)]))
    s.poly([(50, 8), (78, 50), (50, 92), (22, 50)], s.lin([(0, "#ffffff"), (0.5, "#9ae6ff"), (1, "#2a7ab8")],
                                                          x1=0, y1=0, x2=1, y2=1), OUTLINE, 3)
    s.path("M50 8 L50 92 M22 50 H78", "none", "#ffffff", 1.5, op=0.6)


def logo(s, accent=ICE):
    """The game's crest: a crystal vane over a rune shield between two wings; no lettering."""
    s.ellipse(100, 54, 98, 46, s.rad([(0, accent, 0.45), (1, accent, 0)]))
    for sg in (-1, 1):
        feathers = []
        for k in range(6):
            root_x, root_y = 100 + sg * 26, 62 - k * 3
            tip_x, tip_y = 100 + sg * (44 + k * 10), 64 - k * 9 - (k * k) * 0.6
            feathers.append(f"M{fmt(root_x)} {fmt(root_y)} Q{fmt((root_x + tip_x) / 2)} {fmt(tip_y - 10)} {fmt(tip_x)} "
                            f"{fmt(tip_y)} Q{fmt((root_x + tip_x) / 2 + sg * 4)} {fmt(tip_y + 12)} {fmt(root_x)} "
                            f"{fmt(root_y + 10)} Z")
        s.path(" ".join(feathers[::-1]), s.lin([(0, "#ffffff"), (0.6, mix(accent, "#ffffff", 0.4)),
                                                 (1, shade(accent, -0.25))]), OUTLINE, 2.2)
    s.path("M70 26 H130 V58 Q130 86 100 98 Q70 86 70 58 Z", s.lin([(0, NAVY_L), (1, NAVY_D)]), gold(s), 5)
    s.path("M78 32 H122 V58 Q122 80 100 90 Q78 80 78 58 Z", "none", GOLD, 1.5, op=0.6)
    s.circle(100, 54, 18, s.rad([(0, accent, 0.7), (1, accent, 0)]))
    s.path("M100 4 L111 30 L100 78 L89 30 Z", s.lin([(0, "#ffffff"), (0.5, accent), (1, shade(accent, -0.5))],
                                                      x1=0, y1=0, x2=1, y2=1), OUTLINE, 2.4)
    s.path("M100 8 L100 74", "none", "#ffffff", 1.5, op=0.7)
    s.poly(star_pts(100, 30, 9, 3.5, 4), "#ffffff")
    s.path("M80 70 Q100 82 120 70", "none", gold(s), 3)


def banner(s, victory):
    """The end-of-battle header: a gold ribbon with a star and laurels, or a torn red one with a broken blade.
    The title is written across the ribbon's middle (x 55..145), so the emblem sits on its top edge
    as a crest and the laurels keep to the ends."""
    col = "#e0a83e" if victory else "#9a2a2a"
    col2 = shade(col, -0.45)
    s.path("M4 28 L44 28 L44 66 L4 66 L18 47 Z M196 28 L156 28 L156 66 L196 66 L182 47 Z", col2, OUTLINE, 2.2)
    s.path("M26 16 H174 V60 Q100 74 26 60 Z", s.lin([(0, shade(col, 0.35)), (0.5, col), (1, col2)]), OUTLINE, 2.6)
    s.path("M32 22 H168", "none", "#ffffff", 2.5, op=0.35)
    s.path("M30 56 Q100 68 170 56", "none", GOLD if victory else "#c87a5a", 2, op=0.8)
    if victory:
        for sg in (-1, 1):
            leaves = " ".join(ellipse_d(100 + sg * (54 + 9 * k), 42 - 3 * k + (k * k) * 0.4, 6.5, 3.2) for k in range(4))
            s.path(leaves, s.lin([(0, "#9ae06a"), (1, "#3a8a2a")]), OUTLINE, 1.2)
        s.circle(100, 14, 15, s.rad([(0, "#ffffff", 0.8), (1, GOLD, 0)]))
        s.poly(star_pts(100, 15, 13, 5.2, 5), s.lin([(0, "#ffffff"), (1, GOLD)]), OUTLINE, 2)
    else:
        s.path("M84 24 L97 12 M103 15 L116 4", "none", OUTLINE, 6)
        s.path("M84 24 L97 12 M103 15 L116 4", "none", s.lin([(0, "#ffffff"), (1, "#8a94a4")]), 3.4)
        s.rect(79, 23, 9, 4, gold(s), rx=1.5, stroke=OUTLINE, sw=1.2, t="rotate(-42 83.5 25)")
        s.path("M50 60 l6 10 l6 -8 l6 10 M132 60 l6 10 l6 -8 l6 10", "none", col2, 3)


def pointer(s, i, n):
    dy = 6 * math.sin(2 * math.pi * i / n)
    s.push(f"translate(0,{fmt(dy)})")
    s.path("M50 92 L20 56 H38 V10 H62 V56 H80 Z", s.lin([(0, "#fff0c0"), (1, GOLD_D)]), OUTLINE, 3)
    s.pop()


def arrow_head(s, x, y, angle_deg, size=12):
    a = math.radians(angle_deg)
    tip = (x + size * math.cos(a), y + size * math.sin(a))
    left = (x + size * 0.8 * math.cos(a + 2.4), y + size * 0.8 * math.sin(a + 2.4))
    right = (x + size * 0.8 * math.cos(a - 2.4), y + size * 0.8 * math.sin(a - 2.4))
    s.poly([tip, left, right], "#fff2c8", OUTLINE, 2)


def gesture_circle(s):
    """A circle drawn from the top, clockwise, back to where it began."""
    s.circle(50, 50, 40, s.rad([(0, ARCANE, 0), (0.7, ARCANE, 0.25), (1, ARCANE, 0)]))
    d = "M50 16 A34 34 0 1 1 22 30"
    s.path(d, "none", OUTLINE, 12)
    s.path(d, "none", "#fff2c8", 7)
    arrow_head(s, 24, 27, -55)
    s.circle(50, 16, 5, GOLD, OUTLINE, 1.5)


def gesture_chevron(s):
    d = "M14 78 L50 22 L82 72"
    s.path(d, "none", OUTLINE, 12)
    s.path(d, "none", "#fff2c8", 7)
    arrow_head(s, 80, 69, 57)
    s.circle(14, 78, 5, GOLD, OUTLINE, 1.5)


def gesture_infinity(s):
    d = "M50 50 C62 32 88 32 88 50 C88 68 62 68 50 50 C38 32 12 32 12 50 C12 68 38 68 50 50"
    s.path(d, "none", OUTLINE, 12)
    s.path(d, "none", "#fff2c8", 7)
    s.circle(50, 50, 5, GOLD, OUTLINE, 1.5)


# The world map ------------------------------------------------------------------------

BIOME_MAP = {"h": ("#5e9e3e", "#3e7a2a"), "a": ("#dcbf7c", "#b8945a"), "v": ("#4a3a3a", "#2a2024"),
             "ch": ("#3a4a9a", "#222c5a")}


def world_map(s, elemental):
    with open(os.path.join(RAW, "world_map_config.json")) as f:
        polys = json.load(f)["polygons"]
    sea = ("#2a5aa8", "#101a48") if not elemental else ("#3a2a98", "#140a40")
    s.rect(0, 0, 2048, 2048, s.rad([(0, sea[0]), (1, sea[1])]))  # the sea
    waves = " ".join(f"M{x} {y} q30 -14 60 0 q30 14 60 0" for x in range(80, 2000, 300) for y in range(120, 2000, 260))
    s.path(waves, "none", "#5a8ad8", 6, op=0.35)
    # One path per land and per kind of detail: the renderer's cost grows with
    # shapes times rows, and this picture is tall.
    lands, borders, trees, dunes, peaks, lava = {}, {}, [], [], [], []

    def on_map_edge(a, b):
        return any(a[k] == b[k] and a[k] in (0, 2048) for k in (0, 1))
    for p in polys:
        key = p["levelId"].split("_")[0]
        pts = [(q["x"], 2048 - q["y"]) for q in p["points"]]
        lands.setdefault(key if key in BIOME_MAP else "ch", []).append(poly_d(pts))
        # Only the borders between lands are outlined: a line along the picture's edge would
        # show as a dark rim wherever the camera meets the edge of the map.
        edges = [(a, pts[(i + 1) % len(pts)]) for i, a in enumerate(pts)]
        borders.setdefault(key if key in BIOME_MAP else "ch", []).extend(
            poly_d([a, b], close=False) for a, b in edges if not on_map_edge(a, b))
        cx, cy = p["centerX"], 2048 - p["centerY"]
        if key == "h":
            trees += [ellipse_d(cx + dx, cy + dy, 28, 22) for dx, dy in ((-90, 40), (80, -60), (60, 80))]
        elif key == "a":
            dunes += [f"M{cx + dx - 50} {cy + dy} q50 -40 100 0 Z" for dx, dy in ((-80, 60), (70, -50))]
        elif key == "v":
            peaks.append(poly_d([(cx - 70, cy + 60), (cx, cy - 60), (cx + 70, cy + 60)]))
            lava.append(f"M{cx - 14} {cy - 40} l14 -16 l14 16 Z")
    for key, paths in lands.items():
        fill, edge = BIOME_MAP[key]
        if elemental:
            fill, edge = mix(fill, "#6a3ad8", 0.45), mix(edge, "#2a1450", 0.5)
        s.path(" ".join(paths), s.lin([(0, shade(fill, 0.15)), (1, shade(fill, -0.2))]))
        s.path(" ".join(borders[key]), "none", edge, 10)
    tint = (lambda c: mix(c, "#6a3ad8", 0.45)) if elemental else (lambda c: c)
    s.path(" ".join(trees), tint("#3a7a2a"), op=0.8)
    s.path(" ".join(dunes), tint("#c8a060"), op=0.8)
    s.path(" ".join(peaks), tint("#3a2a2a"), OUTLINE, 4)
    s.path(" ".join(lava), FIRE)


def mode_icon(s, i, n, elemental):
    t = i / n
    col = DEATH if elemental else GOLD
    s.circle(50, 50, 46, s.rad([(0, col, 0.3 + 0.2 * math.sin(2 * math.pi * t)), (1, col, 0)]))
    s.circle(50, 50, 34, s.lin([(0, NAVY_L), (1, NAVY_D)]), gold(s), 4)
    if elemental:
        for k, c in enumerate((FIRE, ICE, DEATH)):
            a = 2 * math.pi * (t + k / 3)
            s.circle(50 + 14 * math.cos(a), 50 + 14 * math.sin(a), 9, s.rad([(0, "#ffffff"), (0.5, c), (1, shade(c, -0.4))]),
                     OUTLINE, 1.4)
    else:
        s.push("translate(15,15) scale(0.7)")
        g_swords(s)
        s.pop()


# Help pictures and portraits -------------------------------------------------------------

def help_scene(s, topic):
    s.rect(0, 0, 200, 120, s.lin([(0, "#2a3470"), (1, "#141a40")]), rx=10)

    def place(fn, x, y, sc):
        s.push(f"translate({fmt(x)},{fmt(y)}) scale({fmt(sc)})")
        fn(s)
        s.pop()
    if topic == "help_sling":
        # The first spell is an upward flick from the string at rest, not a pull: the string lies
        # straight, a touch on it and a quick stroke up to a flying fireball show the gesture.
        place(lambda s: M.draw_hero(s, "idle", 0, 6), 36, 46, 0.72)
        s.path("M18 60 H182", "none", GOLD, 5, op=0.25)
        s.path("M18 60 H182", "none", GOLD, 2)
        s.path("M124 62 Q130 40 150 20", "none", "#ffffff", 7, op=0.2)
        s.path("M124 62 Q130 40 148 23", "none", GOLD, 3.5)
        s.poly([(156, 13), (153, 30), (141, 22)], GOLD, OUTLINE, 1.2)
        s.circle(124, 62, 7, "#ffffff", GOLD, 2, op=0.9)
        s.circle(164, 8, 8, s.rad([(0, "#fff2b0"), (0.45, "#ffa020"), (1, FIRE, 0)]))
    elif topic == "help_towers":
        for x in (30, 120):
            place(lambda s: SC.mage_tower(s, "h_tower", 70, 110, SC.BIOME["h"], ICE), x, 8, 0.95)
    elif topic in ("help_mana", "help_rune_mana"):
        for k in range(5):
            g_orb_at = (40 + 30 * k, 60)
            place(lambda s: g_orb(s, ICE if topic == "help_mana" else ARCANE, 14), g_orb_at[0] - 50, 10, 1)
    elif topic == "help_second_spell":
        place(lambda s: icon_tile(s, FIRE, lambda s: spell_glyph(s, "fire", "spell2")), 60, 15, 0.85)
    elif topic == "help_schools":
        for k, school in enumerate(("fire", "ice", "death")):
            place(lambda s, sc=school: icon_tile(s, SCHOOL[sc], lambda s: spell_glyph(s, sc, "spell1")), 14 + 62 * k, 30, 0.55)
    elif topic in ("help_rune_1", "help_rune_2", "help_rune_3"):
        fn = {"help_rune_1": gesture_circle, "help_rune_2": gesture_chevron, "help_rune_3": gesture_infinity}[topic]
        place(fn, 50, 10, 1)
    elif topic == "help_world_map":
        place(lambda s: world_map(s, False), 40, 0, 120 / 2048)
    elif topic == "help_portals":
        place(lambda s: SC.portal(s, 3, 16, "#8a8a96", "#6a3ad8", "#b8f0ff"), 50, 10, 1)
    elif topic == "help_all_lands":
        for k, b in enumerate(("h", "a", "v")):
            place(lambda s, b=b: SC.mage_tower(s, "t", 70, 110, SC.BIOME[b], [ICE, "#ffd04a", FIRE][k]), 20 + 60 * k, 8, 0.9)
    elif topic == "help_liches":
        place(lambda s: M.draw_lich(s, 2, 1, 6, True), 50, 10, 1)
    elif topic == "help_skills":
        place(lambda s: icon_tile(s, SCHOOL["other"], TALENT_DRAW[4]), 60, 15, 0.85)


def portrait(s, mood):
    hair, skin, robe = "#e8743a", "#f4d0aa", "#2c3f8f"
    s.circle(50, 50, 50, s.rad([(0, "#3a4a9a"), (1, "#141a40")]))
    s.path("M14 100 Q16 74 50 70 Q84 74 86 100 Z", s.lin([(0, shade(robe, 0.2)), (1, shade(robe, -0.4))]), OUTLINE, 2)
    s.path("M36 74 L50 90 L64 74", "none", GOLD, 3)
    s.path("M26 56 Q20 20 50 16 Q80 20 74 56 Q78 80 64 84 L62 56 H38 L36 84 Q22 80 26 56 Z",
           s.lin([(0, shade(hair, 0.2)), (1, shade(hair, -0.35))]), OUTLINE, 2)
    s.ellipse(50, 48, 19, 22, s.rad([(0, shade(skin, 0.1)), (1, shade(skin, -0.15))], cx=0.45, cy=0.4), OUTLINE, 2)
    s.path("M31 38 Q40 24 58 28 Q66 30 70 40 Q60 32 50 36 Q40 34 31 38 Z", shade(hair, -0.05))
    brow = {"guide": "M38 40 q5 -3 9 0 M53 40 q5 -3 9 0", "warn": "M38 38 l9 3 M62 38 l-9 3",
            "celebrate": "M38 38 q5 -4 9 0 M53 38 q5 -4 9 0", "confident": "M38 40 q5 -2 9 0 M53 38 q5 -3 9 1"}[mood]
    s.path(brow, "none", shade(hair, -0.45), 2.2)
    if mood == "celebrate":
        s.path("M38 47 q4 -4 8 0 M54 47 q4 -4 8 0", "none", OUTLINE, 2.2)
    else:
        s.path(ellipse_d(43, 47, 3, 3.6) + " " + ellipse_d(57, 47, 3, 3.6), "#2a4a9a")
        s.path(ellipse_d(44, 46, 1, 1.2) + " " + ellipse_d(58, 46, 1, 1.2), "#ffffff")
    mouth = {"guide": "M44 58 Q50 62 56 58", "warn": "M45 60 Q50 57 55 60", "celebrate": "M42 56 Q50 66 58 56 Z",
             "confident": "M44 58 Q52 62 57 56"}[mood]
    s.path(mouth, "#b83a4a" if mood == "celebrate" else "none", "#8a2a3a", 2)
    s.path("M32 54 q3 2 6 0 M62 54 q3 2 6 0", "none", "#f08a8a", 2, op=0.5)
    if mood == "warn":
        s.path("M78 20 V34 M78 40 v1", "none", "#ffd04a", 5)
    if mood == "celebrate":
        s.poly(star_pts(82, 22, 9, 4, 5), GOLD, OUTLINE, 1.2)
        s.poly(star_pts(18, 30, 6, 2.6, 5), GOLD, OUTLINE, 1)


# The catalog ----------------------------------------------------------------------------

def add_all(c):
    U = "UI"
    # nine-slice panels: border = the part that must not stretch, in pixels
    c.image("dialog_frame_9slice", U, lambda s: panel(s, 96, 96, 28, navy_fill(s), gold(s), 5, ICE, GOLD), 96, 96, 96, 96,
            border=(32, 32, 32, 32))
    c.image("dialog_border", U, lambda s: panel(s, 96, 96, 24, navy_fill(s), gold(s), 4, None, GOLD), 96, 96, 96, 96,
            border=(28, 28, 28, 28))
    c.image("ui_home_dock_9slice", U, lambda s: panel(s, 96, 64, 24, s.lin([(0, "#2c3878", 0.95), (1, NAVY_D, 0.95)]),
                                                      gold(s), 4, ICE), 96, 64, 96, 64, border=(30, 28, 30, 28))
    c.image("ui_top_orb_pill_9slice", U, lambda s: panel(s, 64, 32, 14, navy_fill(s), gold(s), 3), 64, 32, 64, 32,
            border=(16, 15, 16, 15))
    c.image("ui_ledger_pill_9slice", U, lambda s: panel(s, 64, 32, 14, s.lin([(0, "#3a3060"), (1, "#1a1430")]), gold(s), 3),
            64, 32, 64, 32, border=(16, 15, 16, 15))
    c.image("ui_cta_keystone_9slice", U, lambda s: button_face(s, 96, 48, "#e8a23a"), 96, 48, 96, 48,
            border=(22, 20, 22, 20))
    c.image("button_normal", U, lambda s: button_face(s, 96, 48, "#3a6ad8"), 96, 48, 96, 48, border=(22, 20, 22, 20))
    c.image("button_click", U, lambda s: button_face(s, 96, 48, "#3a6ad8", True), 96, 48, 96, 48, border=(22, 20, 22, 20))
    for key, col in (("ui_slider_track_9slice", "#141a40"), ("ui_slider_fill_9slice", GOLD),
                     ("ui_rank_ladder_track_9slice", "#2a2050")):
        c.image(key, U, lambda s, col=col: (s.path(rrect_d(1, 1, 46, 14, 7), s.lin([(0, shade(col, 0.2)), (1, shade(col, -0.3))]),
                                                   OUTLINE, 1.6)), 48, 16, 48, 16, border=(8, 7, 8, 7))
    for key in ("loading_bar_fill", "resource_loader_progress"):
        c.image(key, U, lambda s: (s.path(rrect_d(1, 1, 254, 22, 11), s.lin([(0, "#ffe9a8"), (0.5, GOLD), (1, GOLD_D)]),
                                          OUTLINE, 2), s.path(rrect_d(8, 4, 240, 6, 3), "#ffffff", op=0.4)),
                256, 24, 256, 24, border=(12, 11, 12, 11))
    c.image("help_ulty_bg", U, lambda s: panel(s, 200, 120, 20, s.rad([(0, "#3a4a9a"), (1, NAVY_D)]), gold(s), 4, ICE),
            400, 240, 200, 120)
    # round and dock buttons
    for key, base, glyph in (("ui_btn_settings_circle", NAVY_L, g_gear), ("home_btn_settings", NAVY_L, g_gear),
                             ("home_btn_exit", "#8a3a3a", g_exit), ("home_ch", "#7a2ad8", g_swords),
                             ("btn_orb_shop", "#2a8a6a", lambda s: (g_orb(s), g_plus(s))),
                             ("btn_buy_orbs", "#2a8a6a", lambda s: (g_orb(s), g_plus(s))),
                             ("btn_help_read", "#8a6a3a", g_book)):
        c.image(key, U, lambda s, b=base, g=glyph: disc_button(s, b, g), 96, 96)
        press = {"ui_btn_settings_circle": "ui_btn_settings_circle_press", "home_btn_settings": "home_btn_settings_press",
                 "home_btn_exit": "home_btn_exit_press", "home_ch": "home_ch_press", "btn_orb_shop": "btn_orb_shop_p",
                 "btn_buy_orbs": "btn_buy_orbs_p", "btn_help_read": "btn_help_read_clicked"}[key]
        c.image(press, U, lambda s, b=base, g=glyph: disc_button(s, shade(b, -0.2), g, True), 96, 96)
    c.image("btn_speed_bg", U, lambda s: disc_button(s, "#b8862a", lambda s: None), 96, 96)
    c.image("icon_btn_help", U, lambda s: disc_button(s, "#2a6ab8", g_question), 96, 96)
    c.image("icon_btn_skill", U, lambda s: disc_button(s, "#5a2aa8", g_spellbook), 96, 96)
    c.image("ui_red_dot_pip", U, lambda s: (s.circle(50, 50, 40, s.rad([(0, "#ff8a8a"), (1, "#b81a2a")], cx=0.4, cy=0.35),
                                                     OUTLINE, 6), s.circle(40, 38, 12, "#ffffff", op=0.5)), 24, 24)
    c.image("ui_icon_lock_small", U, g_lock, 32, 32)
    c.image("ui_mastery_pip_gem", U, lambda s: s.poly(ngon_pts(50, 50, 42, 4), s.lin([(0, "#ffffff"), (0.5, ICE),
                                                                                        (1, "#1a5a98")], x1=0, y1=0, x2=1, y2=1),
                                                      OUTLINE, 6), 18, 18)
    c.image("ui_wax_seal_emblem", U, lambda s: (s.poly(star_pts(50, 50, 46, 40, 14), s.rad([(0, "#e8404a"), (1, "#7a101a")]),
                                                       OUTLINE, 2), s.circle(50, 50, 30, "none", "#5a0a12", 3),
                                                g_star(s, "#ffb0a0", 18)), 64, 64)
    c.image("ui_dure_portrait_frame", U, lambda s: (s.circle(50, 50, 46, "none", OUTLINE, 9), s.circle(50, 50, 46, "none", gold(s), 6),
                                                    s.path(" ".join(poly_d(ngon_pts(50 + 46 * math.cos(math.radians(a)),
                                                                                    50 + 46 * math.sin(math.radians(a)), 5, 4))
                                                                    for a in range(0, 360, 90)), ICE, OUTLINE, 1.2)), 128, 128)
    for key, col in (("ui_tab_ribbon_pyro", FIRE), ("ui_tab_ribbon_cryo", ICE), ("ui_tab_ribbon_spirit", DEATH),
                     ("ui_tab_ribbon_talent", "#e8b84a")):
        c.image(key, U, lambda s, col=col: ribbon_tab(s, col), 40, 40)
    c.image("ui_toggle_pill_on", U, lambda s: toggle(s, True), 96, 48, 100, 50)
    c.image("ui_toggle_pill_off", U, lambda s: toggle(s, False), 96, 48, 100, 50)
    c.image("ui_slider_knob_crystal", U, crystal_knob, 40, 40)
    c.image("glint_vane_logo", U, lambda s: logo(s), 400, 200, 200, 100)
    c.image("glint_vane_logo_zh", U, lambda s: logo(s, "#ff8a5a"), 400, 200, 200, 100)
    c.image("ui_logo_glint_vane", U, lambda s: logo(s), 400, 200, 200, 100, file="glint_vane_logo")
    c.image("header_victory", U, lambda s: banner(s, True), 400, 160, 200, 80)
    c.image("header_defeat", U, lambda s: banner(s, False), 400, 160, 200, 80)
    c.sheet("help_pointer", U, 6, lambda s, i: pointer(s, i, 6), 64, 64)
    for key, fn in (("gesture_icon_circle", gesture_circle), ("gesture_icon_chevron", gesture_chevron),
                    ("gesture_icon_infinity", gesture_infinity)):
        c.image(key, U, fn, 96, 96)
    # map
    P = "Map"
    c.image("map_full", P, lambda s: world_map(s, False), 640, 640, 2048, 2048)
    c.image("elem_map", P, lambda s: world_map(s, True), 640, 640, 2048, 2048)
    c.image("map_lvl_done", P, lambda s: (s.circle(50, 50, 40, s.rad([(0, "#3a8a4a"), (1, "#1a4a2a")]), gold(s), 6),
                                          g_check(s)), 64, 64)
    c.sheet("icon_map_normal_mode", P, 8, lambda s, i: mode_icon(s, i, 8, False), 96, 96)
    c.sheet("icon_map_elemental_mode", P, 8, lambda s, i: mode_icon(s, i, 8, True), 96, 96)
    c.image("mode_check_icon", P, g_swords, 64, 64)
    c.image("mode_elemental", P, lambda s: mode_icon(s, 0, 8, True), 96, 96)
    c.image("mode_icon_highlight", P, lambda s: SC.ring(s, GOLD, 0.6), 128, 128)
    c.image("mode_icon_highlight_elemental", P, lambda s: SC.ring(s, DEATH, 0.6), 128, 128)
    # shop
    S = "Shop"
    c.image("shop_pack_25", S, lambda s: g_pile(s, 3), 128, 128)
    c.image("shop_pack_300", S, lambda s: g_pile(s, 6), 128, 128)
    c.image("shop_pack_100", S, lambda s: g_pile(s, 10), 128, 128)
    c.image("shop_pack_500", S, lambda s: g_chest(s, 6), 128, 128)
    c.image("shop_pack_daily", S, g_gift, 128, 128)
    c.image("orbs_icon_gain", S, lambda s: (g_orb(s), g_plus(s)), 64, 64)
    c.image("orbs_icon_bonus", S, lambda s: (g_orb(s), s.push("translate(26,-26) scale(0.5)"), g_star(s), s.pop()), 64, 64)
    c.image("orb_bg", S, lambda s: g_orb(s, GOLD, 30), 160, 160)
    # ranks
    R = "Ranks"
    for prefix, col in (("f", FIRE), ("i", ICE), ("d", DEATH), ("u", GOLD)):
        for rank in range(1, 5):
            c.image(f"rang_{prefix}_{rank}", R, lambda s, col=col, r=rank: medal(s, col, r), 96, 96)
    for word in ("fire", "i", "death", "u"):
        c.image(f"rang_{word}_gray", R, lambda s: medal(s, "#8a8a96", 1, True), 96, 96)
    # spells, talents, tabs and trials
    I = "Icons"
    for school in ("fire", "ice", "death"):
        for kind in ("spell1", "spell2", "u1", "u2", "u3"):
            c.image(f"ic_skills_{school}_{kind}", I,
                    lambda s, sc=school, k=kind: icon_tile(s, SCHOOL[sc], lambda s: spell_glyph(s, sc, k)), 104, 104)
    for talent, fn in TALENT_DRAW.items():
        c.image(f"ic_skill_other_s{talent}", I, lambda s, fn=fn: icon_tile(s, SCHOOL["other"], fn), 104, 104)
    tab_glyph = {"fire": lambda s: flame(s, 50, 54, 1.2), "ice": lambda s: snowflake(s, 50, 50, 30),
                 "death": lambda s: skull(s, 50, 50, 1.3), "other": lambda s: g_star(s, GOLD, 30)}
    for school in ("fire", "ice", "death", "other"):
        c.image(f"ic_skills_{school}_big", I, lambda s, sc=school: icon_tile(s, SCHOOL[sc], tab_glyph[sc]), 128, 128)
        c.image(f"ic_skills_{school}_small", I, lambda s, sc=school: icon_tile(s, SCHOOL[sc], tab_glyph[sc]), 64, 64)
    for prefix, school in (("f", "fire"), ("i", "ice"), ("d", "death"), ("u", "other")):
        c.image(f"icon_ch_{prefix}_descr", I, lambda s, sc=school: (
            s.circle(50, 50, 46, s.rad([(0, SCHOOL[sc], 0.6), (1, SCHOOL[sc], 0)])),
            s.poly(ngon_pts(50, 50, 38, 6), s.lin([(0, NAVY_L), (1, NAVY_D)]), gold(s), 4),
            s.push("translate(20,20) scale(0.6)"), tab_glyph[sc](s), s.pop()), 128, 128)
    # help pictures and portraits
    H = "Help"
    for topic in ("help_sling", "help_towers", "help_mana", "help_second_spell", "help_schools", "help_rune_1",
                  "help_rune_2", "help_rune_3", "help_world_map", "help_portals", "help_all_lands", "help_rune_mana",
                  "help_liches", "help_skills"):
        c.image(topic, H, lambda s, t=topic: help_scene(s, t), 250, 150, 200, 120)
    for mood in ("celebrate", "confident", "guide", "warn"):
        c.image(f"dure_portrait_{mood}", H, lambda s, m=mood: portrait(s, m), 192, 192)
