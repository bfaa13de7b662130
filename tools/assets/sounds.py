#!/usr/bin/python3
"""Makes every sound of the game into assets/waves/NAME.wav.

Spoken sounds come from flite's "rms" voice, cleaned up and fitted to their tile's length with
sox; notes, chords and rhythms are synthesised here. Every file is 8-bit unsigned mono PCM at
11025 Hz with a 44-byte header and an even number of samples. Run from anywhere; a second run
writes the same bytes.
"""
import cmath
import math
import random
import shutil
import struct
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import loudness  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "waves"
RATE = 11025
MIN_SECONDS = 0.37
MAX_SAMPLES = 14332          # 1.30 s; with the header at most 14,376 bytes
MAX_TEMPO = 1.15             # speech is never hurried more than this
NOTE_LEVEL = 0.52            # of full scale: a plain tone is as loud as the rest at this level
RHYTHM_PEAK = 0.80

# Letter names as the voice should say them, with each letter sound's length in seconds.
LETTERS = [
    ("ay", 0.45), ("bee", 0.43), ("see", 0.60), ("dee", 0.37), ("ee", 0.53), ("ef", 0.39),
    ("jee", 0.50), ("aitch", 0.50), ("eye", 0.46), ("jay", 0.46), ("kay", 0.44), ("el", 0.45),
    ("em", 0.54), ("en", 0.37), ("oh", 0.44), ("pee", 0.40), ("queue", 0.50), ("ar", 0.54),
    ("ess", 0.64), ("tee", 0.44), ("you", 0.41), ("vee", 0.39), ("double you", 0.66),
    ("ex", 0.61), ("why", 0.59), ("zee", 0.55),
]

# The things whose names begin with a letter, by their picture number.
WORDS = [
    (3, "tree", 0.42), (8, "ice cream", 0.76), (10, "rainbow", 0.87), (11, "apple", 0.52),
    (12, "bananas", 0.65), (13, "house", 0.71), (16, "wagon", 0.62), (25, "earth", 0.62),
    (30, "peas", 0.69), (41, "violin", 0.84), (42, "drum", 0.48), (43, "cat", 0.48),
    (44, "fish", 0.55), (45, "glasses", 0.90), (46, "jam", 0.60), (47, "mop", 0.47),
    (48, "orange", 0.69), (49, "queen", 0.69), (50, "saw", 0.62), (51, "umbrella", 0.73),
    (52, "x-ray", 0.81), (53, "yarn", 0.69), (54, "zebra", 0.65), (55, "kite", 0.54),
    (56, "nine", 0.56), (57, "lamp", 0.74),
]

# The shape names of the Patterns set, said on its first level: WAV201, 203, ... 215.
SHAPES = [
    ("square", 0.77), ("circle", 0.69), ("triangle", 0.74), ("star", 0.67),
    ("rectangle", 0.81), ("oval", 0.59), ("spheres", 0.84), ("cylinders", 0.84),
]

# One to ten for the Math set: WAV301, 303, ... 319.
NUMBERS = [
    ("one", 0.51), ("two", 0.39), ("three", 0.58), ("four", 0.58), ("five", 0.68),
    ("six", 0.67), ("seven", 0.69), ("eight", 0.58), ("nine", 0.70), ("ten", 0.52),
]


def spoken_table():
    rows = [(f"WAV{101 + i}", text, secs) for i, (text, secs) in enumerate(LETTERS)]
    rows += [(f"WAV{n}", text, secs) for n, text, secs in WORDS]
    rows += [(f"WAV{201 + 2 * i}", text, secs) for i, (text, secs) in enumerate(SHAPES)]
    rows += [(f"WAV{301 + 2 * i}", text, secs) for i, (text, secs) in enumerate(NUMBERS)]
    return rows


# Equal temperament from A4 = 440 Hz.
SEMITONE = {"C": -9, "C#": -8, "Db": -8, "D": -7, "D#": -6, "Eb": -6, "E": -5, "F": -4, "F#": -3,
            "Gb": -3, "G": -2, "G#": -1, "Ab": -1, "A": 0, "A#": 1, "Bb": 1, "B": 2}


def pitch(note):
    name, octave = note[:-1], int(note[-1])
    return 440.0 * 2.0 ** ((SEMITONE[name] + 12 * (octave - 4)) / 12.0)


# Note types: the odd sound is the note, the even one an octave above it.
NOTES = [(1001, "A3"), (1003, "D4"), (1005, "F4"), (1019, "B3"), (1021, "C4"), (1023, "E4"), (1025, "G3")]

# Chord types: (odd sound's notes, even sound's notes). Chords on C start at middle C, chords
# on G at the G above it; the minor seventh type has its chord on G first.
CHORDS = [
    (1007, "C4 E4 G4", "G4 B4 D5"),
    (1009, "C4 Eb4 G4", "G4 Bb4 D5"),
    (1027, "C4 E4 G4 A4", "G4 B4 D5 E5"),
    (1029, "C4 Eb4 G4 A4", "G4 Bb4 D5 E5"),
    (1031, "C4 E4 G4 B4", "G4 B4 D5 F#5"),
    (1033, "G4 Bb4 D5 F5", "C4 Eb4 G4 Bb4"),
]
TONE_SECONDS = 0.75
TONE_FADE = 0.008

# Rhythm types: one pattern on a step grid, rendered twice with two drum kits; lengths in seconds.
# Per step: K kick, S snare, s soft snare, H hi-hat, h soft hi-hat, O open hi-hat; "." is a rest.
RHYTHMS = [
    (1011, "2/4", "KH . h . SH . h .", 0.85, 0.85),
    (1013, "3/4", "K h S h S h", 1.30, 1.30),
    (1015, "rock", "KH . H K SH . H .", 0.48, 0.44),
    (1017, "samba", "KH h h KH S h KH h", 0.54, 0.54),
    (1035, "4/4", "KH SH KH SH", 0.94, 0.94),
    (1037, "6/8", "KH h h SH h h", 1.26, 1.30),
    (1039, "disco", "K O K O", 0.48, 0.47),
    (1041, "3/4 snippet", "K s s", 0.75, 0.75),
    (1043, "bossa nova", "KSh h h Sh Kh h Sh h", 0.46, 0.46),
]

# The two kits a rhythm is played on: the second has a higher, tighter kick and a longer hat.
KITS = [
    {"kick": 1.00, "kick_decay": 0.10, "hat_decay": 0.018, "snare_noise": 0.55, "seed": 11},
    {"kick": 1.45, "kick_decay": 0.07, "hat_decay": 0.032, "snare_noise": 0.70, "seed": 23},
]


def even_samples(seconds):
    """The even sample count nearest to a length."""
    return 2 * int(round(seconds * RATE / 2))


def faded(samples, fade_in, fade_out):
    n = len(samples)
    a, b = int(fade_in * RATE), int(fade_out * RATE)
    out = list(samples)
    for i in range(min(a, n)):
        out[i] *= i / a
    for i in range(min(b, n)):
        out[n - 1 - i] *= i / b
    return out


def tone(notes, seconds=TONE_SECONDS):
    freqs = [pitch(n) for n in notes.split()]
    n = even_samples(seconds)
    wave = [sum(math.sin(2 * math.pi * f * i / RATE) for f in freqs) / len(freqs) * NOTE_LEVEL for i in range(n)]
    wave = faded(wave, TONE_FADE, TONE_FADE)
    # A single note stays at its level (a plain tone has no peaks to spare); a chord, whose notes
    # share the level, is brought to the common loudness.
    return wave if len(freqs) == 1 else loudness.leveled(wave, LOUDNESS, CEILING)


def kick(kit, level):
    n = int(0.25 * RATE)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        f = kit["kick"] * (48.0 + 110.0 * math.exp(-t / 0.035))
        phase += 2 * math.pi * f / RATE
        out.append(level * math.sin(phase) * math.exp(-t / kit["kick_decay"]))
    return out


def snare(kit, level, rng):
    n = int(0.20 * RATE)
    mix = kit["snare_noise"]
    return [level * (mix * rng.uniform(-1, 1) * math.exp(-i / RATE / 0.05)
                     + (1 - mix) * math.sin(2 * math.pi * 190.0 * i / RATE) * math.exp(-i / RATE / 0.07))
            for i in range(n)]


def hihat(decay, level, rng):
    n = int(min(0.25, decay * 6) * RATE)
    out, last = [], 0.0
    for i in range(n):
        x = rng.uniform(-1, 1)
        out.append(level * 0.6 * (x - last) * math.exp(-i / RATE / decay))   # differenced noise: only the hiss
        last = x
    return out


def rhythm(pattern, seconds, kit):
    rng = random.Random(kit["seed"])
    steps = pattern.split()
    n = even_samples(seconds)
    mix = [0.0] * n
    step = n / len(steps)
    for k, hits in enumerate(steps):
        start = int(round(k * step))
        for c in hits.replace(".", ""):
            if c == "K":
                sound = kick(kit, 1.0)
            elif c in "Ss":
                sound = snare(kit, 1.0 if c == "S" else 0.5, rng)
            elif c in "Hh":
                sound = hihat(kit["hat_decay"], 0.8 if c == "H" else 0.4, rng)
            elif c == "O":
                sound = hihat(kit["hat_decay"] * 4, 0.7, rng)
            else:
                raise ValueError(f"unknown drum {c!r} in {pattern!r}")
            for i, v in enumerate(sound[:n - start]):
                mix[start + i] += v
    peak = max(abs(v) for v in mix) or 1.0
    return faded([v * RHYTHM_PEAK / peak for v in mix], 0.001, 0.010)


def to_u8(wave):
    return bytes(max(0, min(255, 128 + int(round(v * 127)))) for v in wave)


def wave_file(pcm):
    assert len(pcm) % 2 == 0
    fmt = struct.pack("<4sIHHIIHH", b"fmt ", 16, 1, 1, RATE, RATE, 1, 8)
    return struct.pack("<4sI4s", b"RIFF", 4 + len(fmt) + 8 + len(pcm), b"WAVE") + fmt + \
        struct.pack("<4sI", b"data", len(pcm)) + pcm


def run(*args):
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)


def seconds_of(path):
    out = subprocess.run(["soxi", "-D", str(path)], check=True, capture_output=True, text=True).stdout
    return float(out)


# The ways the voice may say an item: each the same flite "rms" voice, with (slower or faster
# speech, its mean pitch in Hz or None for the voice's own, the presence lift in dB at 4.2 kHz
# (6 dB keeps the voice warm; 9 or 12 for a few items), dB more on the first 60 ms (the
# consonant a letter name starts with: b, d, p, t, k ...), dB more on the last 150 ms (the one
# it ends with: f, s, x ...), whether all-pass stages spread the glottal pulses, and optionally
# dB below the common loudness). Rendering 0 is the plain one; the others give a few items a
# clearer consonant or vowel at 11025 Hz. Those without the all-pass stages keep flite's own
# sharper pulses, which keep "a", "c" and "cat" apart from the items the spread voice blurs
# them with; the one 1.8 dB quieter, still within the loudness of the rest, keeps "b" from
# being heard as "d" and "q" as "u".
RENDERINGS = [
    (1.00, None, 6, 0, 0, True),
    (1.00, None, 9, 0, 0, True),
    (1.00, None, 12, 0, 0, True),
    (1.12, None, 6, 0, 0, True),
    (0.92, None, 6, 0, 0, True),
    (1.00, 88, 6, 0, 0, True),
    (1.00, 112, 6, 0, 0, True),
    (1.12, 88, 9, 0, 0, True),
    (1.00, None, 6, 6, 0, True),
    (1.00, None, 9, 10, 0, True),
    (1.00, None, 6, 0, 6, True),
    (1.12, 88, 9, 6, 0, True),
    (1.00, None, 0, 0, 0, False),
    (1.00, None, 3, 0, 0, False),
    (1.00, None, 6, 0, 0, False),
    (1.12, None, 0, 0, 0, False),
    (1.00, None, 6, 0, 0, True, 1.8),
]
ONSET, CODA, EMPHASIS_RAMP = 0.060, 0.150, 0.015       # seconds

# Every sound comes out at this loudness (see loudness.py), its peaks held under the ceiling.
LOUDNESS = -11.0
CEILING = 0.95
LOUDNESS_BAND = 2.0         # dB either side of LOUDNESS that every sound stays within
DRUM_HOLD = 0.002           # drums may have their peaks held down faster than a voice


def rendering_of(name):
    """Which of RENDERINGS a spoken sound uses: chosen once by choose_speech.py, kept as data."""
    try:
        from speech_choice import CHOICE
    except ImportError:
        return 0
    return CHOICE.get(name, 0)


def emphasised(wave, onset_db, coda_db):
    """The speech with its first ONSET or last CODA seconds raised, easing back over EMPHASIS_RAMP."""
    n, ramp = len(wave), EMPHASIS_RAMP * RATE
    out = list(wave)
    for db, span, at in ((onset_db, ONSET * RATE, lambda i: i), (coda_db, CODA * RATE, lambda i: n - 1 - i)):
        if not db:
            continue
        extra = 10 ** (db / 20) - 1
        for i in range(min(n, int(span + ramp))):
            share = 1.0 if i < span else 1.0 - (i - span) / ramp
            out[at(i)] *= 1 + extra * share
    return out


def spoken(name, text, secs, work, rendering=None):
    """A spoken sound's samples, 8-bit unsigned, padded with silence to its tile's length."""
    stretch, f0, lift, onset, coda, spread, *quieter = RENDERINGS[rendering_of(name) if rendering is None else rendering]
    raw, trimmed = work / f"{name}-{rendering}-raw.wav", work / f"{name}-{rendering}-trim.wav"
    voice = ["flite", "-voice", "rms", "--setf", f"duration_stretch={stretch}"]
    if f0:
        voice += ["--setf", f"int_f0_target_mean={f0}"]
    run(*voice, "-t", text, "-o", str(raw))
    # Normalise before trimming, so quiet fricatives at the ends stay above the threshold.
    run("sox", "-R", str(raw), str(trimmed), "highpass", "80", "norm", "-1",
        "silence", "1", "0.005", "-48d", "reverse", "silence", "1", "0.005", "-48d", "reverse")
    speed = min(MAX_TEMPO, seconds_of(trimmed) / secs)
    tempo = ["tempo", "-s", f"{speed:.4f}"] if speed > 1.0 else []
    # A few all-pass stages spread each glottal pulse in time, so that the voice reaches the common
    # loudness with lower peaks; the presence lift at 4.2 kHz keeps consonants apart once the
    # rate is down to 11025 Hz.
    phase = [w for hz in (120, 200, 350, 600) for w in ("allpass", str(hz), "0.7q")] if spread else []
    presence = ["equalizer", "4200", "1500h", f"{lift:+g}"] if lift else []
    data = subprocess.run(["sox", "-R", str(trimmed), "-t", "raw", "-e", "float", "-b", "32", "-c", "1", "-r", str(RATE), "-",
                           *tempo, *phase, *presence,
                           "fade", "t", "0.005", "-0", "0.010", "rate", "-v", str(RATE), "norm", "-1"],
                          check=True, capture_output=True).stdout
    wave = emphasised(list(struct.unpack(f"<{len(data) // 4}f", data)), onset, coda)
    pcm = to_u8(loudness.leveled(wave, LOUDNESS - sum(quieter), CEILING))
    target = max(even_samples(secs), even_samples(MIN_SECONDS))
    if len(pcm) > MAX_SAMPLES:
        raise SystemExit(f"{name} ({text!r}) lasts {len(pcm) / RATE:.2f} s, longer than the longest tile sound")
    pad = max(target, len(pcm) + len(pcm) % 2) - len(pcm)
    return pcm + b"\x80" * pad


def spoken_row(job):
    """spoken() for one (row of spoken_table(), work folder, rendering) in a worker process."""
    (name, text, secs), work, rendering = job
    return spoken(name, text, secs, Path(work), rendering)


def fft(values):
    n = len(values)
    a = [complex(v) for v in values]
    j = 0
    for i in range(1, n):
        bit = n >> 1
        while j & bit:
            j ^= bit
            bit >>= 1
        j |= bit
        if i < j:
            a[i], a[j] = a[j], a[i]
    size = 2
    while size <= n:
        w = cmath.exp(-2j * math.pi / size)
        half = size // 2
        for start in range(0, n, size):
            wk = 1.0
            for k in range(start, start + half):
                t = a[k + half] * wk
                a[k + half] = a[k] - t
                a[k] = a[k] + t
                wk *= w
        size *= 2
    return a


def dominant_hz(pcm):
    """The strongest frequency of a sound, from a Hann-windowed spectrum with a parabolic peak."""
    n = 1 << 14
    x = [(b - 128) / 128.0 for b in pcm[:n]]
    m = len(x)
    x = [v * (0.5 - 0.5 * math.cos(2 * math.pi * i / (m - 1))) for i, v in enumerate(x)] + [0.0] * (n - m)
    mags = [abs(c) for c in fft(x)[:n // 2]]
    k = max(range(2, n // 2 - 1), key=lambda i: mags[i])
    a, b, c = mags[k - 1], mags[k], mags[k + 1]
    shift = 0.5 * (a - c) / (a - 2 * b + c) if a - 2 * b + c else 0.0
    return (k + shift) * RATE / n


def voiced_seconds(pcm):
    """How long a spoken sound lasts before its padding of silence."""
    last = max((i for i, b in enumerate(pcm) if abs(b - 128) > 1), default=-1)
    return (last + 1) / RATE


def main():
    for tool in ("flite", "sox", "soxi"):
        if shutil.which(tool) is None:
            raise SystemExit(f"sounds: {tool} is missing (make assets installs it)")
    OUT.mkdir(parents=True, exist_ok=True)
    sounds = {}
    for number, notes in NOTES:
        sounds[f"WAV{number}"] = to_u8(tone(notes))
        low, octave = notes[:-1], int(notes[-1]) + 1
        sounds[f"WAV{number + 1}"] = to_u8(tone(f"{low}{octave}"))
    for number, odd, even in CHORDS:
        sounds[f"WAV{number}"] = to_u8(tone(odd))
        sounds[f"WAV{number + 1}"] = to_u8(tone(even))
    for number, _, pattern, odd_secs, even_secs in RHYTHMS:
        # Both sounds of a rhythm type get one gain, the one between their own: the pair stays
        # alike by ear, and each lands close to the common loudness.
        pair = rhythm(pattern, odd_secs, KITS[0]), rhythm(pattern, even_secs, KITS[1])
        gain = sum(loudness.gain_to(w, LOUDNESS, CEILING, hold=DRUM_HOLD) for w in pair) / 2
        sounds[f"WAV{number}"], sounds[f"WAV{number + 1}"] = (
            to_u8(loudness.louder(w, gain, CEILING, hold=DRUM_HOLD)) for w in pair)
    with tempfile.TemporaryDirectory(prefix="twindle-sounds-") as tmp, ProcessPoolExecutor() as pool:
        table = spoken_table()
        done = pool.map(spoken_row, [(row, tmp, None) for row in table])
        for (name, _, _), pcm in zip(table, done):
            sounds[name] = pcm

    for stale in OUT.glob("*.wav"):
        if stale.stem not in sounds:
            stale.unlink()
    texts = {name: text for name, text, _ in spoken_table()}
    for name in sorted(sounds, key=lambda s: int(s[3:])):
        pcm = sounds[name]
        (OUT / f"{name}.wav").write_bytes(wave_file(pcm))
        said = f"  {texts[name]!r}, voice for {voiced_seconds(pcm):.3f} s" if name in texts else ""
        print(f"{name:8} {len(pcm) / RATE:5.3f} s {dominant_hz(pcm):7.1f} Hz{said}")
    print(f"sounds: {len(sounds)} files in {OUT.relative_to(ROOT)}", file=sys.stderr)


if __name__ == "__main__":
    main()
