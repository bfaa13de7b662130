#!/usr/bin/python3
"""How loud each sound of the game is, so that no tile startles a player after another.

Loudness here is the loudest 0.4 s of a sound (the whole sound when it is shorter), weighted the
way the ear weighs frequencies (the K curve of broadcast loudness meters: a gentle lift above
about 1.5 kHz and a cut below about 40 Hz), in dB relative to a full-scale 1 kHz sine
(−3 dB). sounds.py brings every sound to one loudness with it; run on its own, it reports the
loudness, RMS level and peak of every sound in assets/waves, grouped by kind:

    tools/assets/loudness.py [WAVE_DIR]
"""
import math
from collections import deque
import sys
from pathlib import Path

RATE = 11025
WINDOW = 0.4          # seconds
HOP = 0.01


def biquad(x, b0, b1, b2, a0, a1, a2):
    b0, b1, b2, a1, a2 = b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for v in x:
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def k_weighted(samples, rate=RATE):
    """The samples through the K curve: a +4 dB high shelf at 1.68 kHz, then a high-pass at 38 Hz."""
    w0 = 2 * math.pi * 1681.974450955533 / rate
    a, alpha, c = 10 ** (3.99984385397 / 40), math.sin(w0) / (2 * 0.7071752369554193), math.cos(w0)
    r = 2 * math.sqrt(a) * alpha
    x = biquad(samples, a * ((a + 1) + (a - 1) * c + r), -2 * a * ((a - 1) + (a + 1) * c), a * ((a + 1) + (a - 1) * c - r),
               (a + 1) - (a - 1) * c + r, 2 * ((a - 1) - (a + 1) * c), (a + 1) - (a - 1) * c - r)
    w0 = 2 * math.pi * 38.13547087613982 / rate
    alpha, c = math.sin(w0) / (2 * 0.5003270373253953), math.cos(w0)
    return biquad(x, (1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha)


def loudness(samples, rate=RATE):
    """The loudest window's weighted mean square, in dB (a full-scale 1 kHz sine reads about −3)."""
    k = k_weighted(samples, rate)
    squares = [0.0]
    for v in k:
        squares.append(squares[-1] + v * v)
    n, width, hop = len(k), int(WINDOW * rate), max(1, int(HOP * rate))
    if n <= width:
        power = squares[n] / max(n, 1)
    else:
        power = max((squares[i + width] - squares[i]) / width for i in range(0, n - width + 1, hop))
    return -0.691 + 10 * math.log10(max(power, 1e-12))


def limited(samples, ceiling, rate=RATE, hold=0.008):
    """The samples with their peaks held under the ceiling by a smooth gain: the gain dips over
    `hold` seconds either side of each peak that is too high (8 ms: slowly enough not to buzz at
    a voice's pitch)."""
    need = [min(1.0, ceiling / abs(v)) if v else 1.0 for v in samples]
    half = max(1, int(hold * rate))
    # The lowest need within `half` samples either side (a sliding minimum)...
    n, low, window = len(need), [0.0] * len(need), deque()
    for i in range(n + half):
        if i < n:
            while window and need[window[-1]] >= need[i]:
                window.pop()
            window.append(i)
        centre = i - half
        if centre >= 0:
            while window[0] < centre - half:
                window.popleft()
            low[centre] = need[window[0]]
    # ...then averaged over the same span, which never rises above any sample's own need.
    sums = [0.0]
    for v in low:
        sums.append(sums[-1] + v)
    out = []
    for i, v in enumerate(samples):
        a, b = max(0, i - half), min(n, i + half + 1)
        out.append(v * (sums[b] - sums[a]) / (b - a))
    return out


def louder(samples, gain_db, ceiling, rate=RATE, hold=0.008):
    """The samples made gain_db louder, peaks held under the ceiling."""
    g = 10 ** (gain_db / 20)
    return limited([v * g for v in samples], ceiling, rate, hold)


def gain_to(samples, target, ceiling, rate=RATE, hold=0.008):
    """The gain in dB that brings the samples to a loudness (as loudness() reads it) under the ceiling."""
    low, high = -30.0, 30.0         # the loudness rises with the gain, so halve the range
    for _ in range(14):
        gain_db = (low + high) / 2
        if loudness(louder(samples, gain_db, ceiling, rate, hold), rate) < target:
            low = gain_db
        else:
            high = gain_db
    return (low + high) / 2


def leveled(samples, target, ceiling, rate=RATE, hold=0.008):
    """The samples brought to a loudness, peaks held under the ceiling."""
    return louder(samples, gain_to(samples, target, ceiling, rate, hold), ceiling, rate, hold)


def samples_of(path):
    data = Path(path).read_bytes()[44:]
    return [(b - 128) / 127.0 for b in data]


def kind_of(number):
    if 101 <= number <= 126 or number < 100 or 201 <= number <= 319:
        return "speech"
    if number in (1007, 1008, 1009, 1010) or 1027 <= number <= 1034:
        return "chords"
    if 1011 <= number <= 1018 or 1035 <= number <= 1044:
        return "rhythms"
    return "notes"


def main():
    wave_dir = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / "assets" / "waves")
    rows = {}
    for path in sorted(wave_dir.glob("WAV*.wav"), key=lambda p: int(p.stem[3:])):
        s = samples_of(path)
        rms = math.sqrt(sum(v * v for v in s) / len(s))
        rows.setdefault(kind_of(int(path.stem[3:])), []).append(
            (path.stem, loudness(s), 20 * math.log10(max(rms, 1e-9)), 20 * math.log10(max(max(abs(v) for v in s), 1e-9))))
    every = [r for kind in rows.values() for r in kind]
    for kind, kind_rows in rows.items():
        ls = [r[1] for r in kind_rows]
        quietest, loudest = min(kind_rows, key=lambda r: r[1]), max(kind_rows, key=lambda r: r[1])
        print(f"{kind:8} {len(kind_rows):3} sounds: loudness {min(ls):6.1f} to {max(ls):6.1f} dB "
              f"({quietest[0]} to {loudest[0]}), whole-file RMS {min(r[2] for r in kind_rows):6.1f} to "
              f"{max(r[2] for r in kind_rows):6.1f} dBFS, highest peak {max(r[3] for r in kind_rows):5.1f} dBFS")
    ls = [r[1] for r in every]
    print(f"all      {len(every):3} sounds: loudness {min(ls):6.1f} to {max(ls):6.1f} dB, spread {max(ls) - min(ls):.1f} dB, "
          f"highest peak {max(r[3] for r in every):.1f} dBFS")


if __name__ == "__main__":
    main()
