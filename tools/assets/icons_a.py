#!/usr/bin/python3
"""Pictures PIC1 to PIC30, the dancing pears FUNPEAR1 to FUNPEAR4, the help pop-up's pears
and the program icon.

Pictures on the 160-colour palette are rendered full colour at their exact size into
tools/assets/work/rgb160/NAME.png (palette160.py makes their bitmaps); the two pictures on
the 27-colour palette (PIC12 bananas, PIC26 ringed planet) are drawn in palette colours
without anti-aliasing and written straight to assets/bitmaps. The pop-up's pears go to
work/window160/ for palette160.py; the icon files go to assets/window/.

Run from the repository root:  /usr/bin/python3 tools/assets/icons_a.py
"""
import math
import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lib_icons as L  # noqa: E402
from lib_icons import bmp8  # noqa: E402
from PIL import Image  # noqa: E402

F = "fluent-emoji-flat"
WINDOW160 = os.path.join(L.WORK, "window160")

# Grounds shared by several pictures.
SKY = (198, 228, 250)
GRASS = (110, 190, 70)
GRASS_DARK = (80, 160, 55)
ROAD = (120, 120, 126)


def body(name):
    return L.icon_body(F, name)


def box(name):
    return L.icon_box(F, name)


def fit(name, x, y, w, h, b=None, **kw):
    """The icon `name` (or its edited body b) fitted into the rectangle."""
    return L.place_fit(b if b is not None else body(name), box(name), x, y, w, h, **kw)


def rect(x, y, w, h, fill, rx=0, extra=""):
    return '<rect x="%.2f" y="%.2f" width="%.2f" height="%.2f" rx="%.2f" fill="%s"%s/>' % (
        x, y, w, h, rx, L.rgbhex(fill), extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%.2f" cy="%.2f" r="%.2f" fill="%s"%s/>' % (cx, cy, r, L.rgbhex(fill), extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%.2f" cy="%.2f" rx="%.2f" ry="%.2f" fill="%s"%s/>' % (cx, cy, rx, ry, L.rgbhex(fill), extra)


def path(d, fill="none", stroke=None, width=1.0, extra=""):
    s = ' stroke="%s" stroke-width="%.2f" stroke-linecap="round" stroke-linejoin="round"' % (
        L.rgbhex(stroke), width) if stroke else ""
    f = L.rgbhex(fill) if fill != "none" else "none"
    return '<path d="%s" fill="%s"%s%s/>' % (d, f, s, extra)


def star_points(cx, cy, r_out, r_in=None, points=5, turn=-90.0):
    r_in = r_in if r_in is not None else r_out * 0.42
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(turn + i * 180.0 / points)
        pts.append("%.2f,%.2f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def star(cx, cy, r, fill, extra=""):
    return '<polygon points="%s" fill="%s"%s/>' % (star_points(cx, cy, r), L.rgbhex(fill), extra)


def ground(y, colour=GRASS, w=72, h=72):
    return rect(-1, y, w + 2, h - y + 1, colour)


def render160(name, parts, background, w=72, h=72):
    img = L.render_svg(L.svg_doc(w, h, parts, background=background), w, h, background=background)
    L.save_rgb160(name, img)
    return img


# ------------------------------------------------------------------ Level One

def pic1():  # tractor-trailer truck on a road
    parts = [ground(56, ROAD),
             rect(-1, 55, 74, 2, (90, 90, 96))]
    parts += [rect(x, 65, 7, 1.6, (250, 250, 250)) for x in (2, 20, 38, 56)]
    parts.append(fit("articulated-lorry", 0, 6, 72, 56, align="bottom"))
    return render160("PIC1", parts, SKY)


def pic2():  # car on a road
    parts = [ground(56, ROAD),
             rect(-1, 55, 74, 2, (90, 90, 96))]
    parts += [rect(x, 65, 7, 1.6, (250, 250, 250)) for x in (6, 24, 42, 60)]
    parts.append(fit("automobile", 1, 8, 70, 54, align="bottom"))
    return render160("PIC2", parts, (255, 236, 200))


def pic3():  # green leafy tree
    parts = [ellipse(36, 80, 60, 20, GRASS),
             fit("deciduous-tree", 4, 2, 64, 66, align="bottom")]
    return render160("PIC3", parts, SKY)


def pic4():  # autumn tree on a green hill
    tree = body("deciduous-tree")
    crown = L.keep_paths(tree, [1])
    trunk = L.keep_paths(tree, [0])
    # the crown is filled with patches of autumn colours, then leaves are strewn over it
    cx0, cy0, cw, ch = L.content_box(tree, box("deciduous-tree"))
    s = min(60 / cw, 58 / ch)
    x0 = 36 - cw * s / 2
    y0 = 62 - ch * s
    geom = lambda b: L.place(b, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)  # noqa: E731
    crown_shape = geom(crown)
    autumn = [(230, 60, 30), (255, 170, 20), (200, 40, 40), (255, 210, 40), (240, 110, 20), (160, 70, 30)]
    rnd = random.Random(4)
    patches = []
    for gy in range(0, 64, 7):
        for gx in range(0, 72, 7):
            patches.append(circle(gx + rnd.uniform(0, 6), gy + rnd.uniform(0, 6), rnd.uniform(4, 6),
                                  autumn[rnd.randrange(len(autumn))]))
    parts = [ellipse(36, 86, 62, 30, GRASS), ellipse(10, 80, 30, 20, GRASS_DARK),
             geom(trunk),
             L.masked(crown_shape, rect(0, 0, 72, 72, (250, 140, 30)) + "".join(patches), "crown")]
    leaves = [("maple-leaf", 8, 10, 12, -20), ("maple-leaf", 50, 26, 11, 25), ("maple-leaf", 30, 4, 11, 0)]
    for name, x, y, w, rot in leaves:
        parts.append(fit(name, x, y, w, w, rotate=rot))
    parts.append(fit("fallen-leaf", 52, 60, 10, 10, rotate=40))
    parts.append(fit("maple-leaf", 8, 62, 9, 9, rotate=-50))
    return render160("PIC4", parts, SKY)


def pic5():  # hamburger
    parts = [ellipse(36, 64, 33, 5, (214, 190, 160)),
             fit("hamburger", 2, 4, 68, 62)]
    return render160("PIC5", parts, (200, 232, 255))


def pic6():  # hot dog
    parts = [fit("hot-dog", 1, 1, 70, 70)]
    return render160("PIC6", parts, (255, 246, 190))


PINK_ICING = (255, 150, 196)


def pic7():  # slice of layer cake with pink icing
    b = L.recolour(body("shortcake"), {"#ffdea7": PINK_ICING})
    parts = [ellipse(36, 64, 32, 5, (200, 210, 230)), fit("shortcake", 1, 3, 70, 64, b=b)]
    return render160("PIC7", parts, (214, 240, 255))


def pic8():  # pink ice-cream cone
    b = L.recolour(body("soft-ice-cream"), {"#ffdea7": PINK_ICING})
    parts = [fit("soft-ice-cream", 4, 1, 64, 70, b=b)]
    return render160("PIC8", parts, (200, 238, 214))


def pic9():  # storm cloud with lightning
    parts = [fit("cloud-with-lightning", 1, 2, 70, 68)]
    return render160("PIC9", parts, (206, 212, 224))


def pic10():  # rainbow over a meadow of flowers
    rb, rbox = body("rainbow"), box("rainbow")
    arc = L.content_box(rb, rbox)
    # the icon is the left half of an arch: it and its mirror image make the whole bow
    parts = [L.place(rb, arc, 0, 4, 36.6, 52),
             L.place(rb, arc, 35.4, 4, 36.6, 52, flip=True),
             ground(50, GRASS), ellipse(18, 51, 28, 5, GRASS), ellipse(56, 52, 24, 5, GRASS)]
    flowers = [("tulip", 1, 47, 16), ("sunflower", 15, 54, 17), ("hibiscus", 29, 46, 16),
               ("blossom", 42, 55, 16), ("tulip", 56, 47, 16)]
    for name, x, y, w in flowers:
        parts.append(fit(name, x, y, w, w))
    return render160("PIC10", parts, SKY)


def pic11():  # red apple
    parts = [ellipse(36, 66, 26, 4, (190, 220, 190)), fit("red-apple", 4, 2, 64, 64)]
    return render160("PIC11", parts, (220, 246, 222))


def pic12():  # a bunch of four bananas, drawn in the 27 colours
    P = bmp8.PALETTE27
    c = lambda n: P[bmp8.C27[n]]  # noqa: E731
    crisp = ' shape-rendering="crispEdges"'
    parts = []
    # each banana: a thick crescent from the stem (top right) down to a tip at the lower left;
    # four of them fan out a little about the stem, the back ones first
    for rot in (24, 8, -8, -24):
        g = ('<g transform="rotate(%.1f 58 12)">' % rot +
             path("M58,12 Q52,62 10,52 Q38,42 50,12 Z", fill=c("yellow"), stroke=c("olive"), width=1.0, extra=crisp) +
             path("M51,18 Q42,42 18,50", stroke=c("gold"), width=2.2, extra=crisp) +
             path("M11,52 L7,53", stroke=c("brown"), width=3.0, extra=crisp) +
             "</g>")
        parts.append(g)
    parts.append(path("M50,14 L60,4 L65,8 L57,17 Z", fill=c("olive"), stroke=c("brown"), width=1.0, extra=crisp))
    parts.append(rect(60, 2, 7, 5, c("brown"), extra=crisp))
    svg = L.svg_doc(72, 72, parts, background=c("skyblue"))
    img = L.render_palette_svg(svg, 72, 72, c("skyblue"))
    L.save_bmp27("PIC12", img)
    return img


def pic13():  # red-brick house with a garage
    BRICK = (186, 64, 44)
    hb = L.recolour(body("house"), {"#f3c07b": BRICK, "#00f397": GRASS})
    hbox = box("house")
    cx0, cy0, cw, ch = L.content_box(hb, hbox)
    s = 50 / cw
    hx, hy = 0, 64 - ch * s
    house = L.place(hb, (cx0, cy0, cw, ch), hx, hy, cw * s, ch * s)
    walls = L.place(L.keep_paths(hb, [0]), (cx0, cy0, cw, ch), hx, hy, cw * s, ch * s)
    mortar = []
    for i, y in enumerate(range(int(hy), 66, 4)):
        mortar.append(rect(-1, y, 74, 0.8, (236, 214, 200)))
        off = 0 if i % 2 == 0 else 3
        for x in range(off, 72, 6):
            mortar.append(rect(x, y, 0.8, 4, (236, 214, 200)))
    # garage: brick box with a flat roof and a panelled grey door
    gx, gy, gw, gh = 46, 38, 25, 26
    bricks = "".join(mortar)
    garage_mask = rect(gx, gy, gw, gh, (255, 255, 255))
    door = [rect(gx + 3, gy + 8, gw - 6, gh - 8, (214, 214, 220))]
    door += [rect(gx + 3, gy + 8 + k * 3.6, gw - 6, 0.9, (150, 150, 160)) for k in range(1, 5)]
    roof = [rect(gx - 2, gy - 3, gw + 3, 4, (90, 90, 100))]
    parts = [ground(62, GRASS),
             rect(gx, gy, gw, gh, BRICK), L.masked(garage_mask, bricks, "gbricks")] + door + roof + [
             house, L.masked(walls, bricks, "hbricks"),
             # the door, window and roof redrawn over the brickwork
             L.place(L.drop_paths(hb, [0, 4]), (cx0, cy0, cw, ch), hx, hy, cw * s, ch * s),
             rect(-1, 64, 74, 9, GRASS)]
    return render160("PIC13", parts, SKY)


def pic14():  # thatched hut
    hb, hbox = body("hut"), box("hut")
    cx0, cy0, cw, ch = L.content_box(hb, hbox)
    s = min(66 / cw, 62 / ch)
    x0, y0 = 36 - cw * s / 2, 66 - ch * s
    geom = lambda b: L.place(b, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)  # noqa: E731
    roof = geom(L.keep_paths(hb, [1]))
    straw = []
    for i, x in enumerate(range(-4, 78, 3)):
        straw.append(path("M%d,%d L%d,%d" % (x, 0, x - 6 + (i % 3), 70), stroke=(196, 140, 60), width=0.9))
    for y in (20, 30, 40):
        straw.append(path("M0,%d Q36,%d 72,%d" % (y, y - 6, y), stroke=(176, 120, 50), width=0.9))
    parts = [ground(60, (214, 190, 120)), ellipse(36, 70, 44, 10, GRASS),
             geom(hb), L.masked(roof, "".join(straw), "thatch")]
    return render160("PIC14", parts, SKY)


def pic15():  # football, bat and baseball
    bat = ('<g transform="rotate(-38 36 40)">' +
           path("M12,36.5 L20,36 C34,35 50,33.5 64,33 C67,33 68,36 68,38 C68,40 67,43 64,43 "
                "C50,42.5 34,41 20,40 L12,39.5 Z", fill=(214, 160, 92)) +
           path("M22,37.2 C36,36.2 50,35 64,34.6", stroke=(236, 196, 130), width=1.2) +
           rect(7, 35.5, 13, 5, (40, 40, 48), rx=1.5) +
           rect(4.5, 34.3, 3.5, 7.4, (40, 40, 48), rx=1.2) +
           "</g>")
    parts = [bat,
             fit("american-football", 1, 2, 36, 36, rotate=10),
             fit("baseball", 40, 38, 31, 31)]
    return render160("PIC15", parts, (204, 236, 176))


def pic16():  # red wagon, drawn
    RED, DARK = (214, 36, 36), (150, 20, 24)
    parts = [ground(60, GRASS),
             # handle: a bar from the front axle rising to a T-grip
             path("M46,50 L66,20", stroke=(60, 60, 70), width=2.6),
             path("M61,17 L71,23", stroke=(60, 60, 70), width=3.4),
             # the box
             path("M4,28 L56,28 L52,52 L8,52 Z", fill=RED),
             path("M4,28 L56,28 L55.2,32 L4.8,32 Z", fill=(240, 90, 80)),
             path("M8,48 L52,48 L52,52 L8,52 Z", fill=DARK),
             rect(14, 35, 32, 3, (240, 240, 240)),
             # wheels
             circle(15, 55, 8.5, (34, 34, 40)), circle(15, 55, 3.6, (190, 190, 196)), circle(15, 55, 1.4, (90, 90, 96)),
             circle(45, 55, 8.5, (34, 34, 40)), circle(45, 55, 3.6, (190, 190, 196)), circle(45, 55, 1.4, (90, 90, 96))]
    return render160("PIC16", parts, SKY)


def pic17():  # biplane seen from the side, drawn
    RED, DARK, WING, WING_D = (214, 40, 40), (150, 24, 24), (255, 196, 30), (214, 150, 10)
    parts = [ellipse(14, 58, 12, 5, (255, 255, 255)), ellipse(22, 56, 9, 6, (255, 255, 255)),
             ellipse(60, 14, 10, 4, (255, 255, 255)),
             # struts between the wings
             path("M22,20 L24,44 M40,20 L38,44", stroke=(90, 60, 40), width=1.6),
             # upper wing
             rect(10, 16, 40, 5, WING, rx=2.5), rect(10, 19, 40, 2, WING_D, rx=1),
             # fuselage, tapering to the tail
             path("M8,30 C8,26 14,25 20,25 L46,27 C54,28 62,30 64,32 L62,36 C56,38 48,40 40,41 "
                  "L20,41 C14,41 8,38 8,34 Z", fill=RED),
             path("M20,37 L60,35 L62,36 C56,38 48,40 40,41 L20,41 C14,41 10,39 9,37 Z", fill=DARK),
             # tail fin and tailplane
             path("M54,30 L60,16 L66,16 L64,32 Z", fill=RED),
             path("M52,34 L70,33 L70,36 L54,37 Z", fill=WING),
             # cockpit and pilot
             circle(33, 24, 3.6, (110, 70, 40)), rect(29.4, 22.8, 7.2, 2, (60, 60, 70)),
             path("M27,26 L39,26.6 L38,28 L28,28 Z", fill=(50, 50, 60)),
             # lower wing
             rect(12, 41, 36, 5, WING, rx=2.5), rect(12, 44, 36, 2, WING_D, rx=1),
             # undercarriage
             path("M20,46 L17,54 M28,46 L21,54", stroke=(60, 60, 70), width=1.4),
             circle(18, 56, 4.5, (34, 34, 40)), circle(18, 56, 1.6, (180, 180, 186)),
             # nose and propeller
             rect(5, 28, 4, 10, (80, 80, 90), rx=1.5),
             ellipse(4.5, 33, 2, 14, (120, 90, 60)), circle(4.5, 33, 2, (60, 60, 70))]
    return render160("PIC17", parts, SKY)


def pic18():  # cowboy riding a galloping horse
    hb, hbox = body("horse-racing"), box("horse-racing")
    # the horse alone (the jockey's paths dropped), its saddle cloth tan and its bridle leather
    hb = L.recolour(L.keep_paths(hb, [1, 2, 3, 4, 5, 6]), {"#00d26a": (200, 150, 80)})
    SKIN, SKIN_D, SHIRT, SHIRT_D = (240, 176, 126), (200, 130, 90), (210, 40, 40), (150, 26, 30)
    JEANS, JEANS_D, BOOT, LEATHER = (62, 96, 178), (40, 64, 130), (44, 32, 28), (70, 42, 24)
    hat = L.keep_paths(body("cowboy-hat-face"), [0, 4, 5])
    hat = L.recolour(hat, {"#6d4534": (150, 92, 40), "#8c5543": (186, 124, 60), "#a56953": (90, 50, 24)})
    hatbox = L.content_box(hat, box("cowboy-hat-face"))
    # the horse's 28 x 28 units drawn 2 pixels each; its back (the saddle) is at about (38, 32)
    cx0, cy0, cw, ch = L.content_box(hb, hbox)
    s, x0, y0 = 2.0, 8.0, 15.0
    horse = L.place(hb, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)
    dust = (214, 186, 130)
    parts = [ground(62, (232, 206, 150)),
             # dust thrown up behind the hind hooves, and lines of speed
             ellipse(58, 66, 6, 3.5, dust), ellipse(65, 63, 5, 3, dust), ellipse(68, 68, 4.5, 3, dust),
             path("M58,24 H70 M60,31 H70 M57,38 H69", stroke=(255, 255, 255), width=1.6),
             horse,
             # the rider's leg down the horse's side: thigh, shin, boot in the stirrup
             path("M41,35 L33,41 L35,48", stroke=JEANS, width=6),
             path("M33,41 L35,48", stroke=JEANS_D, width=2.2, extra=' transform="translate(1.8 0)"'),
             path("M31,48 H39 C40,48 40,53 38,53 H29 C28,53 28,50 31,48 Z", fill=BOOT),
             path("M30,54 H39", stroke=(60, 60, 66), width=1.4),
             # body, leaning forward a little
             path("M35,20 C39,18 44,19 45,22 L46,34 C43,36 38,36 35,34 Z", fill=SHIRT),
             path("M44,21 C45.5,22 46,25 46,34 C45,35 43.5,35.4 42,35.6 Z", fill=SHIRT_D),
             rect(34.5, 32, 12, 3, (90, 50, 24), rx=1),  # belt
             rect(38.5, 32.2, 3, 2.6, (250, 200, 60), rx=0.6),  # buckle
             # arm reaching forward to the reins
             path("M39,23 L33,29 L27,28", stroke=SHIRT, width=4.2),
             path("M25,28 L14,26", stroke=LEATHER, width=1.1),  # reins to the bridle
             circle(26, 28, 2.2, SKIN),
             # neck scarf
             path("M35.5,19 L44,19 L39,24 Z", fill=(255, 200, 40)),
             # head in profile, facing the way they ride
             circle(39.5, 14, 5, SKIN),
             path("M35,12.5 L32.6,15.5 L35.2,16.4 Z", fill=SKIN),
             path("M35.8,17.4 C37,18.3 38.5,18.2 39.4,17.4", stroke=(150, 60, 50), width=0.9),
             circle(37, 13.4, 1.0, (30, 24, 24)),
             circle(42.5, 14.4, 1.5, SKIN_D),  # ear
             path("M41.5,9.5 C45,9.5 46,12 45.5,16 L43.5,16 C43.5,13 43,11 41.5,10.5 Z", fill=(110, 64, 30)),  # hair
             ]
    hw = 22.0
    hh = hw * hatbox[3] / hatbox[2]
    parts.append(L.place(hat, hatbox, 40 - hw / 2, 12.2 - hh, hw, hh, rotate=-6))
    return render160("PIC18", parts, (190, 224, 250))


# ------------------------------------------------------------------ Level Two

def pic19():  # gold coin with a dollar sign
    parts = [circle(36, 37, 34, (170, 110, 10)),
             circle(35, 35, 34, (246, 186, 30)),
             circle(35, 35, 28, (226, 156, 16)),
             circle(35, 35, 26, (255, 206, 60)),
             '<text x="35" y="51" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             'font-size="44" fill="#b87808">$</text>',
             '<text x="34" y="50" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             'font-size="44" fill="#fff0a0">$</text>',
             '<text x="34.6" y="50.4" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" '
             'font-size="44" fill="#e8a410">$</text>']
    return render160("PIC19", parts, (210, 232, 255))


def pic20():  # pink piggy bank with a coin going in
    pb = L.recolour(body("pig"), {"#ff8687": (255, 150, 186), "#ff5e59": (240, 110, 150), "#fbb8ab": (255, 196, 214)})
    cx0, cy0, cw, ch = L.content_box(pb, box("pig"))
    s = 68 / cw
    x0, y0 = 2, 68 - ch * s
    parts = [ellipse(36, 68, 30, 3, (200, 200, 220)),
             L.place(pb, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s),
             rect(32, y0 + 5.5, 14, 3, (110, 40, 70), rx=1.5),
             # the coin, half-way into the slot
             rect(33, y0 - 14, 12, 20.5, (226, 160, 20), rx=5.5),
             rect(35, y0 - 12, 8, 17, (255, 210, 70), rx=4),
             rect(30, y0 + 5.5, 18, 1.5, (255, 150, 186))]
    return render160("PIC20", parts, (214, 236, 255))


def pic21():  # wild brown bear reared up on its hind legs, in a forest
    FUR, SHADE, DEEP, MUZZLE = (112, 70, 42), (82, 50, 30), (58, 34, 20), (156, 112, 74)
    CLAW, NOSE = (240, 232, 210), (26, 20, 18)
    parts = [
        # the forest behind: a dark row of far firs, then the near trees at either side
        path("M-1,44 L4,30 L9,40 L14,26 L20,40 L26,30 L32,42 L38,28 L46,42 L52,26 L58,40 L64,28 L73,42 V56 H-1 Z",
             fill=(58, 120, 70)),
        fit("evergreen-tree", -6, 4, 22, 56, align="bottom"),
        fit("evergreen-tree", 52, 0, 24, 60, align="bottom"),
        ground(58, (112, 172, 80)),
        ellipse(38, 68, 20, 3, (86, 140, 60)),
        # far hind leg and far fore leg, in shadow
        path("M44,40 C54,42 58,50 56,58 L55,66 H46 L46,56 Z", fill=SHADE),
        path("M44,65.6 H57 C58.5,65.6 58.5,69.4 56.5,69.4 H43 C41,69.4 41.4,65.6 44,65.6 Z", fill=DEEP),
        path("M34,25 C28,26 20,27 11,28", stroke=SHADE, width=7),
        ellipse(10, 28.5, 4, 3.6, DEEP),
        # the heavy body, with the shoulder hump behind the head
        path("M21,19 C24,12 34,7 43,11 C51,15 55,26 55,37 C55,47 49,53 39,53 C30,53 24,48 23,40 "
             "C22,33 20,26 21,19 Z", fill=FUR),
        path("M49,17 C53,23 55,30 55,37 C55,46 50,52 42,53 C47,48 50,41 50,33 C50,27 49,21 49,17 Z", fill=SHADE),
        # near hind leg and foot
        path("M32,40 C43,39 49,48 46,57 L44,66 H33 L34,56 Z", fill=FUR),
        path("M29,46 C34,41 42,40 47,46", stroke=SHADE, width=1.4),
        path("M30,64.6 H46 C47.5,64.6 47.5,68.6 45.5,68.6 H29 C27,68.6 27.4,64.6 30,64.6 Z", fill=SHADE),
        # near fore leg reaching forward
        path("M32,29 C27,33 20,36 12,38", stroke=FUR, width=7.5),
        ellipse(11, 38.5, 4.2, 3.8, SHADE),
        # the head: a long snout, small round ears
        circle(31, 8.5, 2.8, FUR), circle(31, 8.8, 1.3, DEEP),
        ellipse(27, 15.5, 8, 7, FUR),
        path("M24,11.5 C18,11.5 12,13.5 9.5,16.5 C8.5,18.5 9.5,21.5 12.5,21.8 L25,22 Z", fill=MUZZLE),
        ellipse(10, 17.2, 2.3, 1.9, NOSE),
        path("M12,20.6 C14.5,21.4 17,21.4 19.5,20.8", stroke=DEEP, width=0.9),
        circle(22.5, 13.2, 1.15, NOSE),
        path("M20.6,11.6 L24,11", stroke=DEEP, width=0.8),
    ]
    # long pale claws: hooked down from the fore paws, forward from the front of each foot
    for px, py in ((11, 38.5), (10, 28.5)):
        for k in range(3):
            parts.append(path("M%.1f,%.1f q-1.8,0.8 -2.2,3.4" % (px - 3.4 + k * 2.0, py + 2.2 + k * 0.6),
                              stroke=CLAW, width=1.3))
    for fx, fy in ((29, 66.6), (43, 67.4)):
        for k in range(3):
            parts.append(path("M%.1f,%.1f l-3,0.6" % (fx + k * 0.3, fy - 1.4 + k * 1.2), stroke=CLAW, width=1.1))
    return render160("PIC21", parts, (212, 234, 222))


def pic22():  # head of a spotted big cat (a leopard)
    tb = body("tiger-face")
    els = L.elements(tb)
    d = L.path_d(els[5])
    subs = L.split_subpaths(d)
    # the stripes are the first four subpaths of the dark path; eyes, nose and mouth stay
    keep = L.join_subpaths(subs[4:])
    tb = L.map_paths(tb, lambda i, e: e.replace(d, keep) if i == 5 else e)
    # the muzzle in the fur's own pale cream, so that it reads as fur and not as a white mask
    tb = L.recolour(tb, {"#ff822d": (240, 180, 50), "#ff6723": (200, 120, 40), "#e1d8ec": (246, 214, 150),
                         "#f3eef8": (252, 232, 188), "#cdc4d6": (214, 160, 84)})
    cx0, cy0, cw, ch = L.content_box(tb, box("tiger-face"))
    s = min(70 / cw, 68 / ch)
    x0, y0 = 36 - cw * s / 2, 36 - ch * s / 2
    face = L.place(tb, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)
    fur = L.place(L.keep_paths(tb, [0]), (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)
    rnd = random.Random(22)
    spots = []
    for cx, cy in [(10, 30), (17, 19), (27, 12), (45, 12), (55, 19), (62, 30), (8, 44), (64, 44),
                   (14, 54), (58, 54), (36, 8), (28, 24), (44, 24), (19, 37), (53, 37)]:
        for k in range(3):
            a = rnd.uniform(0, 2 * math.pi)
            spots.append(circle(cx + 2.2 * math.cos(a), cy + 2.2 * math.sin(a), 1.3 + rnd.random() * 0.5, (80, 46, 20)))
    parts = [face, L.masked(fur, "".join(spots), "spots"),
             L.place(L.drop_paths(tb, [0, 1]), (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)]
    return render160("PIC22", parts, (200, 232, 190))


def blanket_star(x, y, w, h, colour, trim, star_colour, rot=0):
    cx, cy = x + w / 2, y + h / 2
    return ('<g transform="rotate(%.1f %.2f %.2f)">' % (rot, cx, cy) +
            rect(x, y, w, h, colour, rx=3) + rect(x, y + h - 2.5, w, 2.5, trim, rx=1) +
            star(cx, cy - 1, min(w, h) * 0.36, star_colour) + "</g>")


def pic23():  # donkey in a blanket with a star
    db, dbox = body("donkey"), box("donkey")
    cx0, cy0, cw, ch = L.content_box(db, dbox)
    s = min(70 / cw, 66 / ch)
    x0, y0 = 36 - cw * s / 2, 36 - ch * s / 2
    don = L.place(db, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)
    parts = [ground(62, GRASS), don, blanket_star(22, 26, 24, 16, (40, 80, 200), (250, 250, 250), (255, 255, 255), rot=-8)]
    return render160("PIC23", parts, SKY)


def pic24():  # elephant in a blanket with a star
    eb, ebox = body("elephant"), box("elephant")
    cx0, cy0, cw, ch = L.content_box(eb, ebox)
    s = min(70 / cw, 64 / ch)
    x0, y0 = 36 - cw * s / 2, 66 - ch * s
    ele = L.place(eb, (cx0, cy0, cw, ch), x0, y0, cw * s, ch * s)
    parts = [ground(62, GRASS), ele, blanket_star(34, 20, 28, 22, (210, 30, 40), (40, 60, 180), (255, 255, 255))]
    return render160("PIC24", parts, SKY)


def night_stars(seed, n, colour=(255, 255, 255)):
    rnd = random.Random(seed)
    return [rect(rnd.randrange(0, 72), rnd.randrange(0, 72), 1, 1, colour) for _ in range(n)]


def pic25():  # the Earth
    parts = night_stars(25, 18) + [fit("globe-showing-americas", 2, 2, 68, 68)]
    return render160("PIC25", parts, (14, 20, 60))


def pic26():  # dark red ringed planet, drawn in the 27 colours
    P = bmp8.PALETTE27
    c = lambda n: P[bmp8.C27[n]]  # noqa: E731
    pb = L.recolour(body("ringed-planet"), {"#ff944c": c("maroon"), "#fbb8ab": c("red"), "#fcd53f": c("tan")})
    pb = pb.replace("<path", '<path shape-rendering="crispEdges"')
    stars = []
    rnd = random.Random(26)
    for _ in range(16):
        stars.append(rect(rnd.randrange(0, 72), rnd.randrange(0, 72), 1, 1, c("white")))
    svg = L.svg_doc(72, 72, stars + [fit("ringed-planet", 1, 1, 70, 70, b=pb)], background=c("black"))
    img = L.render_palette_svg(svg, 72, 72, c("black"))
    L.save_bmp27("PIC26", img)
    return img


ROSE_RED, ROSE_DEEP, ROSE_DARK, ROSE_LIGHT = (248, 49, 47), (202, 11, 74), (138, 12, 28), (252, 139, 130)
LEAF, LEAF_DARK, STEM = (108, 191, 70), (68, 145, 27), (68, 145, 27)


def rose_leaf(x, y, length, angle):
    """A pointed rose leaflet from its stalk at (x, y), with a darker half and midrib."""
    w = length * 0.42
    d = "M0 0 Q%.2f %.2f %.2f 0 Q%.2f %.2f 0 0 Z" % (length * 0.5, -w, length, length * 0.5, w)
    half = "M0 0 L%.2f 0 Q%.2f %.2f 0 0 Z" % (length, length * 0.5, w)
    return ('<g transform="translate(%.2f %.2f) rotate(%.1f)">%s%s%s</g>'
            % (x, y, angle, path(d, LEAF), path(half, LEAF_DARK),
               path("M0.5 0 L%.2f 0" % (length * 0.8), stroke=LEAF_DARK, width=0.8)))


def pic27():  # red rose: a spiralled bloom on a thorny stem with leaves
    parts = []
    # stem, curving a little, with thorns pointing up and out on alternate sides
    parts.append(path("M36 42 C38 52 33 59 35 71", stroke=STEM, width=3.4))
    for tx, ty, side in ((37.2, 49, 1), (34.4, 57.5, -1), (34.6, 66, 1)):
        parts.append(path("M%.2f %.2f L%.2f %.2f L%.2f %.2f Z" % (tx, ty - 1.8, tx + side * 4.2, ty - 3.6, tx, ty + 1.0),
                          STEM))
    # two leaf stalks, each with three leaflets
    parts.append(path("M35.8 54 Q27 52 19 47", stroke=STEM, width=1.6))
    parts += [rose_leaf(19, 47, 14, 205), rose_leaf(27, 51.5, 10, 125), rose_leaf(25.5, 50.5, 10, 255)]
    parts.append(path("M35 62 Q44 60 52 55", stroke=STEM, width=1.6))
    parts += [rose_leaf(52, 55, 14, -25), rose_leaf(44.5, 60, 10, 55), rose_leaf(46, 59, 10, -75)]
    # sepals under the bloom
    for ang in (-160, -20, 75, 105):
        parts.append('<g transform="translate(36 39) rotate(%d)">%s</g>'
                     % (ang, path("M0 -2.2 Q7 -2.2 11 0 Q7 2.2 0 2.2 Z", LEAF_DARK)))
    # the bloom: a scalloped ring of outer petals, a rounded cup, and the petals spiralling in
    cx, cy = 36, 21
    for ang in range(0, 360, 60):
        a = math.radians(ang + 30)
        parts.append(circle(cx + 13 * math.cos(a), cy + 11.5 * math.sin(a), 10, ROSE_DEEP))
    parts.append(ellipse(cx, cy, 19, 16.5, ROSE_RED))
    # the near petals fold down over the cup, darker below their rims
    parts.append(path("M17 22 Q20 37 36 38.5 Q52 37 55 22 Q47 30 36 30 Q25 30 17 22 Z", ROSE_DEEP))
    parts.append(path("M19 23 Q27 29.5 36 29.5 Q45 29.5 53 23", stroke=ROSE_RED, width=1.4))
    # the inner petals wrap round a tight bud: each a curved band, wider further out, its ends
    # tucked under the next, turning a little further round each time
    for r, start, sweep, w in ((12.5, 150, 200, 2.0), (9.5, -20, 190, 1.8), (6.5, 170, 180, 1.6), (3.6, 10, 200, 1.4)):
        pts = []
        for i in range(41):
            a = math.radians(start + sweep * i / 40)
            pts.append("%.2f %.2f" % (cx + r * math.cos(a), cy - 1 + r * 0.78 * math.sin(a)))
        parts.append(path("M" + " L".join(pts), stroke=ROSE_DARK, width=w))
    parts.append(circle(cx + 0.5, cy - 1.5, 1.6, ROSE_DARK))
    parts.append(path("M25 10.5 Q33 5.5 43 8", stroke=ROSE_LIGHT, width=1.5))
    parts.append(path("M47 12 Q51 16 50.5 21", stroke=ROSE_LIGHT, width=1.2))
    return render160("PIC27", parts, (255, 246, 214))


def pic28():  # pink flower with stem and leaf
    parts = [fit("tulip", 6, 2, 60, 68)]
    return render160("PIC28", parts, (214, 236, 255))


def pic29():  # a bunch of carrots
    cb, cbox = body("carrot"), box("carrot")
    cx0, cy0, cw, ch = L.content_box(cb, cbox)
    parts = []
    # each carrot is turned tip-down, slimmed, then fanned out about the tips' meeting point
    for fan, dx in ((-24, -4), (24, 4), (0, 0)):
        inner = L.place(cb, (cx0, cy0, cw, ch), -22, -60, 44, 44 * ch / cw)
        parts.append('<g transform="translate(%.1f 70) rotate(%.1f) scale(0.78 1) rotate(-45 0 -38)">%s</g>'
                     % (36 + dx, fan, inner))
    return render160("PIC29", parts, (255, 244, 214))


def pic30():  # pea pod and loose peas, 65 x 72
    parts = [fit("pea-pod", 1, 1, 63, 54)]
    for cx, cy, r in ((14, 62, 6), (30, 65, 5.5), (46, 61, 6), (57, 67, 4.5)):
        parts += [circle(cx, cy + 1, r, (60, 130, 50)), circle(cx, cy, r, (126, 200, 80)),
                  circle(cx - r * 0.35, cy - r * 0.35, r * 0.3, (200, 240, 160))]
    return render160("PIC30", parts, (255, 246, 210), w=65, h=72)


# ------------------------------------------------------------------ the dancing pears

PEAR_BG = (255, 232, 70)
LIMB = (40, 90, 30)
CONFETTI = [(255, 90, 170), (255, 140, 200), (230, 40, 140)]


def pear_pair(raised, w=72, h=72):
    """The two pears with faces, arms and legs, drawn for a 72 x 72 frame (scaled to w x h).

    Arms held out: the outer hands reach to the edges and the inner hands hold each other
    between the pears. Arms raised: the outer hands go up to the top corners and the inner
    hands meet above the middle."""
    pb, pbox = body("pear"), box("pear")
    cx0, cy0, cw, ch = L.content_box(pb, pbox)
    pw = 27
    ph = ch * pw / cw
    py = 19
    # where the pear's outline is at shoulder height, found from the rendered shape
    probe = L.render_svg_rgba(L.svg_doc(72, 72, [L.place(pb, (cx0, cy0, cw, ch), 0, 0, pw, ph)]), 72, 72)
    sh_y = int(ph * 0.62)
    row = [x for x in range(72) if probe.getpixel((x, sh_y))[3] > 128]
    left_edge, right_edge = row[0] + 1.5, row[-1] - 0.5
    parts = []
    for i, px in enumerate((6, 39)):
        flip = i == 1
        mid_x = px + pw * (0.55 if not flip else 0.45)
        body_y = py + sh_y
        outer = -1 if i == 0 else 1
        if not flip:
            ox, ix = px + left_edge, px + right_edge     # shoulders on the outer and the inner side
        else:
            ox, ix = px + pw - left_edge, px + pw - right_edge
        # legs and shoes
        for side in (-1, 1):
            lx = mid_x + side * 4.5
            parts.append(path("M%.1f,%.1f L%.1f,%.1f" % (lx, py + ph - 4, lx, 64), stroke=LIMB, width=1.9))
            parts.append(ellipse(lx + side * 1.6, 65, 3.4, 2, (170, 40, 60)))
        if raised:
            hand_o = (ox + outer * 6, 8)
            hand_i = (ix - outer * 1.0, 8)
            parts.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (ox, body_y, ox + outer * 7, body_y - 6,
                                                                  hand_o[0], hand_o[1] + 2), stroke=LIMB, width=1.9))
            parts.append(path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (ix, body_y, ix - outer * 4, body_y - 8,
                                                                  hand_i[0], hand_i[1] + 2), stroke=LIMB, width=1.9))
        else:
            hand_o = (ox + outer * 6.5, body_y + 5)
            hand_i = (36 - outer * 2.2, body_y + 3)
            parts.append(path("M%.1f,%.1f L%.1f,%.1f" % (ox, body_y, hand_o[0], hand_o[1]), stroke=LIMB, width=1.9))
            parts.append(path("M%.1f,%.1f L%.1f,%.1f" % (ix, body_y, hand_i[0], hand_i[1]), stroke=LIMB, width=1.9))
        parts.append(circle(hand_o[0], hand_o[1], 2.4, LIMB))
        parts.append(circle(hand_i[0], hand_i[1], 2.4, LIMB))
        parts.append(L.place(pb, (cx0, cy0, cw, ch), px, py, pw, ph, flip=flip))
        # a highlight and a face
        fy = py + ph * 0.6
        parts.append(ellipse(mid_x + (-7 if not flip else 7), fy - 3, 1.9, 4.2, (236, 255, 150)))
        parts += [circle(mid_x - 4, fy, 2.3, (255, 255, 255)), circle(mid_x + 4, fy, 2.3, (255, 255, 255)),
                  circle(mid_x - 3.5, fy + 0.4, 1.3, (30, 30, 30)), circle(mid_x + 4.5, fy + 0.4, 1.3, (30, 30, 30)),
                  path("M%.1f,%.1f Q%.1f,%.1f %.1f,%.1f" % (mid_x - 4.5, fy + 5, mid_x, fy + 9.5, mid_x + 4.5, fy + 5),
                       stroke=(120, 30, 40), width=1.5),
                  ellipse(mid_x - 7.5, fy + 4, 2, 1.3, (255, 160, 150)), ellipse(mid_x + 7.5, fy + 4, 2, 1.3, (255, 160, 150))]
    if (w, h) != (72, 72):
        return ['<g transform="scale(%.5f %.5f)">%s</g>' % (w / 72.0, h / 72.0, "".join(parts))]
    return parts


def confetti(regions, seed, n):
    rnd = random.Random(seed)
    out = []
    for k in range(n):
        x0, y0, x1, y1 = regions[k % len(regions)]
        x, y = rnd.uniform(x0, x1), rnd.uniform(y0, y1)
        col = CONFETTI[rnd.randrange(len(CONFETTI))]
        rot = rnd.randrange(0, 180)
        out.append('<rect x="%.2f" y="%.2f" width="3.6" height="2.4" fill="%s" transform="rotate(%d %.2f %.2f)"/>'
                   % (x - 1.8, y - 1.2, L.rgbhex(col), rot, x, y))
    return out


def funpears():
    imgs = []
    imgs.append(render160("FUNPEAR1", pear_pair(False), PEAR_BG))
    hands = [(0, 0, 12, 16), (22, 0, 50, 14), (60, 0, 72, 16)]
    imgs.append(render160("FUNPEAR2", confetti(hands, 2, 12) + pear_pair(True), PEAR_BG))
    imgs.append(render160("FUNPEAR3", confetti([(0, 0, 72, 36)], 3, 28) + pear_pair(True), PEAR_BG))
    edges = [(0, 0, 7, 72), (65, 0, 72, 72), (0, 66, 72, 72), (0, 20, 6, 60), (66, 20, 72, 60)]
    imgs.append(render160("FUNPEAR4", confetti(edges, 4, 30) + pear_pair(True), PEAR_BG))
    return imgs


def help_pears():
    """The pop-up's picture: the pears of the first frame on grey, 61 x 61."""
    bg = (192, 192, 192)
    img = L.render_svg(L.svg_doc(61, 61, pear_pair(False, 61, 61), background=bg), 61, 61, background=bg)
    os.makedirs(WINDOW160, exist_ok=True)
    img.save(os.path.join(WINDOW160, "frmHelpImage1.png"))
    return img


# ------------------------------------------------------------------ the program icon

VGA16 = [(0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128), (0, 128, 128),
         (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0), (0, 0, 255),
         (255, 0, 255), (0, 255, 255), (255, 255, 255)]


def icon_svg(size, outline):
    """The two pears of the program icon, drawn for 32 x 32 and scaled to size; outline is
    the width of the dark green rim in pixels of the 32 x 32 drawing."""
    pb, pbox = body("pear"), box("pear")
    pear = L.recolour(L.keep_paths(pb, [1]), {"#c3ef3c": (40, 220, 40)})     # the fruit without its leaf
    cx0, cy0, cw, ch = L.content_box(pear, pbox)
    parts = []
    h = 26.0
    w = cw * h / ch
    for x, y, flip in ((0.8, 5.2, False), (31.2 - w, 3.2, True)):
        g = L.place(pear, (cx0, cy0, cw, ch), x, y, w, h, flip=flip)
        # the stem rises from the narrow top of the fruit, a leaf beside it
        top_x = x + w * (0.62 if flip else 0.38)
        lean = 1 if flip else -1
        parts.append(path("M%.2f,%.2f L%.2f,%.2f" % (top_x, y + 2.5, top_x - lean * 1.0, y - 2.2),
                          stroke=(128, 0, 0), width=1.5))
        parts.append(ellipse(top_x - lean * 3.2, y - 0.8, 3.0, 1.7, (0, 150, 0),
                             extra=' transform="rotate(%d %.2f %.2f)"' % (lean * 25, top_x - lean * 3.2, y - 0.8)))
        if outline:
            parts.append(L.fill_all(g, "#008000").replace(
                "<g transform", '<g stroke="#008000" stroke-width="%.3f" stroke-linejoin="round" transform'
                % (2 * outline * cw / w), 1))
        parts.append(g)
        hx = x + w * (0.64 if flip else 0.36)
        parts.append(ellipse(hx, y + h * 0.66, w * 0.11, h * 0.12, (255, 255, 0)))
    doc = L.svg_doc(32, 32, parts)
    return L.sized(doc, size, size)


def icon_files():
    os.makedirs(L.WINDOW, exist_ok=True)
    img = L.render_svg_rgba(icon_svg(32, 1.3), 32, 32)
    px = img.load()
    index, mask = [], []
    cache = {}
    for y in range(32):
        for x in range(32):
            r, g, b, a = px[x, y]
            if a >= 128:
                index.append(bmp8.nearest_index((r, g, b), VGA16, cache))
                mask.append(0)
            else:
                index.append(0)
                mask.append(1)
    # ICO: header, one directory entry, then a 4-bit BMP (height doubled) with its AND mask
    xor = bytearray()
    for y in range(31, -1, -1):
        row = index[y * 32:(y + 1) * 32]
        xor += bytes((row[i] << 4) | row[i + 1] for i in range(0, 32, 2))
    andm = bytearray()
    for y in range(31, -1, -1):
        bits = mask[y * 32:(y + 1) * 32]
        for i in range(0, 32, 8):
            v = 0
            for k in range(8):
                v = (v << 1) | bits[i + k]
            andm.append(v)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in VGA16)
    info = struct.pack("<IiiHHIIiiII", 40, 32, 64, 1, 4, 0, len(xor) + len(andm), 0, 0, 16, 0)
    image = info + table + bytes(xor) + bytes(andm)
    head = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", 32, 32, 16, 0, 1, 4, len(image), 22)
    with open(os.path.join(L.WINDOW, "twindle.ico"), "wb") as f:
        f.write(head + image)
    shown = Image.new("RGBA", (32, 32))
    shown.putdata([VGA16[i] + ((0,) if m else (255,)) for i, m in zip(index, mask)])
    # the icon theme takes PNGs: the 32 x 32 one is the program icon itself
    shown.save(os.path.join(L.WINDOW, "twindle-32.png"), optimize=False)
    pngs = [("icon32", shown)]
    for size in (48, 64, 128, 256):
        big = L.render_svg_rgba(icon_svg(size, 0.9), size, size)
        big.save(os.path.join(L.WINDOW, "twindle-%d.png" % size), optimize=False)
        pngs.append(("icon%d" % size, big))
    return pngs


# ------------------------------------------------------------------ main

PICTURES = [pic1, pic2, pic3, pic4, pic5, pic6, pic7, pic8, pic9, pic10, pic11, pic12, pic13, pic14, pic15,
            pic16, pic17, pic18, pic19, pic20, pic21, pic22, pic23, pic24, pic25, pic26, pic27, pic28, pic29, pic30]


def main():
    shown = []
    only = set(a.upper() for a in sys.argv[1:])
    for fn in PICTURES:
        name = fn.__name__.upper()
        if only and name not in only:
            continue
        shown.append((name, fn()))
    if not only or "FUNPEAR" in only:
        for i, im in enumerate(funpears(), 1):
            shown.append(("FUNPEAR%d" % i, im))
        shown.append(("frmHelp", help_pears()))
        for label, im in icon_files():
            if im.size[0] <= 72:
                ground = Image.new("RGBA", im.size, (255, 255, 255, 255))
                shown.append((label, Image.alpha_composite(ground, im).convert("RGB")))
    if os.environ.get("ICONS_A_PREVIEW"):
        L.contact_sheet(shown, scale=4, columns=6).save(os.environ["ICONS_A_PREVIEW"])


if __name__ == "__main__":
    main()
