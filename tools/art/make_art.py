#!/usr/bin/env python3
"""Writes the game's art: every sprite as an SVG under resources/Sprites and
the texture, clip-set and font records of resources/RawData/asset_manifest.json
(the audio records are left as they are; tools/sound writes those).

Run from anywhere:  python3 tools/art/make_art.py
The output is committed; run it again after changing a drawing.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import monsters as M  # noqa: E402
import scenery as SC  # noqa: E402
import ui as U  # noqa: E402
from svgkit import Svg  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
RES = os.path.join(ROOT, "resources")
SPRITES = os.path.join(RES, "Sprites")
MANIFEST = os.path.join(RES, "RawData", "asset_manifest.json")


class Catalog:
    def __init__(self):
        self.textures = []
        self.anim_sets = []
        self.files = {}

    def write(self, rel, svg):
        self.files[rel] = svg.text()

    def image(self, name, group, draw, w, h, vw=100, vh=100, wrap=False, border=None, groups=(), file=None,
              damage=None):
        """One picture drawn by draw(svg) in a vw x vh box, rasterised at w x h."""
        rel = f"Sprites/{group}/{file or name}.svg"
        if file is None or rel not in self.files:
            s = Svg(w, h, vw, vh)
            draw(s)
            self.write(rel, s)
        rec = {"name": name, "assetPath": rel, "width": w, "height": h}
        if wrap:
            rec["wrapMode"] = "repeat"
        if border:
            rec["border"] = list(border)
        if damage:
            rec["damageBase"], rec["damageIndex"] = damage
        rec["groups"] = [group] + list(groups)
        self.textures.append(rec)

    def sheet(self, name, group, frames, draw, fw, fh, vw=100, vh=100, mirror=False, file=None, groups=()):
        """frames pictures in one row, draw(svg, i) drawing frame i in a vw x vh box."""
        rel = f"Sprites/{group}/{file or name}.svg"
        if file is None or rel not in self.files:
            s = Svg(fw * frames, fh, vw * frames, vh)
            for i in range(frames):
                s.push(f"translate({vw * (i + 1)},0) scale(-1,1)" if mirror else f"translate({vw * i},0)")
                draw(s, i)
                s.pop()
            self.write(rel, s)
        self.textures.append({"name": name, "assetPath": rel, "width": fw * frames, "height": fh,
                              "sliceMode": "grid", "cols": frames, "rows": 1, "groups": [group] + list(groups)})

    def save(self):
        keep = {os.path.join(RES, rel) for rel in self.files}
        for dirpath, _, names in os.walk(SPRITES):
            for n in names:
                p = os.path.join(dirpath, n)
                if p.endswith(".svg") and p not in keep:
                    os.remove(p)
        for rel, text in self.files.items():
            path = os.path.join(RES, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
        manifest = {"schemaVersion": 1, "pixelsPerUnit": 1, "textures": [], "audio": [], "video": [],
                    "fonts": [], "monsterAnimSets": []}
        if os.path.exists(MANIFEST):
            with open(MANIFEST) as f:
                manifest.update(json.load(f))
        manifest["textures"] = self.textures
        manifest["monsterAnimSets"] = self.anim_sets
        manifest["fonts"] = [
            {"style": "TMV_Font_Regular", "fontAssetPath": "system:DejaVu Sans"},
            {"style": "TMV_Font_Bold", "fontAssetPath": "system:DejaVu Sans:bold"},
        ]
        with open(MANIFEST, "w") as f:
            json.dump(manifest, f, indent=1, ensure_ascii=False)
            f.write("\n")


# Creatures ---------------------------------------------------------------------

FRAMES = 6
VIEWS = {"f": "front", "r": "side", "b": "back"}


def creature_drawer(key):
    arch, biome = key.rsplit("_", 1)
    pal = M.PAL[biome]

    def draw(view, attack):
        def frame(s, i):
            if arch == "orc":
                M.draw_humanoid(s, "orc", pal, view, i, FRAMES, attack)
            elif arch == "simple":
                M.draw_humanoid(s, "imp", pal, view, i, FRAMES, attack)
            elif arch == "scorpion":
                M.draw_scorpion(s, pal, view, i, FRAMES, attack)
            elif arch == "heavy":
                M.draw_heavy(s, pal, biome, view, i, FRAMES, attack)
            elif arch == "fly":
                M.draw_flyer(s, pal, biome, view, i, FRAMES, attack)
            elif arch == "mage":
                M.draw_mage(s, pal, biome, view, i, FRAMES, attack)
        return frame
    return draw


MONSTER_KEYS = ["orc_h", "scorpion_a", "simple_v", "heavy_h", "heavy_a", "heavy_v",
                "fly_h", "fly_a", "fly_v", "mage_h", "mage_a", "mage_v"]


def add_creatures(c):
    for key in MONSTER_KEYS:
        size = 96 if key.startswith("heavy") else 72
        draw = creature_drawer(key)
        for d, view in VIEWS.items():
            c.sheet(f"{key}_anim_mv_{d}", "Monsters", FRAMES, draw(view, False), size, size)
            c.sheet(f"{key}_anim_hit_{d}", "Monsters", FRAMES, draw(view, True), size, size)
        # The walking resource key of the battle shares the front walk sheet.
        c.sheet(f"{key}_mv_f", "Monsters", FRAMES, draw("front", False), size, size, file=f"{key}_anim_mv_f")
        # The views bind the large clips above and mirror the right ones for
        # the left; a set has no mirroring, so its left clips face the viewer.
        c.anim_sets.append({
            "monsterKey": key,
            "moveFront": f"{key}_anim_mv_f", "moveBack": f"{key}_anim_mv_b",
            "moveLeft": f"{key}_anim_mv_f", "moveRight": f"{key}_anim_mv_r",
            "hitFront": f"{key}_anim_hit_f", "hitBack": f"{key}_anim_hit_b",
            "hitLeft": f"{key}_anim_hit_f", "hitRight": f"{key}_anim_hit_r"})
    for tier in (1, 2, 3):
        size = [96, 112, 128][tier - 1]
        c.sheet(f"familiar_t{tier}_anim_idle", "Monsters", FRAMES,
                lambda s, i, t=tier: M.draw_lich(s, t, i, FRAMES, False), size, size)
        c.sheet(f"familiar_t{tier}_anim_hit", "Monsters", FRAMES,
                lambda s, i, t=tier: M.draw_lich(s, t, i, FRAMES, True), size, size)
    c.sheet("lich_hit_f", "Monsters", FRAMES, lambda s, i: M.draw_lich(s, 1, i, FRAMES, True), 96, 96,
            file="familiar_t1_anim_hit")
    for key in M.WHISP_COLOURS:
        c.sheet(key, "Monsters", FRAMES, lambda s, i, k=key: M.draw_whisp(s, k, i, FRAMES), 64, 64)
    for pose in ("idle", "pull", "cast", "victory"):
        c.sheet(f"dure_anim_{pose}", "Hero", FRAMES, lambda s, i, p=pose: M.draw_hero(s, p, i, FRAMES), 112, 112)


def main():
    c = Catalog()
    add_creatures(c)
    SC.add_all(c)
    U.add_all(c)
    names = [t["name"] for t in c.textures]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise SystemExit(f"sprite keys named twice: {sorted(dupes)}")
    c.save()
    px = sum(t["width"] * t["height"] for t in c.textures if t["assetPath"] in
             {r["assetPath"] for r in c.textures})
    print(f"{len(c.textures)} sprite keys, {len(c.files)} files, {sum(len(t) for t in c.files.values()) // 1024} KiB")


if __name__ == "__main__":
    main()
