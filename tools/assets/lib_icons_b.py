"""Helpers for composing tile pictures from icon SVGs and our own drawing.

Every picture is composed as one SVG document (icons placed with transforms, our own
shapes added as SVG elements) and rendered by rsvg-convert at an exact size.

- Full-colour pictures are rendered at their size and saved as RGB PNG; the shared
  160-colour palette is made from them later.
- 27-colour pictures are drawn in palette colours only, rendered without anti-aliasing
  at four times their size, each pixel mapped exactly to the nearest of the colours the
  picture used, and reduced by majority vote over each 4 x 4 block.
"""
import functools
import io
import json
import os
import re
import subprocess
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(HERE, "common"))
import bmp8  # noqa: E402

NODE = os.path.join(HERE, "node_modules")
ICON_SETS = {
    "fluent": os.path.join(NODE, "@iconify-json", "fluent-emoji-flat", "icons.json"),
    "noto": os.path.join(NODE, "@iconify-json", "noto", "icons.json"),
}


def hexc(rgb):
    return "#%02x%02x%02x" % tuple(rgb[:3])


def p27(name):
    """The hex colour of a named entry of the 27-colour palette."""
    return hexc(bmp8.PALETTE27[bmp8.C27[name]])


@functools.lru_cache(maxsize=None)
def _icon_set(name):
    with open(ICON_SETS[name], encoding="utf-8") as f:
        return json.load(f)


def icon(set_name, name):
    """(body, width, height) of an icon; width and height are the icon's own units."""
    data = _icon_set(set_name)
    ic = data["icons"][name]
    return ic["body"], ic.get("width", data.get("width", 16)), ic.get("height", data.get("height", 16))


_ELEMENT = re.compile(r"<(path|rect|circle|ellipse|polygon)\b[^>]*?/>", re.S)


def elements(body):
    """The drawn elements of an icon body, in painting order (group wrappers dropped)."""
    return [m.group(0) for m in _ELEMENT.finditer(body)]


def fill_of(el):
    m = re.search(r'fill="([^"]+)"', el)
    return m.group(1).lower() if m else None


def set_fill(el, colour):
    """The element with its fill replaced (or added)."""
    if re.search(r'fill="[^"]*"', el):
        return re.sub(r'fill="[^"]*"', 'fill="%s"' % colour, el, count=1)
    return el.replace("/>", ' fill="%s"/>' % colour, 1)


def recolour(els, mapping, default=None):
    """Elements with fills replaced through `mapping` (old hex -> new hex, lower case).

    Colours not in the mapping become `default` when it is given, else stay."""
    out = []
    for el in els:
        f = fill_of(el)
        if f in mapping:
            out.append(set_fill(el, mapping[f]))
        elif default is not None:
            out.append(set_fill(el, default))
        else:
            out.append(el)
    return out


def place(content, x, y, scale, rotate=0.0, flip=False, centre=(16, 16)):
    """A group drawing `content` (icon units) scaled by `scale` with its top left at x, y.

    rotate turns it about `centre` (icon units), degrees clockwise; flip mirrors it left to right."""
    if isinstance(content, (list, tuple)):
        content = "".join(content)
    t = "translate(%g %g) scale(%g)" % (x, y, scale)
    if rotate:
        t += " rotate(%g %g %g)" % (rotate, centre[0], centre[1])
    if flip:
        t += " translate(%g 0) scale(-1 1)" % (2 * centre[0])
    return '<g transform="%s">%s</g>' % (t, content)


def document(width, height, parts, background=None, crisp=False):
    """An SVG document of `width` x `height` user units holding `parts`."""
    attrs = ""
    if crisp:
        attrs = ' shape-rendering="crispEdges" text-rendering="optimizeSpeed"'
    bg = ""
    if background is not None:
        bg = '<rect x="-1" y="-1" width="%d" height="%d" fill="%s"/>' % (width + 2, height + 2, background)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d"%s>%s%s</svg>'
            % (width, height, width, height, attrs, bg, "".join(parts)))


def render(svg, width, height):
    """RGBA image of the SVG rendered at exactly width x height pixels."""
    out = subprocess.run(["rsvg-convert", "-w", str(width), "-h", str(height), "-f", "png"],
                         input=svg.encode("utf-8"), stdout=subprocess.PIPE, check=True).stdout
    img = Image.open(io.BytesIO(out)).convert("RGBA")
    assert img.size == (width, height), img.size
    return img


def flatten(img, background=(255, 255, 255)):
    base = Image.new("RGBA", img.size, tuple(background) + (255,))
    return Image.alpha_composite(base, img).convert("RGB")


def save_rgb160(name, svg, width=72, height=72):
    """Renders a full-colour picture at its size to work/rgb160/NAME.png."""
    img = flatten(render(svg, width, height))
    folder = os.path.join(HERE, "work", "rgb160")
    os.makedirs(folder, exist_ok=True)
    img.save(os.path.join(folder, name + ".png"), optimize=False)
    return img


def exact_indices(img4, width, height, allowed, factor=4):
    """Palette indices of a picture rendered at `factor` times its size.

    Each pixel goes to the nearest colour of `allowed` (27-palette indices), then each
    factor x factor block takes its most frequent index (ties: the lower index)."""
    pal = [bmp8.PALETTE27[i] for i in allowed]
    rgb = img4.convert("RGB")
    big = [allowed[j] for j in bmp8.quantise(list(rgb.getdata()), pal)]
    return majority(big, width, height, factor)


def used_indices(svg):
    """27-palette indices of every colour written literally in the SVG."""
    found = set()
    for h in re.findall(r"#([0-9a-fA-F]{6})\b", svg):
        rgb = tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))
        if rgb in bmp8.PALETTE27:
            found.add(bmp8.PALETTE27.index(rgb))
        else:
            raise ValueError("colour #%s is not in the 27-colour palette" % h)
    return sorted(found)


def render27(svg, width, height, factor=4):
    """Palette indices of an SVG drawn in 27-palette colours only."""
    allowed = used_indices(svg)
    img4 = flatten(render(svg, width * factor, height * factor))
    return exact_indices(img4, width, height, allowed, factor)


def write27(path, svg, width=72, height=72):
    idx = render27(svg, width, height)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    bmp8.write_bmp(path, width, height, idx, bmp8.PALETTE27)
    return idx


def indices_to_image(idx, width, height, palette):
    img = Image.new("RGB", (width, height))
    img.putdata([palette[i] for i in idx])
    return img


def fit(content, src, box, mode="contain"):
    """A group drawing `content` so that its box `src` (x0, y0, x1, y1 in its own units)
    fills `box` (x0, y0, x1, y1 in picture units), centred; mode "cover" fills the whole
    box and lets the overflow run off, "contain" keeps it all inside."""
    sw, sh = src[2] - src[0], src[3] - src[1]
    bw, bh = box[2] - box[0], box[3] - box[1]
    s = min(bw / sw, bh / sh) if mode == "contain" else max(bw / sw, bh / sh)
    x = box[0] + (bw - sw * s) / 2 - src[0] * s
    y = box[1] + (bh - sh * s) / 2 - src[1] * s
    return place(content, x, y, s)


def majority(big, width, height, factor=4):
    """Reduces a list of indices at `factor` times the size by majority per block."""
    W = width * factor
    out = []
    for y in range(height):
        for x in range(width):
            counts = {}
            for dy in range(factor):
                row = (y * factor + dy) * W + x * factor
                for dx in range(factor):
                    v = big[row + dx]
                    counts[v] = counts.get(v, 0) + 1
            out.append(min(counts, key=lambda k: (-counts[k], k)))
    return out


# ---- Maps ---------------------------------------------------------------------------

def topo_polygons(path, obj="countries"):
    """Every polygon of a TopoJSON object as a list of rings of (lon, lat), in file order.

    Arcs are quantised and delta-encoded; a negative arc index ~i means arc i reversed."""
    with open(path, encoding="utf-8") as f:
        topo = json.load(f)
    (sx, sy), (tx, ty) = topo["transform"]["scale"], topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)

    def ring(indices):
        pts = []
        for i in indices:
            a = arcs[i] if i >= 0 else arcs[~i][::-1]
            pts.extend(a if not pts else a[1:])
        return pts

    polygons = []
    for geom in topo["objects"][obj]["geometries"]:
        if geom["type"] == "Polygon":
            polygons.append([ring(r) for r in geom["arcs"]])
        elif geom["type"] == "MultiPolygon":
            for poly in geom["arcs"]:
                polygons.append([ring(r) for r in poly])
    return polygons


def ring_centroid(ring):
    """Area centroid of a ring in lon/lat (plain planar formula; rings here are small)."""
    a = cx = cy = 0.0
    for (x0, y0), (x1, y1) in zip(ring, ring[1:] + ring[:1]):
        c = x0 * y1 - x1 * y0
        a += c
        cx += (x0 + x1) * c
        cy += (y0 + y1) * c
    if abs(a) < 1e-12:
        xs, ys = zip(*ring)
        return sum(xs) / len(xs), sum(ys) / len(ys)
    return cx / (3 * a), cy / (3 * a)


def inside(pt, region):
    """Whether pt lies inside the polygon `region` (even-odd rule)."""
    x, y = pt
    hit = False
    for (x0, y0), (x1, y1) in zip(region, region[1:] + region[:1]):
        if (y0 > y) != (y1 > y):
            if x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
    return hit


def lambert_azimuthal(lon0, lat0):
    """Lambert azimuthal equal-area projection centred on lon0, lat0 (degrees), y up."""
    import math
    l0, p0 = math.radians(lon0), math.radians(lat0)

    def project(lon, lat):
        l, p = math.radians(lon), math.radians(lat)
        d = l - l0
        while d > math.pi:
            d -= 2 * math.pi
        while d < -math.pi:
            d += 2 * math.pi
        k = 1 + math.sin(p0) * math.sin(p) + math.cos(p0) * math.cos(p) * math.cos(d)
        k = math.sqrt(2 / k)
        return (k * math.cos(p) * math.sin(d),
                k * (math.cos(p0) * math.sin(p) - math.sin(p0) * math.cos(p) * math.cos(d)))
    return project
