#!/usr/bin/env python3
"""Splits a callgrind profile of counted frames into the GL driver's share and the game's side.

Usage: count-frame-instructions.py <callgrind.out (main thread)> <frames> [top]

The profile must be written with --compress-strings=no --compress-pos=no (see
bench/CombatFrameBench.cpp, CombatFrameCounted300Creeps). All = every instruction collected. Driver = the inclusive cost of
every call made from outside the driver into it (the GL libraries, Mesa, LLVM), so the C library
work that the driver itself calls counts as driver work. Game side = all - driver. "Outside" is the other split: the own instructions of everything
outside the driver libraries, the C library work the driver calls included. With a third
argument, also lists the costliest game-side functions by own instructions.
"""
import re
import sys
from collections import defaultdict

# Code without an object file is what the driver generates at run time (shaders, vertex fetch).
DRIVER = re.compile(r"lib(GL|EGL|GLX|gallium|glapi|epoxy|LLVM|drm|dri|xcb|X11|vulkan)|dri/|mesa|swrast|^\?\?\?$", re.I)


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    path, frames = sys.argv[1], int(sys.argv[2])
    top = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    ob = fn = ""
    cob = None
    pending_call = False
    total = 0
    into_driver = 0
    self_cost = defaultdict(int)
    with open(path, errors="replace") as f:
        for line in f:
            if pending_call:
                pending_call = False
                parts = line.split()
                cost = int(parts[1]) if len(parts) > 1 else 0
                callee = cob if cob is not None else ob
                if DRIVER.search(callee) and not DRIVER.search(ob):
                    into_driver += cost
                cob = None
                continue
            if line.startswith("ob="):
                ob = line[3:].strip()
            elif line.startswith("fn="):
                fn = line[3:].strip()
            elif line.startswith("cob="):
                cob = line[4:].strip()
            elif line.startswith("calls="):
                pending_call = True
            elif line[:1].isdigit() or line[:1] in "+-*":
                parts = line.split()
                if len(parts) > 1:
                    c = int(parts[1])
                    total += c
                    if not DRIVER.search(ob):
                        self_cost[(ob.rsplit("/", 1)[-1], fn)] += c
    game = total - into_driver
    print(f"frames {frames}")
    print(f"all      {total / frames / 1e6:9.3f} M instructions per frame")
    print(f"driver   {into_driver / frames / 1e6:9.3f} M")
    print(f"game     {game / frames / 1e6:9.3f} M")
    # The other way to split: own instructions of everything outside the driver's libraries,
    # which also counts the C library work (memcpy) that the driver calls as the game's.
    outside = sum(self_cost.values())
    print(f"outside  {outside / frames / 1e6:9.3f} M (own instructions outside the driver libraries)")
    for (obj, name), c in sorted(self_cost.items(), key=lambda kv: -kv[1])[:top]:
        print(f"{c / frames / 1e3:9.1f} k  {obj}: {name[:150]}")


if __name__ == "__main__":
    main()
