#!/usr/bin/env python3
# Draws the pictures of the repository application base (map icons and
# folders, diagram states and their masks, locks, access modes) as 24-bit
# BMP files into resources/appbase/ and writes resources/appbase.rc.
#
#   python3 make_appbase_art.py
#
# Run by hand when the artwork changes; its output is kept in the repository.
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', 'appbase')
RC = os.path.join(HERE, '..', 'appbase.rc')

WHITE, BLACK, GREY, SILVER = (255, 255, 255), (0, 0, 0), (128, 128, 128), (192, 192, 192)
RED, GREEN, YELLOW, BLUE = (192, 0, 0), (0, 128, 0), (255, 208, 0), (0, 0, 192)
NAVY, TEAL, BROWN, PURPLE = (0, 0, 128), (0, 128, 128), (128, 64, 0), (128, 0, 128)
ORANGE, OLIVE = (224, 128, 0), (128, 128, 0)


class Canvas:
    def __init__(self, w, h, back=WHITE):
        self.w, self.h = w, h
        self.px = [[back] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def frame(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.set(x, y0, c)
            self.set(x, y1, c)
        for y in range(y0, y1 + 1):
            self.set(x0, y, c)
            self.set(x1, y, c)

    def bmp(self):
        row = (self.w * 3 + 3) & ~3
        data = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = bytearray()
            for r, g, b in self.px[y]:
                line += bytes((b, g, r))
            line += b'\0' * (row - len(line))
            data += line
        header = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(data), 2835, 2835, 0, 0)
        return b'BM' + struct.pack('<IHHI', 14 + len(header) + len(data), 0, 0, 54) + header + data


def document(c, colour, x=1, y=0):
    c.fill(x + 1, y + 1, x + 8, y + 10, WHITE)
    c.frame(x + 1, y + 1, x + 8, y + 10, BLACK)
    for k in range(3, 10, 2):
        c.fill(x + 3, y + k, x + 6, y + k, colour)


def books(c, x=0, y=0):
    for i, col in enumerate((RED, BLUE, GREEN)):
        c.fill(x + 1 + i * 3, y + 2, x + 2 + i * 3, y + 10, col)
        c.frame(x + 1 + i * 3, y + 2, x + 2 + i * 3, y + 10, BLACK)


def lock(c, body, open_=False):
    c.frame(3, 1, 8, 5, BLACK)
    if open_:
        c.fill(8, 4, 8, 5, WHITE)
    c.fill(2, 5, 9, 10, body)
    c.frame(2, 5, 9, 10, BLACK)
    c.set(5, 7, BLACK)
    c.set(6, 7, BLACK)


def eye(c):
    c.fill(2, 5, 9, 6, WHITE)
    for x in range(1, 11):
        c.set(x, 4 if 3 < x < 8 else 5, BLACK)
        c.set(x, 7 if 3 < x < 8 else 6, BLACK)
    c.fill(5, 5, 6, 6, BLUE)


def mask_of(c):
    m = Canvas(c.w, c.h, WHITE)
    for y in range(c.h):
        for x in range(c.w):
            if c.px[y][x] != WHITE:
                m.set(x, y, BLACK)
    return m


def folder(w, h, inner):
    c = Canvas(w, h)
    c.fill(1, 3, w - 2, h - 2, YELLOW)
    c.frame(1, 3, w - 2, h - 2, BROWN)
    c.fill(1, 1, 7, 3, YELLOW)
    c.frame(1, 1, 7, 3, BROWN)
    if inner is not None:
        inner(c)
    return c


def icon(draw):
    c = Canvas(12, 12)
    draw(c)
    return c


pictures = {}
# Map icons and images, 12 by 12.
pictures[20266] = icon(books)
pictures[20871] = icon(lambda c: document(c, NAVY))
pictures[20868] = icon(lambda c: (c.fill(1, 4, 10, 7, TEAL), c.frame(1, 4, 10, 7, BLACK)))
pictures[20870] = icon(lambda c: (document(c, GREY), c.fill(7, 7, 11, 11, BROWN)))
pictures[20872] = icon(lambda c: document(c, GREEN))
pictures[20873] = icon(lambda c: (c.frame(1, 1, 10, 10, NAVY), c.fill(3, 3, 5, 5, TEAL), c.fill(6, 6, 8, 8, TEAL)))
pictures[20874] = icon(lambda c: (document(c, ORANGE), c.frame(0, 0, 11, 11, ORANGE)))
pictures[20882] = icon(lambda c: document(c, PURPLE))
pictures[20859] = icon(lambda c: document(c, OLIVE))
pictures[20880] = icon(lambda c: lock(c, GREEN))
pictures[20865] = icon(lambda c: lock(c, RED))
pictures[20857] = icon(lambda c: lock(c, YELLOW, True))
pictures[20884] = icon(eye)
pictures[20887] = icon(lambda c: (c.fill(1, 2, 10, 9, SILVER), c.frame(1, 2, 10, 9, BLACK), c.fill(3, 4, 8, 7, NAVY)))
pictures[30190] = icon(lambda c: document(c, BLUE))
pictures[30189] = icon(lambda c: document(c, RED))
pictures[20899] = icon(lambda c: (document(c, TEAL), c.fill(0, 0, 3, 3, TEAL)))
pictures[20902] = icon(lambda c: (document(c, RED), c.frame(0, 0, 11, 11, GREY)))
pictures[20905] = icon(lambda c: (document(c, BLUE), c.frame(0, 0, 11, 11, GREY)))
pictures[20908] = icon(lambda c: (document(c, NAVY), c.frame(0, 0, 11, 11, GREY)))
# Masks of the images, drawn from them.
for image, mask in ((20871, 20875), (20872, 20879), (20873, 20876), (20874, 20877),
                    (20882, 20858), (20859, 20860), (20857, 20885), (20884, 20886),
                    (20880, 20881), (20868, 30192), (20887, 30191)):
    pictures[mask] = mask_of(pictures[image])
# The "Query" image has no picture; its mask is the diagram's.
pictures[20878] = mask_of(pictures[20871])
for spare, image in ((20900, 20899), (20904, 20902), (20907, 20905), (20910, 20908)):
    pictures[spare] = mask_of(pictures[image])
# Folders, 22 by 16.
pictures[20861] = folder(22, 16, lambda c: (c.fill(11, 6, 18, 12, SILVER), c.frame(11, 6, 18, 12, BLACK)))
pictures[20862] = folder(22, 16, lambda c: books(c, 9, 3))
pictures[20863] = folder(22, 16, lambda c: document(c, NAVY, 10, 4))
pictures[20869] = folder(22, 16, lambda c: document(c, GREY, 10, 4))
pictures[20883] = folder(22, 16, lambda c: document(c, ORANGE, 10, 4))
pictures[20864] = folder(22, 16, lambda c: c.frame(11, 6, 18, 13, TEAL))
pictures[20888] = folder(22, 16, None)
pictures[30187] = folder(22, 16, lambda c: document(c, BLUE, 10, 4))
pictures[30188] = folder(22, 16, lambda c: document(c, RED, 10, 4))
pictures[20901] = folder(22, 16, lambda c: document(c, TEAL, 10, 4))
pictures[20903] = folder(22, 16, lambda c: (document(c, RED, 10, 4), c.frame(10, 4, 20, 15, GREY)))
pictures[20906] = folder(22, 16, lambda c: (document(c, BLUE, 10, 4), c.frame(10, 4, 20, 15, GREY)))
pictures[20909] = folder(22, 16, lambda c: (document(c, NAVY, 10, 4), c.frame(10, 4, 20, 15, GREY)))
# Rows and the process model, 20 by 16.
pictures[20867] = folder(20, 16, lambda c: c.fill(10, 6, 17, 12, TEAL))
pm = Canvas(20, 16)
for i, col in enumerate((GREEN, BLUE, ORANGE)):
    pm.fill(1 + i * 6, 4 + i * 3, 5 + i * 6, 7 + i * 3, col)
    pm.frame(1 + i * 6, 4 + i * 3, 5 + i * 6, 7 + i * 3, BLACK)
pictures[20911] = pm

assert len(pictures) == 51, len(pictures)
os.makedirs(OUT, exist_ok=True)
with open(RC, 'w', newline='\n') as rc:
    rc.write('// Pictures of the repository application base. Written by\n')
    rc.write('// art/make_appbase_art.py together with the files in appbase/; edit the\n')
    rc.write('// program and run it again rather than this file.\n\n')
    for number in sorted(pictures):
        name = 'bmp%d.bmp' % number
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(pictures[number].bmp())
        rc.write('%d BITMAP "appbase/%s"\n' % (number, name))
