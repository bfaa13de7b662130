#!/usr/bin/python3
"""Draws the letter, pattern and number pictures, the face-down tile and the window's level
and marker pictures, and writes them as 8-bit bitmaps in the 27-colour palette.

Run from anywhere (generate.sh runs it from the repository root); the output goes to
assets/bitmaps/ and assets/window/ of this repository. Two runs give the same bytes.
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no compiled files in the tree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "common"))

from bmp8 import PALETTE27, write_bmp  # noqa: E402
from drawn_pictures import all_pictures  # noqa: E402
import check_drawn  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    count = 0
    for folder, name, indices in all_pictures():
        out_dir = os.path.join(ROOT, "assets", folder)
        os.makedirs(out_dir, exist_ok=True)
        write_bmp(os.path.join(out_dir, name + ".bmp"), 72, 72, indices, PALETTE27)
        count += 1
    check_drawn.check(ROOT)
    print("drawn.py: %d pictures written and checked" % count)


if __name__ == "__main__":
    main()
