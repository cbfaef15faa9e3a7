#!/usr/bin/env python3
"""Checks the installed application icon under <root>/usr/share/icons/hicolor.

usage: check-icons.py <root> <icon name> <sprites.h>

Every PNG size is the scalable SVG's grid of 16 x 16 cells drawn at a whole number of pixels per
cell: each pixel is fully transparent or exactly one of the crab's colours (read from sprites.h),
and a few cells hold what the standing crab has there (eye, shine, shell, claw, empty corners).
"""
import re
import subprocess
import sys

SIZES = [16, 32, 48, 64, 128, 256]
CELLS = 16
# (column, row) of a cell in the 16 x 16 icon -> the sprite colour it shows (None: transparent).
SAMPLES = {
    (0, 0): None,
    (15, 15): None,
    (4, 6): "DARK",  # left eye
    (2, 5): "LIGHT",  # left shine
    (8, 8): "BODY",  # shell
    (0, 8): "BODY",  # left claw tip
    (0, 7): None,  # beside the claw
}


def palette(sprites_h):
    text = open(sprites_h, encoding="utf-8").read()
    names = dict(re.findall(r'std::string (BODY|DARK|LIGHT) = "#([0-9A-Fa-f]{6})"', text))
    return {name: tuple(int(value[i : i + 2], 16) for i in (0, 2, 4)) for name, value in names.items()}


def png_pixels(path):
    """{(x, y): (r, g, b, a)} and the size, read through ImageMagick."""
    out = subprocess.run(["convert", path, "-depth", "8", "txt:-"], check=True, capture_output=True, text=True).stdout
    header = re.match(r"# ImageMagick pixel enumeration: (\d+),(\d+),", out)
    pixels = {}
    for x, y, values in re.findall(r"^(\d+),(\d+): \(([^)]*)\)", out, re.M):
        channels = [int(float(v)) for v in values.split(",")]
        if len(channels) == 3:
            channels.append(255)
        pixels[(int(x), int(y))] = tuple(channels)
    return (int(header.group(1)), int(header.group(2))), pixels


def svg_cells(path):
    """{(column, row): (r, g, b)} of the cells the SVG's one-cell-high rects cover."""
    text = open(path, encoding="utf-8").read()
    if f'viewBox="0 0 {CELLS} {CELLS}"' not in text:
        raise SystemExit(f"{path}: not a {CELLS} x {CELLS} grid")
    cells = {}
    for x, y, w, colour in re.findall(r'<rect x="(\d+)" y="(\d+)" width="(\d+)" height="1" fill="#(\w{6})"/>', text):
        for c in range(int(x), int(x) + int(w)):
            cells[(c, int(y))] = tuple(int(colour[i : i + 2], 16) for i in (0, 2, 4))
    return cells


def pixel_ok(rgba, cell_colour):
    """An opaque pixel of its cell's colour, or a fully transparent one where the cell is empty."""
    return rgba == (*cell_colour, 255) if cell_colour else rgba[3] == 0


def main():
    root, name, sprites_h = sys.argv[1:]
    colours = palette(sprites_h)
    base = f"{root}/usr/share/icons/hicolor"
    cells = svg_cells(f"{base}/scalable/apps/{name}.svg")
    failures = []
    for (col, row), expected in SAMPLES.items():
        got = cells.get((col, row))
        if got != (colours[expected] if expected else None):
            failures.append(f"svg: cell {col},{row} is {got}, expected {expected}")
    if set(cells.values()) != set(colours.values()):
        failures.append(f"svg: colours {sorted(cells.values())} are not the crab's {sorted(colours.values())}")
    for size in SIZES:
        path = f"{base}/{size}x{size}/apps/{name}.png"
        (width, height), pixels = png_pixels(path)
        if (width, height) != (size, size):
            failures.append(f"{path}: {width}x{height}")
            continue
        cell = size // CELLS
        wrong = [xy for xy, rgba in pixels.items() if not pixel_ok(rgba, cells.get((xy[0] // cell, xy[1] // cell)))]
        if wrong:
            x, y = wrong[0]
            failures.append(f"{path}: {len(wrong)} pixels differ from the grid, first {x},{y} = {pixels[(x, y)]}")
    for failure in failures:
        print("icon:", failure)
    if failures:
        sys.exit(1)
    print(f"icons: {len(SIZES)} PNG sizes and the SVG show the crab's grid in its colours on transparency")


main()
