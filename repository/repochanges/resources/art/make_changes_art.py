#!/usr/bin/env python3
# Draws the pictures of the change manager as 24-bit BMP files into
# resources/changes/ and writes resources/changes_art.rc:
#   - the toolbar strip (twelve 16 x 15 buttons on light grey),
#   - the frame's icon,
#   - heading pictures (16 x 16 on magenta, drawn transparently),
#   - row icons as pairs: a mask (black where the picture is, white where
#     the row shows through) and the picture, 12 x 12,
#   - the drag line's 8 x 8 pattern and the search's match marker.
#
#   python3 make_changes_art.py
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'changes')
RC = os.path.join(HERE, '..', 'changes_art.rc')

WHITE, BLACK, GREY, DARK = (255, 255, 255), (0, 0, 0), (128, 128, 128), (64, 64, 64)
FACE, MAGENTA = (192, 192, 192), (255, 0, 255)
RED, GREEN, YELLOW, BLUE = (192, 0, 0), (0, 150, 0), (255, 208, 0), (0, 0, 192)
LIGHTGREEN, LIGHTRED, LIGHTBLUE = (96, 200, 96), (232, 96, 96), (96, 128, 232)
TEAL, BROWN, ORANGE, PURPLE = (0, 128, 128), (128, 64, 0), (224, 128, 0), (128, 0, 128)


def blank(w, h):
    return [[None] * w for _ in range(h)]


def fill(px, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def frame(px, x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = c
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = c


def line(px, x0, y0, x1, y1, c, thick=1):
    n = max(abs(x1 - x0), abs(y1 - y0))
    for i in range(n + 1):
        x = x0 + round((x1 - x0) * i / n) if n else x0
        y = y0 + round((y1 - y0) * i / n) if n else y0
        for t in range(thick):
            if 0 <= y + t < len(px) and 0 <= x < len(px[0]):
                px[y + t][x] = c


def disc(px, cx, cy, r, c):
    for y in range(len(px)):
        for x in range(len(px[0])):
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                px[y][x] = c


# --- toolbar buttons, 16 x 15 ------------------------------------------------

def b_apply():
    px = blank(16, 15)
    line(px, 2, 7, 6, 11, GREEN, 2)
    line(px, 6, 11, 13, 3, GREEN, 2)
    return px


def b_cancel():
    px = blank(16, 15)
    line(px, 3, 2, 12, 11, RED, 2)
    line(px, 12, 2, 3, 11, RED, 2)
    return px


def b_save():
    px = blank(16, 15)
    fill(px, 2, 1, 13, 13, BLUE)
    fill(px, 4, 1, 11, 5, WHITE)
    fill(px, 5, 9, 10, 13, GREY)
    frame(px, 2, 1, 13, 13, BLACK)
    return px


def sheet16(colour):
    px = blank(16, 15)
    fill(px, 3, 1, 12, 13, WHITE)
    frame(px, 3, 1, 12, 13, BLACK)
    for y in (4, 6, 8, 10):
        for x in range(5, 11):
            px[y][x] = colour
    return px


def b_report():
    return sheet16(BLUE)


def b_toggle():
    px = blank(16, 15)
    fill(px, 1, 3, 14, 11, WHITE)
    frame(px, 1, 3, 14, 11, BLACK)
    line(px, 4, 5, 7, 9, RED)
    line(px, 7, 5, 4, 9, RED)
    line(px, 9, 7, 11, 9, GREEN)
    line(px, 11, 9, 13, 5, GREEN)
    return px


def lens(px, cx=6, cy=6):
    disc(px, cx, cy, 4, BLACK)
    disc(px, cx, cy, 3, (200, 230, 255))
    line(px, cx + 3, cy + 3, cx + 7, cy + 7, BROWN, 2)


def b_find():
    px = blank(16, 15)
    lens(px)
    return px


def b_find_next():
    px = blank(16, 15)
    lens(px, 5, 5)
    fill(px, 10, 1, 11, 6, BLUE)
    line(px, 13, 3, 13, 3, BLUE)
    line(px, 12, 2, 12, 4, BLUE)
    return px


def b_search_text():
    px = sheet16(GREY)
    lens(px, 7, 6)
    return px


def b_info():
    px = blank(16, 15)
    disc(px, 7, 7, 6, BLUE)
    fill(px, 7, 3, 8, 4, WHITE)
    fill(px, 7, 6, 8, 11, WHITE)
    return px


def b_details():
    px = blank(16, 15)
    fill(px, 1, 1, 5, 3, BLACK)
    line(px, 3, 4, 3, 12, GREY)
    for y in (7, 12):
        line(px, 4, y, 6, y, GREY)
        fill(px, 7, y - 1, 13, y + 1, TEAL)
    return px


def b_graphical():
    px = blank(16, 15)
    fill(px, 1, 1, 6, 5, YELLOW)
    frame(px, 1, 1, 6, 5, BLACK)
    disc(px, 11, 10, 3, LIGHTBLUE)
    line(px, 6, 5, 9, 8, BLACK)
    return px


def b_conflicts():
    px = blank(16, 15)
    line(px, 1, 7, 6, 7, BLUE, 2)
    line(px, 4, 4, 6, 7, BLUE)
    line(px, 4, 10, 6, 7, BLUE)
    line(px, 9, 7, 14, 7, RED, 2)
    line(px, 11, 4, 9, 7, RED)
    line(px, 11, 10, 9, 7, RED)
    px[1][7] = px[2][8] = px[12][7] = px[13][8] = ORANGE
    return px


# In the order of the toolbar's buttons (separators take no picture).
TOOLBAR = [b_apply, b_cancel, b_save, b_report, b_toggle, b_find, b_find_next,
           b_search_text, b_info, b_details, b_graphical, b_conflicts]


# --- heading pictures, 16 x 16 -----------------------------------------------

def h_library():
    px = blank(16, 16)
    fill(px, 2, 2, 13, 13, BROWN)
    frame(px, 2, 2, 13, 13, BLACK)
    fill(px, 4, 2, 4, 13, BLACK)
    return px


def h_diagram():
    px = blank(16, 16)
    fill(px, 1, 1, 6, 5, YELLOW)
    frame(px, 1, 1, 6, 5, BLACK)
    fill(px, 9, 10, 14, 14, LIGHTGREEN)
    frame(px, 9, 10, 14, 14, BLACK)
    line(px, 4, 6, 4, 12, BLACK)
    line(px, 4, 12, 8, 12, BLACK)
    return px


def h_server():
    px = blank(16, 16)
    fill(px, 3, 2, 12, 13, GREY)
    frame(px, 3, 2, 12, 13, BLACK)
    for y in (5, 8, 11):
        line(px, 4, y, 11, y, DARK)
    px[3][10] = px[6][10] = px[9][10] = GREEN
    return px


def h_client():
    px = blank(16, 16)
    fill(px, 1, 2, 14, 10, BLACK)
    fill(px, 2, 3, 13, 9, TEAL)
    fill(px, 6, 11, 9, 12, GREY)
    fill(px, 3, 13, 12, 14, GREY)
    frame(px, 3, 13, 12, 14, BLACK)
    return px


def h_frame_icon():
    px = blank(16, 16)
    fill(px, 1, 1, 10, 12, WHITE)
    frame(px, 1, 1, 10, 12, BLACK)
    for y in (4, 7, 10):
        line(px, 3, y, 8, y, BLUE)
    line(px, 8, 9, 11, 13, GREEN, 2)
    line(px, 11, 13, 15, 5, GREEN, 2)
    return px


# --- row icons, 12 x 12: (mask id, picture id, picture) ----------------------

def r_plus(c):
    px = blank(12, 12)
    fill(px, 4, 1, 7, 10, c)
    fill(px, 1, 4, 10, 7, c)
    return px


def r_cross(c):
    px = blank(12, 12)
    line(px, 1, 1, 10, 10, c, 2)
    line(px, 10, 1, 1, 10, c, 2)
    return px


def r_pencil(c):
    px = blank(12, 12)
    for i in range(8):
        fill(px, 2 + i, 8 - i, 3 + i, 9 - i, c)
    px[10][1] = px[10][2] = px[9][1] = BLACK
    return px


def r_alternate(base):
    px = [row[:] for row in base]
    fill(px, 8, 8, 11, 11, YELLOW)
    return px


def r_cancelled():
    px = blank(12, 12)
    frame(px, 0, 0, 11, 11, GREY)
    line(px, 10, 1, 1, 10, RED, 2)
    return px


def r_prohibited():
    px = blank(12, 12)
    disc(px, 5.5, 5.5, 5.6, RED)
    fill(px, 2, 5, 9, 6, WHITE)
    return px


def r_graphical():
    px = blank(12, 12)
    fill(px, 1, 2, 6, 6, YELLOW)
    frame(px, 1, 2, 6, 6, BLACK)
    disc(px, 8, 8, 3, LIGHTBLUE)
    return px


def union(*pictures):
    h, w = len(pictures[0]), len(pictures[0][0])
    px = blank(w, h)
    for p in pictures:
        for y in range(h):
            for x in range(w):
                if p[y][x] is not None:
                    px[y][x] = BLACK
    return px


ROWS = [  # (mask id, [(picture id, picture)])
    (2141, [(2138, r_plus(GREEN)), (2046, r_plus(LIGHTGREEN))]),
    (2142, [(2136, r_cross(RED)), (2048, r_cross(LIGHTRED))]),
    (2139, [(2140, r_pencil(BLUE)), (2047, r_pencil(LIGHTBLUE))]),
    (2148, [(2147, r_cancelled())]),
    (2173, [(2172, r_prohibited())]),
    (9016, [(9015, r_alternate(r_plus(GREEN)))]),
    (9014, [(9013, r_alternate(r_pencil(BLUE)))]),
    (8008, [(8007, r_graphical())]),
]


def pattern():
    return [[BLACK if (x + y) % 2 else WHITE for x in range(8)] for y in range(8)]


def marker():
    px = blank(8, 12)
    for i in range(5):
        fill(px, 1 + i, 1 + i, 1 + i, 10 - i, ORANGE)
    return px


def bmp(px, colour_of):
    h, w = len(px), len(px[0])
    pad = (4 - (w * 3) % 4) % 4
    rows = []
    for y in range(h - 1, -1, -1):
        row = b''.join(bytes(reversed(colour_of(px[y][x]))) for x in range(w))
        rows.append(row + b'\0' * pad)
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def ico(px):
    # One 16 x 16 32-bit image: colours with alpha, then the AND mask.
    h, w = len(px), len(px[0])
    xor = b''
    for y in range(h - 1, -1, -1):
        for x in range(w):
            c = px[y][x]
            xor += bytes((0, 0, 0, 0)) if c is None else bytes((c[2], c[1], c[0], 255))
    mask = b''
    for y in range(h - 1, -1, -1):
        bits = 0
        for x in range(w):
            bits = (bits << 1) | (1 if px[y][x] is None else 0)
        mask += struct.pack('>H', bits) + b'\0\0'
    info = struct.pack('<IiiHHIIiiII', 40, w, 2 * h, 1, 32, 0, len(xor) + len(mask), 0, 0, 0, 0)
    image = info + xor + mask
    return struct.pack('<HHH', 0, 1, 1) + struct.pack('<BBBBHHII', w, h, 0, 0, 1, 32, len(image), 22) + image


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ['// Pictures of the change manager. Written by art/make_changes_art.py',
             '// together with the files in changes/; edit the program and run it',
             '// again rather than this file.', '']

    def write(name, data, rc_line):
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(data)
        lines.append(rc_line)

    strip = [[None] * (16 * len(TOOLBAR)) for _ in range(15)]
    for i, draw in enumerate(TOOLBAR):
        px = draw()
        for y in range(15):
            for x in range(16):
                strip[y][16 * i + x] = px[y][x]
    write('toolbar.bmp', bmp(strip, lambda c: FACE if c is None else c),
          '8003 BITMAP "changes/toolbar.bmp"')
    write('frame.ico', ico(h_frame_icon()), '8004 ICON "changes/frame.ico"')
    for ident, draw in ((6045, h_library), (6046, h_diagram), (2153, h_server), (2043, h_client)):
        write('bmp%d.bmp' % ident, bmp(draw(), lambda c: MAGENTA if c is None else c),
              '%d BITMAP "changes/bmp%d.bmp"' % (ident, ident))
    for mask, pictures in ROWS:
        write('bmp%d.bmp' % mask, bmp(union(*[p for _, p in pictures]),
                                      lambda c: WHITE if c is None else BLACK),
              '%d BITMAP "changes/bmp%d.bmp"' % (mask, mask))
        for ident, px in pictures:
            write('bmp%d.bmp' % ident, bmp(px, lambda c: BLACK if c is None else c),
                  '%d BITMAP "changes/bmp%d.bmp"' % (ident, ident))
    write('bmp6030.bmp', bmp(pattern(), lambda c: c), '6030 BITMAP "changes/bmp6030.bmp"')
    write('bmp6050.bmp', bmp(marker(), lambda c: MAGENTA if c is None else c),
          '6050 BITMAP "changes/bmp6050.bmp"')
    with open(RC, 'w') as f:
        f.write('\n'.join(lines) + '\n')


main()
