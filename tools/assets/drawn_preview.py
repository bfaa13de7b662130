#!/usr/bin/python3
"""A contact sheet of the drawn pictures, each four times enlarged with its name under it.

    /usr/bin/python3 tools/assets/drawn_preview.py [OUT.png] [SCALE] [NAME-PREFIX ...]
"""
import os
import sys

sys.dont_write_bytecode = True  # leave no compiled files in the tree

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "common"))

from bmp8 import read_bmp  # noqa: E402
from check_drawn import names  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "/tmp/drawn-preview.png"
    scale = int(sys.argv[2]) if len(sys.argv) > 2 else 4
    prefixes = sys.argv[3:]
    items = [(f, n) for f, n in names() if not prefixes or any(n.startswith(p) for p in prefixes)]
    cols = min(10, len(items))
    cell = 72 * scale
    gap = 8
    label = 22
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * (cell + gap) + gap, rows * (cell + label + gap) + gap), (110, 110, 110))
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 16)
    d = ImageDraw.Draw(sheet)
    for i, (folder, name) in enumerate(items):
        w, h, ix, pal = read_bmp(os.path.join(ROOT, "assets", folder, name + ".bmp"))
        im = Image.new("RGB", (w, h))
        im.putdata([pal[v] for v in ix])
        im = im.resize((w * scale, h * scale), Image.NEAREST)
        x = gap + (i % cols) * (cell + gap)
        y = gap + (i // cols) * (cell + label + gap)
        sheet.paste(im, (x, y))
        d.text((x, y + cell + 2), name, fill=(255, 255, 255), font=font)
    sheet.save(out)


if __name__ == "__main__":
    main()
