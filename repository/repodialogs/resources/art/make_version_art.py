#!/usr/bin/env python3
# Draws the pictures of the check-box list (checked, unchecked and third
# state, 13 x 13), the latched-button pattern (8 x 8) and the merge dialog's
# picture (32 x 32) and the three splash pictures (240 x 120) as 24-bit BMP
# files into resources/versions/.
#
#   python3 make_version_art.py
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'versions')

WHITE, BLACK, GREY, SILVER = (255, 255, 255), (0, 0, 0), (128, 128, 128), (192, 192, 192)
BLUE, YELLOW = (0, 0, 160), (255, 208, 0)


def canvas(w, h, c):
    return [[c] * w for _ in range(h)]


def write(name, px):
    h, w = len(px), len(px[0])
    row_bytes = (w * 3 + 3) & ~3
    data = b''
    for y in range(h - 1, -1, -1):
        row = b''.join(struct.pack('BBB', b, g, r) for (r, g, b) in px[y])
        data += row + b'\0' * (row_bytes - w * 3)
    header = struct.pack('<2sIHHI', b'BM', 54 + len(data), 0, 0, 54)
    info = struct.pack('<IiiHHIIiiII', 40, w, h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(header + info + data)


def box(inside):
    px = canvas(13, 13, inside)
    for i in range(13):
        px[0][i] = px[12][i] = px[i][0] = px[i][12] = GREY
    return px


def main():
    os.makedirs(OUT, exist_ok=True)
    checked = box(WHITE)
    for x, y in ((3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)):
        checked[y][x] = checked[y + 1][x] = BLACK
    write('bmp20302.bmp', checked)
    write('bmp20303.bmp', box(WHITE))
    third = box(SILVER)
    for x, y in ((3, 6), (4, 7), (5, 8), (6, 7), (7, 6), (8, 5), (9, 4)):
        third[y][x] = third[y + 1][x] = GREY
    write('bmp20427.bmp', third)
    pattern = [[WHITE if (x + y) % 2 == 0 else SILVER for x in range(8)] for y in range(8)]
    write('bmp20037.bmp', pattern)
    # Two sheets joined by an arrow: a local file going back to the server.
    merge = canvas(32, 32, SILVER)
    for (x0, y0) in ((2, 4), (18, 12)):
        for y in range(y0, y0 + 16):
            for x in range(x0, x0 + 12):
                edge = y in (y0, y0 + 15) or x in (x0, x0 + 11)
                merge[y][x] = BLACK if edge else WHITE
        for y in range(y0 + 3, y0 + 13, 3):
            for x in range(x0 + 2, x0 + 10):
                merge[y][x] = BLUE
    for x in range(8, 24):
        merge[26][x] = YELLOW
    for d in range(3):
        merge[26 - d][23 - d] = merge[26 + d][23 - d] = YELLOW
    write('bmp20897.bmp', merge)
    # The splash pictures: a band of colour with a frame, one colour each.
    for number, colour in ((30170, (0, 64, 128)), (30178, (0, 96, 64)), (30172, (64, 32, 96))):
        splash = canvas(240, 120, colour)
        for x in range(240):
            splash[0][x] = splash[119][x] = BLACK
        for y in range(120):
            splash[y][0] = splash[y][239] = BLACK
        for y in range(50, 70):
            for x in range(20, 220):
                splash[y][x] = YELLOW if (x // 10) % 2 == 0 else WHITE
        write('bmp%d.bmp' % number, splash)


if __name__ == '__main__':
    main()
