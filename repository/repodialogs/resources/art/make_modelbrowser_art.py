#!/usr/bin/env python3
# Draws the 16 x 16 pictures of the model browser (library, model kinds,
# templates, submodel, corrupt model, padlocks) and a mask for each (white
# where the picture is transparent) as 24-bit BMP files into
# resources/modelbrowser/ and writes resources/modelbrowser_art.rc.
#
#   python3 make_modelbrowser_art.py
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'modelbrowser')
RC = os.path.join(HERE, '..', 'modelbrowser_art.rc')

WHITE, BLACK, GREY = (255, 255, 255), (0, 0, 0), (128, 128, 128)
RED, GREEN, YELLOW, BLUE = (192, 0, 0), (0, 160, 0), (255, 208, 0), (0, 0, 192)
TEAL, BROWN, PURPLE, ORANGE = (0, 128, 128), (128, 64, 0), (128, 0, 128), (224, 128, 0)


def blank():
    return [[None] * 16 for _ in range(16)]


def fill(px, x0, y0, x1, y1, c):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            px[y][x] = c


def frame(px, x0, y0, x1, y1, c):
    for x in range(x0, x1 + 1):
        px[y0][x] = px[y1][x] = c
    for y in range(y0, y1 + 1):
        px[y][x0] = px[y][x1] = c


def book(colour):
    px = blank()
    fill(px, 2, 2, 13, 13, colour)
    frame(px, 2, 2, 13, 13, BLACK)
    fill(px, 4, 2, 4, 13, BLACK)
    return px


def sheet(colour, dashed=False):
    px = blank()
    fill(px, 3, 1, 12, 14, WHITE)
    frame(px, 3, 1, 12, 14, BLACK)
    for y in (4, 7, 10):
        for x in range(5, 11):
            if not dashed or x % 2 == 0:
                px[y][x] = colour
    fill(px, 9, 11, 11, 13, colour)
    return px


def submodel():
    px = blank()
    fill(px, 2, 4, 13, 11, YELLOW)
    frame(px, 2, 4, 13, 11, BLACK)
    return px


def corrupt():
    px = sheet(GREY)
    for i in range(12):
        px[2 + i][2 + i] = RED
        px[2 + i][13 - i] = RED
    return px


def padlock(colour, open_=False):
    px = blank()
    fill(px, 3, 7, 12, 14, colour)
    frame(px, 3, 7, 12, 14, BLACK)
    for y in range(2, 7):
        px[y][5] = BLACK
        if not open_ or y > 4:
            px[y][10] = BLACK
    for x in range(5, 11):
        px[2][x] = BLACK
    px[10][7] = px[10][8] = px[11][7] = px[11][8] = BLACK
    return px


def bmp(px, colour_of):
    rows = []
    for y in range(15, -1, -1):
        row = b''
        for x in range(16):
            r, g, b = colour_of(px[y][x])
            row += bytes((b, g, r))
        rows.append(row)
    data = b''.join(rows)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, 16, 16, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


# (picture id, mask id, picture)
PICTURES = [
    (30199, 30258, corrupt()),
    (30183, 30247, book(BROWN)),
    (30184, 30249, sheet(BLUE)),
    (30185, 30250, sheet(GREEN)),
    (30186, 30251, sheet(PURPLE)),
    (30196, 30248, submodel()),
    (30197, 30256, sheet(TEAL)),
    (30198, 30257, sheet(ORANGE)),
    (30261, 30262, sheet(BLUE, True)),
    (30263, 30264, sheet(GREEN, True)),
    (30259, 30260, sheet(PURPLE, True)),
    (30201, 30254, padlock(YELLOW, True)),
    (30205, 30253, padlock(GREEN)),
    (30265, None, padlock(RED)),
    (30204, 30255, padlock(GREY)),
    (30182, 30252, padlock(BLUE)),
]


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ['// Pictures of the model browser. Written by art/make_modelbrowser_art.py',
             '// together with the files in modelbrowser/; edit the program and run it',
             '// again rather than this file.', '']
    for picture, mask, px in PICTURES:
        with open(os.path.join(OUT, 'bmp%d.bmp' % picture), 'wb') as f:
            f.write(bmp(px, lambda c: WHITE if c is None else c))
        lines.append('%d BITMAP "modelbrowser/bmp%d.bmp"' % (picture, picture))
        if mask is not None:
            with open(os.path.join(OUT, 'bmp%d.bmp' % mask), 'wb') as f:
                f.write(bmp(px, lambda c: WHITE if c is None else BLACK))
            lines.append('%d BITMAP "modelbrowser/bmp%d.bmp"' % (mask, mask))
    with open(RC, 'w') as f:
        f.write('\n'.join(lines) + '\n')


main()
