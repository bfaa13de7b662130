#!/usr/bin/python3
"""The 160-colour palette and the bitmaps that use it.

Every full-colour render in tools/assets/work/rgb160/NAME.png (made by the icon stages) is
put into one montage; median cut over it chooses 140 colours, which go between the ten
low and the ten high static colours. Each render is then mapped exactly (nearest colour,
no dithering) onto that palette and written as assets/bitmaps/NAME.bmp.

The 140 colours are chosen once and kept as data in palette160_colours.py, so that a picture
drawn anew is mapped onto the colours the others already use and leaves their bitmaps as they
are. After a change that brings colours the palette lacks, choose them again with --choose.

The help pop-up's pears, work/window160/frmHelpImage1.png, get a 160-colour palette of
their own made the same way from that picture alone: assets/window/frmHelpImage1.bmp.

Run from the repository root:  /usr/bin/python3 tools/assets/palette160.py [--choose]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib_icons as L  # noqa: E402
from lib_icons import bmp8  # noqa: E402
from PIL import Image  # noqa: E402

OWN = 140

# The pictures drawn on the shared 160-colour palette; each must have a render.
EXPECTED = (["FUNPEAR%d" % i for i in range(1, 5)] +
            ["PIC%d" % n for n in list(range(1, 12)) + list(range(13, 26)) + list(range(27, 35)) +
             [39, 41, 43, 44, 46, 47, 48, 49, 52, 53, 55]])


def _distance(a, b):
    return 2 * (a[0] - b[0]) ** 2 + 4 * (a[1] - b[1]) ** 2 + 3 * (a[2] - b[2]) ** 2


# A flat colour covering at least this many pixels of one picture is kept close in the palette.
FLAT_AREA = 30
# ... within this weighted squared distance (about 12 levels in each channel).
FLAT_CLOSE = 1500
# At most this many of the chosen colours may be given up for such flat colours.
FLAT_SLOTS = 36


def own_colours(images, count=OWN):
    """count colours for the palette between the static ones, chosen from the images.

    Median cut over the images laid side by side picks the colours that cover most; it
    weighs colours by area, so a small but plain fill (a band of a rainbow, a flower) can
    be lost to a big background. Afterwards each flat colour of some size in any one picture
    that is still far from every palette colour takes the place of the least used chosen
    colour, the farthest first. Colours equal to a static colour are not chosen twice; if
    the pictures hold fewer distinct colours than asked for, the rest are evenly spaced
    greys not already present, so the palette always has its full size."""
    width = sum(im.size[0] for im in images)
    height = max(im.size[1] for im in images)
    montage = Image.new("RGB", (width, height), (255, 255, 255))
    x = 0
    for im in images:
        montage.paste(im, (x, 0))
        x += im.size[0]
    statics = bmp8.STATIC_LOW + bmp8.STATIC_HIGH
    q = montage.quantize(colors=count, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    flat = q.getpalette()[:3 * count]
    hist = q.histogram()
    ranked = []   # (pixels, colour), most used first
    for i in range(len(flat) // 3):
        c = tuple(flat[3 * i:3 * i + 3])
        if hist[i] and c not in statics and c not in [r[1] for r in ranked]:
            ranked.append((hist[i], c))
    ranked.sort(key=lambda r: (-r[0], r[1]))
    chosen = [c for _, c in ranked]

    # the flat colours of each picture
    flats = {}
    for im in images:
        for n, c in im.getcolors(im.size[0] * im.size[1]):
            if n >= FLAT_AREA:
                flats[c] = max(flats.get(c, 0), n)
    flat_list = sorted(flats)
    nearest = {c: min(_distance(c, p) for p in statics + chosen) for c in flat_list}
    added = 0
    while added < FLAT_SLOTS and flat_list:
        worst = max(flat_list, key=lambda c: (nearest[c], flats[c], c))
        if nearest[worst] <= FLAT_CLOSE:
            break
        if len(chosen) >= count:
            chosen.pop()          # the least used of the median cut's colours
        chosen.insert(0, worst)
        added += 1
        for c in flat_list:
            nearest[c] = min(nearest[c], _distance(c, worst))

    found = sorted(set(chosen))
    used = set(montage.getdata())
    level = 8
    while len(found) < count:
        g = (level, level, level)
        if g not in found and g not in statics and g not in used:
            found.append(g)
        level += 7
    return found


def write_mapped(img, palette, path, cache):
    w, h = img.size
    idx = [bmp8.nearest_index(p, palette, cache) for p in img.convert("RGB").getdata()]
    bmp8.write_bmp(path, w, h, idx, palette)


COLOURS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "palette160_colours.py")


def kept_colours():
    """The shared palette's own colours as chosen last, or None before they ever were."""
    if not os.path.exists(COLOURS_FILE):
        return None
    scope = {}
    with open(COLOURS_FILE, encoding="utf-8") as f:
        exec(f.read(), scope)
    return [tuple(c) for c in scope["OWN"]]


def keep_colours(colours):
    lines = ['"""The 140 own colours of the shared 160-colour palette; written by palette160.py --choose."""',
             "", "OWN = ["]
    lines += ["    (%d, %d, %d)," % c for c in colours]
    lines += ["]", ""]
    with open(COLOURS_FILE, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


def main():
    choose = "--choose" in sys.argv[1:]
    names = sorted(f[:-4] for f in os.listdir(L.RGB160) if f.endswith(".png")) if os.path.isdir(L.RGB160) else []
    missing = [n for n in EXPECTED if n not in names]
    if missing:
        print("palette160: no render yet for " + ", ".join(missing), file=sys.stderr)
    extra = [n for n in names if n not in EXPECTED]
    if extra:
        print("palette160: renders not on the 160-colour palette, skipped: " + ", ".join(extra), file=sys.stderr)
    names = [n for n in names if n in EXPECTED]
    images = [Image.open(os.path.join(L.RGB160, n + ".png")).convert("RGB") for n in names]
    if images:
        own = None if choose else kept_colours()
        if own is None:
            own = own_colours(images)
            keep_colours(own)
        palette = bmp8.palette_with_static(own)
        assert len(palette) == 160
        os.makedirs(L.BITMAPS, exist_ok=True)
        cache = {}
        for n, im in zip(names, images):
            write_mapped(im, palette, os.path.join(L.BITMAPS, n + ".bmp"), cache)

    help_png = os.path.join(L.WORK, "window160", "frmHelpImage1.png")
    if os.path.exists(help_png):
        im = Image.open(help_png).convert("RGB")
        palette = bmp8.palette_with_static(own_colours([im]))
        assert len(palette) == 160
        os.makedirs(L.WINDOW, exist_ok=True)
        write_mapped(im, palette, os.path.join(L.WINDOW, "frmHelpImage1.bmp"), {})
    else:
        print("palette160: no render of the help pop-up's pears yet", file=sys.stderr)


if __name__ == "__main__":
    main()
