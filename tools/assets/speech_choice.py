"""Which of sounds.RENDERINGS each spoken sound uses; written by choose_speech.py."""

CHOICE = {
    "WAV104": 1,
    "WAV105": 1,
    "WAV108": 1,
    "WAV116": 9,
    "WAV120": 2,
    "WAV124": 4,
    "WAV3": 4,
    "WAV11": 2,
    "WAV13": 3,
    "WAV45": 1,
    "WAV46": 4,
    "WAV50": 8,
    "WAV54": 4,
    "WAV305": 3,
    "WAV315": 3,
}
