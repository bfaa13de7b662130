#!/usr/bin/python3
"""Tile pictures PIC31 to PIC57, the Sounds tile face and five window pictures.

Run from the repository root. Full-colour pictures go to tools/assets/work/rgb160/ (their
160-colour bitmaps are made from there); 27-colour pictures are written straight to
assets/bitmaps/ and assets/window/. Icons come from the fluent-emoji-flat set (the x-ray
from noto), the continents from world-atlas; the rest is drawn here.
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import lib_icons_b as L  # noqa: E402
from lib_icons_b import bmp8  # noqa: E402
from PIL import Image, ImageDraw, ImageFilter  # noqa: E402

BITMAPS = os.path.join(L.ROOT, "assets", "bitmaps")
WINDOW = os.path.join(L.ROOT, "assets", "window")
P = L.p27  # hex of a named 27-palette colour


def els(name, set_name="fluent"):
    body, w, h = L.icon(set_name, name)
    return L.elements(body)


def pick(items, keep):
    return [items[i] for i in keep]


def rect(x, y, w, h, fill, rx=0, extra=""):
    return '<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"%s/>' % (x, y, w, h, rx, fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%g" cy="%g" r="%g" fill="%s"%s/>' % (cx, cy, r, fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="%s"%s/>' % (cx, cy, rx, ry, fill, extra)


def path(d, fill="none", stroke=None, width=1, extra=""):
    s = '<path d="%s" fill="%s"' % (d, fill)
    if stroke:
        s += ' stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"' % (stroke, width)
    return s + extra + "/>"


def line(x0, y0, x1, y1, stroke, width):
    return ('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
            % (x0, y0, x1, y1, stroke, width))


def text(x, y, s, size, fill, family="DejaVu Sans", weight="bold", anchor="middle", extra=""):
    return ('<text x="%g" y="%g" font-family="%s" font-weight="%s" font-size="%g" text-anchor="%s" fill="%s"%s>%s</text>'
            % (x, y, family, weight, size, anchor, fill, extra, s))


def full(name, parts, background, width=72, height=72):
    return L.save_rgb160(name, L.document(width, height, parts, background=background), width, height)


def pal27(path_out, parts, background, width=72, height=72):
    svg = L.document(width, height, parts, background=background, crisp=True)
    return L.write27(path_out, svg, width, height)


# ---- Full-colour pictures -----------------------------------------------------------

def pic31():
    """A surgeon in a green cap and mask, head and shoulders."""
    hw = els("health-worker")
    green = {"#d3d3d3": "#3f9e7c", "#e6e6e6": "#5cb894", "#ff6723": "#2c7d60"}
    body = L.recolour(pick(hw, [1, 2, 3, 4]), green)
    head = pick(hw, [8, 9, 10, 11, 12, 13, 14])     # ears, face, brows and eyes; no hair, nose or mouth
    cap = [path("M9.6 10.2 C8.6 5.8 11.4 2.4 16 2.4 C20.6 2.4 23.4 5.8 22.4 10.2 "
                "C20.5 8.4 11.5 8.4 9.6 10.2 Z", fill="#5cb894"),
           path("M12.5 4.2 Q13.5 6.5 13 8.6 M16 3.2 V8.3 M19.5 4.2 Q18.5 6.5 19 8.6", stroke="#46a57f", width=0.35),
           path("M9.7 9.9 C11.8 8.1 20.2 8.1 22.3 9.9 L22.2 10.9 C20 9.3 12 9.3 9.8 10.9 Z", fill="#2c7d60")]
    mask = [path("M10.6 11.6 L21.4 11.6 C21.4 15.6 19.2 17.6 16 17.6 C12.8 17.6 10.6 15.6 10.6 11.6 Z",
                 fill="#a9d8ea"),
            path("M11.4 13.2 H20.6 M11.8 14.8 H20.2", stroke="#7fb7cf", width=0.45),
            line(10.7, 11.9, 9.6, 10.8, "#e8f4f8", 0.5), line(21.3, 11.9, 22.4, 10.8, "#e8f4f8", 0.5)]
    content = body + head + cap + mask
    full("PIC31", [L.fit(content, (6, 1, 26, 22), (0, 0, 72, 76), "cover")], "#cfe6f2")


def pic32():
    """A welder at work: the flat worker with the visor up, the torch's flame throwing sparks on a
    bright workshop wall, and the steel bar being joined on the bench."""
    worker = els("factory-worker")
    tip = (48.5, 31)                # where the torch's flame sits once the worker is placed
    glow = [circle(tip[0] + 2, tip[1], 14, "#fff4c2"), circle(tip[0] + 1, tip[1], 8.5, "#fffbe6")]
    sparks = []
    for k in range(9):
        a = math.radians(-80 + 24 * k)
        r0, r1 = 5, 11 + 4 * ((k * 7) % 3)
        sparks.append(line(tip[0] + r0 * math.cos(a), tip[1] + r0 * math.sin(a),
                           tip[0] + r1 * math.cos(a), tip[1] + r1 * math.sin(a), "#ff9d2e" if k % 2 else "#ffc93c", 1.6))
    sparks += [circle(64, 17, 1.3, "#ffb02e"), circle(70, 30, 1.2, "#ffc93c"), circle(66, 46, 1.3, "#ff9d2e"),
               circle(55, 14, 1.1, "#ffc93c")]
    bench = [rect(0, 62, 72, 10, "#b07a4f"), rect(0, 62, 72, 2.2, "#c99066"),
             rect(44, 55.5, 28, 6.5, "#8e9aa6", 1.5), rect(44, 55.5, 28, 2, "#b9c3cc", 1)]
    parts = glow + sparks + bench + [L.fit(worker, (2, 2, 30, 30), (-6, 6, 56, 68))]
    full("PIC32", parts, "#ffe2b8")

def pic33():
    """A grey heron standing in the shallows among reeds and cattails."""
    reeds = []
    for x, top, lean, cat in [(4, 28, -2, True), (9, 22, 1, False), (13, 34, 2, True),
                              (58, 14, 2, True), (63, 22, -1, False), (67, 8, 1, True), (70, 30, -2, False)]:
        reeds.append(path("M%g 70 Q%g %g %g %g" % (x, x + lean, (top + 70) / 2, x + 2 * lean, top),
                          stroke="#3f7d2a", width=1.6))
        if cat:
            reeds.append(ellipse(x + 2 * lean, top + 6, 1.9, 5, "#7a4a22"))
    leaves = [path("M2 70 Q10 52 20 44 Q12 56 7 70 Z", fill="#5a9a34"),
              path("M70 70 Q62 50 52 42 Q60 56 65 70 Z", fill="#5a9a34")]
    water = [rect(0, 58, 72, 14, "#5b9bd5"),
             path("M6 63 H20 M30 66 H46 M52 62 H64", stroke="#9cc6ee", width=1.2)]
    leg = "#c9a24a"
    heron = [
        # long legs wading into the water
        path("M40 42 L38.5 51 L39.5 60", stroke=leg, width=1.6),
        path("M45 42 L46.5 51 L45 60", stroke=leg, width=1.6),
        path("M36 60.5 L39.5 60 L43 61 M41.5 60.5 L45 60 L48.5 61", stroke=leg, width=1.1),
        # the body, grey-blue on the back, with a darker wing edge and tail
        path("M30 32 C34 26 46 25 54 31 C57 33.5 59 37 60 40 C54 41.5 46 44 38 42 C32 40.5 28.5 36 30 32 Z",
             fill="#8498ae"),
        path("M38 35 C45 34 53 35.5 60 40 C54 42 46 44 39 42 Z", fill="#5c6e82"),
        path("M55 37 L63 41.5 L56 41.5 Z", fill="#4b5a6b"),
        # white breast plumes
        path("M29.5 31 C28 36 30 41 35 44 L33.5 39 L36 42 C34 38 33 34 34 31 Z", fill="#eef1f4"),
        # the white neck in an S-curve up to the head
        path("M33 32 C26 31 24.5 25.5 28 21.5 C31.2 17.8 30 13 24.5 11.5", stroke="#a9b4bf", width=6.4),
        ellipse(23, 11.2, 5.3, 4.1, "#a9b4bf"),
        path("M33 32 C26 31 24.5 25.5 28 21.5 C31.2 17.8 30 13 24.5 11.5", stroke="#f4f6f8", width=5),
        path("M29.8 30 C26.5 28.5 26 25 27.2 23 M26.2 17.6 L27.6 19.6", stroke="#6d7a88", width=0.7),
        ellipse(23, 11.2, 4.6, 3.4, "#f4f6f8"),
        # the long straight dagger bill
        path("M19.4 9.8 L3.5 13 L19.6 12.8 Z", fill="#e6a81e"),
        path("M19.5 11.4 L3.5 13", stroke="#b07c10", width=0.5),
        # the black crest line from the eye back into a plume
        path("M20.2 9.4 C24 8.2 28 8.4 33.5 10.6", stroke="#1c1c1c", width=1.4),
        circle(20.9, 10.6, 1.1, "#f7d23a"), circle(20.9, 10.6, 0.5, "#1c1c1c"),
    ]
    parts = water + reeds + heron + leaves
    full("PIC33", parts, "#d7ecf7")


def pic34():
    """A white gull in flight against the sky, the whole bird with sky all round it."""
    dove = pick(els("dove"), [0, 1, 3, 4])
    gull = L.recolour(dove, {"#9b9b9b": "#8d99a6", "#f9c23c": "#f7b500"})
    clouds = [ellipse(14, 62, 15, 5.5, "#ffffff"), ellipse(25, 58, 9, 6, "#ffffff"),
              ellipse(60, 12, 10, 3.6, "#ffffff"), ellipse(53, 10, 6, 3.2, "#ffffff")]
    parts = clouds + [L.fit(gull, (2, 2, 30.1, 30), (7, 8, 66, 64))]
    full("PIC34", parts, "#7ec3f0")


def pic39():
    """Skyscrapers against the sky."""
    city = L.icon("fluent", "cityscape")[0]
    full("PIC39", [L.fit(city, (3, 3, 29, 29), (0, 0, 72, 72), "cover")], "#50e2ff")


def pic41():
    """A violin and its bow."""
    body = L.icon("fluent", "violin")[0]
    full("PIC41", [L.fit(body, (2, 1.9, 29.8, 30), (-2, -2, 74, 74))], "#fff3d6")


def pic43():
    """A calico cat sitting up, facing us: white with orange and black patches."""
    line_c, white, orange, black = "#4a423c", "#fbfaf6", "#e9812a", "#2a2624"
    edge = ' stroke="%s" stroke-width="1.3" stroke-linejoin="round"' % line_c
    body_d = "M24 38 C17 46 14 58 16 67 H56 C58 58 55 46 48 38 Z"
    head_d = ("M19.5 22 L18 3.5 L30.5 11.5 Q36 10.2 41.5 11.5 L54 3.5 L52.5 22 "
              "C54 33 46 40 36 40 C26 40 18 33 19.5 22 Z")
    tail = [path("M54 64 C64 62 67 52 64 42 C63 38 66 35 68 37", stroke=line_c, width=6.2),
            path("M54 64 C64 62 67 52 64 42 C63 38 66 35 68 37", stroke=orange, width=3.8),
            path("M64.2 42.5 C63.4 38.6 65.6 35.4 68 37", stroke=black, width=3.8)]
    body = [path(body_d, fill=white, extra=edge)]
    body_patches = ('<defs><clipPath id="catbody"><path d="%s"/></clipPath></defs><g clip-path="url(#catbody)">%s</g>'
                    % (body_d, "".join([ellipse(17, 50, 8, 11, orange), ellipse(54, 56, 7, 10, black),
                                        ellipse(49, 44, 4, 3.5, orange)])))
    paws = [ellipse(29, 66, 5.2, 3.2, white, edge), ellipse(43, 66, 5.2, 3.2, white, edge),
            path("M29.5 49 Q28.6 57 29 63 M42.5 49 Q43.4 57 43 63", stroke=line_c, width=1)]
    head = [path(head_d, fill=white, extra=edge)]
    head_patches = ('<defs><clipPath id="cathead"><path d="%s"/></clipPath></defs><g clip-path="url(#cathead)">%s</g>'
                    % (head_d, "".join([path("M14 0 H36 C34 10 31 16 24 22 C20 25 16 25 14 24 Z", fill=orange),
                                        path("M58 0 H40 C42 8 45 13 52 16 C55 17 57 17 58 16 Z", fill=black)])))
    ears = [path("M21 8 L21.8 17 L27.5 12 Z", fill="#f6a9b4"), path("M51 8 L50.2 17 L44.5 12 Z", fill="#f6a9b4")]
    face = [ellipse(28.5, 25, 3.4, 3.9, "#8cc63f"), ellipse(43.5, 25, 3.4, 3.9, "#8cc63f"),
            ellipse(28.5, 25.2, 1.2, 3.2, "#1c1a18"), ellipse(43.5, 25.2, 1.2, 3.2, "#1c1a18"),
            circle(29.6, 23.6, 0.8, "#ffffff"), circle(44.6, 23.6, 0.8, "#ffffff"),
            path("M33.6 30.5 H38.4 L36 33.2 Z", fill="#f08a9c", extra=' stroke="#d9667c" stroke-width="0.5"'),
            path("M36 33.2 V34.8 M36 34.8 Q33.8 37 31.8 35.4 M36 34.8 Q38.2 37 40.2 35.4",
                 stroke=line_c, width=0.9),
            path("M30 32.4 L18 30.8 M30 34 L18.5 35.4 M42 32.4 L54 30.8 M42 34 L53.5 35.4",
                 stroke="#8a817a", width=0.6)]
    ground = [rect(0, 62, 72, 10, "#9ccf6e")]
    parts = ground + tail + body + [body_patches] + paws + head + [head_patches] + ears + face
    full("PIC43", parts, "#d6ecf8")


def pic44():
    """A goldfish in a round glass bowl (65 x 72)."""
    fish = L.recolour(els("fish"), {"#00a6ed": "#ff8a1c", "#0074ba": "#d2560a"})
    bowl = [
        path("M14 14 C2 22 0 44 8 56 C14 66 51 66 57 56 C65 44 63 22 51 14 Z", fill="#e6f4fb"),
        path("M6.2 30 C3 40 4.5 50 8 56 C14 66 51 66 57 56 C60.5 50 62 40 58.8 30 Z", fill="#7cc4ec"),
        path("M6.2 30 C20 33 45 33 58.8 30 C45 28 20 28 6.2 30 Z", fill="#a7d9f4"),
        ellipse(32.5, 14, 18.5, 3.2, "#c7e6f5", ' stroke="#8fb9d0" stroke-width="1.2"'),
        path("M15 57 Q32.5 64 50 57 L50 60 Q32.5 66 15 60 Z", fill="#c9a46a"),
        circle(20, 59, 2.2, "#b38750"), circle(30, 61, 2.4, "#d6b47e"), circle(42, 60, 2.2, "#a57a45"),
        path("M46 58 Q44 50 48 44 Q46 52 50 58 Z", fill="#3f9a3a"),
        path("M49 58 Q52 49 50 41 Q54 50 52 58 Z", fill="#58b24a"),
    ]
    shine = [path("M11 26 Q9 36 12 46", stroke="#ffffff", width=2.2)]
    bubbles = [circle(38, 25, 1.6, "#ffffff", ' fill-opacity="0.9"'), circle(41, 20, 1.1, "#ffffff")]
    parts = bowl + [L.fit(fish, (2, 5.8, 29.9, 30), (16, 30, 50, 56))] + bubbles + shine
    full("PIC44", parts, "#fff6cc", 65, 72)


def pic46():
    """A jar of red jam with a cream label reading JAM."""
    jar = els("jar")
    parts = L.recolour(jar, {"#9b9b9b": "#b07a1a", "#aeddff": "#c0122c", "#bebebe": "#e2a72a"})
    parts[3] = L.set_fill(parts[3], "#ec6a7c")
    label = path("M7.5 13 H24.5 V22.5 H7.5 Z", fill="#fff4d8")
    word = text(16, 20.6, "JAM", 7, "#8a0c1c")
    content = parts[:4] + [label, word]
    cloth = [path("M0 62 H72 V72 H0 Z", fill="#f2d0d6")]
    full("PIC46", cloth + [L.fit(content, (5, 2, 27, 30), (4, 1, 68, 70))], "#fff9e8")


def pic47():
    """A mop leaning beside a bucket."""
    bucket = els("bucket")
    floor = [rect(0, 64, 72, 8, "#d9c3a0")]
    handle = [line(34, 2, 20, 54, "#a0662c", 3.2), line(34, 2, 20, 54, "#c8894a", 1.2)]
    band = [path("M14 52 L26 55 L25 59 L13 56 Z", fill="#3b6fb0")]
    strands = []
    for i in range(9):
        x0 = 14 + i * 1.4
        x1 = 4 + i * 3.6
        strands.append(path("M%g 57 Q%g 64 %g 69" % (x0, (x0 + x1) / 2 - 1, x1), stroke="#e9e6de", width=2.4))
    for i in range(5):
        x0 = 15 + i * 2.4
        x1 = 7 + i * 5.0
        strands.append(path("M%g 57 Q%g 64 %g 68" % (x0, (x0 + x1) / 2, x1), stroke="#c6c1b4", width=1.2))
    parts = floor + [L.fit(bucket, (2.2, 6, 29, 29), (26, 22, 72, 68))] + handle + strands + band
    full("PIC47", parts, "#eef6fb")


def pic48():
    """A whole orange with its leaf and a cut half showing the segments."""
    whole = els("tangerine")
    half = [circle(50, 52, 19, "#f07a12"), circle(50, 52, 16.5, "#fff0c8"), circle(50, 52, 15, "#ffa733")]
    for k in range(10):
        a = 2 * math.pi * k / 10
        half.append(line(50, 52, 50 + 15 * math.cos(a), 52 + 15 * math.sin(a), "#fff0c8", 1.3))
    half.append(circle(50, 52, 2.6, "#fff0c8"))
    parts = [L.fit(whole, (5, 2, 28, 30), (0, 0, 46, 52))] + half
    full("PIC48", parts, "#e3f1e1")


def pic49():
    """A queen: an older woman with grey hair under a large jewelled crown, in a red robe with an
    ermine collar, holding a golden orb."""
    face = els("old-woman")
    crown = els("crown")
    robe = [path("M4 72 C5 62 13 56 26 55 L46 55 C59 56 67 62 68 72 Z", fill="#b8202f"),
            path("M14 72 C17 65 23 61.5 30 61 L42 61 C49 61.5 55 65 58 72 Z", fill="#d43545")]
    ermine = [path("M10 63 C16 55.5 26 53.5 36 53.5 C46 53.5 56 55.5 62 63 C54 60.5 46 60 36 60 C26 60 18 60.5 10 63 Z",
                   fill="#ffffff")]
    ermine += [ellipse(x, y, 0.9, 1.4, "#2b2b2b") for x, y in ((18, 59.6), (27, 57.4), (36, 57), (45, 57.4), (54, 59.6))]
    orb = [circle(56, 62, 7.5, "#ffb02e"), path("M48.6 62 H63.4", stroke="#e19747", width=1.6),
           path("M56 54.5 V69.5", stroke="#e19747", width=1.6), circle(56, 62, 1.8, "#00a6ed"),
           path("M56 54.6 V49.8 M53.8 51.9 H58.2", stroke="#ffb02e", width=1.7),
           ellipse(53.3, 59, 2, 1.4, "#ffe08a"), ellipse(49.5, 66.5, 3.2, 2.4, "#ffc83d")]
    parts = robe + ermine + [L.fit(face, (2, 2, 30, 30), (15, 12, 57, 56))] + \
        [L.fit(crown, (2, 7, 30, 29.9), (11, -1, 61, 27))] + orb
    full("PIC49", parts, "#c9b3ea")


def pic52():
    """An X-ray of a person's chest: spine and ribcage."""
    body, w, h = L.icon("noto", "x-ray")
    full("PIC52", [L.fit(body, (8, 8, 120, 120), (0, 0, 72, 72), "cover")], "#0b2a4a")


def pic53():
    """A ball of blue yarn with two knitting needles stuck in it."""
    body = L.icon("fluent", "yarn")[0]
    full("PIC53", [L.fit(body, (4, 3, 27.7, 30), (0, 0, 72, 72))], "#fdeede")


def pic55():
    """A child on the grass flying a kite high in the sky."""
    kite = els("kite")
    skin, shirt, shorts, shoe = "#ffc83d", "#ff3b6b", "#3b6fb0", "#533566"
    kite_src, kite_box = (2, 2, 30, 30.2), (40, 1.5, 71, 31)
    # where the kite's lower tip lands in the picture, for the string
    ks = min((kite_box[2] - kite_box[0]) / (kite_src[2] - kite_src[0]),
             (kite_box[3] - kite_box[1]) / (kite_src[3] - kite_src[1]))
    kx = kite_box[0] + ((kite_box[2] - kite_box[0]) - (kite_src[2] - kite_src[0]) * ks) / 2 + (17.3 - kite_src[0]) * ks
    ky = kite_box[1] + ((kite_box[3] - kite_box[1]) - (kite_src[3] - kite_src[1]) * ks) / 2 + (24.6 - kite_src[1]) * ks
    hand = (33.5, 37.5)
    kid = [
        # legs and shoes
        rect(11.2, 62, 3.6, 7.4, skin), rect(18.6, 62, 3.6, 7.4, skin),
        path("M10.2 68.6 H15.6 Q16.4 71.2 14.8 71.4 H10.2 Z", fill=shoe),
        path("M17.8 68.6 H23.2 V71.4 H18.6 Q17 71.2 17.8 68.6 Z", fill=shoe),
        # the arm hanging down and the arm raised to hold the string
        path("M10.4 52.5 Q7.2 57 7.6 61.5", stroke=skin, width=3.4),
        path("M22.8 52.5 L%g %g" % hand, stroke=skin, width=3.4),
        path("M22.6 51.6 L26.8 46.8", stroke=shirt, width=4.4),
        circle(hand[0], hand[1], 2.3, skin),
        # T-shirt and shorts
        path("M9.6 50.8 Q16.7 48.2 23.8 50.8 L23.2 61 H10.2 Z", fill=shirt),
        path("M9.6 50.8 Q7.6 52 7 55.6 L10.4 56.4 Z", fill=shirt),
        path("M10.2 60.2 H23.2 L23.6 65.6 H17.4 L16.7 63.4 L16 65.6 H9.8 Z", fill=shorts),
        # the head
        L.fit(L.icon("fluent", "child")[0], (2, 2, 30, 30), (4.2, 27.4, 29.2, 52.4)),
    ]
    hills = [path("M0 56 Q20 48 40 56 T72 54 V72 H0 Z", fill="#74c043"),
             path("M0 64 Q30 58 72 64 V72 H0 Z", fill="#5aa832")]
    string = [path("M%g %g Q%g %g %g %g" % (hand[0], hand[1], (hand[0] + kx) / 2 + 3, (hand[1] + ky) / 2 + 3, kx, ky),
                   stroke="#4a4a4a", width=0.9)]
    sun = [circle(10, 10, 6, "#ffd84a")]
    parts = sun + hills + string + [L.fit(kite, kite_src, kite_box)] + kid
    full("PIC55", parts, "#8fd0f5")


# ---- 27-colour pictures -------------------------------------------------------------

REGIONS = {
    # lon/lat outlines that pick the land of each continent by where each polygon's centre lies
    "australia": [(110, -10.5), (156, -10.5), (156, -46), (110, -46)],
    "africa": [(-30, 34.5), (33, 34.5), (32.5, 30), (43.3, 12.6), (52, 12), (56, 10), (56, -36), (-30, -36)],
    "north_america": [(-170, 75), (-10, 85), (-10, 58), (-52, 50), (-60, 8), (-77.3, 7.0), (-84, 7.0),
                      (-93, 12), (-120, 30), (-170, 50)],
    "south_america": [(-77.3, 7.0), (-60, 8), (-58, 14), (-25, 10), (-50, -45), (-50, -58), (-95, -58), (-95, 5), (-84, 7.0)],
}
CENTRES = {"australia": (134, -26), "africa": (18, 2), "north_america": (-98, 50), "south_america": (-60, -22)}


MIN_PIXELS = 6      # land or lake smaller than this at tile size is a speck, not a coast


def without_specks(cells, size, least):
    """The land/sea grid with every patch of land or of enclosed sea smaller than `least` cells
    given to what surrounds it."""
    cells = list(cells)
    for value in (True, False):
        seen = [False] * len(cells)
        for start in range(len(cells)):
            if seen[start] or cells[start] != value:
                continue
            patch, todo, edge = [], [start], False
            seen[start] = True
            while todo:
                i = todo.pop()
                patch.append(i)
                x, y = i % size, i // size
                edge = edge or x in (0, size - 1) or y in (0, size - 1)
                for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                    j = ny * size + nx
                    if 0 <= nx < size and 0 <= ny < size and not seen[j] and cells[j] == value:
                        seen[j] = True
                        todo.append(j)
            if len(patch) < least and not (edge and not value):
                for i in patch:
                    cells[i] = not value
    return cells


def continent_map(name, region, size=72, margin=3, factor=4):
    polys = L.topo_polygons(os.path.join(L.NODE, "world-atlas", "countries-50m.json"))
    # rings that run round the globe (Antarctica, islands cut by the date line) have no
    # meaningful centre and belong to none of these continents
    polys = [p for p in polys if max(x for x, _ in p[0]) - min(x for x, _ in p[0]) < 180]
    chosen = [p for p in polys if L.inside(L.ring_centroid(p[0]), REGIONS[region])]
    proj = L.lambert_azimuthal(*CENTRES[region])
    rings = [[proj(lon, lat) for lon, lat in r] for p in chosen for r in p]
    xs = [x for r in rings for x, _ in r]
    ys = [y for r in rings for _, y in r]
    x0, x1, y0, y1 = min(xs), max(xs), min(ys), max(ys)
    span = size * factor - 2 * margin * factor
    s = span / max(x1 - x0, y1 - y0)
    ox = (size * factor - (x1 - x0) * s) / 2
    oy = (size * factor - (y1 - y0) * s) / 2
    sea, land = bmp8.C27["skyblue"], bmp8.C27["green"]
    img = Image.new("L", (size * factor, size * factor), 0)
    draw = ImageDraw.Draw(img)
    for r in rings:
        pts = [(ox + (x - x0) * s, oy + (y1 - y) * s) for x, y in r]
        if len(pts) >= 3:
            draw.polygon(pts, fill=255)
    # A smooth coast at tile size: blur the drawing by about a pixel of the tile, take it back to
    # land and sea at the half-way grey, then keep only land and lakes of a few pixels or more.
    img = img.filter(ImageFilter.GaussianBlur(factor * 0.9)).resize((size, size), Image.BOX)
    is_land = [v >= 128 for v in img.getdata()]
    is_land = without_specks(is_land, size, MIN_PIXELS)
    idx = [land if v else sea for v in is_land]
    bmp8.write_bmp(os.path.join(BITMAPS, name + ".bmp"), size, size, idx, bmp8.PALETTE27)


def pic40():
    """A grey factory with two chimneys and white smoke, standing on grass."""
    f = L.recolour(els("factory"), {"#d3d3d3": P("silver"), "#9b9b9b": P("grey"), "#83cbff": P("skyblue"),
                                    "#1c1c1c": P("darkgrey"), "#f8312f": P("red")})
    smoke = [circle(15, 9, 4.5, P("white")), circle(22, 6, 3.5, P("white")), circle(30, 10, 4, P("white")),
             circle(37, 6, 3.5, P("white"))]
    parts = [rect(0, 63, 72, 9, P("green"))] + smoke + [L.fit(f, (2, 4, 30, 30), (4, 10, 68, 66))]
    pal27(os.path.join(BITMAPS, "PIC40.bmp"), parts, P("skyblue"))


def pic42():
    """A red drum with two drumsticks (65 x 72)."""
    d = L.recolour(els("drum"), {"#ca0b4a": P("red"), "#d3d3d3": P("silver"), "#ffb02e": P("gold"),
                                 "#ffe5d9": P("cream"), "#f3c07b": P("tan"), "#f3ad61": P("brown")})
    pal27(os.path.join(BITMAPS, "PIC42.bmp"), [L.fit(d, (2, 2, 30, 30.1), (-3, 1, 68, 71))],
          P("paleyellow"), 65, 72)


def pic45():
    """A pair of glasses: a dark frame and pale green lenses with a gleam."""
    g = L.recolour(els("glasses"), {"#533566": P("navy"), "#83cbff": P("moneygreen"), "#fff": P("white")})
    pal27(os.path.join(BITMAPS, "PIC45.bmp"), [L.fit(g, (2, 10, 30, 21), (1, 17, 71, 55))], P("paleyellow"))


def pic50():
    """A carpenter's hand saw."""
    s = L.recolour(els("carpentry-saw"), {"#b4acbc": P("silver"), "#7d4533": P("brown")})
    teeth_edge = L.recolour(pick(els("carpentry-saw"), [0]), {}, default=P("darkgrey"))
    parts = [L.fit(teeth_edge, (3.2, 1.9, 29.5, 30.1), (1, 0, 71, 71)),
             L.fit(s, (3.2, 1.9, 29.5, 30.1), (3, 2, 70, 70))]
    pal27(os.path.join(BITMAPS, "PIC50.bmp"), parts, P("paleyellow"))


def pic51():
    """A red umbrella, open."""
    u = L.recolour(els("umbrella"), {"#433b6b": P("darkgrey"), "#8d65c5": P("red"), "#8c5543": P("brown")})
    pal27(os.path.join(BITMAPS, "PIC51.bmp"), [L.fit(u, (2, 2, 30, 30), (-1, 0, 73, 72))], P("skyblue"))


def pic54():
    """A zebra walking on pale green, in the flat style of the other animals: a thin dark grey
    outline, a white coat with grey shade on the far legs and under the belly, tapering stripes."""
    black, dark, white, shade = P("black"), P("darkgrey"), P("white"), P("silver")
    def outline_of(d):
        return '<path d="%s"/>' % d
    # the far legs, behind the body and in shade
    far = [outline_of(d) for d in (
        "M31 42 L36 42 L38.6 60 L33.6 60 Z",
        "M48 42 L54 42 L51.4 60 L46.4 60 Z",
    )]
    # body, neck, ears and the near legs
    near = [outline_of(d) for d in (
        "M24 25 C31 21 52 21 60 24 C66 27 67 39 62 44 C56 48 31 48 25 45 C20 42 19 29 24 25 Z",
        "M20 41 C19 33 15 24 10.5 16 L19 8.5 C23.5 14.5 28 20.5 33 26 Z",
        "M13.2 9.5 L12.6 2.2 L17.6 7.2 Z",
        "M16.6 8.6 L19.2 2.4 L20.6 9.6 Z",
        "M20.5 40 L26.5 41 L26 60 L21.2 60 Z",
        "M56.5 39 L62.5 39 L63 60 L58 60 Z",
    )]
    # the long head, pointing down to the muzzle
    near.append('<ellipse rx="5.2" ry="11.5" transform="translate(11 17.5) rotate(28)"/>')
    def layer(shapes, coat, clip_id):
        joined = "".join(shapes)
        return ['<defs><clipPath id="%s">%s</clipPath></defs>' % (clip_id, joined),
                '<g fill="%s" stroke="%s" stroke-width="1.5" stroke-linejoin="round">%s</g>' % (dark, dark, joined),
                '<g fill="%s">%s</g>' % (coat, joined)]
    def band(x, top, bottom, bend, top_w, bottom_w):
        """A stripe from the back down the flank, narrowing as it goes."""
        mid = x + 2 * bend
        return path("M%g %g Q%g %g %g %g L%g %g Q%g %g %g %g Z" % (
            x - top_w / 2, top, mid - (top_w + bottom_w) / 4, (top + bottom) / 2, x + bend - bottom_w / 2, bottom,
            x + bend + bottom_w / 2, bottom, mid + (top_w + bottom_w) / 4, (top + bottom) / 2, x + top_w / 2, top), dark)
    body_bands = [band(x, 19, 47, bend, 4.6, 1.6) for x, bend in [(30, -2), (39.5, -0.5), (49, 1), (57.5, 2)]]
    neck_bands = []
    for t in (0.42, 0.82):           # across the neck
        cx, cy = 14 + 16 * t, 13 + 21 * t
        neck_bands.append(line(cx - 9, cy + 7.2, cx + 9, cy - 7.2, dark, 3.2))
    leg_bands = [line(18, y, 66, y - 1, dark, 2.6) for y in (50.5, 55.5)]
    belly = ellipse(43, 47, 20, 3.2, shade)
    far_layer = layer(far, shade, "zebrafar") + ['<g clip-path="url(#zebrafar)">%s</g>' % "".join(leg_bands)]
    near_layer = layer(near, white, "zebra") + [
        '<g clip-path="url(#zebra)">%s</g>' % "".join([belly] + body_bands + neck_bands + leg_bands)]
    face = [ellipse(0, 0, 4.2, 3.7, dark, ' transform="translate(6.4 26.2) rotate(28)"'),
            circle(11.6, 14.6, 1.5, black)]
    mane = [path("M12 7.5 C18 11.5 25 18 32.5 25", stroke=dark, width=3.6)]
    tail = [path("M63 29 Q67.5 36 67 47", stroke=dark, width=1.5), ellipse(67, 49, 2, 3.4, dark)]
    hooves = [rect(x, 58.5, 5.8, 4.6, dark, 0.8) for x in (20.7, 33.2, 45.9, 57.6)]
    grass = [rect(0, 62, 72, 10, P("green"))]
    parts = grass + tail + far_layer + near_layer + mane + face + hooves
    pal27(os.path.join(BITMAPS, "PIC54.bmp"), parts, P("moneygreen"))


def pic56():
    """The numeral nine, in the Math set's serif face inside a white disc, on light blue."""
    parts = [circle(36, 36, 31, P("white")),
             text(36, 58, "9", 62, P("black"), family="Liberation Serif")]
    pal27(os.path.join(BITMAPS, "PIC56.bmp"), parts, P("skyblue"))


def pic57():
    """A table lamp, switched on, its warm light on a soft wall."""
    parts = [
        circle(36, 30, 33, P("paleyellow")),
        rect(0, 62, 72, 10, P("brown")),
        ellipse(36, 62.5, 20, 2.6, P("tan")),
        path("M27 62 Q21 53 29 45 H43 Q51 53 45 62 Z", fill=P("teal")),
        path("M30 50 Q29 54 31 58", stroke=P("moneygreen"), width=1.6),
        rect(33.5, 35, 5, 11, P("silver")),
        ellipse(36, 38, 9, 4.5, P("cream")),
        circle(36, 37.5, 4.5, P("white")),
        path("M22 9 H50 L60 35 H12 Z", fill=P("gold")),
        path("M12.5 33 H59.5 L60.5 36 H11.5 Z", fill=P("orange")),
        path("M22 9 H50 L50.8 11 H21.2 Z", fill=P("orange")),
    ]
    pal27(os.path.join(BITMAPS, "PIC57.bmp"), parts, P("tan"))


def sound():
    """The Sounds tile face: one purple eighth note on yellow (61 x 61)."""
    purple = P("purple")
    note = [
        # the head, a filled oval tilted up to the right
        ellipse(0, 0, 11.5, 8, purple, ' transform="translate(22.5 45.5) rotate(-24)"'),
        # the stem, rising from the right of the head
        rect(30.2, 6, 4.4, 40, purple),
        # one flag, sweeping out from the top of the stem and curling down
        path("M30.2 6 H34.6 C35.2 13 39.5 16.5 44 21 C49.5 26.5 50.5 35 46 43.5 "
             "C46.5 35.5 44 30.5 39.5 27.5 C37.5 26.2 35.8 25.6 34.6 25.4 Z", fill=purple),
    ]
    pal27(os.path.join(BITMAPS, "SOUND.bmp"), note, P("yellow"), 61, 61)


def speaker(lines):
    s = els("speaker-high-volume")
    body = L.recolour(pick(s, [1, 2]), {"#b4acbc": P("darkgrey"), "#cdc4d6": P("medgrey")})
    waves = L.recolour(pick(s, [0]), {}, default=P("navy")) if lines else []
    return L.fit(body + waves, (2, 5, 30, 27), (1, 6, 71, 66))


def window_pictures():
    pal27(os.path.join(WINDOW, "imgSound0.bmp"), [speaker(True)], P("cyan"))
    pal27(os.path.join(WINDOW, "imgSound1.bmp"), [speaker(False)], P("paleyellow"))
    pal27(os.path.join(WINDOW, "imgStrategy0.bmp"), [text(36, 47, "A=A", 31, P("black"))], P("magenta"))
    apple = L.recolour(els("red-apple"), {"#00d26a": P("green"), "#f8312f": P("red")})
    pal27(os.path.join(WINDOW, "imgStrategy1.bmp"),
          [text(1, 46, "A=", 28, P("black"), anchor="start"), L.fit(apple, (2, 2, 30, 30), (45, 20, 71, 48))],
          P("lime"))
    m = L.recolour(els("magnifying-glass-tilted-left"), {"#00a6ed": P("skyblue"), "#fff": P("white"),
                                                         "#533566": P("navy")})
    pal27(os.path.join(WINDOW, "imgPreview7.bmp"), [L.fit(m, (2, 2, 29.8, 29.9), (2, 2, 70, 70))], P("pink"))


def main():
    os.makedirs(BITMAPS, exist_ok=True)
    os.makedirs(WINDOW, exist_ok=True)
    for f in (pic31, pic32, pic33, pic34, pic39, pic41, pic43, pic44, pic46, pic47, pic48, pic49,
              pic52, pic53, pic55):
        f()
    for name, region in (("PIC35", "australia"), ("PIC36", "africa"), ("PIC37", "north_america"),
                         ("PIC38", "south_america")):
        continent_map(name, region)
    for f in (pic40, pic42, pic45, pic50, pic51, pic54, pic56, pic57, sound, window_pictures):
        f()


if __name__ == "__main__":
    main()
