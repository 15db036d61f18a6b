"""Monster, lich, hero and whisp clips: one row of frames per clip.

Every creature is drawn in a 100 x 100 frame, feet near y = 92, facing the
viewer (front), away (back) or to the right (side); left clips are the side
frames mirrored by the views. Walk clips swing the legs and bob the body,
attack clips wind up and strike.
"""
import math

from svgkit import ellipse_d, fmt, mix, poly_d, rrect_d, shade

OUTLINE = "#1b1430"

# Palettes by biome: the green heartland, the eastern sands, the volcano.
PAL = {
    "h": dict(skin="#7dba4c", skin2="#4f8a2e", cloth="#8b5a32", cloth2="#5b3a1f", metal="#c2c6cf",
              accent="#d8473a", eye="#ffe45c", wood="#9a6b3c", stone="#8f968f", stone2="#5e665f"),
    "a": dict(skin="#e1b066", skin2="#a8742f", cloth="#2fa9a0", cloth2="#1d6d68", metal="#f0d27a",
              accent="#c8523a", eye="#fff2a8", wood="#b07a3e", stone="#d9b779", stone2="#a27f45"),
    "v": dict(skin="#7a4e46", skin2="#452a26", cloth="#6e1f1c", cloth2="#3d1010", metal="#8a7f86",
              accent="#ff8a1e", eye="#ffd23a", wood="#4a3a36", stone="#3e3336", stone2="#241c1f"),
}
LAVA = "#ff7a1a"


def walk_phase(i, n):
    return math.sin(2 * math.pi * i / n)


def attack_curve(i, n):
    """0 at rest, rising to 1 at the wind-up, then the strike at -0.6, then back."""
    keys = [0.0, 0.6, 1.0, -0.6, -0.3, 0.0]
    return keys[i % len(keys)] if n == 6 else math.sin(2 * math.pi * i / n)


# Humanoid walkers (orc, volcano imp) -------------------------------------------

def draw_humanoid(s, kind, pal, view, i, n, attack):
    p = walk_phase(i, n) if not attack else 0.0
    a = attack_curve(i, n) if attack else 0.0
    bob = abs(p) * -2.0
    imp = kind == "imp"
    # legs
    leg = pal["cloth2"] if not imp else pal["skin2"]
    if view == "side":
        d = []
        for sgn in (1, -1):
            ang = 22 * p * sgn
            x0, y0 = 50, 70 + bob
            x1 = x0 + 20 * math.sin(math.radians(ang))
            y1 = y0 + 20 * math.cos(math.radians(ang))
            d.append(f"M{fmt(x0)} {fmt(y0)} L{fmt(x1)} {fmt(y1)}")
        s.path(" ".join(d), "none", leg, 9)
        s.path(" ".join(f"M{fmt(50 + 20 * math.sin(math.radians(22 * p * sg)) - 1)} {fmt(90 + bob)} h8"
                        for sg in (1, -1)), "none", OUTLINE, 6)
    else:
        d = []
        for sgn in (1, -1):
            lift = 3 * p * sgn
            d.append(f"M{fmt(50 + 8 * sgn)} {fmt(70 + bob)} L{fmt(50 + 9 * sgn)} {fmt(89 - max(lift, 0))}")
        s.path(" ".join(d), "none", leg, 9)
        s.path(" ".join(f"M{fmt(50 + 9 * sg - 3)} {fmt(91 - max(3 * p * sg, 0))} h6" for sg in (1, -1)),
               "none", OUTLINE, 6)
    # weapon arm drawn behind the body when seen from the back
    def weapon():
        # Held in the right hand, leaning away from the head; raised, then brought down.
        lean = 30 - 40 * a if a >= 0 else 30 - 110 * a
        if view == "side":
            swing, (cx, cy) = -35 - 80 * a, (56, 50 + bob)
        elif view == "front":
            swing, (cx, cy) = lean, (66, 56 + bob)
        else:
            swing, (cx, cy) = -lean, (34, 56 + bob)
        s.push(f"rotate({fmt(swing)} {fmt(cx)} {fmt(cy)})")
        if imp:
            s.path(f"M{cx} {fmt(cy)} l0 -30", "none", pal["metal"], 3.5)
            s.path(f"M{cx - 6} {fmt(cy - 26)} l0 -8 M{cx} {fmt(cy - 30)} l0 -8 M{cx + 6} {fmt(cy - 26)} l0 -8 "
                   f"M{cx - 6} {fmt(cy - 26)} h12", "none", LAVA, 3)
        else:
            s.path(f"M{cx} {fmt(cy)} L{cx} {fmt(cy - 24)}", "none", pal["wood"], 5)
            s.ellipse(cx, cy - 30, 7.5, 10, s.lin([(0, shade(pal["wood"], 0.2)), (1, shade(pal["wood"], -0.45))]),
                      OUTLINE, 2.2)
        s.pop()
    if view == "back":
        weapon()
    # body
    body_fill = s.lin([(0, shade(pal["cloth"] if not imp else pal["skin"], 0.15)),
                       (1, shade(pal["cloth"] if not imp else pal["skin"], -0.35))])
    bw = 19 if view != "side" else 15
    s.path(rrect_d(50 - bw, 44 + bob, bw * 2, 30, 11), body_fill, OUTLINE, 2.5)
    if imp:
        s.path(f"M{fmt(44)} {fmt(50 + bob)} l5 8 l-3 7 M{fmt(56)} {fmt(52 + bob)} l-4 9", "none", LAVA, 2)
    else:
        s.path(f"M{fmt(50 - bw + 2)} {fmt(63 + bob)} H{fmt(50 + bw - 2)}", "none", shade(pal["cloth2"], -0.3), 4)
    # head
    hx = 50 if view != "side" else 55
    hy = 34 + bob
    head_fill = s.rad([(0, shade(pal["skin"], 0.25)), (1, shade(pal["skin"], -0.3))], cx=0.4, cy=0.35, r=0.7)
    if imp:  # horns
        s.path(f"M{hx - 10} {fmt(hy - 6)} q-6 -10 -2 -18 q2 8 8 12 Z M{hx + 10} {fmt(hy - 6)} q6 -10 2 -18 "
               f"q-2 8 -8 12 Z", "#e8d8c0", OUTLINE, 1.6)
    else:  # ears
        s.path(f"M{hx - 12} {fmt(hy - 2)} l-10 -6 l6 11 Z M{hx + 12} {fmt(hy - 2)} l10 -6 l-6 11 Z",
               pal["skin2"], OUTLINE, 1.6)
    s.ellipse(hx, hy, 14, 13, head_fill, OUTLINE, 2.5)
    if view == "front":
        s.path(ellipse_d(hx - 5, hy - 1, 3, 2.4) + " " + ellipse_d(hx + 5, hy - 1, 3, 2.4),
               pal["eye"] if not imp else LAVA)
        if not imp:
            s.path(f"M{hx - 6} {fmt(hy + 6)} l1.5 -4 l1.5 4 Z M{hx + 6} {fmt(hy + 6)} l-1.5 -4 l-1.5 4 Z", "#f4f0e0")
        else:
            s.path(f"M{hx - 5} {fmt(hy + 6)} q5 3 10 0", "none", LAVA, 1.6)
    elif view == "side":
        s.ellipse(hx + 7, hy - 1, 2.8, 2.3, pal["eye"] if not imp else LAVA)
        if not imp:
            s.path(f"M{hx + 9} {fmt(hy + 7)} l2 -5 l1.5 5 Z", "#f4f0e0")
    else:
        s.path(f"M{hx - 8} {fmt(hy - 8)} q8 -6 16 0", "none", shade(pal["skin2"], -0.3), 2)
    if view != "back":
        weapon()
    # off hand
    if view == "front":
        s.circle(50 - bw - 2, 58 + bob, 4.5, pal["skin"] if not imp else pal["skin2"], OUTLINE, 1.8)


# Scorpion ---------------------------------------------------------------------

def draw_scorpion(s, pal, view, i, n, attack):
    p = walk_phase(i, n) if not attack else 0.0
    a = attack_curve(i, n) if attack else 0.0
    shell = s.lin([(0, shade(pal["skin"], 0.2)), (1, shade(pal["skin2"], -0.2))])
    # legs: one path for all eight
    legs = []
    for k in range(4):
        for sgn in (-1, 1):
            off = 4 * p * (1 if (k % 2 == 0) == (sgn > 0) else -1)
            if view == "side":
                x0 = 38 + k * 9
                legs.append(f"M{x0} 72 q{fmt(-4 + off)} 8 {fmt(-6 + off)} 18")
            else:
                y0 = 62 + k * 6
                legs.append(f"M{50 + 10 * sgn} {y0} q{16 * sgn} {fmt(-4 + off)} {22 * sgn} {fmt(10 + off)}")
    s.path(" ".join(legs), "none", shade(pal["skin2"], -0.35), 3.2)
    if view == "side":
        # tail arcs over the back, stinger forward
        lift = 6 * a
        s.path(f"M30 70 C 10 66 8 40 22 {fmt(30 - lift)} C 30 {fmt(22 - lift)} 44 {fmt(24 - lift)} 48 {fmt(32 - lift * 1.4)}",
               "none", OUTLINE, 12)
        s.path(f"M30 70 C 10 66 8 40 22 {fmt(30 - lift)} C 30 {fmt(22 - lift)} 44 {fmt(24 - lift)} 48 {fmt(32 - lift * 1.4)}",
               "none", pal["skin"], 8)
        s.path(f"M46 {fmt(30 - lift * 1.4)} l10 {fmt(6 + 4 * a)} l-9 4 Z", "#3a2410", OUTLINE, 1.5)
        s.path(ellipse_d(50, 70, 22, 11), shell, OUTLINE, 2.5)
        s.path(ellipse_d(72, 70, 9, 8), shell, OUTLINE, 2.2)
        s.path(f"M78 66 q12 -8 16 {fmt(-2 - 6 * a)} q-4 8 -14 10 Z", pal["skin2"], OUTLINE, 1.8)
        s.circle(76, 66, 2, "#1a0d05")
    else:
        back = view == "back"
        lift = 8 * a
        # the tail rises behind the body and hooks over to one side
        ty = 60
        tail = (f"M50 {ty + 14} C 40 {ty - 2} 34 {fmt(ty - 26 - lift)} 46 {fmt(ty - 38 - lift)} "
                f"C 56 {fmt(ty - 46 - lift)} 66 {fmt(ty - 36 - lift)} 60 {fmt(ty - 26 - lift * 0.5)}")
        if not back:
            s.path(tail, "none", OUTLINE, 10)
            s.path(tail, "none", pal["skin"], 6)
            s.path(f"M56 {fmt(ty - 28 - lift * 0.5)} l10 2 l-6 8 Z", "#3a2410", OUTLINE, 1.5)
        # body: a wide segmented shell
        s.path(ellipse_d(50, 70, 20, 15), shell, OUTLINE, 2.5)
        s.path("M34 66 Q50 60 66 66 M33 74 Q50 68 67 74", "none", shade(pal["skin2"], -0.25), 1.8)
        # claws reach forward and out
        reach = 8 * max(a, 0) - 10 * min(a, 0)
        cy0 = 80 if back else 66
        arms = " ".join(f"M{50 + 14 * sg} {cy0} Q{50 + 30 * sg} {fmt(cy0 - 4 - reach)} {50 + 30 * sg} {fmt(cy0 - 14 - reach)}"
                        for sg in (-1, 1))
        s.path(arms, "none", OUTLINE, 7)
        s.path(arms, "none", pal["skin2"], 4)
        for sg in (-1, 1):
            x, y = 50 + 30 * sg, cy0 - 16 - reach
            s.path(f"M{x - 8} {fmt(y + 2)} Q{x - 10} {fmt(y - 12)} {x} {fmt(y - 14)} Q{x + 10} {fmt(y - 12)} {x + 8} {fmt(y + 2)} "
                   f"L{x + 3} {fmt(y - 6)} L{x} {fmt(y + 2)} L{x - 3} {fmt(y - 6)} Z", shell, OUTLINE, 1.8)
        if back:
            s.path(tail, "none", OUTLINE, 10)
            s.path(tail, "none", pal["skin"], 6)
            s.path(f"M56 {fmt(ty - 28 - lift * 0.5)} l10 2 l-6 8 Z", "#3a2410", OUTLINE, 1.5)
        else:
            s.path(ellipse_d(44, 64, 2.6, 2.2) + " " + ellipse_d(56, 64, 2.6, 2.2), "#1a0d05")


# Destroyers: big brutes --------------------------------------------------------

def draw_heavy(s, pal, biome, view, i, n, attack):
    p = walk_phase(i, n) if not attack else 0.0
    a = attack_curve(i, n) if attack else 0.0
    bob = abs(p) * -2.5 + (4 if a < 0 else 0)
    skin = {"h": "#8e9a86", "a": pal["stone"], "v": "#6a5658"}[biome]
    skin_d = {"h": "#56604f", "a": pal["stone2"], "v": "#3a2c2e"}[biome]
    glow = {"h": "#bde06a", "a": "#38e0d0", "v": LAVA}[biome]
    fill = s.lin([(0, shade(skin, 0.18)), (1, shade(skin_d, -0.1))])
    # legs
    if view == "side":
        s.path(" ".join(f"M50 72 l{fmt(14 * math.sin(0.4 * p * sg))} 18" for sg in (1, -1)), "none", skin_d, 13)
    else:
        s.path(" ".join(f"M{50 + 12 * sg} 72 L{50 + 13 * sg} {fmt(90 - max(3 * p * sg, 0))}" for sg in (1, -1)),
               "none", skin_d, 13)
    # fists: raised for the wind-up, slammed low on the strike
    fy = 66 - 46 * max(a, 0) + 18 * max(-a, 0)
    fx = 33 if view != "side" else 64
    # torso: wide shoulders, narrow hips
    s.path(f"M24 {fmt(40 + bob)} Q50 {fmt(22 + bob)} 76 {fmt(40 + bob)} L68 {fmt(76 + bob)} Q50 {fmt(82 + bob)} "
           f"32 {fmt(76 + bob)} Z", fill, OUTLINE, 2.8)
    if biome == "v":
        s.path(f"M40 {fmt(44 + bob)} l6 10 l-4 8 l8 10 M60 {fmt(42 + bob)} l-5 12 l6 6", "none", glow, 2.4)
    elif biome == "a":
        s.path(f"M44 {fmt(50 + bob)} h12 M50 {fmt(46 + bob)} v14 M44 {fmt(60 + bob)} l6 4 l6 -4", "none", glow, 2.2)
    else:
        s.path(f"M34 {fmt(46 + bob)} q6 -4 12 0 q4 4 10 0", "none", "#6f9a3a", 3)
    # head
    hy = 30 + bob
    if view != "back":
        s.path(rrect_d(41, hy - 9, 18, 16, 6), fill, OUTLINE, 2.4)
        if view == "front":
            s.path(ellipse_d(46, hy - 1, 2.4, 2) + " " + ellipse_d(54, hy - 1, 2.4, 2), glow)
        else:
            s.path(ellipse_d(56, hy - 1, 2.4, 2), glow)
    else:
        s.path(rrect_d(41, hy - 9, 18, 14, 6), shade(skin_d, -0.1), OUTLINE, 2.4)
    # arms and fists
    arms = []
    sides = (-1, 1) if view != "side" else (1,)
    for sg in sides:
        x0 = 50 + 24 * sg if view != "side" else 56
        x1 = 50 + (50 - fx) * sg if view != "side" else fx
        arms.append(f"M{x0} {fmt(42 + bob)} L{fmt(x1)} {fmt(fy)}")
    s.path(" ".join(arms), "none", OUTLINE, 14)
    s.path(" ".join(arms), "none", skin, 10)
    for sg in sides:
        x1 = 50 + (50 - fx) * sg if view != "side" else fx
        s.circle(x1, fy, 9, fill, OUTLINE, 2.4)
    if a < -0.4:  # impact dust
        s.path(ellipse_d(50, 92, 30, 4), "#ffffff", op=0.35)


# Flyers ------------------------------------------------------------------------

def draw_flyer(s, pal, biome, view, i, n, attack):
    flap = math.sin(2 * math.pi * i / n)
    a = attack_curve(i, n) if attack else 0.0
    hover = -4 * flap
    body = {"h": "#5a4058", "a": "#e8b83a", "v": "#b3261e"}[biome]
    body_d = {"h": "#2e1f30", "a": "#5a3a10", "v": "#4a0c0a"}[biome]
    wing = {"h": "#7a5a74", "a": "#dff6ff", "v": "#ff7a1a"}[biome]
    wing_op = 0.75 if biome == "a" else 1.0
    cy = 46 + hover + 10 * max(-a, 0)
    lunge = 8 * max(-a, 0)
    wfill = s.lin([(0, shade(wing, 0.2)), (1, shade(wing, -0.35))])
    span = 40 * (0.55 + 0.45 * abs(flap)) if view != "side" else 34
    up = -20 * flap
    if view == "side":
        # a broad wing seen edge-on to the flap: far wing behind, darker and higher
        up_s = -14 * flap
        for dx, dy, col, sw in ((6, -4, shade(wing, -0.35), 1.6), (0, 0, wfill, 2)):
            x0, y0 = 48 + dx, cy - 2 + dy
            s.path(f"M{fmt(x0)} {fmt(y0)} Q{fmt(x0 - 10)} {fmt(y0 - 18 + up_s)} {fmt(x0 - 30)} {fmt(y0 - 20 + up_s * 1.3)} "
                   f"Q{fmt(x0 - 26)} {fmt(y0 - 8 + up_s * 0.6)} {fmt(x0 - 30)} {fmt(y0 + 2 + up_s * 0.3)} "
                   f"Q{fmt(x0 - 18)} {fmt(y0 - 2)} {fmt(x0 - 16)} {fmt(y0 + 8)} Q{fmt(x0 - 8)} {fmt(y0 + 2)} "
                   f"{fmt(x0 - 2)} {fmt(y0 + 8)} Z", col, OUTLINE, sw, op=wing_op)
    else:
        d = []
        for sg in (-1, 1):
            tipx = 50 + span * sg
            d.append(f"M{50 + 6 * sg} {fmt(cy - 4)} Q{fmt(50 + span * 0.6 * sg)} {fmt(cy - 24 + up)} {fmt(tipx)} "
                     f"{fmt(cy - 10 + up)} Q{fmt(50 + span * 0.7 * sg)} {fmt(cy + 2)} {fmt(50 + span * 0.45 * sg)} "
                     f"{fmt(cy + 4)} Q{fmt(50 + span * 0.3 * sg)} {fmt(cy + 10)} {50 + 6 * sg} {fmt(cy + 6)} Z")
        s.path(" ".join(d), wfill, OUTLINE, 2, op=wing_op)
    bfill = s.lin([(0, shade(body, 0.2)), (1, body_d)])
    bx = 50 + (lunge if view == "side" else 0)
    if biome == "a":  # wasp: striped abdomen and a sting
        s.path(ellipse_d(bx - (10 if view == "side" else 0), cy + (2 if view == "side" else 14), 11, 13), bfill,
               OUTLINE, 2.2)
        s.path(f"M{bx - 20 if view == 'side' else bx - 8} {fmt(cy + 12)} l{-6 if view == 'side' else 8} "
               f"{4 if view == 'side' else 12}", "none", OUTLINE, 3)
        s.path(f"M{bx - 16} {fmt(cy + 10)} h12 M{bx - 17} {fmt(cy + 16)} h12" if view != "side" else
               f"M{bx - 14} {fmt(cy - 6)} v14 M{bx - 8} {fmt(cy - 8)} v16", "none", "#2a1a08", 3)
    s.path(ellipse_d(bx, cy, 11, 12), bfill, OUTLINE, 2.4)
    if view != "back":
        ex = bx + (5 if view == "side" else 0)
        eyes = ellipse_d(ex - 4, cy - 3, 2.6, 2.2) + " " + ellipse_d(ex + 4, cy - 3, 2.6, 2.2) if view == "front" \
            else ellipse_d(ex + 3, cy - 3, 2.6, 2.2)
        s.path(eyes, "#ffe45c" if biome != "v" else "#ffe9a0")
        if attack and a < 0:
            s.path(f"M{ex - 4} {fmt(cy + 4)} q4 5 8 0 Z", "#2a0a0a")
    if biome != "a":  # ears
        s.path(f"M{bx - 8} {fmt(cy - 9)} l-2 -9 l6 6 Z M{bx + 8} {fmt(cy - 9)} l2 -9 l-6 6 Z", body_d, OUTLINE, 1.4)
    else:
        s.path(f"M{bx - 3} {fmt(cy - 11)} q-4 -8 -8 -8 M{bx + 3} {fmt(cy - 11)} q4 -8 8 -8", "none", OUTLINE, 1.6)


# Mages -----------------------------------------------------------------------

def draw_mage(s, pal, biome, view, i, n, attack):
    p = walk_phase(i, n) if not attack else 0.0
    a = attack_curve(i, n) if attack else 0.0
    bob = abs(p) * -2
    robe = {"h": "#4a5a8a", "a": "#d8c08a", "v": "#a03228"}[biome]
    trim = {"h": "#d8b04a", "a": "#2fa9a0", "v": "#ff8a1e"}[biome]
    gem = "#7fe8ff"
    rfill = s.lin([(0, shade(robe, 0.2)), (1, shade(robe, -0.45))])
    sway = 3 * p
    # robe
    s.path(f"M50 {fmt(30 + bob)} L{fmt(70 + sway)} 90 Q50 94 {fmt(30 + sway)} 90 Z", rfill, OUTLINE, 2.5)
    s.path(f"M{fmt(31 + sway)} 88 Q50 92 {fmt(69 + sway)} 88", "none", trim, 3)
    # staff: raised while casting
    lift = 14 * max(a, 0) + 6 * max(-a, 0)
    sx = 70 if view != "back" else 30
    if view == "side":
        sx = 64 + 6 * max(-a, 0)
    s.path(f"M{sx} {fmt(90 - lift)} L{sx} {fmt(26 - lift)}", "none", "#6b4a2a", 3.5)
    glow_r = 7 + 7 * max(-a, 0) + 4 * max(a, 0)
    s.circle(sx, 24 - lift, glow_r, s.rad([(0, "#ffffff", 0.9), (0.4, gem, 0.6), (1, gem, 0)]))
    s.path(f"M{sx} {fmt(17 - lift)} l5 7 l-5 7 l-5 -7 Z", gem, OUTLINE, 1.5)
    # hood and face
    hy = 30 + bob
    hx = 50 if view != "side" else 53
    s.path(f"M{hx - 13} {fmt(hy + 8)} Q{hx - 14} {fmt(hy - 14)} {hx} {fmt(hy - 18)} Q{hx + 14} {fmt(hy - 14)} "
           f"{hx + 13} {fmt(hy + 8)} Z", rfill, OUTLINE, 2.4)
    if view != "back":
        fx = hx + (3 if view == "side" else 0)
        s.ellipse(fx, hy, 8, 8, "#1a1026")
        eyes = ellipse_d(fx - 3, hy - 1, 1.8, 1.4) + " " + ellipse_d(fx + 3, hy - 1, 1.8, 1.4) if view == "front" \
            else ellipse_d(fx + 3, hy - 1, 1.8, 1.4)
        s.path(eyes, gem)
    else:
        s.path(f"M{hx} {fmt(hy - 16)} L{hx} {fmt(hy + 6)}", "none", shade(robe, -0.5), 1.5)
    # hand on the staff
    s.circle(sx - (2 if view != "back" else -2), 58 - lift, 4, "#e6c7a0", OUTLINE, 1.5)


# Liches (the death school's familiars) -------------------------------------------

def draw_lich(s, tier, i, n, casting):
    t = i / n
    bob = 3 * math.sin(2 * math.pi * t)
    a = attack_curve(i, n) if casting else 0.0
    robe = ["#3b2a5a", "#2e2050", "#24163e"][tier - 1]
    glow = ["#b98cff", "#c9a0ff", "#e0c0ff"][tier - 1]
    rfill = s.lin([(0, shade(robe, 0.25)), (1, shade(robe, -0.4))])
    if tier == 3:
        s.circle(50, 52 + bob, 40, s.rad([(0, glow, 0.35), (1, glow, 0)]))
    # tattered robe
    hem = " ".join(f"L{fmt(70 - k * 8)} {fmt(88 + bob + (4 if k % 2 else -2) + 2 * math.sin(2 * math.pi * t + k))}"
                   for k in range(6))
    s.path(f"M50 {fmt(28 + bob)} L74 {fmt(86 + bob)} {hem} L26 {fmt(86 + bob)} Z", rfill, OUTLINE, 2.5)
    s.path(f"M50 {fmt(40 + bob)} L50 {fmt(82 + bob)}", "none", glow, 1.5, op=0.6)
    # arms: raised with an orb while casting
    lift = 20 * max(a, 0) + 10 * max(-a, 0)
    arms = f"M36 {fmt(46 + bob)} L24 {fmt(60 + bob - lift)} M64 {fmt(46 + bob)} L76 {fmt(60 + bob - lift)}"
    s.path(arms, "none", OUTLINE, 7)
    s.path(arms, "none", robe, 4.5)
    s.path(ellipse_d(24, 61 + bob - lift, 3, 3) + " " + ellipse_d(76, 61 + bob - lift, 3, 3), "#e8e0cc")
    if casting:
        r = 8 + 8 * max(-a, 0) + 4 * max(a, 0)
        s.circle(50, 50 + bob - lift - 6, r, s.rad([(0, "#ffffff", 0.95), (0.35, glow, 0.8), (1, glow, 0)]))
    if tier >= 2:  # shoulder spikes
        s.path(f"M30 {fmt(40 + bob)} l-6 -10 l12 4 Z M70 {fmt(40 + bob)} l6 -10 l-12 4 Z", "#d8d0bc", OUTLINE, 1.5)
    # skull under the hood
    s.path(f"M36 {fmt(40 + bob)} Q36 {fmt(14 + bob)} 50 {fmt(12 + bob)} Q64 {fmt(14 + bob)} 64 {fmt(40 + bob)} Z",
           rfill, OUTLINE, 2.4)
    s.ellipse(50, 29 + bob, 9, 10, s.lin([(0, "#f4efe0"), (1, "#b8ae96")]))
    s.path(ellipse_d(46.5, 28 + bob, 2.6, 3) + " " + ellipse_d(53.5, 28 + bob, 2.6, 3), glow)
    s.path(f"M46 {fmt(35 + bob)} h8 M48 {fmt(35 + bob)} v2 M52 {fmt(35 + bob)} v2", "none", "#5a5040", 1.2)
    if tier >= 2:  # crown
        pts = [(40, 18 + bob), (42, 8 + bob), (46, 14 + bob), (50, 5 + bob), (54, 14 + bob), (58, 8 + bob), (60, 18 + bob)]
        s.poly(pts, s.lin([(0, "#ffe28a"), (1, "#b07a1e")]), OUTLINE, 1.5)
        if tier == 3:
            s.circle(50, 12 + bob, 2.4, "#7fe8ff")


# Hero --------------------------------------------------------------------------

def draw_hero(s, pose, i, n):
    """Dure seen from behind at the sling, facing the field."""
    t = i / n
    breathe = 1.2 * math.sin(2 * math.pi * t)
    robe, robe_d, gold = "#2c3f8f", "#141d4a", "#ffd082"
    hair, skin = "#e8743a", "#f0c8a0"
    pull = {"idle": 0.0, "pull": 0.5 + 0.5 * math.sin(math.pi * t), "cast": 0.0, "victory": 0.0}[pose]
    cast = (math.sin(math.pi * t) if pose == "cast" else 0.0)
    vict = (0.6 + 0.4 * math.sin(2 * math.pi * t)) if pose == "victory" else 0.0
    rfill = s.lin([(0, shade(robe, 0.15)), (1, robe_d)])
    # cape and robe
    sway = 2 * math.sin(2 * math.pi * t + 1)
    s.path(f"M50 {fmt(34 + breathe)} L{fmt(72 + sway)} 92 Q50 97 {fmt(28 + sway)} 92 Z", rfill, OUTLINE, 2.5)
    s.path(f"M{fmt(30 + sway)} 90 Q50 95 {fmt(70 + sway)} 90", "none", gold, 3)
    s.path(f"M50 {fmt(40 + breathe)} L50 90", "none", gold, 1.4, op=0.7)
    # a rune on the back of the robe and a gold-trimmed mantle over the shoulders
    s.circle(50, 66 + breathe * 0.5, 7, "none", gold, 1.6, op=0.8)
    s.path(f"M50 {fmt(60 + breathe * 0.5)} l4 6 l-4 6 l-4 -6 Z", "#8fd8ff", op=0.85)
    s.path(f"M33 {fmt(46 + breathe)} Q50 {fmt(36 + breathe)} 67 {fmt(46 + breathe)} Q62 {fmt(54 + breathe)} 50 "
           f"{fmt(52 + breathe)} Q38 {fmt(54 + breathe)} 33 {fmt(46 + breathe)} Z",
           s.lin([(0, "#3a52b0"), (1, "#1c2868")]), gold, 1.8)
    # arms
    if pose == "victory":
        arms = f"M38 {fmt(44 + breathe)} L{fmt(28 - 4 * vict)} {fmt(22 - 8 * vict)} M62 {fmt(44 + breathe)} " \
               f"L{fmt(72 + 4 * vict)} {fmt(22 - 8 * vict)}"
        hands = [(28 - 4 * vict, 22 - 8 * vict), (72 + 4 * vict, 22 - 8 * vict)]
    else:
        rx, ry = 72 - 6 * pull + 2 * cast, 48 + 14 * pull - 22 * cast
        arms = f"M38 {fmt(44 + breathe)} L28 {fmt(52 + breathe)} M62 {fmt(44 + breathe)} L{fmt(rx)} {fmt(ry)}"
        hands = [(28, 52 + breathe), (rx, ry)]
    s.path(arms, "none", OUTLINE, 9)
    s.path(arms, "none", robe, 6)
    for hx, hy in hands:
        s.circle(hx, hy, 3.6, skin, OUTLINE, 1.4)
    if pose in ("cast", "victory") or pull > 0.2:
        gx, gy = hands[1] if pose != "victory" else (50, 10 - 6 * vict)
        r = 6 + 8 * max(cast, pull * 0.6, vict)
        s.circle(gx, gy, r, s.rad([(0, "#ffffff", 0.95), (0.35, "#8fd8ff", 0.8), (1, "#4a7aff", 0)]))
    # hair from behind, a braid over the cape
    hy = 28 + breathe
    s.ellipse(50, hy, 12, 13, s.lin([(0, shade(hair, 0.2)), (1, shade(hair, -0.35))]), OUTLINE, 2.4)
    s.path(f"M50 {fmt(hy + 10)} q-3 10 1 20", "none", shade(hair, -0.2), 4.5)
    s.path(f"M40 {fmt(hy - 6)} q10 -8 20 0", "none", gold, 2.5)
    s.path(f"M38 {fmt(hy + 2)} l-3 -3 M62 {fmt(hy + 2)} l3 -3", "none", skin, 2.5)


# Whisps --------------------------------------------------------------------------

WHISP_COLOURS = {
    "whisp": ("#ffffff", "#d8e4ff"),
    "whisp_joining": ("#ffffff", "#e8e0ff"),
    "whisp_fire": ("#ffe08a", "#ff5926"),
    "whisp_ice": ("#e8fbff", "#40ccff"),
    "whisp_death": ("#f0d8ff", "#9933ff"),
    "prismatic_core": ("#ffffff", "#ffd082"),
}


def draw_whisp(s, key, i, n):
    core, halo = WHISP_COLOURS[key]
    t = i / n
    flick = 1 + 0.08 * math.sin(2 * math.pi * t * 2)
    s.circle(50, 52, 34 * flick, s.rad([(0, halo, 0.55), (1, halo, 0)]))
    # flame tail
    sw = 6 * math.sin(2 * math.pi * t)
    s.path(f"M36 54 Q{fmt(40 + sw)} 20 {fmt(50 + sw)} 10 Q{fmt(60 + sw * 0.5)} 24 64 54 Z",
           s.lin([(0, halo, 0.1), (1, halo, 0.8)]))
    s.circle(50, 56, 14 * flick, s.rad([(0, "#ffffff"), (0.5, core), (1, halo)]))
    if key == "prismatic_core" or key == "whisp_joining":
        for k in range(3):
            ang = 2 * math.pi * (t + k / 3)
            col = ["#ff5926", "#40ccff", "#9933ff"][k]
            s.circle(50 + 24 * math.cos(ang), 56 + 12 * math.sin(ang), 6, s.rad([(0, "#ffffff"), (0.5, col), (1, col, 0)]))
    else:
        s.path(ellipse_d(45, 54, 2, 2.6) + " " + ellipse_d(55, 54, 2, 2.6), "#1b1430", op=0.8)
