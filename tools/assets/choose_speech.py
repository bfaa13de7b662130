#!/usr/bin/python3
"""Chooses, for each spoken sound, the rendering of sounds.RENDERINGS that a speech recogniser
picks out of the 70 spoken items most surely, and writes the choice to speech_choice.py.

`make assets` only reads that table, so it needs no recogniser and writes the same bytes on
every run. Run this again after a change to the voice recipe:

    tools/assets/choose_speech.py [--before WAVE_DIR] && tools/assets/generate.sh sounds

Each rendering of each item is heard as measure_speech.py hears it, and again slightly altered
(2 dB quieter, 60 ms of silence ahead, 2 % faster, and with the faint noise floor of
measure_speech.py --noise-floor, alone and with the other changes): a rendering that is still
picked out when altered is picked out with a margin, and one that is picked out over a noise
floor is clear by itself rather than by what the recogniser makes of an empty top band. The item keeps the surest rendering that is right as
stored; among equals the one earliest in RENDERINGS (rendering 0 is the plain recipe). A
rendering never makes a sound longer than the plain one, nor quieter than the loudness band of
the other sounds (a voice whose peaks the ceiling holds down may not reach the common loudness).

With --before, the sounds in WAVE_DIR (an earlier voice, or the files as they are now) are
heard too, as stored and over the noise floor: an item then only takes a rendering that is
heard right in each of the two ways its earlier sound or its current choice was, so that no
item is heard worse than before by either measure. An item that no rendering keeps so is
named, and keeps the surest rendering as above.
"""
import subprocess
import sys
import tempfile
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import loudness  # noqa: E402
import measure_speech  # noqa: E402
import sounds  # noqa: E402

# (sox effects, with the noise floor); the first is the sound as stored
ALTERED = [([], False), (["vol", "0.8"], False), (["pad", "0.06", "0"], False), (["tempo", "1.02"], False),
           ([], True), (["vol", "0.8"], True), (["pad", "0.06", "0"], True), (["tempo", "1.02"], True)]


def main():
    args = sys.argv[1:]
    before_dir = None
    if args[:1] == ["--before"] and len(args) == 2:
        before_dir = args[1]
    elif args:
        raise SystemExit("usage: choose_speech.py [--before WAVE_DIR]")
    rows = measure_speech.items()
    table = sounds.spoken_table()
    with tempfile.TemporaryDirectory(prefix="twindle-choose-") as tmp, ProcessPoolExecutor() as pool:
        work = Path(tmp)
        jobs = [(row, tmp, r) for r in range(len(sounds.RENDERINGS)) for row in table]
        pcms = dict(zip(((row[0], r) for row, _, r in jobs), pool.map(sounds.spoken_row, jobs)))
        heard = {}
        for r in range(len(sounds.RENDERINGS)):
            for a, (change, floor) in enumerate(ALTERED):
                folder = work / f"r{r}a{a}"
                folder.mkdir()
                for name, _, _ in table:
                    plain = folder / f"{name}-stored.wav"
                    plain.write_bytes(sounds.wave_file(pcms[name, r]))
                    subprocess.run(["sox", "-R", str(plain), str(folder / f"{name}.wav"), *change], check=True,
                                   stderr=subprocess.DEVNULL)
                listen = work / f"listen-r{r}a{a}"
                listen.mkdir()
                heard[r, a] = measure_speech.recognise(folder, rows, listen, floor)
        earlier = {}
        if before_dir:
            for floor in (False, True):
                listen = work / f"listen-before-{floor}"
                listen.mkdir()
                earlier[floor] = measure_speech.recognise(before_dir, rows, listen, floor)
    # the two measures of measure_speech.py: as stored, and over the noise floor
    measures = [a for a, (change, _) in enumerate(ALTERED) if not change]
    current = {name: sounds.rendering_of(name) for name, _, _ in table}
    quiet = {key: loudness.loudness([(v - 128) / 127.0 for v in pcm]) < sounds.LOUDNESS - sounds.LOUDNESS_BAND
             for key, pcm in pcms.items()}
    choice = {}
    for name, kind, said in rows:
        def right(r, a):
            return heard[r, a].get(name) == said
        # the measures this item must still pass: where its earlier sound or its current rendering passed
        needed = [a for a in measures if before_dir and (right(current[name], a) or
                                                         earlier[ALTERED[a][1]].get(name) == said)]
        best, margin = None, -1
        for strict in ((True, False) if needed else (False,)):
            for r in range(len(sounds.RENDERINGS)):
                if len(pcms[name, r]) > len(pcms[name, 0]) or quiet[name, r]:
                    continue
                if not (all(right(r, a) for a in needed) if strict else right(r, 0)):
                    continue
                sure = sum(right(r, a) for a in range(len(ALTERED)))
                if sure > margin:
                    best, margin = r, sure
            if best is not None:
                break
            if strict:
                print(f"{name:7} {said!r:10} no rendering is heard right wherever it was before")
        choice[name] = best or 0
        print(f"{name:7} {said!r:10} rendering {choice[name]} ({max(margin, 0)}/{len(ALTERED)} heard right)")
    lines = ['"""Which of sounds.RENDERINGS each spoken sound uses; written by choose_speech.py."""', "", "CHOICE = {"]
    lines += [f'    "{name}": {r},' for name, r in choice.items() if r]
    lines += ["}", ""]
    (HERE / "speech_choice.py").write_text("\n".join(lines))


if __name__ == "__main__":
    main()
