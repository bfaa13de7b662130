"""The pictures that our own code draws: letters, patterns, numbers and quantities,
the face-down tile and three pictures of the main window.

Each function returns a list of 72 * 72 palette indices of the 27-colour palette, top row
first. The drawing kit is in drawn_canvas.py.
"""
import math

from drawn_canvas import (
    NUMERAL_SERIF, SANS_BOLD, SERIF_BOLD, SIZE, Canvas, arc_mask, bar_mask, bar_points, col,
    component_boxes, ellipse_mask, frame_mask, glyph_box, glyph_mask, half_turn, flip_top_bottom,
    mask_and, mask_minus, mask_or, mirror_left_right, offset_convex, polygon_mask,
    polygon_ring_mask, rect_mask, recolour, ring_mask, star_points, transpose,
)

# ====================================================================== letters

VOWELS = "AEIOU"


# All the letter pictures share one font size, so that every capital stands equally high.
# It is the largest at which each pair, side by side, fits LETTER_WIDTH once narrowed by at
# most MIN_SQUEEZE (only the widest pairs, Mm and Ww, are narrowed at all).
LETTER_WIDTH = SIZE - 6
MIN_SQUEEZE = 0.85
LETTER_GAP_EM = 0.06


def _letter_font(cap):
    return SERIF_BOLD if cap == "I" else SANS_BOLD


def _pair_width(cap, size):
    """Ink width of the capital and the small letter side by side, unnarrowed, and their boxes."""
    font = _letter_font(cap)
    b1 = glyph_box(cap, font, size)
    b2 = glyph_box(cap.lower(), font, size)
    return (b1[2] - b1[0]) + LETTER_GAP_EM * size + (b2[2] - b2[0]), b1, b2


_letter_size_cache = []


def letter_size():
    """The common font size (tile pixels, quarter steps) and the capitals' height at it."""
    if not _letter_size_cache:
        size = 60.0
        while size > 8:
            pairs = [_pair_width(chr(ord("A") + i), size) for i in range(26)]
            widest = max(w for w, _, _ in pairs)
            tallest = max(max(b1[3], b2[3]) for _, b1, b2 in pairs) - min(min(b1[1], b2[1]) for _, b1, b2 in pairs)
            if widest * MIN_SQUEEZE <= LETTER_WIDTH and tallest <= SIZE - 12:
                break
            size -= 0.25
        cap_height = -glyph_box("H", SANS_BOLD, size)[1]
        _letter_size_cache.append((size, cap_height))
    return _letter_size_cache[0]


def letter_picture(n):
    """Letter n (1 = A): the capital and the small letter side by side in black."""
    cap = chr(ord("A") + n - 1)
    small = cap.lower()
    font = _letter_font(cap)
    c = Canvas("red" if cap in VOWELS else "yellow")
    size, cap_height = letter_size()
    width, b1, b2 = _pair_width(cap, size)
    squeeze = min(1.0, LETTER_WIDTH / width)
    # the same baseline in every picture: the capitals' band centred, a pixel above the middle
    baseline = round((SIZE + cap_height) / 2) - 1
    # centred across; every horizontal measure of the letters shrinks by the narrowing
    gap = LETTER_GAP_EM * size
    left = (SIZE - width * squeeze) / 2
    x1 = left - b1[0] * squeeze
    x2 = left + ((b1[2] - b1[0]) + gap - b2[0]) * squeeze
    c.paint(glyph_mask(cap, font, size, x1, baseline, squeeze=squeeze), "black")
    c.paint(glyph_mask(small, font, size, x2, baseline, squeeze=squeeze), "black")
    return c.indices()


# ====================================================================== patterns

BG = "white"


def pic201():
    c = Canvas(BG)
    c.paint(rect_mask(10, 10, 62, 62), "purple")
    return c.indices()


def pic202():
    c = Canvas(BG)
    for (x, y) in ((7, 7), (39, 7), (7, 39), (39, 39)):
        c.paint(frame_mask(x, y, x + 26, y + 26, 4), "black")
    return c.indices()


def pic203():
    c = Canvas(BG)
    c.paint(ellipse_mask(36, 36, 28), "red")
    return c.indices()


def pic204():
    c = Canvas(BG)
    for (x, y) in ((21, 21), (51, 21), (21, 51), (51, 51)):
        c.paint(ring_mask(x, y, 13.5, 9), "black")
    return c.indices()


def pic205():
    c = Canvas(BG)
    c.paint(polygon_mask([(36, 7), (68, 63), (4, 63)]), "blue")
    return c.indices()


def pic206():
    c = Canvas(BG)
    x0, y0, x1, y1 = 8, 8, 64, 64
    c.paint(frame_mask(x0, y0, x1, y1, 4), "black")
    c.paint(mask_and(bar_mask(x0 + 1, y0 + 1, x1 - 1, y1 - 1, 4), rect_mask(x0, y0, x1, y1)), "black")
    c.paint(mask_and(bar_mask(x1 - 1, y0 + 1, x0 + 1, y1 - 1, 4), rect_mask(x0, y0, x1, y1)), "black")
    return c.indices()


def pic207():
    c = Canvas(BG)
    c.paint(polygon_mask(star_points(36, 38.5, 34)), "green")
    return c.indices()


def pic208():
    c = Canvas(BG)
    c.paint(polygon_mask(star_points(36, 37, 13)), "black")
    for d in (-27, -17, 17, 27):
        c.paint(polygon_mask(star_points(36 + d, 37, 5.5)), "black")
        c.paint(polygon_mask(star_points(36, 37 + d, 5.5)), "black")
    return c.indices()


def pic209():
    c = Canvas(BG)
    c.paint(rect_mask(19, 5, 53, 67), "cyan")
    return c.indices()


def pic210():
    c = Canvas(BG)
    for x in (6, 27, 48):
        c.paint(frame_mask(x, 8, x + 18, 64, 3), "black")
    return c.indices()


def pic211():
    c = Canvas(BG)
    c.paint(ellipse_mask(36, 36, 20, 31), "pink")
    return c.indices()


def pic212():
    c = Canvas(BG)
    for y in (14, 36, 58):
        c.paint(ring_mask(36, y, 30, 26.5, 9.5, 6), "black")
    return c.indices()


def _ball(c, cx, cy, r, tones, shadow, shadow_dx=0.45, shadow_dy=0.85):
    """A ball lit from the upper left, its shadow falling on the ground below right.

    tones: (dark side, body, lit part, shine).
    """
    c.paint(ellipse_mask(cx + r * shadow_dx, cy + r * shadow_dy, r * 0.95, r * 0.38), shadow)
    lx, ly, lz = -0.45, -0.55, 0.70
    ln = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / ln, ly / ln, lz / ln
    dark, body, lit, shine = tones

    def tone(x, y):
        nx, ny = (x - cx) / r, (y - cy) / r
        nz2 = 1.0 - nx * nx - ny * ny
        nz = math.sqrt(nz2) if nz2 > 0 else 0.0
        d = nx * lx + ny * ly + nz * lz
        if d > 0.97:
            return shine
        if d > 0.80:
            return lit
        if d > 0.20:
            return body
        return dark

    c.shade(ellipse_mask(cx, cy, r), tone)


def pic213():
    c = Canvas("yellow")
    tones = ("navy", "blue", "skyblue", "white")
    for (x, y) in ((19, 19), (49, 19), (19, 47), (49, 47)):
        _ball(c, x, y, 12.5, tones, "olive")
    return c.indices()


def pic214():
    c = Canvas(BG)
    tones = ("brown", "orange", "gold", "paleyellow")
    r = 9.5
    spots = [(24, 13), (46, 13), (13, 34), (35, 34), (57, 34), (24, 55), (46, 55)]
    for (x, y) in spots:
        _ball(c, x, y - 1, r, tones, "silver")
    return c.indices()


def _cylinder(c, cx, top, bottom, rx, ry, tones):
    """An upright cylinder: an elliptic top, a side shaded from left to right, a thin dark edge.

    tones: (top, shine, body, dark side, edge).
    """
    top_c, shine, body, dark, edge = tones
    side = mask_or(rect_mask(cx - rx, top, cx + rx, bottom), ellipse_mask(cx, bottom, rx, ry))
    outline = mask_or(side, ellipse_mask(cx, top, rx, ry))
    grown = mask_or(mask_or(rect_mask(cx - rx - 1, top, cx + rx + 1, bottom),
                            ellipse_mask(cx, bottom, rx + 1, ry + 1)),
                    ellipse_mask(cx, top, rx + 1, ry + 1))
    c.paint(grown, edge)

    def tone(x, y):
        u = (x - (cx - rx)) / (2 * rx)
        if 0.16 < u < 0.30:
            return shine
        if u > 0.74:
            return dark
        return body

    c.shade(side, tone)
    c.paint(ring_mask(cx, top, rx, rx - 1, ry, ry - 1), edge)
    c.paint(ellipse_mask(cx, top, rx - 1, ry - 1), top_c)
    return outline


def pic215():
    c = Canvas(BG)
    tones = ("gold", "paleyellow", "orange", "brown", "black")
    c.paint(ellipse_mask(22, 60, 16, 4.5), "silver")
    c.paint(ellipse_mask(51, 62, 15, 4), "silver")
    _cylinder(c, 19, 12, 58, 12, 4.5, tones)
    _cylinder(c, 50, 28, 60, 13, 5, tones)
    return c.indices()


def pic216():
    c = Canvas(BG)
    tones = ("pink", "pink", "red", "maroon", "black")
    c.paint(ellipse_mask(24, 61, 18, 4.5), "silver")
    c.paint(ellipse_mask(53, 60, 14, 4), "silver")
    _cylinder(c, 21, 26, 58, 15, 5.5, tones)
    _cylinder(c, 52, 8, 57, 10, 4, tones)
    return c.indices()


def _outlined_polygon(c, pts, fill, edge="black", w=2.0):
    c.paint(polygon_mask(offset_convex(pts, w / 2)), edge)
    c.paint(polygon_mask(offset_convex(pts, -w / 2)), fill)


def pic217():
    c = Canvas(BG)
    # the red one points down from the top, the yellow one up from the bottom; tips meet in the middle
    _outlined_polygon(c, [(8, 5), (64, 5), (36, 35)], "red", w=3)
    _outlined_polygon(c, [(36, 37), (64, 67), (8, 67)], "yellow", w=3)
    return c.indices()


def _linked(c, shape_a, shape_b, halo, over_a_pick, halo_w=1.5):
    """Two closed bands drawn as links of a chain: B lies over A at every crossing but one.

    shape_x = (band mask, grown band mask for the halo, colour); over_a_pick picks, from the
    crossing boxes, the one where A lies over B.
    """
    band_a, grown_a, colour_a = shape_a
    band_b, grown_b, colour_b = shape_b
    c.paint(grown_a, halo)
    c.paint(band_a, colour_a)
    c.paint(grown_b, halo)
    c.paint(band_b, colour_b)
    crossings = component_boxes(mask_and(band_a, band_b))
    assert len(crossings) == 2, crossings
    x0, y0, x1, y1 = over_a_pick(crossings)
    m = 2 * halo_w + 0.5
    clip = rect_mask(x0 - m, y0 - m, x1 + m, y1 + m)
    for other in crossings:
        if other != (x0, y0, x1, y1):
            assert other[0] >= x1 + m or other[2] <= x0 - m or other[1] >= y1 + m or other[3] <= y0 - m
    c.paint(grown_a, halo, clip)
    c.paint(band_a, colour_a, clip)
    c.paint(band_b, colour_b, mask_minus(clip, grown_a))


def _ring_band(cx, cy, r_out, w, halo_w=1.5):
    return ring_mask(cx, cy, r_out, r_out - w), ring_mask(cx, cy, r_out + halo_w, r_out - w - halo_w)


def pic219():
    c = Canvas(BG)
    a = _ring_band(25, 36, 20, 6.5) + ("orange",)
    b = _ring_band(47, 36, 20, 6.5) + ("blue",)
    _linked(c, a, b, BG, lambda boxes: min(boxes, key=lambda bx: bx[1]))
    return c.indices()


def pic220():
    c = Canvas(BG)
    a = _ring_band(36, 26.5, 18.5, 6) + ("black",)
    b = _ring_band(36, 45.5, 18.5, 6) + ("magenta",)
    _linked(c, a, b, BG, lambda boxes: max(boxes, key=lambda bx: bx[0]))
    return c.indices()


def _outlined_bar(c, x0, y0, x1, y1, w, fill, edge="black", e=1.5):
    c.paint(polygon_mask(offset_convex(bar_points(x0, y0, x1, y1, w), e)), edge)
    c.paint(bar_mask(x0, y0, x1, y1, w), fill)


def pic221():
    c = Canvas(BG)
    _outlined_bar(c, 14, 20, 14, 66, 10, "red")       # upright, on the left
    _outlined_bar(c, 24, 12, 66, 12, 10, "blue")      # level, along the top
    _outlined_bar(c, 30, 62, 62, 26, 10, "yellow")    # slanting up to the right
    return c.indices()


def _polygon_band(pts, w, halo_w=1.5):
    band = polygon_ring_mask(pts, w)
    grown = mask_minus(polygon_mask(offset_convex(pts, halo_w)), polygon_mask(offset_convex(pts, -w - halo_w)))
    return band, grown


def _two_pointing_triangles(length=44, half=27, overlap=28):
    """Two long triangles pointing at each other along the middle line, each one's tip inside the other."""
    x0 = (SIZE - (2 * length - overlap)) / 2
    xb = x0 + length
    xc = xb - overlap
    xd = xc + length
    return ([(x0, 36 - half), (xb, 36), (x0, 36 + half)],
            [(xd, 36 - half), (xd, 36 + half), (xc, 36)])


def pic223():
    c = Canvas("black")
    ta, tb = _two_pointing_triangles()
    a = _polygon_band(ta, 5) + ("yellow",)
    b = _polygon_band(tb, 5) + ("magenta",)
    _linked(c, a, b, "black", lambda boxes: min(boxes, key=lambda bx: bx[1]))
    return c.indices()


def pic224():
    c = Canvas("black")
    ta, tb = _two_pointing_triangles(length=42, half=28, overlap=26)
    # the same pair stood on end: one points down from the top, the other up from the bottom
    ta = [(y, x) for (x, y) in ta]
    tb = [(y, x) for (x, y) in tb]
    a = _polygon_band(ta, 5) + ("lime",)
    b = _polygon_band(tb, 5) + ("yellow",)
    _linked(c, a, b, "black", lambda boxes: min(boxes, key=lambda bx: bx[0]))
    return c.indices()


def _grid(c, xs, ys, w=5):
    """Black bars across the picture: upright ones at xs, level ones at ys (their left/top edges)."""
    for x in xs:
        c.paint(rect_mask(x, 4, x + w, 68), "black")
    for y in ys:
        c.paint(rect_mask(4, y, 68, y + w), "black")


def pic225():
    c = Canvas(BG)
    c.paint(polygon_mask([(4, 4), (20, 4), (4, 27)]), "red")
    _grid(c, (20, 40, 55), (27, 48))
    return c.indices()


def pic237():
    c = Canvas(BG)
    c.paint(polygon_mask([(4, 4), (20, 4), (4, 20)]), "red")
    _grid(c, (20, 40, 55), (20, 37, 54))
    return c.indices()


def _slanting_bars(c):
    # steep bars: turned about the diagonal they become shallow ones
    for x in (6, 26, 46):
        c.paint(bar_mask(x + 4, 68, x + 22, 4, 6), "black")


def pic227():
    c = Canvas(BG)
    _slanting_bars(c)
    c.paint(arc_mask(68, 4, 24, 17, 90, 180), "red")
    c.paint(arc_mask(4, 68, 24, 17, 270, 360), "blue")
    return c.indices()


def pic239():
    c = Canvas(BG)
    _slanting_bars(c)
    c.paint(arc_mask(68, 4, 24, 17, 90, 180), "red")
    c.paint(arc_mask(4, 68, 24, 17, 270, 360), "blue")
    c.paint(arc_mask(68, 68, 18, 11, 180, 270), "blue")
    return c.indices()


# The plaid: one sett of stripes, used across and down. 0 is the ground, 1 a broad band,
# 2 a thin line. Where two bands cross the colour deepens; where a line crosses anything the
# line shows.
_SETT = [(0, 4), (2, 2), (0, 4), (1, 12), (0, 2), (2, 2), (0, 2), (1, 12), (0, 4), (2, 2),
         (0, 4), (1, 12), (0, 2), (2, 2), (0, 2), (1, 4)]


def _sett_at():
    out = []
    for kind, w in _SETT:
        out += [kind] * w
    assert len(out) == SIZE, len(out)
    return out


def _plaid(ground, band, deep, line, line_cross):
    s = _sett_at()
    ix = []
    for y in range(SIZE):
        for x in range(SIZE):
            a, b = s[x], s[y]
            if a == 2 and b == 2:
                v = line_cross
            elif a == 2 or b == 2:
                v = line
            elif a == 1 and b == 1:
                v = deep
            elif a == 1 or b == 1:
                v = band
            else:
                v = ground
            ix.append(col(v))
    return ix


def pic229():
    return _plaid("cream", "red", "maroon", "navy", "black")


def pic230():
    return _plaid("paleyellow", "lime", "green", "purple", "black")


def _quartered_cross_and_bar(c, clip, quarter_colours, bar_end):
    tl, tr, bl, br = quarter_colours
    c.paint(mask_and(rect_mask(0, 0, 36, 36), clip), tl)
    c.paint(mask_and(rect_mask(36, 0, 72, 36), clip), tr)
    c.paint(mask_and(rect_mask(0, 36, 36, 72), clip), bl)
    c.paint(mask_and(rect_mask(36, 36, 72, 72), clip), br)
    c.paint(mask_and(mask_or(rect_mask(33, 0, 39, 72), rect_mask(0, 33, 72, 39)), clip), "black")
    # the red-and-white bar, from the middle out to the upper right, in five stripes
    ex, ey = bar_end
    sx, sy = 36, 36
    c.paint(polygon_mask(offset_convex(bar_points(sx, sy, ex, ey, 9), 1.5)), "black")
    for i in range(5):
        t0, t1 = i / 5.0, (i + 1) / 5.0
        c.paint(bar_mask(sx + (ex - sx) * t0, sy + (ey - sy) * t0,
                         sx + (ex - sx) * t1, sy + (ey - sy) * t1, 9), "red" if i % 2 == 0 else "white")


def pic231():
    c = Canvas(BG)
    c.paint(ellipse_mask(36, 36, 34), "black")
    disc = ellipse_mask(36, 36, 32)
    _quartered_cross_and_bar(c, disc, ("cyan", "green", "green", "cyan"), (56.5, 15.5))
    return c.indices()


def pic233():
    c = Canvas(BG)
    c.paint(rect_mask(3, 3, 69, 69), "black")
    square = rect_mask(5, 5, 67, 67)
    _quartered_cross_and_bar(c, square, ("green", "cyan", "cyan", "green"), (59, 13))
    return c.indices()


def pic235():
    c = Canvas(BG)
    _outlined_bar(c, 16, 5, 50, 67, 13, "red", e=2)
    _outlined_bar(c, 5, 52, 67, 22, 13, "pink", e=2)
    return c.indices()


# ====================================================================== math

def numeral_picture(k):
    c = Canvas("purple" if k % 2 else "green")
    cx = cy = 36
    r = 31
    c.paint(ellipse_mask(cx, cy, r), "white")
    text = str(k)
    inner = r - 4
    size = 60
    while True:
        b = glyph_box(text, NUMERAL_SERIF, size)
        w, h = b[2] - b[0], b[3] - b[1]
        # every corner of the numeral's box inside the disc, with room to spare
        if math.hypot(w / 2, h / 2) <= inner or size <= 10:
            break
        size -= 0.25
    x = cx - (b[0] + b[2]) / 2
    y = cy - (b[1] + b[3]) / 2
    c.paint(glyph_mask(text, NUMERAL_SERIF, size, x, y), "black")
    return c.indices()


# Centres of the squares, on a three by three grid for one to nine (as on dice), in two
# rows of five for ten.
_DICE = {
    1: [(1, 1)],
    2: [(0, 0), (2, 2)],
    3: [(0, 0), (1, 1), (2, 2)],
    4: [(0, 0), (2, 0), (0, 2), (2, 2)],
    5: [(0, 0), (2, 0), (1, 1), (0, 2), (2, 2)],
    6: [(0, 0), (2, 0), (0, 1), (2, 1), (0, 2), (2, 2)],
    7: [(0, 0), (2, 0), (0, 1), (1, 1), (2, 1), (0, 2), (2, 2)],
    8: [(0, 0), (1, 0), (2, 0), (0, 1), (2, 1), (0, 2), (1, 2), (2, 2)],
    9: [(x, y) for y in range(3) for x in range(3)],
}


def quantity_picture(k):
    colour = "blue" if k == 9 else ("purple" if k % 2 else "green")
    c = Canvas("white")
    if k <= 9:
        side, pitch = 16, 22
        for (gx, gy) in _DICE[k]:
            x = 36 - side / 2 + (gx - 1) * pitch
            y = 36 - side / 2 + (gy - 1) * pitch
            c.paint(rect_mask(x, y, x + side, y + side), colour)
    else:
        side, pitch = 10, 13
        for row in range(2):
            for i in range(5):
                x = 36 - side / 2 + (i - 2) * pitch
                y = 36 - side / 2 + (row - 0.5) * 16
                c.paint(rect_mask(x, y, x + side, y + side), colour)
    return c.indices()


# ====================================================================== face-down tile and window pictures

def _face_down(c, x0, y0, side, rim):
    """A face-down tile with its top left corner at (x0, y0): a green disc rimmed in black on navy."""
    c.paint(rect_mask(x0, y0, x0 + side, y0 + side), "navy")
    cx, cy = x0 + side / 2, y0 + side / 2
    r = side * 0.42
    c.paint(ellipse_mask(cx, cy, r), "black")
    c.paint(ellipse_mask(cx, cy, r - rim), "green")


def inplay():
    c = Canvas("navy")
    _face_down(c, 0, 0, 72, 2)
    return c.indices()


def level_picture(rows):
    c = Canvas("yellow")
    side, gap = 14, 3
    cols = 4
    w = cols * side + (cols - 1) * gap
    h = rows * side + (rows - 1) * gap
    x0 = (SIZE - w) // 2
    y0 = (SIZE - h) // 2
    for r in range(rows):
        for q in range(cols):
            _face_down(c, x0 + q * (side + gap), y0 + r * (side + gap), side, 1)
    return c.indices()


def chosen():
    c = Canvas("red")
    c.paint(polygon_mask([(36, 6), (63, 35), (46, 35), (46, 66), (26, 66), (26, 35), (9, 35)]), "black")
    return c.indices()


# ====================================================================== the whole set

def all_pictures():
    """(folder, name, indices) for every picture of this stage, in a fixed order."""
    out = []
    for n in range(1, 27):
        out.append(("bitmaps", "PIC%d" % (100 + n), letter_picture(n)))

    p = {}
    for n, f in ((201, pic201), (202, pic202), (203, pic203), (204, pic204), (205, pic205),
                 (206, pic206), (207, pic207), (208, pic208), (209, pic209), (210, pic210),
                 (211, pic211), (212, pic212), (213, pic213), (214, pic214), (215, pic215),
                 (216, pic216), (217, pic217), (219, pic219), (220, pic220), (221, pic221),
                 (223, pic223), (224, pic224), (225, pic225), (227, pic227), (229, pic229),
                 (230, pic230), (231, pic231), (233, pic233), (235, pic235), (237, pic237),
                 (239, pic239)):
        p[n] = f()
    # the mates that are the odd picture moved about on the pixel grid
    p[218] = flip_top_bottom(p[217])
    p[222] = flip_top_bottom(p[221])
    p[226] = half_turn(p[225])
    p[228] = transpose(p[227])
    p[232] = half_turn(p[231])
    p[234] = half_turn(p[233])
    p[236] = recolour(mirror_left_right(p[235]), {col("red"): col("purple"), col("pink"): col("magenta")})
    p[238] = half_turn(p[237])
    p[240] = transpose(p[239])
    for n in range(201, 241):
        out.append(("bitmaps", "PIC%d" % n, p[n]))

    for k in range(1, 11):
        out.append(("bitmaps", "PIC%d" % (299 + 2 * k), numeral_picture(k)))
        out.append(("bitmaps", "PIC%d" % (300 + 2 * k), quantity_picture(k)))
    out.append(("bitmaps", "INPLAY", inplay()))
    out.append(("window", "imgLevel0", level_picture(3)))
    out.append(("window", "imgLevel1", level_picture(4)))
    out.append(("window", "imgChosen", chosen()))
    return out
