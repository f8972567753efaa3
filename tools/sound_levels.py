#!/usr/bin/env python3
"""The level over time of what the game played, per screen.

Reads what SDL's disk audio driver wrote (raw signed 16-bit stereo at
44.1 kHz, the mixer's format) or a WAV file, and a marks file of
"<seconds> <screen>" lines saying where each screen starts. Prints, for each
screen: its peak and RMS level in dBFS, the loudest half second's RMS, the
samples at full scale (clipped), and its level second by second.

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/tmp/game.raw build/release/app/mamori play ...
    python3 tools/sound_levels.py /tmp/game.raw marks.txt

tools/render_sound.sh plays the screens in a window under Xvfb and writes both.
"""
import array
import math
import sys
import wave

RATE = 44100
FULL = 32767
BARS = " ▁▂▃▄▅▆▇█"


def read(path):
    """Mono samples (the louder of the two sides) as integers."""
    if path.endswith(".wav"):
        with wave.open(path, "rb") as w:
            channels = w.getnchannels()
            data = w.readframes(w.getnframes())
    else:
        channels = 2
        with open(path, "rb") as f:
            data = f.read()
    data = data[: len(data) // (2 * channels) * 2 * channels]
    s = array.array("h")
    s.frombytes(data)
    if sys.byteorder != "little":
        s.byteswap()
    if channels == 1:
        return s
    return [a if abs(a) >= abs(b) else b for a, b in zip(s[0::2], s[1::2])]


def db(x):
    return 20 * math.log10(x / FULL) if x > 0 else -math.inf


def rms(part):
    return math.sqrt(sum(v * v for v in part) / len(part)) if part else 0.0


def report(samples, start, end, label):
    part = samples[int(start * RATE): int(end * RATE)]
    if not part:
        return
    peak = max(abs(v) for v in part)
    clipped = sum(1 for v in part if abs(v) >= FULL)
    half = RATE // 2
    loudest = max(rms(part[i: i + half]) for i in range(0, max(1, len(part) - half + 1), half // 2))
    per_second = [rms(part[i: i + RATE]) for i in range(0, len(part), RATE)]
    bars = "".join(BARS[min(8, max(0, int((db(r) + 48) / 6)))] if r > 0 else " " for r in per_second)
    print(f"{label:<16} {start:6.1f}-{end:6.1f} s  peak {db(peak):6.1f} dBFS  rms {db(rms(part)):6.1f} dBFS  "
          f"loudest 0.5 s {db(loudest):6.1f} dBFS  clipped {clipped}")
    print(f"{'':<16} level per second (-48..0 dBFS): |{bars}|")


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    samples = read(sys.argv[1])
    length = len(samples) / RATE
    marks = []
    with open(sys.argv[2]) as f:
        for line in f:
            if line.strip():
                at, label = line.split(None, 1)
                marks.append((float(at), label.strip()))
    marks.sort()
    for i, (at, label) in enumerate(marks):
        end = marks[i + 1][0] if i + 1 < len(marks) else length
        report(samples, at, min(end, length), label)
    report(samples, 0, length, "whole run")


if __name__ == "__main__":
    main()
