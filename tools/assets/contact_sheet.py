#!/usr/bin/python3
"""Draws docs/assets.png: every built-in picture at twice its size with its name and subject,
grouped by image set. A picture not made yet shows as an empty frame marked "missing"."""
from pathlib import Path

from PIL import Image, ImageDraw, ImageFont

ROOT = Path(__file__).resolve().parents[2]
BITMAPS = ROOT / "assets" / "bitmaps"
WINDOW = ROOT / "assets" / "window"
OUT = ROOT / "docs" / "assets.png"

FONT_DIR = Path("/usr/share/fonts/truetype/dejavu")
COLUMNS = 10
CELL_W, CELL_H = 168, 196
MARGIN = 16
HEADING_H = 34
BACKGROUND = (236, 236, 232)

PICTURES = [
    "tractor-trailer truck", "car", "green leafy tree", "autumn tree on a hill", "hamburger", "hot dog",
    "layer cake, pink icing", "pink ice-cream cone", "storm cloud, lightning", "rainbow over flowers",
    "red apple", "bunch of bananas", "brick house, garage", "thatched hut", "football, bat, baseball",
    "red wagon", "biplane", "cowboy on a horse", "gold dollar coin", "pink piggy bank", "standing brown bear",
    "spotted big cat", "donkey with a star", "elephant with a star", "the Earth", "dark red ringed planet",
    "red rose", "pink flower", "bunch of carrots", "pea pod and peas", "surgeon, cap and mask",
    "welder at work", "heron among reeds", "white gull in flight", "map of Australia", "map of Africa",
    "map of North America", "map of South America", "skyscrapers", "grey factory", "violin",
    "drum with sticks", "calico cat", "goldfish in a bowl", "glasses, green lenses", "jar of jam",
    "mop and bucket", "orange, whole and halved", "queen with a crown", "hand saw", "red umbrella",
    "X-ray of a skeleton", "yarn and needles", "zebra", "child flying a kite", "numeral nine",
    "lit table lamp",
]
SHAPES = [
    "purple square", "four squares", "red disc", "four rings", "blue triangle", "square of four triangles",
    "green star", "star with small stars", "cyan rectangle", "three rectangles", "pink oval", "three ovals",
    "four blue balls", "seven orange balls", "two orange cylinders", "two red cylinders",
    "triangles tip to tip", "217 flipped", "orange and blue rings", "black and magenta rings",
    "three bars", "221 flipped", "linked triangles", "green and yellow linked", "bars and a triangle",
    "225 turned", "slanting bars, arcs", "227 mirrored", "plaid", "plaid, other colours",
    "quartered disc, cross", "231 turned", "quartered square, cross", "233 turned", "red and pink bars",
    "mirrored, purple", "as 225, level bars", "237 turned", "as 227, two arcs", "239 mirrored",
]
NUMBERS = ["one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten"]
COMMON = [
    ("INPLAY", "face-down tile"), ("SOUND", "Sounds tile: eighth note"),
    ("FUNPEAR1", "game over: pears"), ("FUNPEAR2", "arms raised, confetti"),
    ("FUNPEAR3", "confetti above"), ("FUNPEAR4", "confetti around"),
]
WINDOW_PICTURES = [
    ("imgSound0", "sound on"), ("imgSound1", "sound off"), ("imgStrategy0", "Direct Match: A=A"),
    ("imgStrategy1", "Type Match: A=apple"), ("imgPreview7", "preview: magnifier"), ("imgChosen", "chosen: arrow"),
    ("imgLevel0", "Level One: 12 tiles"), ("imgLevel1", "Level Two: 16 tiles"),
    ("frmHelpImage1", "help pop-up: pears"), ("twindle-48", "program icon"),
]


def groups():
    return [
        ("Pictures 1-57", [(BITMAPS / f"PIC{n}.bmp", f"PIC{n}", s) for n, s in enumerate(PICTURES, 1)]),
        ("Alphabet", [(BITMAPS / f"PIC{100 + n}.bmp", f"PIC{100 + n}", f"{chr(64 + n)} and {chr(96 + n)}")
                      for n in range(1, 27)]),
        ("Patterns", [(BITMAPS / f"PIC{200 + n}.bmp", f"PIC{200 + n}", s) for n, s in enumerate(SHAPES, 1)]),
        ("Math", [(BITMAPS / f"PIC{300 + 2 * k - 1 + q}.bmp", f"PIC{300 + 2 * k - 1 + q}",
                   ("numeral " if q == 0 else "squares: ") + NUMBERS[k - 1]) for k in range(1, 11) for q in (0, 1)]),
        ("Common", [(BITMAPS / f"{name}.bmp", name, s) for name, s in COMMON]),
        ("Window pictures", [(WINDOW / (f"{name}.png" if name.startswith("twindle") else f"{name}.bmp"), name, s)
                             for name, s in WINDOW_PICTURES]),
    ]


def fitted(text, font, width, draw):
    while text and draw.textlength(text, font=font) > width:
        text = text[:-1]
    return text


def main():
    bold = ImageFont.truetype(str(FONT_DIR / "DejaVuSans-Bold.ttf"), 12)
    plain = ImageFont.truetype(str(FONT_DIR / "DejaVuSans.ttf"), 11)
    heading = ImageFont.truetype(str(FONT_DIR / "DejaVuSans-Bold.ttf"), 18)
    sets = groups()
    rows = sum((len(items) + COLUMNS - 1) // COLUMNS for _, items in sets)
    width = 2 * MARGIN + COLUMNS * CELL_W
    height = 2 * MARGIN + len(sets) * HEADING_H + rows * CELL_H
    sheet = Image.new("RGB", (width, height), BACKGROUND)
    draw = ImageDraw.Draw(sheet)
    missing = 0
    y = MARGIN
    for title, items in sets:
        draw.text((MARGIN, y + 6), title, font=heading, fill=(0, 0, 0))
        y += HEADING_H
        for i, (path, name, subject) in enumerate(items):
            x0 = MARGIN + (i % COLUMNS) * CELL_W
            y0 = y + (i // COLUMNS) * CELL_H
            box = (x0 + (CELL_W - 144) // 2, y0)
            draw.rectangle((box[0] - 1, box[1] - 1, box[0] + 144, box[1] + 144), outline=(120, 120, 120))
            if path.exists():
                img = Image.open(path).convert("RGBA")
                if path.suffix == ".png":
                    img = img.resize((72, 72), Image.LANCZOS)
                img = Image.alpha_composite(Image.new("RGBA", img.size, BACKGROUND + (255,)), img).convert("RGB")
                img = img.resize((img.width * 2, img.height * 2), Image.NEAREST)
                sheet.paste(img, (box[0] + (144 - img.width) // 2, box[1] + (144 - img.height) // 2))
            else:
                missing += 1
                label = "missing"
                w = draw.textlength(label, font=bold)
                draw.text((box[0] + (144 - w) / 2, box[1] + 64), label, font=bold, fill=(180, 0, 0))
            draw.text((x0 + 12, y0 + 150), name, font=bold, fill=(0, 0, 0))
            draw.text((x0 + 12, y0 + 167), fitted(subject, plain, CELL_W - 16, draw), font=plain, fill=(40, 40, 40))
        y += (len(items) + COLUMNS - 1) // COLUMNS * CELL_H
    OUT.parent.mkdir(parents=True, exist_ok=True)
    sheet.save(OUT, optimize=True)
    total = sum(len(items) for _, items in sets)
    print(f"contact sheet: {total - missing} of {total} pictures in {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
