"""A small drawing kit for the pictures that our own code draws.

Every picture is drawn four times larger than a tile, in palette indices from the first
stroke, and then reduced to 72 x 72 by taking in each 4 x 4 block the index that covers most
of it. Edges therefore stay exactly one palette colour or the other: there is no blending and
no colour mapping afterwards.

Coordinates given to the drawing calls are in tile pixels (0..72, fractions allowed); a
tile pixel (x, y) covers the square [x, x + 1) x [y, y + 1).
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "common"))
from bmp8 import C27, PALETTE27  # noqa: E402

SIZE = 72
S = 4  # drawing scale
BIG = SIZE * S

FONT_DIR = "/usr/share/fonts/truetype"
SANS_BOLD = os.path.join(FONT_DIR, "dejavu", "DejaVuSans-Bold.ttf")
SERIF_BOLD = os.path.join(FONT_DIR, "dejavu", "DejaVuSerif-Bold.ttf")
NUMERAL_SERIF = os.path.join(FONT_DIR, "liberation2", "LiberationSerif-Bold.ttf")

_FLAT_PALETTE = [c for rgb in PALETTE27 for c in rgb] + [0] * (3 * (256 - len(PALETTE27)))


def col(name):
    """Index of a named palette colour."""
    return C27[name]


# ---------------------------------------------------------------- masks

def new_mask(size=BIG):
    return Image.new("L", (size, size), 0)


def mask_and(a, b):
    return ImageChops.multiply(a, b)


def mask_or(a, b):
    return ImageChops.lighter(a, b)


def mask_minus(a, b):
    return ImageChops.subtract(a, b)


def _sc(points):
    return [(x * S, y * S) for (x, y) in points]


def polygon_mask(points):
    m = new_mask()
    ImageDraw.Draw(m).polygon(_sc(points), fill=255)
    return m


def ellipse_mask(cx, cy, rx, ry=None):
    if ry is None:
        ry = rx
    m = new_mask()
    box = [(cx - rx) * S, (cy - ry) * S, (cx + rx) * S - 1, (cy + ry) * S - 1]
    ImageDraw.Draw(m).ellipse(box, fill=255)
    return m


def rect_mask(x0, y0, x1, y1):
    """The tile-pixel rectangle [x0, x1) x [y0, y1)."""
    m = new_mask()
    ImageDraw.Draw(m).rectangle([x0 * S, y0 * S, x1 * S - 1, y1 * S - 1], fill=255)
    return m


def ring_mask(cx, cy, r_out, r_in, ry_out=None, ry_in=None):
    return mask_minus(ellipse_mask(cx, cy, r_out, ry_out), ellipse_mask(cx, cy, r_in, ry_in))


def frame_mask(x0, y0, x1, y1, w):
    return mask_minus(rect_mask(x0, y0, x1, y1), rect_mask(x0 + w, y0 + w, x1 - w, y1 - w))


def sector_mask(cx, cy, r, a0, a1):
    """Pie slice from angle a0 to a1 in degrees (0 = right, clockwise as on screen)."""
    m = new_mask()
    ImageDraw.Draw(m).pieslice([(cx - r) * S, (cy - r) * S, (cx + r) * S - 1, (cy + r) * S - 1],
                               a0, a1, fill=255)
    return m


def arc_mask(cx, cy, r_out, r_in, a0, a1):
    return mask_and(ring_mask(cx, cy, r_out, r_in), sector_mask(cx, cy, r_out + 2, a0, a1))


def bar_points(x0, y0, x1, y1, w):
    """Corners of a bar of width w from (x0, y0) to (x1, y1), square ends."""
    dx, dy = x1 - x0, y1 - y0
    n = math.hypot(dx, dy)
    ox, oy = -dy / n * w / 2, dx / n * w / 2
    return [(x0 + ox, y0 + oy), (x1 + ox, y1 + oy), (x1 - ox, y1 - oy), (x0 - ox, y0 - oy)]


def bar_mask(x0, y0, x1, y1, w):
    return polygon_mask(bar_points(x0, y0, x1, y1, w))


def regular_polygon(cx, cy, r, n, start_deg=-90.0):
    return [(cx + r * math.cos(math.radians(start_deg + 360.0 * i / n)),
             cy + r * math.sin(math.radians(start_deg + 360.0 * i / n))) for i in range(n)]


def star_points(cx, cy, r_out, r_in=None, n=5, start_deg=-90.0):
    if r_in is None:
        # the inner radius of a regular five-pointed star (points on straight lines)
        r_in = r_out * math.cos(math.radians(72)) / math.cos(math.radians(36))
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(start_deg + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def offset_convex(points, d):
    """A convex polygon grown outward by d (negative: shrunk), mitred corners."""
    n = len(points)
    # orientation of the polygon
    area = sum(points[i][0] * points[(i + 1) % n][1] - points[(i + 1) % n][0] * points[i][1]
               for i in range(n))
    sgn = 1.0 if area > 0 else -1.0
    lines = []
    for i in range(n):
        (x0, y0), (x1, y1) = points[i], points[(i + 1) % n]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        # outward normal: for a counter-clockwise polygon (positive area in y-down coords) it is (dy, -dx)
        nx, ny = sgn * dy / ln, sgn * -dx / ln
        lines.append(((x0 + nx * d, y0 + ny * d), (dx, dy)))
    out = []
    for i in range(n):
        (p, u), (q, v) = lines[i - 1], lines[i]
        den = u[0] * v[1] - u[1] * v[0]
        t = ((q[0] - p[0]) * v[1] - (q[1] - p[1]) * v[0]) / den
        out.append((p[0] + u[0] * t, p[1] + u[1] * t))
    return out


def polygon_ring_mask(points, w):
    """A convex polygon drawn as an outline of width w, lying inside the polygon's edge."""
    return mask_minus(polygon_mask(points), polygon_mask(offset_convex(points, -w)))


def glyph_mask(text, font_path, px_size, x, y, anchor="ls", squeeze=1.0):
    """Text in a font of size px_size (tile pixels) at (x, y); hard-edged, no anti-aliasing.

    squeeze < 1 narrows the text to that fraction of its width, about the line x = 0.
    """
    font = ImageFont.truetype(font_path, int(round(px_size * S)))
    if squeeze == 1.0:
        m = new_mask()
        ImageDraw.Draw(m).text((x * S, y * S), text, font=font, fill=255, anchor=anchor)
    else:
        # drawn on a canvas wider by 1 / squeeze, then that canvas brought back to the tile's width
        wide = BIG / squeeze
        m = Image.new("L", (int(math.ceil(wide)), BIG), 0)
        ImageDraw.Draw(m).text((x * S / squeeze, y * S), text, font=font, fill=255, anchor=anchor)
        m = m.resize((BIG, BIG), Image.BOX, box=(0, 0, wide, BIG))
    return m.point(lambda v: 255 if v >= 128 else 0)


def glyph_box(text, font_path, px_size, anchor="ls"):
    """Ink box of text (tile pixels) relative to its anchor point."""
    font = ImageFont.truetype(font_path, int(round(px_size * S)))
    m = Image.new("L", (BIG * 2, BIG * 2), 0)
    ImageDraw.Draw(m).text((BIG, BIG), text, font=font, fill=255, anchor=anchor)
    m = m.point(lambda v: 255 if v >= 128 else 0)
    x0, y0, x1, y1 = m.getbbox()
    return ((x0 - BIG) / S, (y0 - BIG) / S, (x1 - BIG) / S, (y1 - BIG) / S)


def component_boxes(mask, step=2):
    """Bounding boxes (tile pixels) of the connected parts of a mask, found on a coarse grid."""
    w, h = mask.size
    px = mask.load()
    grid = {}
    for y in range(0, h, step):
        for x in range(0, w, step):
            if px[x, y]:
                grid[(x // step, y // step)] = True
    seen, boxes = set(), []
    for start in sorted(grid, key=lambda p: (p[1], p[0])):
        if start in seen:
            continue
        stack, cells = [start], []
        seen.add(start)
        while stack:
            c = stack.pop()
            cells.append(c)
            for d in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                nb = (c[0] + d[0], c[1] + d[1])
                if nb in grid and nb not in seen:
                    seen.add(nb)
                    stack.append(nb)
        xs = [c[0] for c in cells]
        ys = [c[1] for c in cells]
        boxes.append((min(xs) * step / S, min(ys) * step / S,
                      (max(xs) + 1) * step / S, (max(ys) + 1) * step / S))
    return boxes


# ---------------------------------------------------------------- canvas

class Canvas:
    def __init__(self, background):
        self.img = Image.new("P", (BIG, BIG), col(background) if isinstance(background, str) else background)
        self.img.putpalette(_FLAT_PALETTE)

    def paint(self, mask, colour, clip=None):
        if clip is not None:
            mask = mask_and(mask, clip)
        c = col(colour) if isinstance(colour, str) else colour
        self.img.paste(c, (0, 0), mask)

    def shade(self, mask, func):
        """Paints each pixel of mask with func(x, y) (tile coordinates of the pixel centre)."""
        px = self.img.load()
        mp = mask.load()
        bbox = mask.getbbox()
        if bbox is None:
            return
        x0, y0, x1, y1 = bbox
        for yy in range(y0, y1):
            ty = (yy + 0.5) / S
            for xx in range(x0, x1):
                if mp[xx, yy]:
                    c = func((xx + 0.5) / S, ty)
                    if c is not None:
                        px[xx, yy] = col(c) if isinstance(c, str) else c

    def indices(self):
        """The picture reduced to 72 x 72: in each block the index that covers most of it.

        A tie goes to the colour that is rarer in the whole picture, so thin detail is kept.
        """
        data = self.img.tobytes()
        total = [0] * 256
        for v in data:
            total[v] += 1
        out = []
        for by in range(SIZE):
            for bx in range(SIZE):
                counts = {}
                for yy in range(by * S, by * S + S):
                    base = yy * BIG + bx * S
                    for v in data[base:base + S]:
                        counts[v] = counts.get(v, 0) + 1
                best = max(counts.items(), key=lambda kv: (kv[1], -total[kv[0]], -kv[0]))
                out.append(best[0])
        return out


# ---------------------------------------------------------------- pixel-grid transforms

def flip_top_bottom(ix, w=SIZE, h=SIZE):
    return [ix[(h - 1 - y) * w + x] for y in range(h) for x in range(w)]


def mirror_left_right(ix, w=SIZE, h=SIZE):
    return [ix[y * w + (w - 1 - x)] for y in range(h) for x in range(w)]


def half_turn(ix, w=SIZE, h=SIZE):
    return [ix[(h - 1 - y) * w + (w - 1 - x)] for y in range(h) for x in range(w)]


def transpose(ix, n=SIZE):
    return [ix[x * n + y] for y in range(n) for x in range(n)]


def recolour(ix, mapping):
    return [mapping.get(v, v) for v in ix]
