#!/usr/bin/env python3
"""Writes the game's placeholder sounds into content/sounds/.

16-bit stereo WAV at 44.1 kHz, the format the game's mixer plays in, so that
loading a clip copies it instead of resampling it.

    python3 tools/make_sounds.py [OUT_DIR]

se_beep.wav     a short bright beep for buttons and placements (0.12 s)
se_tap.wav      a soft rising blip for taps on the field (0.06 s)
bgm_phrase.wav  a two-second phrase that loops without a click (8 eighth notes)
se_enhance.wav  a rising three-note chime for a friend's enhancement (0.42 s)
se_page.wav     a soft paper swish when a story page turns (0.16 s)
se_ufo.wav      a wobbling hum as the invaders' ship comes down (0.9 s)
bgm_story.wav   the story scenes' calm theme, a four-second loop
bgm_boss.wav    the invaders' tense theme, a two-second loop
bgm_ending.wav  the ending's warm theme, a four-second loop
ss_friend001.wav .. ss_friend006.wav
                the six special skills' cut-ins: a whoosh, then the skill's
                own figure (punches, a jingle, rain, a glare, a fanfare, a boom)

Standard library only; the same files come out on every run.
"""
import math
import os
import random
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


def noise(seconds, volume, seed, f0=None, f1=None):
    """A rushing noise that swells and dies, brighter as it goes when f0..f1 are given."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out, low = [], 0.0
    for i in range(n):
        k = i / n
        # A one-pole low-pass whose corner sweeps: the whoosh passes by.
        corner = f0 + (f1 - f0) * k if f0 else 8000.0
        a = 1.0 - math.exp(-2 * math.pi * corner / RATE)
        low += a * (rng.uniform(-1.0, 1.0) - low)
        out.append(volume * math.sin(math.pi * k) ** 2 * low)
    return out


def thud(f0, f1, seconds, volume):
    """A falling sine that stops short: a punch or a drum."""
    n = int(round(seconds * RATE))
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        phase += 2 * math.pi * (f1 + (f0 - f1) * math.exp(-t * 30)) / RATE
        env = min(1.0, t / 0.002) * math.exp(-t * 12) * min(1.0, (n - 1 - i) / (0.004 * RATE))
        out.append(volume * env * math.sin(phase))
    return out


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix(*tracks):
    """Sums (start seconds, samples) pairs into one track."""
    n = max(int(round(at * RATE)) + len(s) for at, s in tracks)
    out = [0.0] * n
    for at, s in tracks:
        o = int(round(at * RATE))
        for i, v in enumerate(s):
            out[o + i] += v
    return out


def notes(freqs, step, length, volume, at=0.0):
    """A figure of bell-like notes, one every `step` seconds."""
    return [(at + i * step, tone([(f, 0.7), (2 * f, 0.2), (3 * f, 0.08)], length, volume, release=length))
            for i, f in enumerate(freqs)]


def skill_sounds():
    whoosh = lambda seed: (0.0, noise(0.35, 0.55, seed, 400.0, 6000.0))
    c5, e5, g5, c6, e6, g6 = 523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0
    return {
        # Cat: a flurry of paw punches.
        "ss_friend001.wav": mix(whoosh(1), *[(0.3 + 0.11 * i, thud(420 - 30 * i, 110, 0.16, 0.7)) for i in range(5)],
                                *notes([g6], 0, 0.4, 0.25, at=0.85)),
        # Dog: the life-up jingle.
        "ss_friend002.wav": mix(whoosh(2), *notes([c5, e5, g5, c6, e6], 0.09, 0.5, 0.45, at=0.3)),
        # Frog: rain drops falling in.
        "ss_friend003.wav": mix(whoosh(3), (0.3, noise(0.9, 0.18, 33, 3000.0, 1500.0)),
                                *[(0.32 + 0.09 * i, sweep(1500 - 90 * (i % 4), 700, 0.05, 0.45)) for i in range(9)]),
        # Owl: a glare that freezes, low and ringing.
        "ss_friend004.wav": mix(whoosh(4), (0.3, tone([(110, 0.5), (164.8, 0.3), (233.1, 0.25)], 0.9, 0.5,
                                                      attack=0.05, release=1.6)),
                                (0.32, tone([(2637.0, 0.3), (3520.0, 0.15)], 0.8, 0.35, release=0.8))),
        # Rabbit: a cheering fanfare.
        "ss_friend005.wav": mix(whoosh(5), *notes([g5, c6, e6], 0.1, 0.3, 0.3, at=0.3),
                                (0.6, tone([(c6, 0.5), (e6, 0.35), (g6, 0.3)], 0.55, 0.45, release=0.9))),
        # Bear: one big boom and the ground rumbling after it.
        "ss_friend006.wav": mix(whoosh(6), (0.3, thud(180, 40, 0.7, 0.9)), (0.32, noise(0.7, 0.35, 66, 900.0, 200.0))),
    }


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


def story_sounds():
    def loop(figure, step, drone, volume):
        """Notes one every `step` seconds over a held drone; ends at silence, so it loops."""
        out = []
        for f in figure:
            out += tone([(f, 0.6), (2 * f, 0.12), (drone, 0.22)], step, volume, attack=0.01, release=step * 2)
        return out
    d4, e4, fs4, g4, a4, b4 = 293.66, 329.63, 369.99, 392.00, 440.00, 493.88
    d5, e5, a3, c4, ds4 = 587.33, 659.25, 220.00, 261.63, 311.13
    wobble = []
    for i in range(int(0.9 * RATE)):
        t = i / RATE
        f = 180 + 60 * math.sin(2 * math.pi * 7 * t)
        wobble.append(0.4 * math.sin(math.pi * t / 0.9) * math.sin(2 * math.pi * f * t + 3 * math.sin(2 * math.pi * 3 * t)))
    return {
        "se_page.wav": noise(0.16, 0.5, 91, 2500.0, 700.0),
        "se_ufo.wav": wobble,
        # D major, unhurried: the town on an ordinary day.
        "bgm_story.wav": loop([d4, fs4, a4, fs4, g4, b4, a4, fs4, e4, g4, b4, a4, fs4, e4, d4, a3], 0.25, 146.83, 0.4),
        # Low and close together, a tritone apart: something is wrong.
        "bgm_boss.wav": loop([a3, c4, ds4, c4, a3, c4, ds4, e4], 0.25, 110.0, 0.45),
        # Slower, a sixth up at the end: the town at peace again.
        "bgm_ending.wav": loop([d4, a4, fs4, a4, g4, b4, d5, b4, a4, fs4, e5, d5], 1 / 3, 146.83, 0.4),
    }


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
        **skill_sounds(),
        **story_sounds(),
    }
    for name, samples in sounds.items():
        path = os.path.join(out_dir, name)
        write(path, samples)
        print(f"{os.path.normpath(path)}: {len(samples) / RATE:.3f} s")


if __name__ == "__main__":
    main()
