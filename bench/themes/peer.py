#!/usr/bin/env python3
"""Writes the shell pipeline a theme author runs without xcurconv: for every
cursor of a clickgen build file, rsvg-convert renders each frame at each size,
then xcursorgen builds the cursor from a configuration giving sizes, hotspots
and delays, and ln -s makes its links. One script per cursor, so that xargs -P
can run them on every core.

    peer.py BUILD_FILE SOURCES SIZES OUT SCRIPTS

SIZES is a comma list; OUT receives cursors/ (made by the scripts);
SCRIPTS receives one NAME.sh per cursor. Hotspots are scaled as xcurconv
scales them: floor(hot * size / canvas + 0.5), kept inside the image."""
import glob
import math
import os
import sys
import tomllib

build_file, sources, sizes, out, scripts = sys.argv[1:6]
sizes = [int(s) for s in sizes.split(",")]
with open(build_file, "rb") as f:
    build = tomllib.load(f)
cursors = build["cursors"]
fallback = cursors.get("fallback_settings", {})
CANVAS = 256
os.makedirs(scripts, exist_ok=True)


def frames_of(png):
    stem = png[: -len(".png")]
    if not stem.endswith("-*"):
        return [os.path.join(sources, stem + ".svg")]
    base = stem[:-2]
    found = sorted(glob.glob(os.path.join(sources, base + "-*.svg")))
    return found or sorted(glob.glob(os.path.join(sources, base, base + "-*.svg")))


def scaled(hot, size):
    return min(size - 1, math.floor(hot * size / CANVAS + 0.5))


for key, cursor in cursors.items():
    if key == "fallback_settings":
        continue
    setting = lambda name: cursor.get(name, fallback.get(name))
    name = setting("x11_name")
    frames = frames_of(setting("png"))
    delay = setting("x11_delay") or 50
    hx, hy = setting("x_hotspot"), setting("y_hotspot")
    lines = [f"set -e", f"mkdir -p {out}/cursors {out}/png/{name}"]
    config = []
    for size in sizes:
        for index, frame in enumerate(frames):
            png = f"{out}/png/{name}/{size}-{index + 1}.png"
            lines.append(f"rsvg-convert -w {size} -h {size} {frame} -o {png}")
            config.append(f"{size} {scaled(hx, size)} {scaled(hy, size)} {png}" + (f" {delay}" if len(frames) > 1 else ""))
    lines.append(f"cat > {out}/png/{name}.cfg <<'CFG'\n" + "\n".join(config) + "\nCFG")
    lines.append(f"xcursorgen {out}/png/{name}.cfg {out}/cursors/{name}")
    for link in setting("x11_symlinks") or []:
        lines.append(f"ln -sf {name} {out}/cursors/{link}")
    with open(os.path.join(scripts, name + ".sh"), "w") as f:
        f.write("\n".join(lines) + "\n")
