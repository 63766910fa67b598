#!/usr/bin/env python3
"""Writes the notifier sound the program installs, and the list that names it.

    python3 tools/sounds/make_notifier_sounds.py [--check] [OUTPUT_DIR]

OUTPUT_DIR defaults to the folder "Notifier Sounds" of the typing data folder.
With --check nothing is written: the program fails when a file there differs
from what it would write.

Files:
  ! ! NotifierSound.wav                 a short two-note chime: PCM, 22,050 Hz,
                                        16-bit, mono, about 0.4 s
  ! ! NotifierSounds - FilePaths.txt    UTF-8 with a byte-order mark, CR LF: a
                                        title, the marker line, the number of the
                                        chosen entry, then from the fourth line
                                        after the marker the entries ("N. file";
                                        a bare name is a file of this folder)
"""
import io
import math
import os
import struct
import sys
import wave

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import generated_files  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
DEFAULT_OUT = os.path.join(ROOT, "data", "Kuvo", "Verur Erirer Ivori", "Notifier Sounds")
SOUND_NAME = "! ! NotifierSound.wav"
LIST_NAME = "! ! NotifierSounds - FilePaths.txt"

RATE = 22050
PEAK = 11000  # well below full scale: a note, not an alarm
# (start in seconds, frequency in Hz, length in seconds): E6 then A6.
NOTES = ((0.0, 1318.51, 0.28), (0.11, 1760.0, 0.30))
LENGTH = 0.42


def note_at(t, start, freq, length):
    """One bell-like note: a quick rise, an exponential fall, a soft octave above."""
    u = t - start
    if u < 0 or u >= length:
        return 0.0
    rise = min(1.0, u / 0.004)
    fall = math.exp(-u * 11.0) * (1.0 - u / length)
    phase = 2.0 * math.pi * freq * u
    return rise * fall * (math.sin(phase) + 0.25 * math.sin(2.0 * phase))


def chime_samples():
    count = int(RATE * LENGTH)
    for i in range(count):
        t = i / RATE
        value = sum(note_at(t, *n) for n in NOTES) * 0.55
        yield max(-32767, min(32767, round(PEAK * value)))


def wav_bytes():
    frames = b"".join(struct.pack("<h", s) for s in chime_samples())
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    return out.getvalue()


def list_bytes():
    lines = [
        "Notifier sounds of Kovira++",
        "`````Use the file",
        "1",
        "",
        "The sounds (a number, a full stop and a file; a bare file name is a file of this folder):",
        "1. " + SOUND_NAME,
    ]
    return b"\xef\xbb\xbf" + "\r\n".join(lines).encode("utf-8")


def main(argv):
    outputs = ((SOUND_NAME, wav_bytes()), (LIST_NAME, list_bytes()))
    return generated_files.write_or_check(argv, DEFAULT_OUT, outputs, "tools/sounds/make_notifier_sounds.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
