#!/usr/bin/env python3
"""Draws the desktop icon of Nutrobix from its name box: the green backdrop pattern, the
grey box with its black shadow and the name in the program's own 8 x 8 font and colours,
on a 64 x 64 grid. Writes the SVG and the PNGs in the sizes desktops use.

    tools/make_icons.py [OUT_DIR]     (default dist/icons)

Only the standard library: the font comes from platform/font_glyphs.cpp, the PNGs are
written with zlib. The output is committed; run this again after changing the design.
"""
import pathlib
import re
import struct
import sys
import zlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
NAME = "de.nutrobix.Nutrobix"
GRID = 64
PNG_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The 16-colour palette of the graphics screen (EGA/VGA defaults).
PALETTE = {
    0: (0x00, 0x00, 0x00), 2: (0x00, 0xAA, 0x00), 7: (0xAA, 0xAA, 0xAA),
    10: (0x55, 0xFF, 0x55), 11: (0x55, 0xFF, 0xFF), 15: (0xFF, 0xFF, 0xFF),
}


def load_font():
    text = (ROOT / "platform" / "font_glyphs.cpp").read_text(encoding="utf-8")
    rows = re.findall(r"\{\{((?:0x[0-9A-F]{2}, ){7}0x[0-9A-F]{2})\}\},\s*// (\d+)", text)
    font = {int(code): [int(b, 16) for b in row.split(", ")] for row, code in rows}
    assert len(font) == 256, "font table not found"
    return font


def draw():
    font = load_font()
    grid = [[0] * GRID for _ in range(GRID)]
    # The backdrop: fill pattern 0xCC/0x33 in green over black, as on the main screen.
    for y in range(GRID):
        bits = 0xCC if y % 2 == 0 else 0x33
        for x in range(GRID):
            grid[y][x] = 2 if bits & (0x80 >> (x % 8)) else 0

    def box(x1, y1, x2, y2, fill, frame):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                edge = x in (x1, x2) or y in (y1, y2)
                grid[y][x] = frame if edge else fill

    def text(x0, y0, s, colour):
        for i, ch in enumerate(s):
            for dy, bits in enumerate(font[ord(ch)]):
                for dx in range(8):
                    if bits & (0x80 >> dx):
                        grid[y0 + dy][x0 + 8 * i + dx] = colour

    box(2, 10, 58, 52, 7, 15)
    box(59, 15, 63, 57, 0, 0)  # the shadow, as the name box casts it
    box(7, 53, 63, 57, 0, 0)
    for line, x, y, colour in (("NUTRO", 10, 16, 11), ("BIX", 18, 28, 11), ("2.2", 18, 40, 10)):
        text(x + 1, y + 1, line, 0)
        text(x, y, line, colour)
    return grid


def svg(grid):
    parts = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" '
        f'viewBox="0 0 {GRID} {GRID}" shape-rendering="crispEdges">',
    ]
    for y, row in enumerate(grid):
        x = 0
        while x < GRID:
            end = x
            while end < GRID and row[end] == row[x]:
                end += 1
            r, g, b = PALETTE[row[x]]
            parts.append(f'<rect x="{x}" y="{y}" width="{end - x}" height="1" '
                         f'fill="#{r:02x}{g:02x}{b:02x}"/>')
            x = end
    parts.append("</svg>")
    return "\n".join(parts) + "\n"


def scaled(grid, size):
    """Each output pixel is the average of the grid area it covers (a box filter), so a
    larger whole multiple stays exactly sharp and a smaller size keeps every colour's
    share."""
    out = []
    step = GRID / size
    for oy in range(size):
        row = []
        for ox in range(size):
            acc = [0.0, 0.0, 0.0]
            y0, y1 = oy * step, (oy + 1) * step
            x0, x1 = ox * step, (ox + 1) * step
            for gy in range(int(y0), min(GRID, int(y1 + 0.9999))):
                wy = min(y1, gy + 1) - max(y0, gy)
                for gx in range(int(x0), min(GRID, int(x1 + 0.9999))):
                    w = wy * (min(x1, gx + 1) - max(x0, gx))
                    for c in range(3):
                        acc[c] += w * PALETTE[grid[gy][gx]][c]
            area = step * step
            row.append(tuple(min(255, round(a / area)) for a in acc))
        out.append(row)
    return out


def png(pixels):
    size = len(pixels)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main():
    out = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "dist" / "icons"
    out.mkdir(parents=True, exist_ok=True)
    grid = draw()
    (out / f"{NAME}.svg").write_text(svg(grid), encoding="utf-8")
    for size in PNG_SIZES:
        (out / f"{NAME}-{size}.png").write_bytes(png(scaled(grid, size)))


if __name__ == "__main__":
    main()
