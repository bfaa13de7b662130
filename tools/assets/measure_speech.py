#!/usr/bin/python3
"""How well a speech recogniser tells the spoken sounds apart.

Each spoken sound of assets/waves (letters, words, shapes, numbers) is converted with sox to
16 kHz 16-bit, then pocketsphinx_continuous picks it out of the 70 spoken items (a grammar with one
alternative per item). Prints each miss, then the score overall and per kind.

    tools/assets/measure_speech.py [--noise-floor] [WAVE_DIR]

With --noise-floor a faint white noise (about -50 dB of full scale, 0 to 8 kHz) is mixed into
each converted sound before it is heard: the recogniser expects some sound above 5.5 kHz,
which a sound stored at 11025 Hz cannot hold, and without it hears many items as "one" or "u".

Needs Debian's sox, pocketsphinx and pocketsphinx-en-us; the game and `make assets` do not.
"""
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import sounds  # noqa: E402  (the table of what each spoken sound says)

# How each spoken text is written in the recogniser's dictionary: a letter by its own letter.
LETTER_WORDS = "a b c d e f g h i j k l m n o p q r s t u v w x y z".split()


def items():
    """(sound name, kind, words the recogniser should hear) for each of the 70 spoken sounds."""
    rows = []
    for name, text, _ in sounds.spoken_table():
        number = int(name[3:])
        if 101 <= number <= 126:
            rows.append((name, "letters", LETTER_WORDS[number - 101]))
        elif number < 100:
            rows.append((name, "words", text))
        elif 201 <= number < 300:
            rows.append((name, "shapes", text))
        else:
            rows.append((name, "numbers", text))
    return rows


def recognise(wave_dir, rows, work, noise_floor=False):
    """What pocketsphinx hears in each sound, each file on its own as a player would hear it."""
    grammar = work / "items.gram"
    choices = sorted({said for _, _, said in rows})
    grammar.write_text("#JSGF V1.0;\ngrammar items;\npublic <item> = " + " | ".join(choices) + ";\n")

    def hear(name):
        wide = work / f"{name}.wav"
        subprocess.run(["sox", "-R", str(Path(wave_dir) / f"{name}.wav"), "-b", "16", "-e", "signed", "-r", "16000",
                        str(wide)], check=True)
        if noise_floor:
            seconds = subprocess.run(["soxi", "-D", str(wide)], check=True, capture_output=True, text=True).stdout.strip()
            noise, mixed = work / f"{name}-noise.wav", work / f"{name}-mixed.wav"
            subprocess.run(["sox", "-R", "-n", "-r", "16000", "-b", "16", "-e", "signed", "-c", "1", str(noise),
                            "synth", seconds, "whitenoise", "vol", "0.003"], check=True)
            subprocess.run(["sox", "-R", "-m", "-v", "1", str(wide), "-v", "1", str(noise), "-b", "16", str(mixed)],
                           check=True, stderr=subprocess.DEVNULL)
            wide = mixed
        return subprocess.run(["pocketsphinx_continuous", "-infile", str(wide), "-jsgf", str(grammar),
                               "-logfn", "/dev/null"], check=True, capture_output=True, text=True).stdout.strip()

    with ThreadPoolExecutor() as pool:
        return dict(zip((name for name, _, _ in rows), pool.map(hear, (name for name, _, _ in rows))))


def main():
    args = sys.argv[1:]
    noise_floor = "--noise-floor" in args
    args = [a for a in args if a != "--noise-floor"]
    wave_dir = args[0] if args else str(sounds.OUT)
    rows = items()
    with tempfile.TemporaryDirectory(prefix="twindle-speech-") as tmp:
        heard = recognise(wave_dir, rows, Path(tmp), noise_floor)
    right, total = {}, {}
    for name, kind, said in rows:
        got = heard.get(name, "")
        total[kind] = total.get(kind, 0) + 1
        if got == said:
            right[kind] = right.get(kind, 0) + 1
        else:
            print(f"{name:7} {said!r:14} heard as {got!r}")
    score = sum(right.values())
    print(f"recognised {score}/{len(rows)}: " +
          ", ".join(f"{kind} {right.get(kind, 0)}/{n}" for kind, n in total.items()))


if __name__ == "__main__":
    main()
