#!/usr/bin/env python3
"""Writes the seed sets of the importer's and the set content's fuzzers: sets at the limits a
set may reach (60 pairs, 364 files, the longest sound, the extreme rates) and .twindle files just
past each limit of the importer, so that a short run starts where the limits are. Everything is
made here: plain tiles, tones and words. Run from anywhere; it rewrites only the files it names."""
import io
import json
import math
import os
import struct
import wave
import zipfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
TILE_SIZES = (72, 108, 144)
KB = 1024
MB = 1024 * KB


def png(size, rgb):
    row = b"\0" + bytes(rgb) * size
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(row * size, 9)) + chunk(b"IEND", b""))


def tone(rate, seconds, channels=1, width=2, hz=440):
    frames = max(1, int(rate * seconds))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        samples = bytearray()
        for i in range(frames):
            v = math.sin(2 * math.pi * hz * i / rate) if rate > 2 * hz else (1 if i % 2 else -1)
            one = struct.pack("<h", int(v * 8000)) if width == 2 else bytes([128 + int(v * 60)])
            samples += one * channels
        w.writeframes(bytes(samples))
    return out.getvalue()


def word(text):
    return {"name": text, "word": text}


def picture(stem):
    return {"name": stem.replace("-", " ").replace("_", " "), "picture": stem}


def sound(stem, name):
    return {"name": name, "sound": stem}


def manifest(name, pairs, icon=None):
    body = {"format": "twindle-set", "name": name, "pairs": pairs, "version": 1}
    if icon:
        body["icon"] = icon
    return (json.dumps(body, indent=4, sort_keys=True, ensure_ascii=False) + "\n").encode()


def write(folder, name, data):
    path = os.path.join(HERE, "corpus", folder, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def twindle(entries, stored=False):
    out = io.BytesIO()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED) as z:
        for name, data in entries:
            z.writestr(zipfile.ZipInfo(name, (2027, 1, 1, 0, 0, 0)), data,
                       zipfile.ZIP_STORED if stored else zipfile.ZIP_DEFLATED)
    return out.getvalue()


def pictures_of(stem, rgb=(40, 120, 200)):
    return [(f"{stem}-{size}.png", png(size, rgb)) for size in TILE_SIZES]


def folder_input(manifest_bytes, sounds):
    """The set content fuzzer's input: the manifest, then each sound file after its name line."""
    out = manifest_bytes
    for stem, data in sounds:
        out += b"\n--- " + stem.encode() + b".wav\n" + data
    return out


# The set content fuzzer: texts and sounds at the limits of a set.
six_words = ["cat", "dog", "sun", "moon", "tree", "fish"]
write("fuzz_set_content", "words-sounds-pictures.set", folder_input(manifest("Sounds and words", [
    {"cards": [word("cat"), sound("meow", "a cat says meow")], "description": "Find the cat you hear"},
    {"cards": [word("bird"), sound("tweet", "a bird sings")], "description": "Which one sings?"},
    {"cards": [picture("granny")]},
    {"cards": [word("Ünïcödé"), word("日本語")]},
    {"cards": [sound("low", "a low hum"), sound("high", "a high note")]},
    {"cards": [word("sun")], "description": "It shines by day."},
], icon="granny"), [("meow", tone(8000, 0.05)), ("tweet", tone(11025, 0.04, width=1)),
                    ("low", tone(4000, 0.05)), ("high", tone(96000, 0.01, channels=2))]))
# Ten seconds exactly, the longest sound a card may have, at the lowest rate the game plays.
write("fuzz_set_content", "longest-sound.set", folder_input(manifest("Longest sound", [
    {"cards": [word(w), sound("ten", "ten seconds")] if i == 0 else [word(w)]} for i, w in enumerate(six_words)
]), [("ten", tone(4000, 10, width=1))]))
# A rate no sound card can be played at, which the set's checks must refuse.
write("fuzz_set_content", "one-hertz-sound.set", folder_input(manifest("Slow sound", [
    {"cards": [word(w), sound("slow", "slow")] if i == 0 else [word(w)]} for i, w in enumerate(six_words)
]), [("slow", tone(1, 4, width=1))]))
# Sixty pairs, the most a set holds, of two words each, the longest of 24 characters.
write("fuzz_set_content", "sixty-pairs.set", manifest("Sixty pairs of words to find", [
    {"cards": [word(f"word {i}"), word((("long word number %d " % i) * 3)[:24].strip())],
     "description": ("Pair %d of sixty: %s" % (i, "the longest description a pair may carry. " * 4))[:150].strip()}
    for i in range(60)]))
# Words of 24 characters as a reader counts them, each letter carrying marks above and below.
marked = "".join(c + "\u0301\u0323\u0336" for c in "abcdefghijklmnopqrstuvwx")
write("fuzz_set_content", "marked-letters.set", manifest("M\u0336a\u0336r\u0336k\u0336s\u0336", [
    {"cards": [word(marked[: 4 * (4 + i)])]} for i in range(6)]))
# One letter carrying 2,000 marks: a single character as a reader counts it, and 4 KB to say.
write("fuzz_set_content", "one-letter-many-marks.set", manifest("Marks", [
    {"cards": [word("a" + "\u0336" * 2000 if i == 0 else w)]} for i, w in enumerate(six_words)]))

# The importer: a full set of 364 files, and files just past each of its limits.
full_pairs = [{"cards": [picture(f"p{i}a"), picture(f"p{i}b")]} for i in range(60)]
full = [("manifest.json", manifest("Sixty pairs of pictures", full_pairs, icon="icon"))]
full += pictures_of("icon", (200, 40, 40))
for i in range(60):
    full += pictures_of(f"p{i}a", (i * 4, 100, 50)) + pictures_of(f"p{i}b", (50, i * 4, 100))
assert len(full) == 364
write("fuzz_import", "sixty-picture-pairs.twindle", twindle(full))
write("fuzz_import", "one-file-too-many.twindle", twindle(full + [("extra.wav", tone(8000, 0.01))]))
small = [("manifest.json", manifest("Six words", [{"cards": [word(w)]} for w in six_words]))]
pad = b" " * (256 * KB + 1 - len(small[0][1]))
write("fuzz_import", "manifest-too-large.twindle", twindle([("manifest.json", small[0][1] + pad)]))
write("fuzz_import", "picture-too-large.twindle", twindle(small + [("big-72.png", png(72, (1, 2, 3)) + bytes(512 * KB))]))
# The same picture whose headers claim 1,000 bytes: only counting what it unpacks to finds it out.
lying = bytearray(twindle(small + [("big-72.png", png(72, (1, 2, 3)) + bytes(512 * KB))]))
for header, at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    start = lying.find(header, lying.find(b"big-72.png") - 60 if header == b"PK\x03\x04" else 0)
    while lying[start + (30 if header == b"PK\x03\x04" else 46):][:10] != b"big-72.png":
        start = lying.find(header, start + 1)
    lying[start + at:start + at + 4] = struct.pack("<I", 1000)
write("fuzz_import", "picture-lying-about-its-size.twindle", bytes(lying))
write("fuzz_import", "sound-too-large.twindle", twindle(small + [("big.wav", tone(8000, 0.01) + bytes(2 * MB))]))
write("fuzz_import", "unpacks-past-64-mb.twindle",
      twindle(small + [(f"s{i}.wav", bytes(2 * MB)) for i in range(33)]))
