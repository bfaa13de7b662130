#!/usr/bin/python3
"""Checks the drawn pictures as written: size, palette, and the mates that must be exact
flips, turns or mirror images of their odd pictures, pixel for pixel."""
import os
import sys

sys.dont_write_bytecode = True  # leave no compiled files in the tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "common"))

from bmp8 import C27, PALETTE27, read_bmp  # noqa: E402

N = 72


def names():
    out = [("bitmaps", "PIC%d" % n) for n in list(range(101, 127)) + list(range(201, 241)) + list(range(301, 321))]
    out += [("bitmaps", "INPLAY"), ("window", "imgLevel0"), ("window", "imgLevel1"), ("window", "imgChosen")]
    return out


def check(root):
    grids = {}
    for folder, name in names():
        path = os.path.join(root, "assets", folder, name + ".bmp")
        w, h, ix, pal = read_bmp(path)
        assert (w, h) == (N, N), (name, w, h)
        assert pal == PALETTE27, name
        assert len(ix) == N * N and max(ix) < len(PALETTE27), name
        # the colour table holds exactly the palette
        data = open(path, "rb").read()
        assert int.from_bytes(data[10:14], "little") == 14 + 40 + 4 * len(PALETTE27), name
        grids[name] = [ix[y * N:(y + 1) * N] for y in range(N)]

    def g(n):
        return grids["PIC%d" % n]

    rng = range(N)
    for odd, even in ((217, 218), (221, 222)):  # flipped top to bottom
        a, b = g(odd), g(even)
        assert all(b[y][x] == a[N - 1 - y][x] for y in rng for x in rng), even
    for odd, even in ((225, 226), (231, 232), (233, 234), (237, 238)):  # half a turn
        a, b = g(odd), g(even)
        assert all(b[y][x] == a[N - 1 - y][N - 1 - x] for y in rng for x in rng), even
    for odd, even in ((227, 228), (239, 240)):  # mirrored about the top-left to bottom-right diagonal
        a, b = g(odd), g(even)
        assert all(b[y][x] == a[x][y] for y in rng for x in rng), even
    # 236: 235 mirrored left to right, red and pink becoming purple and magenta
    swap = {C27["red"]: C27["purple"], C27["pink"]: C27["magenta"]}
    a, b = g(235), g(236)
    assert all(b[y][x] == swap.get(a[y][N - 1 - x], a[y][N - 1 - x]) for y in rng for x in rng), 236
    # a transformed mate must differ from its odd picture, or the pair would be a plain copy
    for odd in (217, 221, 225, 227, 231, 233, 237, 239):
        assert g(odd) != g(odd + 1), odd


if __name__ == "__main__":
    check(os.path.dirname(os.path.dirname(HERE)))
    print("check_drawn.py: all drawn pictures are in order")
