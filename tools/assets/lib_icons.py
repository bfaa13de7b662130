"""Helpers for turning emoji icon data into tile pictures.

The icon sets are the iconify JSON packages installed by `npm ci --prefix tools/assets`
into tools/assets/node_modules. An icon is an SVG body in the set's own coordinates
(usually 32 x 32 for fluent-emoji-flat, 128 x 128 for noto). These helpers

  * fetch an icon body or a whole <svg> document           icon_body, icon_svg, icon_box
  * change its colours, drop or keep some of its paths      recolour, fill_all, drop_paths, keep_paths
  * place icons and drawn shapes on a picture               place, svg_doc
  * render a document at its exact size with rsvg-convert   render_svg, render_svg_rgba
  * write the results                                       save_rgb160, save_bmp27, to_palette27

Every function is deterministic: the same arguments give the same bytes.
Run scripts from the repository root with Debian's /usr/bin/python3 (it has PIL).
"""
import io
import json
import os
import re
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "common"))
import bmp8  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
NODE_MODULES = os.path.join(HERE, "node_modules")
WORK = os.path.join(HERE, "work")
RGB160 = os.path.join(WORK, "rgb160")
BITMAPS = os.path.join(ROOT, "assets", "bitmaps")
WINDOW = os.path.join(ROOT, "assets", "window")

SETS = {
    "fluent-emoji-flat": os.path.join(NODE_MODULES, "@iconify-json", "fluent-emoji-flat", "icons.json"),
    "noto": os.path.join(NODE_MODULES, "@iconify-json", "noto", "icons.json"),
}

_set_cache = {}


def _load_set(name):
    if name not in _set_cache:
        with open(SETS[name], encoding="utf-8") as f:
            _set_cache[name] = json.load(f)
    return _set_cache[name]


def _resolve(set_name, name):
    data = _load_set(set_name)
    icons, aliases = data.get("icons", {}), data.get("aliases", {})
    seen = 0
    while name not in icons:
        if name not in aliases or seen > 8:
            raise KeyError("no icon %s in %s" % (name, set_name))
        name = aliases[name]["parent"]
        seen += 1
    return data, icons[name]


def icon_box(set_name, name):
    """(left, top, width, height) of the icon's own view box."""
    data, icon = _resolve(set_name, name)
    w = icon.get("width", data.get("width", 16))
    h = icon.get("height", data.get("height", 16))
    return (icon.get("left", data.get("left", 0)), icon.get("top", data.get("top", 0)), w, h)


def icon_body(set_name, name):
    """The icon's SVG body (the markup inside its <svg> element)."""
    return _resolve(set_name, name)[1]["body"]


def icon_svg(set_name, name):
    """The icon as a complete SVG document in its own view box."""
    left, top, w, h = icon_box(set_name, name)
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%s" height="%s" viewBox="%s %s %s %s">%s</svg>' % (w, h, left, top, w, h, icon_body(set_name, name)))


# ---------------------------------------------------------------- colours

def hexrgb(c):
    """'#abc' / '#aabbcc' / (r, g, b) -> (r, g, b)."""
    if isinstance(c, tuple):
        return c[:3]
    c = c.strip().lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16))


def rgbhex(c):
    """(r, g, b) or a hex string -> '#rrggbb' (lower case)."""
    if isinstance(c, str):
        c = hexrgb(c)
    return "#%02x%02x%02x" % tuple(c[:3])


_COLOUR_ATTR = re.compile(r'((?:fill|stroke|stop-color|flood-color|color)\s*[=:]\s*"?)(#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3})\b')


def colours(svg):
    """The sorted set of hex colours (lower case, 6 digits) used in the markup."""
    return sorted({rgbhex(m.group(2)) for m in _COLOUR_ATTR.finditer(svg)})


def recolour(svg, mapping):
    """Replaces colours in fills, strokes and gradient stops.

    mapping is either a dict {old colour: new colour} (hex strings or RGB tuples, case
    ignored; colours not in it are kept) or a function (r, g, b) -> new colour or None.
    """
    if callable(mapping):
        fn = mapping
    else:
        table = {rgbhex(k): rgbhex(v) for k, v in mapping.items()}

        def fn(rgb):
            return table.get(rgbhex(rgb))

    def sub(m):
        new = fn(hexrgb(m.group(2)))
        return m.group(1) + (rgbhex(new) if new is not None else m.group(2))

    return _COLOUR_ATTR.sub(sub, svg)


def recolour_to_palette(svg, palette):
    """Every colour in the markup replaced by its nearest palette colour (exact, for the 27-colour pictures)."""
    return recolour(svg, lambda rgb: palette[bmp8.nearest_index(rgb, palette)])


def fill_all(svg, colour):
    """Every coloured fill, stroke and stop set to one colour (a silhouette)."""
    return recolour(svg, lambda rgb: colour)


def shift_colours(svg, fn):
    """Recolour by a function of RGB, e.g. a hue change: fn(r, g, b) -> (r, g, b)."""
    return recolour(svg, lambda rgb: fn(*rgb))


# ---------------------------------------------------------------- paths

_ELEMENT = re.compile(r'<(path|circle|ellipse|rect|polygon|polyline|line)\b[^>]*?(?:/>|>.*?</\1>)', re.S)


def elements(body):
    """The drawing elements (path, circle, ellipse, rect, polygon ...) of a body, in document order."""
    return [m.group(0) for m in _ELEMENT.finditer(body)]


def _edit_elements(body, keep):
    out, i, last = [], 0, 0
    for m in _ELEMENT.finditer(body):
        out.append(body[last:m.start()])
        if keep(i, m.group(0)):
            out.append(m.group(0))
        last = m.end()
        i += 1
    out.append(body[last:])
    return "".join(out)


def drop_paths(body, indices):
    """The body without the drawing elements numbered in indices (0 = first)."""
    s = set(indices)
    return _edit_elements(body, lambda i, e: i not in s)


def keep_paths(body, indices):
    """The body with only the drawing elements numbered in indices."""
    s = set(indices)
    return _edit_elements(body, lambda i, e: i in s)


def map_paths(body, fn):
    """Each drawing element replaced by fn(index, element_text) (return '' to drop it)."""
    out, i, last = [], 0, 0
    for m in _ELEMENT.finditer(body):
        out.append(body[last:m.start()])
        out.append(fn(i, m.group(0)))
        last = m.end()
        i += 1
    out.append(body[last:])
    return "".join(out)


def path_d(element):
    """The d attribute of a path element, or None."""
    m = re.search(r'\sd="([^"]*)"', element)
    return m.group(1) if m else None


def split_subpaths(d):
    """A path's d split into its subpaths (each starting with M or m).

    A relative 'm' that opens a later subpath is relative to the end of the previous
    one; use this only on paths whose subpaths start with absolute 'M', or re-join
    them in order with join_subpaths.
    """
    parts = re.split(r'(?=[Mm])', d.strip())
    return [p for p in parts if p.strip()]


def join_subpaths(parts):
    return "".join(parts)


# ---------------------------------------------------------------- composing

_uid = [0]


def _prefix_ids(body, prefix):
    ids = re.findall(r'\sid="([^"]+)"', body)
    for i in sorted(set(ids), key=len, reverse=True):
        body = body.replace('id="%s"' % i, 'id="%s%s"' % (prefix, i))
        body = body.replace('url(#%s)' % i, 'url(#%s%s)' % (prefix, i))
        body = body.replace('href="#%s"' % i, 'href="#%s%s"' % (prefix, i))
    return body


def place(body, box, x, y, w, h=None, rotate=0.0, flip=False, vflip=False, opacity=None, prefix=None):
    """A <g> that draws an icon body (in its view box `box` = (left, top, width, height)
    or an icon's (set, name)) into the rectangle x, y, w, h of the picture.

    If h is None the icon keeps its aspect ratio. rotate (degrees, clockwise) turns it
    about the centre of the rectangle; flip mirrors it left to right, vflip top to bottom.
    Element ids are given a unique prefix so that one icon can be placed twice.
    """
    if isinstance(box, tuple) and len(box) == 2 and isinstance(box[0], str):
        if body is None:
            body = icon_body(*box)
        box = icon_box(*box)
    left, top, bw, bh = box
    if h is None:
        h = w * bh / bw
    sx, sy = w / bw, h / bh
    cx, cy = x + w / 2.0, y + h / 2.0
    t = []
    if rotate:
        t.append("rotate(%.4f %.4f %.4f)" % (rotate, cx, cy))
    t.append("translate(%.4f %.4f)" % (x, y))
    if flip or vflip:
        t.append("translate(%.4f %.4f) scale(%d %d) translate(%.4f %.4f)" % (
            w / 2.0, h / 2.0, -1 if flip else 1, -1 if vflip else 1, -w / 2.0, -h / 2.0))
    t.append("scale(%.6f %.6f)" % (sx, sy))
    t.append("translate(%.4f %.4f)" % (-left, -top))
    if prefix is None:
        _uid[0] += 1
        prefix = "u%d_" % _uid[0]
    op = ' opacity="%s"' % opacity if opacity is not None else ""
    return '<g transform="%s"%s>%s</g>' % (" ".join(t), op, _prefix_ids(body, prefix))


def place_icon(set_name, name, x, y, w, h=None, **kw):
    """place() for an icon straight from its set."""
    return place(icon_body(set_name, name), icon_box(set_name, name), x, y, w, h, **kw)


def svg_doc(w, h, parts, background=None, defs=""):
    """A complete SVG document w x h (pixels = user units) with the given parts drawn in order."""
    bg = '<rect x="0" y="0" width="%d" height="%d" fill="%s"/>' % (w, h, rgbhex(background)) if background else ""
    d = "<defs>%s</defs>" % defs if defs else ""
    return ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            'width="%d" height="%d" viewBox="0 0 %d %d">%s%s%s</svg>' % (w, h, w, h, d, bg, "".join(parts)))


def sized(svg, w, h):
    """An SVG document re-declared at pixel size w x h (its view box kept)."""
    svg = re.sub(r'(<svg\b[^>]*?)\swidth="[^"]*"', r'\1', svg, count=1)
    svg = re.sub(r'(<svg\b[^>]*?)\sheight="[^"]*"', r'\1', svg, count=1)
    return svg.replace("<svg", '<svg width="%d" height="%d"' % (w, h), 1)


# ---------------------------------------------------------------- rendering

def render_svg_rgba(svg, w, h):
    """An RGBA PIL image of the document rendered at exactly w x h pixels."""
    svg = sized(svg, w, h)
    out = subprocess.run(["rsvg-convert", "-w", str(w), "-h", str(h), "-f", "png"],
                         input=svg.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout
    img = Image.open(io.BytesIO(out)).convert("RGBA")
    if img.size != (w, h):
        img = img.resize((w, h), Image.LANCZOS)
    return img


def render_svg(svg, w, h, background=(255, 255, 255)):
    """An RGB PIL image of the document rendered at w x h, composed over `background`."""
    img = render_svg_rgba(svg, w, h)
    ground = Image.new("RGBA", (w, h), tuple(hexrgb(background)) + (255,))
    return Image.alpha_composite(ground, img).convert("RGB")


# ---------------------------------------------------------------- output

def save_rgb160(name, img):
    """Writes a full-colour render for the 160-colour palette stage: work/rgb160/NAME.png."""
    os.makedirs(RGB160, exist_ok=True)
    path = os.path.join(RGB160, name.upper() + ".png")
    img.convert("RGB").save(path, optimize=False)
    return path


def to_palette27(img):
    """Palette indices (row-major, top first) of an RGB image mapped exactly onto the 27 colours."""
    return bmp8.quantise(list(img.convert("RGB").getdata()), bmp8.PALETTE27)


def save_bmp27(name, img, folder=None):
    """Writes an image drawn in 27-palette colours as assets/bitmaps/NAME.bmp (or into folder)."""
    folder = folder or BITMAPS
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name.upper() + ".bmp") if not name.endswith(".bmp") else os.path.join(folder, name)
    w, h = img.size
    bmp8.write_bmp(path, w, h, to_palette27(img), bmp8.PALETTE27)
    return path


def render_palette_svg(svg, w, h, background, palette=None, threshold=128):
    """Renders an SVG without anti-aliasing into palette colours: each pixel takes the
    nearest palette colour of the rendered one where the icon covers it at least
    `threshold`/255, else the background. For the few-colour pictures whose fills have
    already been recoloured to palette colours."""
    palette = palette or bmp8.PALETTE27
    img = render_svg_rgba(svg, w, h)
    bg = tuple(hexrgb(background))
    out = Image.new("RGB", (w, h), bg)
    src, dst = img.load(), out.load()
    cache = {}
    for yy in range(h):
        for xx in range(w):
            r, g, b, a = src[xx, yy]
            if a >= threshold:
                rgb = (r, g, b)
                dst[xx, yy] = palette[bmp8.nearest_index(rgb, palette, cache)]
    return out


def contact_sheet(images, scale=4, columns=8, pad=4, background=(90, 90, 90)):
    """A preview sheet of (label, PIL image) pairs enlarged `scale` times (nearest neighbour)."""
    from PIL import ImageDraw
    cw = max(im.size[0] for _, im in images) * scale + pad
    ch = max(im.size[1] for _, im in images) * scale + pad + 12
    rows = (len(images) + columns - 1) // columns
    sheet = Image.new("RGB", (columns * cw + pad, rows * ch + pad), background)
    d = ImageDraw.Draw(sheet)
    for i, (label, im) in enumerate(images):
        x, y = pad + (i % columns) * cw, pad + (i // columns) * ch
        big = im.convert("RGB").resize((im.size[0] * scale, im.size[1] * scale), Image.NEAREST)
        sheet.paste(big, (x, y + 12))
        d.text((x, y), label, fill=(255, 255, 255))
    return sheet


# ---------------------------------------------------------------- fitting

_bbox_cache = {}


def content_box(body, box, probe=256):
    """(left, top, width, height), in the body's own coordinates, of what the body actually
    paints (its visible pixels), found by rendering it at probe x probe."""
    key = (body, tuple(box), probe)
    if key in _bbox_cache:
        return _bbox_cache[key]
    left, top, bw, bh = box
    doc = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           'width="%d" height="%d" viewBox="%s %s %s %s">%s</svg>' % (probe, probe, left, top, bw, bh, body))
    alpha = render_svg_rgba(doc, probe, probe).split()[3].point(lambda a: 255 if a > 24 else 0)
    bb = alpha.getbbox() or (0, 0, probe, probe)
    sx, sy = bw / probe, bh / probe
    res = (left + bb[0] * sx, top + bb[1] * sy, (bb[2] - bb[0]) * sx, (bb[3] - bb[1]) * sy)
    _bbox_cache[key] = res
    return res


def place_fit(body, box, x, y, w, h, align="center", **kw):
    """Like place(), but scales what the body paints (not its view box) to fit inside the
    rectangle x, y, w, h, keeping its aspect ratio. align: 'center', 'bottom' or 'top'."""
    if isinstance(box, tuple) and len(box) == 2 and isinstance(box[0], str):
        if body is None:
            body = icon_body(*box)
        box = icon_box(*box)
    cl, ct, cw, ch = content_box(body, box)
    s = min(w / cw, h / ch)
    dw, dh = cw * s, ch * s
    dx = x + (w - dw) / 2.0
    if align == "bottom":
        dy = y + h - dh
    elif align == "top":
        dy = y
    else:
        dy = y + (h - dh) / 2.0
    return place(body, (cl, ct, cw, ch), dx, dy, dw, dh, **kw)


def place_icon_fit(set_name, name, x, y, w, h, **kw):
    """place_fit() for an icon straight from its set."""
    return place_fit(icon_body(set_name, name), icon_box(set_name, name), x, y, w, h, **kw)


def masked(shape, content, mask_id):
    """content drawn only where `shape` (markup, e.g. a placed icon) paints: a <mask>
    made of the shape filled white, and the content group that uses it."""
    white = fill_all(shape, "#ffffff")
    return ('<mask id="%s" maskUnits="userSpaceOnUse" x="-1000" y="-1000" width="3000" height="3000">%s</mask>'
            '<g mask="url(#%s)">%s</g>' % (mask_id, white, mask_id, content))
