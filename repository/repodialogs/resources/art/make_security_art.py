#!/usr/bin/env python3
"""Writes the pictures of the security dialogs (20 x 16, 24-bit): the
profile (a screen with a person), the user, the user greyed out, and the
drag cursor (32 x 32, monochrome arrow with a small user)."""
import struct
import sys
from pathlib import Path

W, H = 20, 16
BACK = (192, 192, 192)


def bmp(pixels, path):
    row = (W * 3 + 3) & ~3
    data = bytearray()
    for y in range(H - 1, -1, -1):
        line = bytearray()
        for x in range(W):
            r, g, b = pixels[y][x]
            line += bytes((b, g, r))
        line += b"\0" * (row - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    Path(path).write_bytes(header + info + data)


def canvas():
    return [[BACK for _ in range(W)] for _ in range(H)]


def person(p, ox, oy, skin, body):
    for y in range(3):
        for x in range(3):
            p[oy + y][ox + 1 + x] = skin
    for y in range(3, 8):
        for x in range(5):
            p[oy + y][ox + x] = body


def user(grey=False):
    p = canvas()
    person(p, 7, 4, (128, 128, 128) if grey else (255, 204, 153),
           (160, 160, 160) if grey else (0, 0, 160))
    return p


def profile():
    p = canvas()
    for y in range(1, 12):
        for x in range(2, 18):
            edge = y in (1, 11) or x in (2, 17)
            p[y][x] = (0, 0, 0) if edge else (0, 128, 128)
    for x in range(6, 14):
        p[13][x] = (0, 0, 0)
    person(p, 8, 3, (255, 204, 153), (128, 0, 0))
    return p


def cursor(path):
    size = 32
    xor = [[0] * size for _ in range(size)]
    andm = [[1] * size for _ in range(size)]
    for y in range(12):
        for x in range(y + 1):
            andm[y][x] = 0
            xor[y][x] = 0 if (x == 0 or x == y or y == 11) else 1
    for y in range(14, 22):
        for x in range(10, 18):
            andm[y][x] = 0
            xor[y][x] = 0 if y < 17 and 12 <= x < 16 or y >= 17 else 1

    def mono(bits):
        out = bytearray()
        for y in range(size - 1, -1, -1):
            for x in range(0, size, 8):
                byte = 0
                for k in range(8):
                    byte = (byte << 1) | bits[y][x + k]
                out.append(byte)
        return out

    image = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 1, 0, 0, 0, 0, 2, 0)
    image += bytes((0, 0, 0, 0, 255, 255, 255, 0)) + mono(xor) + mono(andm)
    header = struct.pack("<HHH", 0, 2, 1)
    entry = struct.pack("<BBBBHHII", size, size, 2, 0, 0, 0, len(image), 22)
    Path(path).write_bytes(header + entry + image)


def main(folder):
    out = Path(folder)
    bmp(profile(), out / "bmp20704.bmp")
    for name in ("bmp20705.bmp", "bmp30193.bmp", "bmp30195.bmp"):
        bmp(user(), out / name)
    bmp(user(grey=True), out / "bmp30194.bmp")
    cursor(out / "cur30072.cur")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "security")
