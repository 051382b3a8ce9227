#!/usr/bin/env python3
"""Writes platform/font_glyphs.cpp, the 8 x 8 code page 437 font of the graphics screen.

The glyphs come from Uni2-VGA8.psf.gz of Debian's console-setup-linux package (public
domain console fonts); each CP437 byte is looked up through its Unicode code point in the
font's Unicode table. The few characters that font lacks are drawn here by hand, and so are
the box pieces 179..218, which that font draws all with single lines.
Run it on purpose, from the repository root:  tools/make_font_table.py
"""
import gzip
import re
import struct
import sys

FONT = "/usr/share/consolefonts/Uni2-VGA8.psf.gz"
CP437_TABLE = "platform/cp437_table.inc"
OUTPUT = "platform/font_glyphs.cpp"

# Drawn by hand in the style of the others: bytes are rows, bit 7 is the leftmost pixel.
HAND_DRAWN = {
    0: [0x00] * 8,  # NUL shows as a blank cell
    16: [0x80, 0xE0, 0xF8, 0xFE, 0xF8, 0xE0, 0x80, 0x00],  # black right-pointing pointer
    17: [0x02, 0x0E, 0x3E, 0xFE, 0x3E, 0x0E, 0x02, 0x00],  # black left-pointing pointer
    158: [0xF8, 0xCC, 0xCC, 0xFA, 0xC6, 0xCF, 0xC6, 0xC7],  # peseta sign
    169: [0x00, 0x00, 0xFC, 0xC0, 0xC0, 0x00, 0x00, 0x00],  # reversed not sign
    236: [0x00, 0x00, 0x7E, 0xDB, 0xDB, 0x7E, 0x00, 0x00],  # infinity
    239: [0x78, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0x00],  # intersection
    240: [0x00, 0xFC, 0x00, 0xFC, 0x00, 0xFC, 0x00, 0x00],  # identical to
}

# The Greek letters of the font's Unicode table point at borrowed pictures (box pieces, the
# division sign for phi, sharp s for alpha), so they are drawn here as well.
HAND_DRAWN.update({
    224: [0x00, 0x00, 0x76, 0xDC, 0xC8, 0xDC, 0x76, 0x00],  # alpha
    226: [0xFE, 0xC6, 0xC0, 0xC0, 0xC0, 0xC0, 0xC0, 0x00],  # capital gamma
    227: [0x00, 0xFE, 0x6C, 0x6C, 0x6C, 0x6C, 0x6C, 0x00],  # pi
    228: [0xFE, 0xC6, 0x60, 0x30, 0x60, 0xC6, 0xFE, 0x00],  # capital sigma
    229: [0x00, 0x00, 0x7E, 0xD8, 0xD8, 0xD8, 0x70, 0x00],  # sigma
    231: [0x00, 0x7E, 0xD8, 0x18, 0x18, 0x18, 0x0C, 0x00],  # tau
    232: [0x7E, 0x18, 0x7E, 0xDB, 0xDB, 0x7E, 0x18, 0x7E],  # capital phi
    233: [0x7C, 0xC6, 0xC6, 0xFE, 0xC6, 0xC6, 0x7C, 0x00],  # capital theta
    234: [0x7C, 0xC6, 0xC6, 0xC6, 0x6C, 0x6C, 0xEE, 0x00],  # capital omega
    235: [0x3C, 0x60, 0x30, 0x7C, 0xCC, 0xCC, 0x78, 0x00],  # delta
    237: [0x18, 0x18, 0x7E, 0xDB, 0xDB, 0x7E, 0x18, 0x18],  # phi, the mark of disabled items
    238: [0x38, 0x60, 0xC0, 0xF8, 0xC0, 0x60, 0x38, 0x00],  # epsilon
})


# The box pieces 179..218 by their four arms (up, down, left, right): 0 none, 1 single,
# 2 double. Up and down always have the same weight where both are present, and so do left
# and right.
BOX_ARMS = {
    179: (1, 1, 0, 0), 180: (1, 1, 1, 0), 181: (1, 1, 2, 0), 182: (2, 2, 1, 0),
    183: (0, 2, 1, 0), 184: (0, 1, 2, 0), 185: (2, 2, 2, 0), 186: (2, 2, 0, 0),
    187: (0, 2, 2, 0), 188: (2, 0, 2, 0), 189: (2, 0, 1, 0), 190: (1, 0, 2, 0),
    191: (0, 1, 1, 0), 192: (1, 0, 0, 1), 193: (1, 0, 1, 1), 194: (0, 1, 1, 1),
    195: (1, 1, 0, 1), 196: (0, 0, 1, 1), 197: (1, 1, 1, 1), 198: (1, 1, 0, 2),
    199: (2, 2, 0, 1), 200: (2, 0, 0, 2), 201: (0, 2, 0, 2), 202: (2, 0, 2, 2),
    203: (0, 2, 2, 2), 204: (2, 2, 0, 2), 205: (0, 0, 2, 2), 206: (2, 2, 2, 2),
    207: (1, 0, 2, 2), 208: (2, 0, 1, 1), 209: (0, 1, 2, 2), 210: (0, 2, 1, 1),
    211: (2, 0, 0, 1), 212: (1, 0, 0, 2), 213: (0, 1, 0, 2), 214: (0, 2, 0, 1),
    215: (2, 2, 1, 1), 216: (1, 1, 2, 2), 217: (1, 0, 1, 0), 218: (0, 1, 0, 1),
}

# Where the strokes of a line lie across it. A single vertical line is two pixels wide
# (columns 3 and 4) like the font's letter stems, a single horizontal line one pixel high
# (row 4); a double line keeps that weight and leaves the single line's place free between
# its two strokes. Every piece ends its arms at the cell edge in exactly these places, so
# neighbouring pieces join without a step.
VERTICAL_STROKES = {1: [(3, 4)], 2: [(1, 2), (5, 6)]}  # columns
HORIZONTAL_STROKES = {1: [(4, 4)], 2: [(3, 3), (5, 5)]}  # rows


def stroke_span(from_low_edge, crossing, stop):
    """The (first, last) pixel a stroke covers, from its cell edge to the crossing line's
    "near" or "far" stroke (covering it), or to the middle of the cell for None."""
    if stop is None:
        return (0, 4) if from_low_edge else (3, 7)
    first, last = crossing[0], crossing[-1]
    target = (first if stop == "near" else last) if from_low_edge else (last if stop == "near" else first)
    return (0, target[1]) if from_low_edge else (target[0], 7)


def stroke_stop(weight, crossing, own_side, other_side, opposite):
    """Where one stroke of an arm stops: own_side / other_side are the crossing arms on the
    stroke's side and the other side (a single stroke lies on the axis), opposite is the arm
    this one continues into."""
    if not crossing:
        return None
    if weight == 1:
        if opposite:
            return None  # straight through the crossing line
        return "near" if own_side and other_side else "far"  # ends on a through line, or turns
    if own_side:
        return "near"  # the inner stroke of a corner or tee
    return "far" if other_side else None  # the outer stroke wraps round the inner one


def draw_box(arms):
    """The glyph of a box piece, drawn from its four arms."""
    up, down, left, right = arms
    vertical = VERTICAL_STROKES.get(up or down, [])
    horizontal = HORIZONTAL_STROKES.get(left or right, [])
    cells = [[0] * 8 for _ in range(8)]

    def strokes(weight, positions, low_side, high_side):
        # A double line's first stroke lies on the low side (left or top), its second on
        # the high side; a single stroke lies on the axis.
        if weight == 1:
            return [(positions[0], low_side, high_side)]
        return [(positions[0], low_side, high_side), (positions[1], high_side, low_side)]

    def fill(rows, cols):
        for r in range(rows[0], rows[1] + 1):
            for c in range(cols[0], cols[1] + 1):
                cells[r][c] = 1

    for weight, low, opposite in ((up, True, down), (down, False, up)):
        for cols, own, other in strokes(weight, VERTICAL_STROKES.get(weight), left, right) if weight else []:
            fill(stroke_span(low, horizontal, stroke_stop(weight, horizontal, own, other, opposite)), cols)
    for weight, low, opposite in ((left, True, right), (right, False, left)):
        for rows, own, other in strokes(weight, HORIZONTAL_STROKES.get(weight), up, down) if weight else []:
            fill(rows, stroke_span(low, vertical, stroke_stop(weight, vertical, own, other, opposite)))
    return [sum(bit << (7 - c) for c, bit in enumerate(row)) for row in cells]


HAND_DRAWN.update({byte: draw_box(arms) for byte, arms in BOX_ARMS.items()})


def read_psf(path):
    data = gzip.open(path).read()
    if data[:2] != b"\x36\x04":
        sys.exit("not a PSF1 font: " + path)
    mode, height = data[2], data[3]
    if height != 8:
        sys.exit("expected an 8-line font")
    count = 512 if mode & 1 else 256
    glyphs = [list(data[4 + g * 8 : 4 + g * 8 + 8]) for g in range(count)]
    table = data[4 + count * 8 :]
    by_code_point = {}
    glyph, i = 0, 0
    while glyph < count and i + 1 < len(table):
        (value,) = struct.unpack("<H", table[i : i + 2])
        i += 2
        if value == 0xFFFF:
            glyph += 1
        elif value != 0xFFFE:
            by_code_point.setdefault(value, glyph)
    return glyphs, by_code_point


def main():
    glyphs, by_code_point = read_psf(FONT)
    code_points = [int(x, 16) for x in re.findall(r"0x([0-9A-Fa-f]+)", open(CP437_TABLE).read())]
    assert len(code_points) == 256
    rows = []
    for byte, cp in enumerate(code_points):
        if byte in HAND_DRAWN:
            rows.append((HAND_DRAWN[byte], "drawn by hand"))
        elif cp in by_code_point:
            rows.append((glyphs[by_code_point[cp]], "U+%04X" % cp))
        else:
            sys.exit("no glyph for byte %d (U+%04X); draw it in HAND_DRAWN" % (byte, cp))
    with open(OUTPUT, "w") as out:
        out.write("// The 8 x 8 code page 437 font of the graphics screen, generated by\n")
        out.write("// tools/make_font_table.py from Uni2-VGA8.psf.gz of Debian's console-setup-linux\n")
        out.write("// (public domain console fonts); the bytes marked below were drawn by hand.\n")
        out.write("// Do not edit by hand: change the generator and run it again.\n")
        out.write('#include "platform/font.h"\n\nnamespace platform {\n\n')
        out.write("const std::array<Glyph, 256> kFont8x8 = {{\n")
        for byte, (bits, origin) in enumerate(rows):
            values = ", ".join("0x%02X" % b for b in bits)
            out.write("    {{%s}},  // %d %s\n" % (values, byte, origin))
        out.write("}};\n\n}  // namespace platform\n")


if __name__ == "__main__":
    main()
