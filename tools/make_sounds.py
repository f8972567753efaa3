#!/usr/bin/env python3
"""Writes the game's placeholder sounds into content/sounds/.

16-bit stereo WAV at 44.1 kHz, the format the game's mixer plays in, so that
loading a clip copies it instead of resampling it.

    python3 tools/make_sounds.py [OUT_DIR]

se_beep.wav     a short bright beep for buttons and placements (0.12 s)
se_tap.wav      a soft rising blip for taps on the field (0.06 s)
bgm_phrase.wav  a two-second phrase that loops without a click (8 eighth notes)
se_enhance.wav  a rising three-note chime for a friend's enhancement (0.42 s)

Standard library only; the same files come out on every run.
"""
import math
import os
import struct
import sys
import wave

RATE = 44100


def tone(freqs, seconds, volume, attack=0.005, release=None):
    """Samples of summed sines (freq, weight) with a linear attack and an exponential fade."""
    n = int(round(seconds * RATE))
    release = seconds if release is None else release
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-4.0 * t / release)
        # Each note ends at silence, so phrases join (and loop) without a click.
        env *= min(1.0, (n - 1 - i) / (0.004 * RATE))
        s = sum(w * math.sin(2 * math.pi * f * t) for f, w in freqs)
        out.append(volume * env * s)
    return out


def sweep(f0, f1, seconds, volume):
    n = int(round(seconds * RATE))
    out, phase = [], 0.0
    for i in range(n):
        k = i / n
        phase += 2 * math.pi * (f0 + (f1 - f0) * k) / RATE
        env = math.sin(math.pi * k)  # zero at both ends
        out.append(volume * env * math.sin(phase))
    return out


def phrase():
    # A yo-scale tune (D E G A B) over a drone of D, eighth notes at 120 bpm.
    notes = [587.33, 659.25, 783.99, 880.00, 783.99, 659.25, 587.33, 493.88]
    out = []
    for f in notes:
        out += tone([(f, 0.7), (2 * f, 0.15), (146.83, 0.25)], 0.25, 0.5, attack=0.01, release=0.5)
    return out


def chime():
    # D, A, D an octave up: brighter with every step.
    out = []
    for f in (587.33, 880.00, 1174.66):
        out += tone([(f, 0.7), (2 * f, 0.2), (3 * f, 0.1)], 0.14, 0.55, release=0.3)
    return out


def write(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        clipped = (max(-1.0, min(1.0, s)) for s in samples)
        # The same sample on both sides: centred.
        w.writeframes(b"".join(struct.pack("<hh", v, v) for v in (int(round(s * 32767)) for s in clipped)))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    sounds = {
        "se_beep.wav": tone([(1318.5, 0.8), (2637.0, 0.2)], 0.12, 0.6),
        "se_tap.wav": sweep(660.0, 990.0, 0.06, 0.5),
        "bgm_phrase.wav": phrase(),
        "se_enhance.wav": chime(),
    }
    for name, samples in sounds.items():
        path = os.path.join(out_dir, name)
        write(path, samples)
        print(f"{os.path.normpath(path)}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
