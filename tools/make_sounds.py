#!/usr/bin/env python3
"""Writes the game's music and sound effects into content/sounds/ as Ogg Vorbis.

Everything is synthesised here (sines, plucks, noise), mono at 22.05 kHz,
written as a WAV and encoded by Debian's oggenc (package vorbis-tools):

    python3 tools/make_sounds.py [OUT_DIR]

Music loops are rendered on a ring: a note that rings past the loop's end
goes on at its start, so the loop point has no click. After encoding, each
loop is decoded again (oggdec) and its two ends compared; a loop that jumps
there fails the run.

bgm_title, bgm_select, bgm_levelup, bgm_farm, bgm_gameover   the menus' music
bgm_battle_<theme>    battle music for each field theme (meadow, town, autumn,
                      sand, snow, night)
bgm_battle_10, _20, _30, _secret   the tenth, twentieth, thirtieth and secret stages
bgm_story, bgm_boss, bgm_ending    the story scenes' themes
se_*                  effects: controls, placing, shots and hits, deaths,
                      beans, lives, waves, the clear, the game over, the farm
ss_friend001 .. 006   the six special skills' cut-ins

Standard library and oggenc/oggdec only; the same files come out on every run.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
LOOP_SECONDS = 30.0
MUSIC_PEAK = 0.5  # music leaves room for the effects above it
MUSIC_QUALITY = -1
EFFECT_QUALITY = 2

_cache = {}


def cached(fn):
    def inner(*args):
        key = (fn.__name__,) + args
        if key not in _cache:
            _cache[key] = fn(*args)
        return _cache[key]
    return inner


# ---------------------------------------------------------------- voices

def tone(freqs, seconds, volume, attack=0.005, release=None):
    """Summed sines (freq, weight) with a linear attack and an exponential fade."""
    n = int(round(seconds * RATE))
    release = seconds if release is None else release
    parts = [(2 * math.pi * f / RATE, w) for f, w in freqs]
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / attack) if attack > 0 else 1.0
        env *= math.exp(-4.0 * t / release)
        # Each note ends at silence, so phrases join without a click.
        env *= min(1.0, (n - 1 - i) / (0.004 * RATE))
        out.append(volume * env * sum(w * math.sin(k * i) for k, w in parts))
    return out


@cached
def pluck(f, seconds, volume, bright=0.3):
    """A plucked string or bell: bright at first, mellowing as it fades."""
    n = int(round(seconds * RATE))
    k = 2 * math.pi * f / RATE
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.004) * math.exp(-5.0 * t / seconds) * min(1.0, (n - 1 - i) / (0.005 * RATE))
        shine = bright * math.exp(-12.0 * t)
        s = math.sin(k * i) + shine * math.sin(2 * k * i) + 0.4 * shine * math.sin(3 * k * i)
        out.append(volume * env * s)
    return out


@cached
def pad(f, seconds, volume):
    """A soft held chord tone, two sines a little apart so it breathes."""
    n = int(round(seconds * RATE))
    k1, k2 = 2 * math.pi * f * 0.998 / RATE, 2 * math.pi * f * 1.002 / RATE
    rise, fall = 0.15 * RATE, 0.3 * RATE
    out = []
    for i in range(n):
        env = min(1.0, i / rise) * min(1.0, (n - 1 - i) / fall)
        out.append(volume * env * 0.5 * (math.sin(k1 * i) + math.sin(k2 * i)))
    return out


@cached
def bass(f, seconds, volume):
    n = int(round(seconds * RATE))
    k = 2 * math.pi * f / RATE
    out = []
    for i in range(n):
        t = i / RATE
        env = min(1.0, t / 0.006) * math.exp(-2.5 * t / seconds) * min(1.0, (n - 1 - i) / (0.008 * RATE))
        out.append(volume * env * (math.sin(k * i) + 0.25 * math.sin(2 * k * i) + 0.1 * math.sin(3 * k * i)))
    return out


@cached
def kick(volume):
    return thud(150.0, 45.0, 0.22, volume)


@cached
def hat(volume, seed=7):
    return hiss(0.05, volume, seed, 0.9)


@cached
def snare(volume, seed=11):
    return mix((0.0, hiss(0.14, volume, seed, 0.5)), (0.0, thud(260.0, 180.0, 0.08, volume * 0.6)))


@cached
def taiko(volume):
    return mix((0.0, thud(110.0, 60.0, 0.45, volume)), (0.0, hiss(0.06, volume * 0.3, 5, 0.2)))


def hiss(seconds, volume, seed, bright):
    """A short burst of noise; `bright` near 1 keeps only the highs."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    out, low = [], 0.0
    for i in range(n):
        x = rng.uniform(-1.0, 1.0)
        low += 0.25 * (x - low)
        s = x - bright * low if bright > 0.5 else low + (x - low) * bright
        env = math.exp(-6.0 * i / n) * min(1.0, (n - 1 - i) / (0.003 * RATE))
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
        corner = min(f0 + (f1 - f0) * k if f0 else 8000.0, RATE * 0.45)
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


def ring(seconds, events):
    """Sums (start seconds, samples) into a loop of `seconds`: what rings past the end goes on at the start."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    for at, s in events:
        o = int(round(at * RATE)) % n
        first = min(len(s), n - o)
        for i in range(first):
            out[o + i] += s[i]
        for i in range(first, len(s)):
            out[(o + i) % n] += s[i]
    return out


def normalised(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


# ---------------------------------------------------------------- music

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]
YO = [0, 2, 5, 7, 9]           # the folk songs' pentatonic
IN = [0, 1, 5, 7, 8]           # the darker one of temple bells and night


def hz(midi):
    return 440.0 * 2 ** ((midi - 69) / 12)


class Song:
    """A tune over chords in a scale, bars of four beats, as many bars as make LOOP_SECONDS."""

    def __init__(self, root, scale, bpm, chords, seed, lead="pluck", drums="light", swing=0.0,
                 lead_volume=0.5, density=0.7, pads=True):
        self.root, self.scale, self.bpm = root, scale, bpm
        self.chords, self.rng = chords, random.Random(seed)
        self.lead, self.drums, self.swing = lead, drums, swing
        self.lead_volume, self.density, self.pads = lead_volume, density, pads
        self.beat = 60.0 / bpm
        self.bars = 4 * math.ceil(LOOP_SECONDS / (16 * self.beat))

    def pitch(self, degree, octave=0):
        n = len(self.scale)
        return self.root + 12 * (octave + degree // n) + self.scale[degree % n]

    def phrase(self, bars):
        """Four bars of eighth notes: (bar, eighth, degree, length in eighths)."""
        out, degree = [], self.rng.choice([0, 2, 4])
        for bar in range(bars):
            chord = self.chords[bar % len(self.chords)]
            e = 0
            while e < 8:
                length = self.rng.choice([1, 1, 2, 2, 3]) if e < 7 else 1
                length = min(length, 8 - e)
                if self.rng.random() < self.density or e == 0:
                    # Towards a chord tone, a step or two at a time.
                    target = chord + self.rng.choice([0, 2, 4, 7])
                    step = max(-2, min(2, target - degree))
                    degree = max(-2, min(11, degree + (step if step else self.rng.choice([-1, 1]))))
                    out.append((bar, e, degree, length))
                e += length
        return out

    def render(self):
        bar_s = 4 * self.beat
        seconds = self.bars * bar_s
        a, b = self.phrase(4), self.phrase(4)
        # A A B A (or A A B): the tune comes back before the loop starts again.
        form = [a, a, b, a][: self.bars // 4]
        events = []
        eighth = self.beat / 2
        for block, phrase in enumerate(form):
            for bar, e, degree, length in phrase:
                if block == 1 and bar == 3 and e >= 4:
                    degree = degree - 1  # the second time ends a step lower
                at = (block * 4 + bar) * bar_s + e * eighth + (self.swing * eighth if e % 2 else 0)
                f = hz(self.pitch(degree, 1))
                if self.lead == "bell":
                    events.append((at, pluck(f, max(0.5, length * eighth * 2), self.lead_volume, 0.8)))
                else:
                    events.append((at, pluck(f, max(0.3, length * eighth * 1.5), self.lead_volume, 0.3)))
        for bar in range(self.bars):
            chord = self.chords[bar % len(self.chords)]
            start = bar * bar_s
            low = hz(self.pitch(chord, -1))
            events.append((start, bass(low, 2 * self.beat, 0.45)))
            events.append((start + 2 * self.beat, bass(hz(self.pitch(chord + 4, -1)), 2 * self.beat, 0.35)))
            if self.pads:
                for d in (0, 2, 4):
                    events.append((start, pad(hz(self.pitch(chord + d, 0)), bar_s, 0.09)))
            events += self.beat_events(start, bar)
        return normalised(ring(seconds, events), MUSIC_PEAK)

    def beat_events(self, start, bar):
        b = self.beat
        if self.drums == "none":
            return []
        if self.drums == "taiko":
            hits = [(0, taiko(0.6)), (1.5, taiko(0.35)), (2, taiko(0.5))]
            if bar % 4 == 3:
                hits += [(3, taiko(0.4)), (3.5, taiko(0.45))]
            return [(start + t * b, s) for t, s in hits]
        hits = [(0, kick(0.55)), (2, kick(0.5))]
        if self.drums in ("drive", "march"):
            hits += [(1, snare(0.3)), (3, snare(0.3))]
            hits += [(t / 2, hat(0.12)) for t in range(8)]
            if self.drums == "drive":
                hits.append((2.5, kick(0.4)))
        else:
            hits += [(t + 0.5, hat(0.09)) for t in range(4)]
        return [(start + t * b, s) for t, s in hits]


def story_loop(figure, step, drone, volume, passes, counter):
    """The story's figure over a held drone, `passes` times; every other pair of passes a line an octave up."""
    events = []
    length = len(figure) * step
    for p in range(passes):
        for i, f in enumerate(figure):
            at = p * length + i * step
            events.append((at, tone([(f, 0.6), (2 * f, 0.12), (drone, 0.22)], step, volume, attack=0.01,
                                    release=step * 2)))
            if counter and (p // 2) % 2 == 1 and i % 2 == 0:
                events.append((at, pluck(2 * figure[(i + 2) % len(figure)], step * 3, volume * 0.35, 0.5)))
    return normalised(ring(passes * length, events), MUSIC_PEAK)


def music():
    d4, e4, fs4, g4, a4, b4 = 293.66, 329.63, 369.99, 392.00, 440.00, 493.88
    d5, e5, a3, c4, ds4 = 587.33, 659.25, 220.00, 261.63, 311.13
    return {
        # Menus: unhurried, with room to read.
        "bgm_title.ogg": Song(60, MAJOR, 96, [0, 5, 3, 4], 1, lead="bell", drums="none").render(),
        "bgm_select.ogg": Song(67, YO, 108, [0, 3, 1, 4], 2, drums="light", density=0.6).render(),
        "bgm_levelup.ogg": Song(65, MAJOR, 100, [0, 3, 4, 0], 3, lead="bell", drums="light").render(),
        "bgm_farm.ogg": Song(62, YO, 92, [0, 2, 3, 0], 4, drums="light", swing=0.3, density=0.55).render(),
        # After a lost battle: slow and low, but not hopeless.
        "bgm_gameover.ogg": Song(57, MINOR, 80, [0, 5, 3, 4], 5, lead="bell", drums="none", density=0.45).render(),
        # One battle tune for each kind of field.
        "bgm_battle_meadow.ogg": Song(62, MAJOR, 126, [0, 3, 4, 0], 11, drums="march").render(),
        "bgm_battle_town.ogg": Song(65, YO, 132, [0, 2, 3, 1], 12, drums="march", swing=0.2).render(),
        "bgm_battle_autumn.ogg": Song(57, MINOR, 112, [0, 5, 3, 4], 13, drums="light").render(),
        "bgm_battle_sand.ogg": Song(64, IN, 120, [0, 0, 3, 2], 14, drums="taiko", pads=False).render(),
        "bgm_battle_snow.ogg": Song(67, MAJOR, 104, [0, 4, 5, 3], 15, lead="bell", drums="light").render(),
        "bgm_battle_night.ogg": Song(62, IN, 116, [0, 3, 0, 2], 16, drums="taiko").render(),
        # The big stages drive harder; the secret ones are a romp.
        "bgm_battle_10.ogg": Song(60, MINOR, 140, [0, 5, 6, 4], 21, drums="drive", lead_volume=0.55).render(),
        "bgm_battle_20.ogg": Song(57, MINOR, 148, [0, 3, 5, 4], 22, drums="drive", lead_volume=0.55).render(),
        "bgm_battle_30.ogg": Song(62, IN, 152, [0, 1, 3, 2], 23, drums="drive", lead_volume=0.55).render(),
        "bgm_battle_secret.ogg": Song(70, MAJOR, 144, [0, 4, 5, 3], 24, drums="march", swing=0.35).render(),
        # The story's themes as before, long enough not to wear.
        "bgm_story.ogg": story_loop([d4, fs4, a4, fs4, g4, b4, a4, fs4, e4, g4, b4, a4, fs4, e4, d4, a3],
                                    0.25, 146.83, 0.4, 8, True),
        "bgm_boss.ogg": story_loop([a3, c4, ds4, c4, a3, c4, ds4, e4], 0.25, 110.0, 0.45, 16, True),
        "bgm_ending.ogg": story_loop([d4, a4, fs4, a4, g4, b4, d5, b4, a4, fs4, e5, d5], 1 / 3, 146.83, 0.4, 8,
                                     True),
    }


# ---------------------------------------------------------------- effects

C5, E5, G5, C6, E6, G6 = 523.25, 659.25, 783.99, 1046.5, 1318.5, 1568.0


def skill_sounds():
    whoosh = lambda seed: (0.0, noise(0.35, 0.55, seed, 400.0, 6000.0))
    return {
        # Cat: a flurry of paw punches.
        "ss_friend001.ogg": mix(whoosh(1), *[(0.3 + 0.11 * i, thud(420 - 30 * i, 110, 0.16, 0.7)) for i in range(5)],
                                *notes([G6], 0, 0.4, 0.25, at=0.85)),
        # Dog: the life-up jingle.
        "ss_friend002.ogg": mix(whoosh(2), *notes([C5, E5, G5, C6, E6], 0.09, 0.5, 0.45, at=0.3)),
        # Frog: rain drops falling in.
        "ss_friend003.ogg": mix(whoosh(3), (0.3, noise(0.9, 0.18, 33, 3000.0, 1500.0)),
                                *[(0.32 + 0.09 * i, sweep(1500 - 90 * (i % 4), 700, 0.05, 0.45)) for i in range(9)]),
        # Owl: a glare that freezes, low and ringing.
        "ss_friend004.ogg": mix(whoosh(4), (0.3, tone([(110, 0.5), (164.8, 0.3), (233.1, 0.25)], 0.9, 0.5,
                                                      attack=0.05, release=1.6)),
                                (0.32, tone([(2637.0, 0.3), (3520.0, 0.15)], 0.8, 0.35, release=0.8))),
        # Rabbit: a cheering fanfare.
        "ss_friend005.ogg": mix(whoosh(5), *notes([G5, C6, E6], 0.1, 0.3, 0.3, at=0.3),
                                (0.6, tone([(C6, 0.5), (E6, 0.35), (G6, 0.3)], 0.55, 0.45, release=0.9))),
        # Bear: one big boom and the ground rumbling after it.
        "ss_friend006.ogg": mix(whoosh(6), (0.3, thud(180, 40, 0.7, 0.9)), (0.32, noise(0.7, 0.35, 66, 900.0, 200.0))),
    }


def friend_sounds():
    """Each friend's shot as it leaves and its hit as it lands, quiet: they come many at once."""
    return {
        # Cat: a quick swipe; a soft pat.
        "se_shot_friend001.ogg": sweep(900.0, 1500.0, 0.07, 0.3),
        "se_hit_friend001.ogg": thud(520.0, 220.0, 0.08, 0.35),
        # Dog: a bark-like pop; a thump.
        "se_shot_friend002.ogg": thud(700.0, 300.0, 0.08, 0.3),
        "se_hit_friend002.ogg": thud(300.0, 120.0, 0.1, 0.4),
        # Frog: a wet plop; a splash.
        "se_shot_friend003.ogg": sweep(400.0, 1200.0, 0.09, 0.3),
        "se_hit_friend003.ogg": noise(0.12, 0.35, 31, 2500.0, 800.0),
        # Owl: a hoot-like whistle; a chill ting.
        "se_shot_friend004.ogg": tone([(880.0, 0.6), (1320.0, 0.2)], 0.12, 0.3, attack=0.02),
        "se_hit_friend004.ogg": tone([(2637.0, 0.5), (3951.0, 0.2)], 0.15, 0.25),
        # Rabbit: a springy boing; a light tap.
        "se_shot_friend005.ogg": sweep(500.0, 1000.0, 0.1, 0.3),
        "se_hit_friend005.ogg": thud(800.0, 400.0, 0.06, 0.3),
        # Bear: a heavy swing; a deep bump.
        "se_shot_friend006.ogg": noise(0.12, 0.4, 61, 300.0, 1500.0),
        "se_hit_friend006.ogg": thud(200.0, 60.0, 0.16, 0.5),
    }


def battle_sounds():
    return {
        # A tap on a button or any control: short and dry.
        "se_button.ogg": tone([(1318.5, 0.8), (2637.0, 0.2)], 0.07, 0.45),
        # A friend set down on the field: a low pop and a bright tick.
        "se_place.ogg": mix((0.0, thud(330.0, 160.0, 0.12, 0.5)), (0.03, tone([(1568.0, 0.6)], 0.1, 0.3))),
        "se_enhance.ogg": mix(*notes([587.33, 880.00, 1174.66], 0.14, 0.14, 0.45)),
        # An enemy goes down: a falling squeak and a puff.
        "se_enemy_die.ogg": mix((0.0, sweep(900.0, 250.0, 0.18, 0.4)), (0.05, noise(0.2, 0.3, 71, 3000.0, 500.0))),
        # A bean falls out: two little bounces.
        "se_bean_drop.ogg": mix((0.0, tone([(1760.0, 0.6), (3520.0, 0.15)], 0.07, 0.3)),
                                (0.09, tone([(2093.0, 0.6)], 0.07, 0.22))),
        # An enemy got through: a low warning, two falling tones.
        "se_life_lost.ogg": mix((0.0, tone([(440.0, 0.6), (220.0, 0.4)], 0.2, 0.5)),
                                (0.18, tone([(330.0, 0.6), (165.0, 0.4)], 0.3, 0.5))),
        # A wave comes in: a horn call.
        "se_wave_start.ogg": mix((0.0, tone([(392.0, 0.6), (784.0, 0.25), (1176.0, 0.1)], 0.18, 0.45, attack=0.02)),
                                 (0.2, tone([(587.33, 0.6), (1174.66, 0.25)], 0.4, 0.45, attack=0.02, release=0.6))),
        # The clear: a rising fanfare and a held major chord.
        "se_clear.ogg": mix(*notes([C5, E5, G5], 0.12, 0.3, 0.4),
                            (0.36, tone([(C6, 0.5), (E6, 0.3), (G6, 0.25), (C5, 0.3)], 1.2, 0.5, release=2.0))),
        # The game over: slow falling minor notes.
        "se_gameover.ogg": mix(*notes([392.0, 311.13, 261.63], 0.35, 0.5, 0.45),
                               (1.05, tone([(196.0, 0.6), (233.08, 0.3), (293.66, 0.2)], 1.3, 0.45, release=1.6))),
        # Beans counted in: a run of bright coins.
        "se_beans_gained.ogg": mix(*notes([1318.5, 1568.0, 1760.0, 2093.0, 2637.0], 0.06, 0.2, 0.3)),
        # A level bought: a sparkle up and a chord.
        "se_levelup.ogg": mix(*notes([659.25, 880.0, 1108.7, 1318.5], 0.07, 0.25, 0.35),
                              (0.28, tone([(880.0, 0.5), (1108.7, 0.3), (1318.5, 0.3)], 0.6, 0.4, release=1.0))),
        # A harvest: a rustle and a happy two-note chime.
        "se_harvest.ogg": mix((0.0, noise(0.18, 0.35, 81, 1200.0, 4000.0)),
                              *notes([783.99, 1174.66], 0.12, 0.35, 0.4, at=0.12)),
    }


def story_sounds():
    wobble = []
    for i in range(int(0.9 * RATE)):
        t = i / RATE
        f = 180 + 60 * math.sin(2 * math.pi * 7 * t)
        wobble.append(0.4 * math.sin(math.pi * t / 0.9) * math.sin(2 * math.pi * f * t + 3 * math.sin(2 * math.pi * 3 * t)))
    return {
        "se_page.ogg": noise(0.16, 0.5, 91, 2500.0, 700.0),
        "se_ufo.ogg": wobble,
    }


# ---------------------------------------------------------------- files

def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        clipped = (max(-1.0, min(1.0, s)) for s in samples)
        w.writeframes(b"".join(struct.pack("<h", int(round(s * 32767))) for s in clipped))


def read_wav(path):
    with wave.open(path, "rb") as w:
        frames = w.readframes(w.getnframes())
        channels = w.getnchannels()
    values = struct.unpack("<%dh" % (len(frames) // 2), frames)
    return [v / 32768 for v in values[::channels]]


def encode(wav_path, ogg_path, quality):
    # A fixed stream serial, so the same samples give the same bytes.
    subprocess.run(["oggenc", "-Q", "-q", str(quality), "-s", "1", "-o", ogg_path, wav_path], check=True)


def loop_seam(ogg_path, tmp):
    """How the decoded loop's end meets its start: its length, the jump there against the loop's
    usual step (the 99.9th percentile), and the levels of its last and first 50 ms."""
    wav_path = os.path.join(tmp, "decoded.wav")
    subprocess.run(["oggdec", "-Q", "-o", wav_path, ogg_path], check=True)
    s = read_wav(wav_path)
    steps = sorted(abs(s[i + 1] - s[i]) for i in range(len(s) - 1))
    usual = steps[int(0.999 * len(steps))]
    edge = int(0.05 * RATE)
    rms = lambda part: math.sqrt(sum(v * v for v in part) / len(part))
    return len(s), abs(s[0] - s[-1]), usual, rms(s[-edge:]), rms(s[:edge])


def main():
    for tool in ("oggenc", "oggdec"):
        if not shutil.which(tool):
            sys.exit(f"make_sounds.py: {tool} not found (apt-get install vorbis-tools)")
    here = os.path.dirname(os.path.abspath(__file__))
    out_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "sounds")
    os.makedirs(out_dir, exist_ok=True)
    loops = music()
    effects = {**battle_sounds(), **friend_sounds(), **skill_sounds(), **story_sounds()}
    failed = False
    with tempfile.TemporaryDirectory() as tmp:
        for name, samples in {**loops, **effects}.items():
            wav_path = os.path.join(tmp, "clip.wav")
            write_wav(wav_path, samples)
            path = os.path.join(out_dir, name)
            encode(wav_path, path, MUSIC_QUALITY if name in loops else EFFECT_QUALITY)
            line = f"{os.path.normpath(path)}: {len(samples) / RATE:.3f} s, {os.path.getsize(path) // 1024} KiB"
            if name in loops:
                n, jump, usual, end_rms, start_rms = loop_seam(path, tmp)
                # A downbeat may start louder than the last bar's tail fades; a click is a jump in the wave.
                seamless = n == len(samples) and jump <= usual
                line += f", loop seam {jump:.4f} (usual step {usual:.4f}), level {end_rms:.3f} -> {start_rms:.3f}"
                if not seamless:
                    line += "  NOT SEAMLESS"
                    failed = True
            print(line)
    if failed:
        sys.exit("make_sounds.py: a loop does not join its start")


if __name__ == "__main__":
    main()
