"""8-bit palette bitmaps in the game's format, and the two shared palettes.

A bitmap file here is: 14-byte file header, 40-byte info header, 8 bits per pixel, no
compression, a colour table of exactly the palette's colours, rows stored bottom-up and
padded to a multiple of 4 bytes.
"""
import struct

# The twenty static colours of the 256-colour system palette (RGB): ten at the low end, ten at the high end.
STATIC_LOW = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128),
    (128, 0, 128), (0, 128, 128), (192, 192, 192), (192, 220, 192), (166, 202, 240),
]
STATIC_HIGH = [
    (255, 251, 240), (160, 160, 164), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

# Seven colours of our own between them, chosen for the plainly drawn pictures.
OWN_27 = [
    (255, 128, 0),    # orange
    (255, 160, 200),  # pink
    (128, 64, 0),     # brown
    (255, 200, 0),    # gold
    (255, 255, 192),  # pale yellow
    (210, 180, 140),  # tan
    (64, 64, 64),     # dark grey
]
PALETTE27 = STATIC_LOW + OWN_27 + STATIC_HIGH

# Named entries of the 27-colour palette, for drawing in palette colours from the start.
C27 = {
    "black": 0, "maroon": 1, "green": 2, "olive": 3, "navy": 4, "purple": 5, "teal": 6,
    "silver": 7, "moneygreen": 8, "skyblue": 9,
    "orange": 10, "pink": 11, "brown": 12, "gold": 13, "paleyellow": 14, "tan": 15, "darkgrey": 16,
    "cream": 17, "medgrey": 18, "grey": 19, "red": 20, "lime": 21, "yellow": 22, "blue": 23,
    "magenta": 24, "cyan": 25, "white": 26,
}


def palette_with_static(own):
    """A palette of the ten low static colours, then `own`, then the ten high static colours."""
    return STATIC_LOW + list(own) + STATIC_HIGH


def nearest_index(rgb, palette, cache=None):
    """Index of the palette colour nearest to rgb (squared distance, weighted for the eye), exactly."""
    if cache is not None and rgb in cache:
        return cache[rgb]
    r, g, b = rgb[:3]
    best, best_d = 0, None
    for i, (pr, pg, pb) in enumerate(palette):
        d = 2 * (r - pr) ** 2 + 4 * (g - pg) ** 2 + 3 * (b - pb) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    if cache is not None:
        cache[rgb] = best
    return best


def quantise(rgb_pixels, palette):
    """Maps a list of RGB tuples (row-major, top row first) onto palette indices, without dithering."""
    cache = {}
    return [nearest_index(p, palette, cache) for p in rgb_pixels]


def bmp_bytes(width, height, indices, palette):
    """The bytes of an 8-bit bitmap file; indices are row-major, top row first."""
    assert len(indices) == width * height
    assert 1 <= len(palette) <= 256
    assert all(0 <= i < len(palette) for i in indices)
    row = (width + 3) & ~3
    image = bytearray()
    for y in range(height - 1, -1, -1):
        line = bytes(indices[y * width:(y + 1) * width])
        image += line + b"\0" * (row - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in palette)
    offset = 14 + 40 + len(table)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(image), 0, 0, len(palette), len(palette))
    head = struct.pack("<2sIHHI", b"BM", offset + len(image), 0, 0, offset)
    return head + info + table + bytes(image)


def write_bmp(path, width, height, indices, palette):
    with open(path, "wb") as f:
        f.write(bmp_bytes(width, height, indices, palette))


def read_bmp(path):
    """(width, height, indices top row first, palette) of a bitmap written by write_bmp."""
    data = open(path, "rb").read()
    offset = struct.unpack_from("<I", data, 10)[0]
    _, w, h, _, bits, comp, _, _, _, used, _ = struct.unpack_from("<IiiHHIIiiII", data, 14)
    assert bits == 8 and comp == 0
    pal = [(data[54 + 4 * i + 2], data[54 + 4 * i + 1], data[54 + 4 * i]) for i in range(used)]
    row = (w + 3) & ~3
    idx = []
    for y in range(h - 1, -1, -1):
        start = offset + y * row
        idx += list(data[start:start + w])
    return w, h, idx, pal
