"""Small helpers for writing the game's SVG art.

The engine rasterises SVG with a subset renderer: paths, basic shapes, groups
with transforms, opacity and linear/radial gradients; no text, filters, masks
or clip paths. Every helper here stays inside that subset. A document's cost
grows with its number of shapes, so parts of one colour are merged into one
path where the look allows it.
"""
import math


def fmt(v):
    """A number as short text (two decimals at most)."""
    if isinstance(v, str):
        return v
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


def pc(v):
    """A fraction of the shape's box as a percentage (the renderer reads box units only so)."""
    return fmt(v * 100) + "%"


def mix(a, b, t):
    """Colour between two #rrggbb colours."""
    a = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def shade(c, t):
    """Darker (t < 0) or lighter (t > 0) version of a colour."""
    return mix(c, "#000000", -t) if t < 0 else mix(c, "#ffffff", t)


class Svg:
    """One SVG document of w x h pixels drawn in vw x vh user units."""

    def __init__(self, w, h, vw=None, vh=None):
        self.w, self.h = w, h
        self.vw, self.vh = vw or w, vh or h
        self.defs = []
        self.body = []
        self._grads = {}

    # Paints -----------------------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1):
        """A linear gradient across each shape's box; stops = [(offset, colour[, opacity])]."""
        key = ("l", tuple(map(tuple, stops)), x1, y1, x2, y2)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            self._grads[key] = gid
            self.defs.append(
                f'<linearGradient id="{gid}" x1="{pc(x1)}" y1="{pc(y1)}" x2="{pc(x2)}" y2="{pc(y2)}">'
                + _stops(stops) + "</linearGradient>")
        return f"url(#{self._grads[key]})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None):
        """A radial gradient across each shape's box."""
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        key = ("r", tuple(map(tuple, stops)), cx, cy, r, fx, fy)
        if key not in self._grads:
            gid = f"g{len(self._grads)}"
            self._grads[key] = gid
            self.defs.append(
                f'<radialGradient id="{gid}" cx="{pc(cx)}" cy="{pc(cy)}" r="{pc(r)}" fx="{pc(fx)}" fy="{pc(fy)}">'
                + _stops(stops) + "</radialGradient>")
        return f"url(#{self._grads[key]})"

    # Shapes -----------------------------------------------------------------
    def add(self, text):
        self.body.append(text)

    def push(self, transform="", opacity=None):
        attrs = f' transform="{transform}"' if transform else ""
        if opacity is not None:
            attrs += f' opacity="{fmt(opacity)}"'
        self.body.append(f"<g{attrs}>")

    def pop(self):
        self.body.append("</g>")

    def path(self, d, fill="none", stroke=None, sw=0, **kw):
        self.add(f'<path d="{d}"{_paint(fill, stroke, sw, kw)}/>')

    def rect(self, x, y, w, h, fill, rx=0, stroke=None, sw=0, **kw):
        r = f' rx="{fmt(rx)}"' if rx else ""
        self.add(f'<rect x="{fmt(x)}" y="{fmt(y)}" width="{fmt(w)}" height="{fmt(h)}"{r}'
                 f'{_paint(fill, stroke, sw, kw)}/>')

    def circle(self, cx, cy, r, fill, stroke=None, sw=0, **kw):
        self.add(f'<circle cx="{fmt(cx)}" cy="{fmt(cy)}" r="{fmt(r)}"{_paint(fill, stroke, sw, kw)}/>')

    def ellipse(self, cx, cy, rx, ry, fill, stroke=None, sw=0, **kw):
        self.add(f'<ellipse cx="{fmt(cx)}" cy="{fmt(cy)}" rx="{fmt(rx)}" ry="{fmt(ry)}"'
                 f'{_paint(fill, stroke, sw, kw)}/>')

    def poly(self, pts, fill, stroke=None, sw=0, **kw):
        self.path(poly_d(pts), fill, stroke, sw, **kw)

    def text(self):
        defs = f"<defs>{''.join(self.defs)}</defs>" if self.defs else ""
        return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" '
                f'viewBox="0 0 {fmt(self.vw)} {fmt(self.vh)}">{defs}{"".join(self.body)}</svg>\n')


def _stops(stops):
    out = []
    for s in stops:
        op = f' stop-opacity="{fmt(s[2])}"' if len(s) > 2 else ""
        out.append(f'<stop offset="{fmt(s[0])}" stop-color="{s[1]}"{op}/>')
    return "".join(out)


def _paint(fill, stroke, sw, kw):
    out = f' fill="{fill}"'
    if stroke:
        out += f' stroke="{stroke}" stroke-width="{fmt(sw)}" stroke-linejoin="bevel" stroke-linecap="round"'
    if "op" in kw:
        out += f' opacity="{fmt(kw["op"])}"'
    if "t" in kw:
        out += f' transform="{kw["t"]}"'
    return out


# Path text ---------------------------------------------------------------------

def poly_d(pts, close=True):
    d = "M" + " L".join(f"{fmt(x)} {fmt(y)}" for x, y in pts)
    return d + (" Z" if close else "")


def ellipse_d(cx, cy, rx, ry):
    """An ellipse as a closed path, so several can share one path."""
    return (f"M{fmt(cx - rx)} {fmt(cy)} A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx + rx)} {fmt(cy)} "
            f"A{fmt(rx)} {fmt(ry)} 0 1 0 {fmt(cx - rx)} {fmt(cy)} Z")


def rrect_d(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return (f"M{fmt(x + r)} {fmt(y)} H{fmt(x + w - r)} Q{fmt(x + w)} {fmt(y)} {fmt(x + w)} {fmt(y + r)} "
            f"V{fmt(y + h - r)} Q{fmt(x + w)} {fmt(y + h)} {fmt(x + w - r)} {fmt(y + h)} H{fmt(x + r)} "
            f"Q{fmt(x)} {fmt(y + h)} {fmt(x)} {fmt(y + h - r)} V{fmt(y + r)} Q{fmt(x)} {fmt(y)} {fmt(x + r)} {fmt(y)} Z")


def star_pts(cx, cy, r_out, r_in, n, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ngon_pts(cx, cy, r, n, rot=-90):
    return [(cx + r * math.cos(math.radians(rot + i * 360 / n)),
             cy + r * math.sin(math.radians(rot + i * 360 / n))) for i in range(n)]


def rot_pt(x, y, cx, cy, deg):
    a = math.radians(deg)
    dx, dy = x - cx, y - cy
    return (cx + dx * math.cos(a) - dy * math.sin(a), cy + dx * math.sin(a) + dy * math.cos(a))


class Rng:
    """A tiny deterministic random source, so the art is the same on every run."""

    def __init__(self, seed):
        self.s = (seed * 2654435761 + 12345) & 0xFFFFFFFF

    def next(self):
        self.s = (self.s * 1103515245 + 12345) & 0x7FFFFFFF
        return self.s / 0x7FFFFFFF

    def range(self, a, b):
        return a + (b - a) * self.next()


def seed_of(text):
    h = 2166136261
    for c in text.encode():
        h = ((h ^ c) * 16777619) & 0xFFFFFFFF
    return h
