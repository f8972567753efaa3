#!/usr/bin/env python3
"""Writes the story characters' skeletons: SVG parts under
content/art/skeletons/<folder>/ and the skeleton files under
content/data/skeletons/.

    python3 tools/make_skeletons.py [CONTENT_DIR]

Each character is drawn on the 128-unit grid of the friend pictures
(content/art/friends/friend_*.svg, whose shapes the friends' parts are cut
from) and given here as parts: a few SVG shapes each, on a bone whose pivot
is a point of that grid. The script crops every part to the box of its
shapes, so a later change to a shape needs no hand-worked offsets: bone
positions, attachment sizes and offsets all follow from the grid. One grid
unit is `scale` skeleton units; the skeleton's origin (the feet) is `origin`.

Expressions are skins over the face slots: "eyes" (with "eyes_closed" for the
blink), "mouth" (with "mouth_open" for talking), and "brows" and "fx" (tears,
sweat, an anger mark) that only some skins fill. Every character has an "idle"
and a "talk" animation.

Standard library only; the same files come out on every run.
"""
import json
import math
import os
import re
import shutil
import sys

# ---------------------------------------------------------------- shapes ---


def _num(s):
    return float(s)


def _path_points(d):
    """Every end and control point of an absolute path: its curves lie inside them."""
    tokens = re.findall(r"[A-Za-z]|-?\d*\.?\d+(?:e-?\d+)?", d)
    pts, cmd, i, cur = [], None, 0, (0.0, 0.0)
    arity = {"M": 2, "L": 2, "C": 6, "Q": 4, "S": 4, "T": 2, "H": 1, "V": 1, "Z": 0}
    while i < len(tokens):
        t = tokens[i]
        if t.isalpha():
            if t not in arity:
                raise ValueError("path command %r: write paths with absolute M L C Q S T H V Z" % t)
            cmd = t
            i += 1
            if cmd == "Z":
                continue
        n = arity[cmd]
        vals = [_num(v) for v in tokens[i:i + n]]
        i += n
        if cmd == "H":
            cur = (vals[0], cur[1])
            pts.append(cur)
        elif cmd == "V":
            cur = (cur[0], vals[0])
            pts.append(cur)
        else:
            for k in range(0, n, 2):
                pts.append((vals[k], vals[k + 1]))
            cur = pts[-1]
        if cmd == "M":
            cmd = "L"
    return pts


def shape_box(el):
    """Bounding box (x0, y0, x1, y1) of one SVG element, its stroke included."""
    tag = re.match(r"<(\w+)", el).group(1)
    a = dict(re.findall(r'([\w-]+)="([^"]*)"', el))
    stroke = a.get("stroke", "none") != "none"
    half = _num(a.get("stroke-width", "1")) / 2 if stroke else 0
    if stroke and a.get("stroke-linejoin") != "round" and tag == "path":
        half *= 1.6  # a mitred corner reaches past half the width
    if tag == "circle":
        cx, cy, r = _num(a["cx"]), _num(a["cy"]), _num(a["r"])
        box = (cx - r, cy - r, cx + r, cy + r)
    elif tag == "ellipse":
        cx, cy, rx, ry = _num(a["cx"]), _num(a["cy"]), _num(a["rx"]), _num(a["ry"])
        m = re.match(r"rotate\((-?[\d.]+)", a.get("transform", ""))
        t = math.radians(_num(m.group(1))) if m else 0.0
        hx = math.hypot(rx * math.cos(t), ry * math.sin(t))
        hy = math.hypot(rx * math.sin(t), ry * math.cos(t))
        box = (cx - hx, cy - hy, cx + hx, cy + hy)
    elif tag == "rect":
        x, y = _num(a.get("x", "0")), _num(a.get("y", "0"))
        box = (x, y, x + _num(a["width"]), y + _num(a["height"]))
    elif tag == "path":
        pts = _path_points(a["d"])
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        box = (min(xs), min(ys), max(xs), max(ys))
    else:
        raise ValueError("no box for <%s>" % tag)
    return (box[0] - half, box[1] - half, box[2] + half, box[3] + half)


def crop(elements):
    boxes = [shape_box(e) for e in re.findall(r"<\w+[^>]*/>", "".join(elements))]
    x0 = math.floor(min(b[0] for b in boxes) - 0.5)
    y0 = math.floor(min(b[1] for b in boxes) - 0.5)
    x1 = math.ceil(max(b[2] for b in boxes) + 0.5)
    y1 = math.ceil(max(b[3] for b in boxes) + 0.5)
    return x0, y0, x1 - x0, y1 - y0


def n(v):
    """A number for the skeleton file: whole numbers without a fraction."""
    v = round(v, 2)
    return int(v) if v == int(v) else v


def f(v):
    """A number as the files write it: no trailing zeros."""
    v = round(v, 3)
    return str(int(v)) if v == int(v) else ("%g" % v)


# ------------------------------------------------------- face pieces ---
# Eye lists are the eyes' centres; "inner" is towards the middle of the face.

def dot_eyes(eyes, rx, ry, ink, hl=2.2, dy=0):
    out = []
    for x, y in eyes:
        out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(y + dy), f(rx), f(ry), ink))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#fff"/>' % (f(x - rx * 0.35), f(y + dy - ry * 0.38), f(hl)))
    return out


def closed_eyes(eyes, w, ink, width=3):
    d = " ".join("M%s %s Q%s %s %s %s" % (f(x - w), f(y + 1), f(x), f(y + 5), f(x + w), f(y + 1)) for x, y in eyes)
    return ['<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (d, ink, f(width))]


def happy_eyes(eyes, w, ink, width=3.5):
    d = " ".join("M%s %s Q%s %s %s %s" % (f(x - w), f(y + 3), f(x), f(y - 7), f(x + w), f(y + 3)) for x, y in eyes)
    return ['<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (d, ink, f(width))]


def ring_eyes(eyes, r, ink, pupil=3, width=2.5):
    out = []
    for x, y in eyes:
        out.append('<circle cx="%s" cy="%s" r="%s" fill="#fff" stroke="%s" stroke-width="%s"/>' % (f(x), f(y), f(r), ink, f(width)))
        out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (f(x), f(y), f(pupil), ink))
    return out


def brows(eyes, kind, ink, dy, w, width=3):
    """Short strokes over the eyes: "sad" lifts the inner ends, "angry" drops them, "up" arches both."""
    mid = sum(x for x, _ in eyes) / len(eyes)
    parts = []
    for x, y in eyes:
        s = 1 if x < mid else -1  # towards the inner side
        yy = y + dy
        if kind == "sad":
            parts.append("M%s %s L%s %s" % (f(x - s * w), f(yy + 1), f(x + s * w), f(yy - 3)))
        elif kind == "angry":
            parts.append("M%s %s L%s %s" % (f(x - s * w), f(yy - 3), f(x + s * w), f(yy + 2)))
        else:
            parts.append("M%s %s Q%s %s %s %s" % (f(x - w), f(yy), f(x), f(yy - 6), f(x + w), f(yy)))
    return ['<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (" ".join(parts), ink, f(width))]


def drop(x, y, s, fill="#8fd3ff", line="#2f7fc0"):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x), f(y - 5 * s), f(x + 4.5 * s), f(y + 1 * s), f(x + 2.5 * s), f(y + 3.5 * s),
        f(x), f(y + 5.5 * s), f(x - 2.5 * s), f(y + 3.5 * s), f(x - 4.5 * s), f(y + 1 * s), f(x), f(y - 5 * s))
    return ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, fill, line, f(1.5 * s)),
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fff" fill-opacity="0.8"/>' % (f(x - 1.2 * s), f(y + 1.5 * s), f(0.9 * s), f(1.4 * s))]


def anger(x, y, s):
    d = ("M{a} {b} Q{c} {b} {c} {e} M{g} {e} Q{g} {b} {h} {b} M{h} {i} Q{g} {i} {g} {j} M{c} {j} Q{c} {i} {a} {i}"
         ).format(a=f(x - 6 * s), b=f(y - 2 * s), c=f(x - 2 * s), e=f(y - 6 * s), g=f(x + 2 * s), h=f(x + 6 * s),
                  i=f(y + 2 * s), j=f(y + 6 * s))
    return ['<path d="%s" stroke="#e02a2a" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (d, f(2.6 * s))]


def line_mouth(d, ink, width=3):
    return ['<path d="%s" stroke="%s" stroke-width="%s" fill="none" stroke-linecap="round" stroke-linejoin="round"/>' % (d, ink, f(width))]


def open_mouth(x, y, w, h, ink, inner="#7a2a1a", tongue="#ff8a9a", width=2):
    d = "M%s %s Q%s %s %s %s Q%s %s %s %s Q%s %s %s %s Z" % (
        f(x - w), f(y), f(x), f(y - 1), f(x + w), f(y), f(x + w * 0.9), f(y + h), f(x), f(y + h),
        f(x - w * 0.9), f(y + h), f(x - w), f(y))
    return ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, inner, ink, f(width)),
            '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s"/>' % (f(x), f(y + h * 0.72), f(w * 0.5), f(h * 0.22), tongue)]


def smile_mouth(x, y, w, h, ink, fill="#ff8a9a", width=3):
    """An open smile: a flat top and a deep round bottom."""
    d = "M%s %s L%s %s Q%s %s %s %s Z" % (f(x - w), f(y), f(x + w), f(y), f(x), f(y + 2 * h), f(x - w), f(y))
    return ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, fill, ink, f(width))]


def o_mouth(x, y, rx, ry, ink, inner="#7a2a1a", width=2):
    return ['<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="%s"/>' % (f(x), f(y), f(rx), f(ry), inner, ink, f(width))]


def frown(x, y, w, h, ink, width=3):
    return line_mouth("M%s %s Q%s %s %s %s" % (f(x - w), f(y + h / 2), f(x), f(y - h), f(x + w), f(y + h / 2)), ink, width)


def sad_open(x, y, w, h, ink, inner="#7a2a1a", width=2):
    d = "M%s %s Q%s %s %s %s Z" % (f(x - w), f(y + h / 2), f(x), f(y - 1.5 * h), f(x + w), f(y + h / 2))
    return ['<path d="%s" fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, inner, ink, f(width))]


def shout_mouth(x, y, w, h, ink, width=2):
    """An open mouth with the upper teeth showing: angry talk."""
    return open_mouth(x, y, w, h, ink, width=width) + [
        '<path d="M%s %s L%s %s L%s %s L%s %s Z" fill="#fff"/>' % (
            f(x - w * 0.85), f(y + 0.6), f(x + w * 0.85), f(y + 0.6), f(x + w * 0.8), f(y + h * 0.3), f(x - w * 0.8), f(y + h * 0.3))]


def teeth_mouth(x, y, w, h, ink, width=2.5):
    """Gritted teeth: a white bar with the bite across it."""
    d = "M%s %s L%s %s L%s %s L%s %s Z" % (f(x - w), f(y - h / 2), f(x + w), f(y - h / 2), f(x + w * 0.85), f(y + h / 2), f(x - w * 0.85), f(y + h / 2))
    bite = "M%s %s L%s %s M%s %s L%s %s M%s %s L%s %s" % (
        f(x - w * 0.9), f(y), f(x + w * 0.9), f(y), f(x - w / 3), f(y - h / 2), f(x - w / 3), f(y + h / 2),
        f(x + w / 3), f(y - h / 2), f(x + w / 3), f(y + h / 2))
    return ['<path d="%s" fill="#fff" stroke="%s" stroke-width="%s" stroke-linejoin="round"/>' % (d, ink, f(width)),
            '<path d="%s" stroke="%s" stroke-width="%s" fill="none"/>' % (bite, ink, f(width * 0.6))]


# ------------------------------------------------------ keyframe helpers ---

def keys(kind, pairs, curve=None):
    out = []
    for t, v in pairs:
        k = {"time": t}
        if kind == "rotate":
            k["angle"] = v
        else:
            k["x"], k["y"] = v
        out.append(k)
    if curve:
        for k in out[:-1]:
            k["curve"] = curve
    return out


def swing(amp, period):
    """A rotation out to `amp` degrees at half the period and back: one loop."""
    return keys("rotate", [(0, 0), (period / 2, amp), (period, 0)])


def attach(seq):
    return [{"time": t, "name": n} for t, n in seq]


# ------------------------------------------------------------ character ---

class Character:
    def __init__(self, name, folder, scale=4, origin=(64, 124)):
        self.name, self.folder, self.scale, self.origin = name, folder, scale, origin
        self.bones, self.slots, self.parts = [], [], {}
        self.skins = {"default": {}}
        self.animations = {}
        self._at = {}

    def u(self, v):
        """Grid units to skeleton units."""
        return n(v * self.scale)

    def bone(self, name, parent, at):
        self._at[name] = at
        self.bones.append((name, parent))

    def slot(self, name, bone, attachment=None):
        self.slots.append((name, bone, attachment))

    def part(self, skin, slot, attachment, file, elements):
        """An attachment drawn from `elements`, saved as <file>.svg; a known file is reused."""
        if file not in self.parts:
            if not elements:
                raise ValueError("%s: part %s used before it is drawn" % (self.name, file))
            self.parts[file] = elements
        elif elements and self.parts[file] != elements:
            raise ValueError("%s: part %s given twice" % (self.name, file))
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = file

    def world(self, at):
        return ((at[0] - self.origin[0]) * self.scale, (self.origin[1] - at[1]) * self.scale)

    def skeleton(self):
        bones = []
        for name, parent in self.bones:
            wx, wy = self.world(self._at[name])
            b = {"name": name}
            if parent:
                px, py = self.world(self._at[parent])
                b["parent"] = parent
                wx, wy = wx - px, wy - py
            if n(wx):
                b["x"] = n(wx)
            if n(wy):
                b["y"] = n(wy)
            bones.append(b)
        slot_bone = {}
        slots = []
        for name, bone, attachment in self.slots:
            slot_bone[name] = bone
            s = {"name": name, "bone": bone}
            if attachment:
                s["attachment"] = attachment
            slots.append(s)
        skins = {}
        for skin, by_slot in self.skins.items():
            out = {}
            for slot, by_name in by_slot.items():
                bx, by = self.world(self._at[slot_bone[slot]])
                out[slot] = {}
                for attachment, file in by_name.items():
                    x0, y0, w, h = crop(self.parts[file])
                    cx, cy = self.world((x0 + w / 2, y0 + h / 2))
                    out[slot][attachment] = {
                        "image": "art/skeletons/%s/%s.svg" % (self.folder, file),
                        "width": n(w * self.scale), "height": n(h * self.scale), "x": n(cx - bx), "y": n(cy - by)}
            skins[skin] = out
        return {"bones": bones, "slots": slots, "skins": skins, "animations": self.animations}

    def svg(self, file):
        x0, y0, w, h = crop(self.parts[file])
        body = "".join(self.parts[file])
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="%d %d %d %d">\n  %s\n</svg>\n'
                % (f(w * self.scale), f(h * self.scale), x0, y0, w, h, body))


def dumps(value, indent=0):
    """JSON with short objects and arrays on one line, as the hand-written files are."""
    flat = json.dumps(value, ensure_ascii=False, separators=(", ", ": "))
    if len(flat) + indent <= 118 or not isinstance(value, (dict, list)) or not value:
        return flat
    pad = " " * (indent + 2)
    if isinstance(value, dict):
        items = ["%s%s: %s" % (pad, json.dumps(k, ensure_ascii=False), dumps(v, indent + 2)) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + dumps(v, indent + 2) for v in value]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


# ------------------------------------------------------------ animations ---

def standard_animations(c, *, extra_idle=None, extra_talk=None):
    """Breathing, a head tilt and a blink for "idle"; a nodding head, a flapping
    mouth and a gesturing arm for "talk". `extra_*` add per-character bones."""
    u = c.u
    idle = {
        "body": {"scale": keys("scale", [(0, (1, 1)), (1.2, (1.02, 0.97)), (2.4, (1, 1))])},
        "head": {"rotate": swing(3, 2.4), "translate": keys("translate", [(0, (0, 0)), (1.2, (0, u(-1))), (2.4, (0, 0))])},
    }
    talk = {
        "head": {"rotate": swing(-4, 0.8),
                 "translate": keys("translate", [(0, (0, 0)), (0.2, (0, u(2))), (0.4, (0, 0)), (0.6, (0, u(2))), (0.8, (0, 0))])},
        "body": {"scale": keys("scale", [(0, (1, 1)), (0.4, (1.015, 0.985)), (0.8, (1, 1))])},
        "arm_r": {"rotate": swing(10, 0.8)},
    }
    for table, extra in ((idle, extra_idle), (talk, extra_talk)):
        for bone, timelines in (extra or {}).items():
            table.setdefault(bone, {}).update(timelines)
    c.animations["idle"] = {"duration": 2.4, "bones": idle, "slots": {
        "eyes": {"attachment": attach([(0, "eyes"), (2.05, "eyes_closed"), (2.2, "eyes")])}}}
    c.animations["talk"] = {"duration": 0.8, "bones": talk, "slots": {
        "mouth": {"attachment": attach([(0, "mouth_open"), (0.2, "mouth"), (0.4, "mouth_open"), (0.6, "mouth")])}}}


def face(c, eyes, mouth, skins):
    """The expression skins: `eyes` and `mouth` map a skin (or "default") to the
    parts of its "eyes"/"eyes_closed" and "mouth"/"mouth_open" attachments;
    `skins` lists the skins in order, each with optional "brows" and "fx" parts."""
    for skin in [{"name": "default"}] + skins:
        name = skin["name"]
        c.skins.setdefault(name, {})
        for slot, table in (("eyes", eyes), ("mouth", mouth)):
            for attachment, (file, elements) in table.get(name, {}).items():
                c.part(name, slot, attachment, file, elements)
        for slot in ("brows", "fx"):
            if slot in skin:
                file, elements = skin[slot]
                c.part(name, slot, slot, file, elements)


# ------------------------------------------------------------ characters ---

def cat():
    c = Character("Friend001", "neko")
    ink, line, fur, brown = "#2a1a0a", "#9a5a16", "#f5a445", "#5a3210"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 100))
    c.bone("tail", "body", (96, 96))
    c.bone("arm_l", "body", (40, 90))
    c.bone("arm_r", "body", (82, 100))
    c.bone("head", "body", (64, 72))
    c.bone("ear_l", "head", (42, 34))
    c.bone("ear_r", "head", (86, 34))
    c.bone("eyes", "head", (64, 52))
    c.bone("mouth", "head", (64, 68))
    for slot, bone in (("shadow", "root"), ("tail", "tail"), ("body", "body"), ("ear_l", "ear_l"), ("ear_r", "ear_r"),
                       ("head", "head"), ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"), ("fx", "head"),
                       ("arm_l", "arm_l"), ("arm_r", "arm_r")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="118" rx="36" ry="7" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "tail", "tail", "tail", [
        '<path d="M96 96 C118 92 122 70 110 60" stroke="#e08a2e" stroke-width="9" fill="none" stroke-linecap="round"/>',
        '<path d="M112 64 C116 70 116 76 114 80" stroke="#c9711c" stroke-width="3" fill="none" stroke-linecap="round"/>'])
    c.part("default", "body", "body", "body", [
        '<ellipse cx="64" cy="92" rx="30" ry="24" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line),
        '<ellipse cx="64" cy="98" rx="16" ry="13" fill="#fff3e0"/>'])
    c.part("default", "ear_l", "ear_l", "ear_l", [
        '<path d="M30 40 L34 8 L56 28 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (fur, line),
        '<path d="M36 32 L37 18 L48 28 Z" fill="#ffc7d4"/>'])
    c.part("default", "ear_r", "ear_r", "ear_r", [
        '<path d="M98 40 L94 8 L72 28 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (fur, line),
        '<path d="M92 32 L91 18 L80 28 Z" fill="#ffc7d4"/>'])
    c.part("default", "head", "head", "head", [
        '<circle cx="64" cy="52" r="34" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line),
        '<path d="M60 20 L64 32 L68 20" stroke="#c9711c" stroke-width="4" fill="none" stroke-linecap="round"/>',
        '<path d="M24 60 L40 62 M24 70 L40 68 M104 60 L88 62 M104 70 L88 68" stroke="%s" stroke-width="2.5" stroke-linecap="round"/>' % brown,
        '<circle cx="40" cy="68" r="5" fill="#ff9aa8" fill-opacity="0.7"/><circle cx="88" cy="68" r="5" fill="#ff9aa8" fill-opacity="0.7"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", ['<circle cx="36" cy="98" r="10" fill="#fff3e0" stroke="%s" stroke-width="3"/>' % line])
    c.part("default", "arm_r", "arm_r", "arm_r", ['<circle cx="84" cy="108" r="9" fill="#fff3e0" stroke="%s" stroke-width="3"/>' % line])
    E = [(50, 52), (76, 52)]
    eyes = {
        "default": {"eyes": ("eyes", dot_eyes(E, 6, 8, ink, hl=2.5)), "eyes_closed": ("eyes_closed", closed_eyes(E, 6, ink))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(E, 7, ink))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 8.5, ink)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes(E, 5, 6.5, ink, hl=2, dy=1.5))},
        "angry": {"eyes": ("eyes_angry", dot_eyes(E, 5, 6, ink, hl=1.8, dy=1.5))},
    }
    nose = '<path d="M58 64 L64 68 L70 64 Z" fill="#e0566b"/>'
    mouth = {
        "default": {"mouth": ("mouth", [nose] + line_mouth("M56 72 Q60 76 64 70 Q68 76 72 72", brown)),
                    "mouth_open": ("mouth_open", [nose] + open_mouth(64, 70, 7, 9, brown))},
        "happy": {"mouth": ("mouth_happy", [nose] + smile_mouth(64, 70, 9, 5, brown))},
        "surprised": {"mouth": ("mouth_surprised", [nose] + o_mouth(64, 74, 3.5, 4.5, brown)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", [nose] + frown(64, 74, 6, 4, brown)), "mouth_open": ("mouth_sad_open", [nose] + sad_open(64, 74, 6, 4, brown))},
        "angry": {"mouth": ("mouth_angry", [nose] + teeth_mouth(64, 74, 7, 5, brown, 2)), "mouth_open": ("mouth_angry_open", [nose] + shout_mouth(64, 70, 8, 9, brown))},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brows(E, "up", brown, -13, 6)), "fx": ("sweat", drop(94, 30, 1.4))},
        {"name": "sad", "brows": ("brows_sad", brows(E, "sad", brown, -13, 6)), "fx": ("tear", drop(43, 63, 1))},
        {"name": "angry", "brows": ("brows_angry", brows(E, "angry", brown, -12, 7, 3.5)), "fx": ("anger", anger(92, 30, 1.3))},
    ])
    standard_animations(c, extra_idle={
        "tail": {"rotate": keys("rotate", [(0, 0), (0.6, 14), (1.8, -10), (2.4, 0)])},
        "ear_l": {"rotate": [{"time": 0, "angle": 0, "curve": "stepped"}, {"time": 1.5, "angle": 10}, {"time": 1.65, "angle": 0}]},
        "arm_l": {"rotate": swing(-4, 2.4)},
    }, extra_talk={
        "tail": {"rotate": swing(16, 0.8)},
    })
    return c


def dog():
    c = Character("Friend002", "inu")
    ink, line, fur, ear, dark = "#2a1a0a", "#6a4418", "#f3e2c4", "#a8743a", "#8a6a3a"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (66, 100))
    c.bone("tail", "body", (94, 90))
    c.bone("arm_l", "body", (42, 94))
    c.bone("arm_r", "body", (82, 98))
    c.bone("head", "body", (62, 80))
    c.bone("ear_l", "head", (34, 32))
    c.bone("ear_r", "head", (90, 32))
    c.bone("eyes", "head", (62, 50))
    c.bone("mouth", "head", (56, 72))
    for slot, bone in (("shadow", "root"), ("tail", "tail"), ("body", "body"), ("head", "head"), ("ear_l", "ear_l"),
                       ("ear_r", "ear_r"), ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"), ("fx", "head"),
                       ("collar", "body"), ("arm_l", "arm_l"), ("arm_r", "arm_r")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="118" rx="36" ry="7" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "tail", "tail", "tail", ['<path d="M94 90 C112 86 116 72 108 64" stroke="#d8b98a" stroke-width="9" fill="none" stroke-linecap="round"/>'])
    c.part("default", "body", "body", "body", ['<ellipse cx="66" cy="92" rx="30" ry="24" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, dark)])
    c.part("default", "head", "head", "head", [
        '<circle cx="62" cy="52" r="33" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, dark),
        '<ellipse cx="76" cy="46" rx="12" ry="10" fill="%s" fill-opacity="0.6"/>' % ear,
        '<circle cx="40" cy="66" r="4.5" fill="#ff9aa8" fill-opacity="0.6"/><circle cx="84" cy="66" r="4.5" fill="#ff9aa8" fill-opacity="0.6"/>',
        '<ellipse cx="56" cy="64" rx="8" ry="6" fill="%s"/>' % ink,
        '<ellipse cx="54" cy="62" rx="2.5" ry="1.5" fill="#fff" fill-opacity="0.7"/>'])
    c.part("default", "ear_l", "ear_l", "ear_l", ['<path d="M34 30 C18 30 14 58 22 70 C30 66 36 52 38 40 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (ear, line)])
    c.part("default", "ear_r", "ear_r", "ear_r", ['<path d="M90 30 C106 30 110 58 102 70 C94 66 88 52 86 40 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (ear, line)])
    c.part("default", "collar", "collar", "collar", [
        '<path d="M38 84 Q66 90 94 84" stroke="#d63b3b" stroke-width="6" fill="none" stroke-linecap="round"/>',
        '<circle cx="50" cy="91" r="5" fill="#ffd23f" stroke="#a87a10" stroke-width="2"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", ['<circle cx="38" cy="104" r="10" fill="#fffaf0" stroke="%s" stroke-width="3"/>' % dark])
    c.part("default", "arm_r", "arm_r", "arm_r", ['<circle cx="86" cy="108" r="9" fill="#fffaf0" stroke="%s" stroke-width="3"/>' % dark])
    E = [(50, 50), (74, 50)]
    normal_eyes = dot_eyes(E, 6, 6.5, ink)
    eyes = {
        "default": {"eyes": ("eyes", normal_eyes), "eyes_closed": ("eyes_closed", closed_eyes(E, 6, ink))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(E, 7, ink))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 8, ink)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes(E, 5, 5.5, ink, hl=1.8, dy=1.5))},
        "angry": {"eyes": ("eyes_angry", dot_eyes(E, 5, 5, ink, hl=1.6, dy=1))},
    }
    M = (56, 71)
    mouth = {
        "default": {"mouth": ("mouth", ['<path d="M54 76 Q56 86 60 76 Z" fill="#ef6b7b" stroke="#a8303e" stroke-width="2" stroke-linejoin="round"/>']
                              + line_mouth("M48 72 Q56 80 64 72", line)),
                    "mouth_open": ("mouth_open", open_mouth(M[0], M[1], 8, 10, line))},
        "happy": {"mouth": ("mouth_happy", smile_mouth(M[0], M[1], 9, 6, line))},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(56, 75, 3.5, 4.5, line)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", frown(56, 76, 6, 4, line)), "mouth_open": ("mouth_sad_open", sad_open(56, 76, 6, 4, line))},
        "angry": {"mouth": ("mouth_angry", teeth_mouth(56, 75, 7, 5, line, 2)), "mouth_open": ("mouth_angry_open", shout_mouth(56, 70, 8, 10, line))},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brows(E, "up", line, -12, 6)), "fx": ("sweat", drop(92, 32, 1.4))},
        {"name": "sad", "brows": ("brows_sad", brows(E, "sad", line, -11, 6)), "fx": ("tear", drop(43, 60, 1))},
        {"name": "angry", "brows": ("brows_angry", brows(E, "angry", ink, -11, 7, 3.5)), "fx": ("anger", anger(90, 30, 1.3))},
    ])
    standard_animations(c, extra_idle={
        "tail": {"rotate": keys("rotate", [(0, 0), (0.3, 16), (0.6, -6), (0.9, 16), (1.2, 0), (2.4, 0)])},
        "ear_l": {"rotate": keys("rotate", [(0, 0), (1.2, -5), (2.4, 0)])},
        "ear_r": {"rotate": keys("rotate", [(0, 0), (1.2, 5), (2.4, 0)])},
        "arm_l": {"rotate": swing(-4, 2.4)},
    }, extra_talk={
        "tail": {"rotate": keys("rotate", [(0, 0), (0.2, 18), (0.4, 0), (0.6, 18), (0.8, 0)])},
        "ear_l": {"rotate": swing(-8, 0.8)},
        "ear_r": {"rotate": swing(8, 0.8)},
    })
    return c


def frog():
    c = Character("Friend003", "kaeru", origin=(64, 113))
    ink, line, green = "#1a2a10", "#2f6e1c", "#6cc24a"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 108))
    c.bone("arm_l", "body", (28, 102))
    c.bone("arm_r", "body", (100, 102))
    c.bone("head", "body", (64, 66))
    c.bone("hat", "head", (40, 20))
    c.bone("eyes", "head", (60, 40))
    c.bone("mouth", "head", (61, 78))
    for slot, bone in (("shadow", "root"), ("body", "body"), ("head", "head"), ("eyes", "eyes"), ("mouth", "mouth"),
                       ("hat", "hat"), ("fx", "head"), ("arm_l", "arm_l"), ("arm_r", "arm_r")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="108" rx="46" ry="6" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "body", "body", "body", [
        '<path d="M14 106 C14 66 34 44 64 44 C94 44 114 66 114 106 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (green, line),
        '<ellipse cx="64" cy="96" rx="30" ry="14" fill="#e6f5b8"/>'])
    c.part("default", "head", "head", "head", [
        '<circle cx="40" cy="40" r="18" fill="%s" stroke="%s" stroke-width="4"/>' % (green, line),
        '<circle cx="84" cy="40" r="18" fill="%s" stroke="%s" stroke-width="4"/>' % (green, line),
        '<circle cx="28" cy="74" r="6" fill="#ff9aa8" fill-opacity="0.7"/><circle cx="96" cy="74" r="6" fill="#ff9aa8" fill-opacity="0.7"/>'])
    c.part("default", "hat", "hat", "hat", [
        '<path d="M22 22 C30 4 52 4 58 22 Z" fill="#ffd23f" stroke="#b08a10" stroke-width="3" stroke-linejoin="round"/>',
        '<path d="M40 8 L40 2" stroke="#b08a10" stroke-width="3" stroke-linecap="round"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", ['<ellipse cx="20" cy="104" rx="12" ry="7" fill="#5aa83c" stroke="%s" stroke-width="3"/>' % line])
    c.part("default", "arm_r", "arm_r", "arm_r", ['<ellipse cx="108" cy="104" rx="12" ry="7" fill="#5aa83c" stroke="%s" stroke-width="3"/>' % line])
    E = [(38, 40), (82, 40)]

    def whites(r=11):
        return ['<circle cx="%s" cy="%s" r="%s" fill="#fff"/>' % (x, y, r) for x, y in E]

    def lids(r=11.5, top=True, slant=0):
        # green over the white, for shut or half-shut eyes; `slant` drops the inner end
        out = []
        for x, y in E:
            if top:
                inner = slant if x < 64 else -slant
                ya, yb = y - inner, y + inner
                d = "M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (f(x - r), f(ya), f(x - r), f(y - r), f(x), f(y - r), f(x + r), f(y - r), f(x + r), f(yb))
                out.append('<path d="%s" fill="%s"/>' % (d, green))
                out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (f(x - r + 1), f(ya), f(x + r - 1), f(yb), line))
            else:
                out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/>' % (x, y, r, green))
        return out

    pupils = []
    for x, y in E:
        pupils.append('<circle cx="%s" cy="%s" r="6" fill="%s"/><circle cx="%s" cy="%s" r="2" fill="#fff"/>' % (x - 3, y + 1, ink, x - 5, y - 2))
    eyes = {
        "default": {"eyes": ("eyes", whites() + pupils), "eyes_closed": ("eyes_closed", lids(top=False) + closed_eyes(E, 8, line, 3.5))},
        "happy": {"eyes": ("eyes_happy", lids(top=False) + happy_eyes(E, 8, line, 4))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 12.5, ink, 3.5)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", whites() + ['<circle cx="%s" cy="%s" r="5.5" fill="%s"/>' % (x - 1, y + 4, ink) for x, y in E] + lids())},
        "angry": {"eyes": ("eyes_angry", whites() + ['<circle cx="%s" cy="%s" r="5" fill="%s"/>' % (x, y + 3, ink) for x, y in E] + lids(slant=4))},
    }
    mouth = {
        "default": {"mouth": ("mouth", line_mouth("M36 72 Q60 88 86 72", line, 4)),
                    "mouth_open": ("mouth_open", ['<path d="M38 73 Q61 77 84 73 Q80 90 61 90 Q42 90 38 73 Z" fill="#7a2a1a" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % line,
                                                  '<ellipse cx="61" cy="86" rx="9" ry="3" fill="#ff8a9a"/>'])},
        "happy": {"mouth": ("mouth_happy", smile_mouth(61, 72, 25, 8, line, "#ff7a8a", 3.5))},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(61, 80, 6, 7, line, width=3)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", frown(61, 82, 16, 6, line, 4)), "mouth_open": ("mouth_sad_open", sad_open(61, 82, 14, 5, line, width=3))},
        "angry": {"mouth": ("mouth_angry", teeth_mouth(61, 80, 14, 7, line, 3)), "mouth_open": ("mouth_angry_open", shout_mouth(61, 74, 18, 14, line, 3))},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "fx": ("sweat", drop(104, 24, 1.5))},
        {"name": "sad", "fx": ("tear", drop(30, 60, 1.2))},
        {"name": "angry", "fx": ("anger", anger(104, 26, 1.5))},
    ])
    standard_animations(c, extra_idle={
        "head": {"rotate": swing(2, 2.4)},
        "hat": {"rotate": keys("rotate", [(0, 0), (1.2, -4), (2.4, 0)])},
        "body": {"scale": keys("scale", [(0, (1, 1)), (0.6, (1.03, 0.96)), (1.2, (1, 1)), (1.8, (1.03, 0.96)), (2.4, (1, 1))])},
        "arm_l": {"rotate": swing(-6, 2.4)},
    }, extra_talk={
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, 18), (0.4, 4), (0.6, 18), (0.8, 0)])},
        "hat": {"rotate": swing(5, 0.8)},
    })
    return c


def owl():
    c = Character("Friend004", "fukurou")
    ink, line, plum, tuft = "#3a2410", "#4a3258", "#a884b8", "#8a6a9a"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 116))
    c.bone("wing_l", "body", (28, 62))
    c.bone("arm_r", "body", (100, 62))
    c.bone("head", "body", (64, 80))
    c.bone("tuft_l", "head", (40, 26))
    c.bone("tuft_r", "head", (88, 26))
    c.bone("eyes", "head", (64, 48))
    c.bone("mouth", "head", (64, 66))
    for slot, bone in (("shadow", "root"), ("feet", "root"), ("tuft_l", "tuft_l"), ("tuft_r", "tuft_r"), ("body", "body"),
                       ("head", "head"), ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"), ("fx", "head"),
                       ("wing_l", "wing_l"), ("wing_r", "arm_r")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="120" rx="32" ry="6" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "feet", "feet", "feet", ['<path d="M50 112 L46 122 M56 112 L56 122 M72 112 L72 122 M78 112 L82 122" stroke="#f2a93b" stroke-width="4" stroke-linecap="round"/>'])
    c.part("default", "tuft_l", "tuft_l", "tuft_l", ['<path d="M30 28 L36 8 L50 22 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (tuft, line)])
    c.part("default", "tuft_r", "tuft_r", "tuft_r", ['<path d="M98 28 L92 8 L78 22 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (tuft, line)])
    c.part("default", "body", "body", "body", [
        '<ellipse cx="64" cy="68" rx="38" ry="48" fill="%s" stroke="%s" stroke-width="4"/>' % (plum, line),
        '<ellipse cx="64" cy="88" rx="24" ry="24" fill="#f2e6d0"/>',
        '<path d="M52 84 Q56 88 60 84 M68 84 Q72 88 76 84 M58 96 Q62 100 66 96 M52 106 Q56 110 60 106 M68 106 Q72 110 76 106" stroke="#c8a884" stroke-width="2.5" fill="none" stroke-linecap="round"/>'])
    c.part("default", "head", "head", "head", [
        '<circle cx="46" cy="48" r="16" fill="#fff" stroke="%s" stroke-width="3"/>' % line,
        '<circle cx="82" cy="48" r="16" fill="#fff" stroke="%s" stroke-width="3"/>' % line,
        '<circle cx="30" cy="64" r="4.5" fill="#ff9aa8" fill-opacity="0.6"/><circle cx="98" cy="64" r="4.5" fill="#ff9aa8" fill-opacity="0.6"/>'])
    c.part("default", "wing_l", "wing_l", "wing_l", ['<path d="M26 60 C14 74 16 96 30 104 C34 88 34 72 26 60 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (tuft, line)])
    c.part("default", "wing_r", "wing_r", "wing_r", ['<path d="M102 60 C114 74 112 96 98 104 C94 88 94 72 102 60 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (tuft, line)])
    E = [(44, 49), (80, 49)]
    discs = [(46, 48), (82, 48)]

    def lid(angry=False):
        # plum over the top of each disc: the inner end higher droops sadly, lower glares
        out = []
        for (x, y), inner in zip(discs, (1, -1)):
            ya, yb = (y - 2, y - 8) if inner == 1 else (y - 8, y - 2)
            if angry:
                ya, yb = yb + 2, ya + 2
            out.append('<path d="M%s %s C%s %s %s %s %s %s Z" fill="%s"/>' % (
                f(x - 16.5), f(ya), f(x - 16.5), f(y - 22), f(x + 16.5), f(y - 22), f(x + 16.5), f(yb), plum))
            out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (
                f(x - 15), f(ya + (yb - ya) * 1.5 / 33), f(x + 15), f(yb - (yb - ya) * 1.5 / 33), line))
        return out

    eyes = {
        "default": {"eyes": ("eyes", dot_eyes(E, 8, 8, ink, hl=3)), "eyes_closed": ("eyes_closed", closed_eyes(discs, 9, ink, 3.5))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(discs, 9, ink, 4))},
        "surprised": {"eyes": ("eyes_surprised", dot_eyes(discs, 4.5, 4.5, ink, hl=1.5)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes([(45, 52), (81, 52)], 7, 7, ink, hl=2.5) + lid())},
        "angry": {"eyes": ("eyes_angry", dot_eyes([(47, 52), (81, 52)], 6.5, 6.5, ink, hl=2.2) + lid(True))},
    }
    beak = "#f2a93b"
    bline = "#9a6010"

    def open_beak(inner, big):
        # the upper beak lifted off a round open mouth, the lower beak under it
        k = 1.25 if big else 1
        return ['<ellipse cx="64" cy="%s" rx="%s" ry="%s" fill="%s" stroke="%s" stroke-width="2"/>' % (f(66 + 2 * k), f(6 * k), f(5 * k), inner, bline),
                '<path d="M%s %s L%s %s L64 %s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (
                    f(64 - 3.5 * k), f(66 + 5.5 * k), f(64 + 3.5 * k), f(66 + 5.5 * k), f(66 + 9.5 * k), beak, bline),
                '<path d="M57 58 L71 58 L64 %s Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (f(66 - k), beak, bline)]

    mouth = {
        "default": {"mouth": ("mouth", ['<path d="M58 60 L64 72 L70 60 Z" fill="%s" stroke="%s" stroke-width="2.5" stroke-linejoin="round"/>' % (beak, bline)]),
                    "mouth_open": ("mouth_open", open_beak("#7a2a1a", False))},
        "happy": {"mouth": ("mouth_happy", open_beak("#ff8a9a", False))},
        "surprised": {"mouth": ("mouth_surprised", open_beak("#7a2a1a", True)), "mouth_open": ("mouth_surprised", [])},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brows(discs, "up", line, -22, 10, 3.5)), "fx": ("sweat", drop(104, 36, 1.4))},
        {"name": "sad", "fx": ("tear", drop(36, 68, 1.1))},
        {"name": "angry", "fx": ("anger", anger(100, 30, 1.4))},
    ])
    standard_animations(c, extra_idle={
        "head": {"rotate": keys("rotate", [(0, 0), (0.8, 5), (1.6, 5), (2.4, 0)])},
        "tuft_l": {"rotate": keys("rotate", [(0, 0, ), (1.5, 0), (1.65, 8), (1.8, 0), (2.4, 0)])},
        "wing_l": {"rotate": swing(-3, 2.4)},
        "arm_r": {"rotate": swing(3, 2.4)},
    }, extra_talk={
        "wing_l": {"rotate": swing(-6, 0.8)},
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, 14), (0.4, 4), (0.6, 14), (0.8, 0)])},
    })
    return c


def rabbit():
    c = Character("Friend005", "usagi")
    ink, line, pink = "#c2185b", "#8a7a8a", "#ffc0cf"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 110))
    c.bone("tail", "body", (96, 100))
    c.bone("arm_l", "body", (38, 92))
    c.bone("arm_r", "body", (82, 98))
    c.bone("head", "body", (62, 84))
    c.bone("ear_l", "head", (52, 46))
    c.bone("ear_r", "head", (74, 46))
    c.bone("eyes", "head", (61, 60))
    c.bone("mouth", "head", (61, 77))
    for slot, bone in (("shadow", "root"), ("ear_l", "ear_l"), ("ear_r", "ear_r"), ("tail", "tail"), ("body", "body"),
                       ("arm_r", "arm_r"), ("head", "head"), ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"),
                       ("fx", "head"), ("arm_l", "arm_l")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="120" rx="34" ry="6" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "ear_l", "ear_l", "ear_l", [
        '<ellipse cx="48" cy="26" rx="9" ry="24" fill="#fff" stroke="%s" stroke-width="4" transform="rotate(-12 48 26)"/>' % line,
        '<ellipse cx="48" cy="28" rx="4" ry="16" fill="%s" transform="rotate(-12 48 28)"/>' % pink])
    c.part("default", "ear_r", "ear_r", "ear_r", [
        '<ellipse cx="78" cy="26" rx="9" ry="24" fill="#fff" stroke="%s" stroke-width="4" transform="rotate(10 78 26)"/>' % line,
        '<ellipse cx="78" cy="28" rx="4" ry="16" fill="%s" transform="rotate(10 78 28)"/>' % pink])
    c.part("default", "tail", "tail", "tail", ['<circle cx="98" cy="98" r="10" fill="#fff" stroke="%s" stroke-width="3"/>' % line])
    c.part("default", "body", "body", "body", ['<ellipse cx="64" cy="96" rx="30" ry="22" fill="#fff" stroke="%s" stroke-width="4"/>' % line])
    c.part("default", "arm_r", "arm_r", "arm_r", ['<circle cx="86" cy="104" r="8" fill="#fff" stroke="%s" stroke-width="3"/>' % line])
    c.part("default", "head", "head", "head", [
        '<circle cx="62" cy="62" r="30" fill="#fff" stroke="%s" stroke-width="4"/>' % line,
        '<circle cx="40" cy="72" r="5" fill="#ff9aa8" fill-opacity="0.7"/><circle cx="84" cy="72" r="5" fill="#ff9aa8" fill-opacity="0.7"/>',
        '<path d="M58 70 L61 74 L64 70 Z" fill="#f08aa0" stroke="#f08aa0" stroke-width="1" stroke-linejoin="round"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", [
        '<path d="M30 92 L22 78 M31 91 L30 76" stroke="#2e8b3a" stroke-width="4" stroke-linecap="round"/>',
        '<path d="M26 96 L38 92 L22 116 Z" fill="#ff8c1a" stroke="#a8500a" stroke-width="3" stroke-linejoin="round"/>',
        '<circle cx="32" cy="100" r="6.5" fill="#fff" stroke="%s" stroke-width="3"/>' % line])
    E = [(50, 60), (72, 60)]
    dark = "#7a2a4a"
    eyes = {
        "default": {"eyes": ("eyes", dot_eyes(E, 5, 7, ink, hl=2)), "eyes_closed": ("eyes_closed", closed_eyes(E, 5.5, dark))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(E, 6, dark))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 7, dark, 2.8, 2.2)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes(E, 4.5, 6, ink, hl=1.7, dy=1.5))},
        "angry": {"eyes": ("eyes_angry", dot_eyes(E, 4.5, 5.5, ink, hl=1.6, dy=1.5))},
    }
    mouth = {
        "default": {"mouth": ("mouth", line_mouth("M55 77 Q58 80 61 76 Q64 80 67 77", line, 2.5)),
                    "mouth_open": ("mouth_open", open_mouth(61, 76, 5.5, 8, line))},
        "happy": {"mouth": ("mouth_happy", smile_mouth(61, 76, 7, 4.5, line, width=2.5))},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(61, 79, 3, 4, line)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", frown(61, 79, 5, 3, line, 2.5)), "mouth_open": ("mouth_sad_open", sad_open(61, 79, 5, 3.5, line))},
        "angry": {"mouth": ("mouth_angry", teeth_mouth(61, 79, 5.5, 4.5, line, 2)), "mouth_open": ("mouth_angry_open", shout_mouth(61, 76, 6, 8, line))},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brows(E, "up", dark, -12, 5, 2.5)), "fx": ("sweat", drop(88, 44, 1.3))},
        {"name": "sad", "brows": ("brows_sad", brows(E, "sad", dark, -12, 5, 2.5)), "fx": ("tear", drop(44, 71, 1))},
        {"name": "angry", "brows": ("brows_angry", brows(E, "angry", dark, -11, 6, 3)), "fx": ("anger", anger(86, 42, 1.2))},
    ])
    standard_animations(c, extra_idle={
        "ear_l": {"rotate": keys("rotate", [(0, 0), (1.2, 4), (2.4, 0)])},
        "ear_r": {"rotate": keys("rotate", [(0, 0), (1.4, 0), (1.55, -10), (1.7, 0), (1.85, -10), (2.0, 0), (2.4, 0)])},
        "tail": {"rotate": swing(10, 2.4)},
        "arm_l": {"rotate": swing(-3, 2.4)},
    }, extra_talk={
        "ear_l": {"rotate": swing(6, 0.8)},
        "ear_r": {"rotate": swing(-6, 0.8)},
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, 16), (0.4, 4), (0.6, 16), (0.8, 0)])},
    })
    return c


def bear():
    c = Character("Friend006", "kuma")
    ink, line, fur, muzzle = "#1a0e04", "#4a2a0c", "#8b5a2b", "#d8b07a"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 114))
    c.bone("arm_l", "body", (34, 90))
    c.bone("arm_r", "body", (94, 90))
    c.bone("head", "body", (64, 84))
    c.bone("ear_l", "head", (34, 30))
    c.bone("ear_r", "head", (94, 30))
    c.bone("crown", "head", (64, 16))
    c.bone("eyes", "head", (60, 46))
    c.bone("mouth", "head", (56, 72))
    for slot, bone in (("shadow", "root"), ("body", "body"), ("ear_l", "ear_l"), ("ear_r", "ear_r"), ("head", "head"),
                       ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"), ("crown", "crown"), ("fx", "head"),
                       ("arm_l", "arm_l"), ("arm_r", "arm_r")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="120" rx="42" ry="7" fill="#000" fill-opacity="0.28"/>'])
    c.part("default", "body", "body", "body", [
        '<ellipse cx="64" cy="94" rx="38" ry="26" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line),
        '<ellipse cx="64" cy="98" rx="20" ry="14" fill="%s"/>' % muzzle])
    for side, x in (("ear_l", 32), ("ear_r", 96)):
        c.part("default", side, side, side, ['<circle cx="%d" cy="24" r="13" fill="%s" stroke="%s" stroke-width="4"/><circle cx="%d" cy="24" r="6" fill="%s"/>' % (x, fur, line, x, muzzle)])
    c.part("default", "head", "head", "head", [
        '<circle cx="64" cy="52" r="36" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line),
        '<ellipse cx="58" cy="66" rx="16" ry="12" fill="%s"/>' % muzzle,
        '<circle cx="36" cy="62" r="5" fill="#ff9aa8" fill-opacity="0.6"/><circle cx="90" cy="62" r="5" fill="#ff9aa8" fill-opacity="0.6"/>',
        '<ellipse cx="56" cy="60" rx="7" ry="5" fill="%s"/><ellipse cx="54" cy="58.5" rx="2.2" ry="1.3" fill="#fff" fill-opacity="0.6"/>' % ink])
    c.part("default", "crown", "crown", "crown", ['<path d="M40 16 L48 4 L56 14 L64 2 L72 14 L80 4 L88 16 Z" fill="#ffd23f" stroke="#a87a10" stroke-width="3" stroke-linejoin="round"/>'
                                                   '<circle cx="64" cy="12" r="2.5" fill="#e0566b"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", ['<circle cx="26" cy="98" r="12" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line)])
    c.part("default", "arm_r", "arm_r", "arm_r", ['<circle cx="102" cy="98" r="12" fill="%s" stroke="%s" stroke-width="4"/>' % (fur, line)])
    E = [(46, 46), (74, 46)]
    eyes = {
        "default": {"eyes": ("eyes", dot_eyes(E, 5.5, 6, ink, hl=2)), "eyes_closed": ("eyes_closed", closed_eyes(E, 6, ink))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(E, 6.5, ink))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 7.5, ink, 2.8)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes(E, 4.5, 5, ink, hl=1.6, dy=1.5))},
        "angry": {"eyes": ("eyes_angry", dot_eyes(E, 5, 5, ink, hl=1.6, dy=1))},
    }
    mouth = {
        "default": {"mouth": ("mouth", line_mouth("M50 70 Q56 76 62 70", line)),
                    "mouth_open": ("mouth_open", open_mouth(56, 69, 6.5, 8, line))},
        "happy": {"mouth": ("mouth_happy", smile_mouth(56, 69, 8, 4.5, line))},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(56, 72, 3.5, 4.5, line)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", frown(56, 73, 5.5, 3, line)), "mouth_open": ("mouth_sad_open", sad_open(56, 73, 5.5, 3.5, line))},
        "angry": {"mouth": ("mouth_angry", teeth_mouth(56, 71, 7, 6, line)),
                  "mouth_open": ("mouth_angry_open", open_mouth(56, 68, 8, 9, line) + ['<path d="M49 69 L63 69 L62 71.5 L50 71.5 Z" fill="#fff"/>'])},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brows(E, "up", ink, -11, 6, 3.5)), "fx": ("sweat", drop(96, 40, 1.4))},
        {"name": "sad", "brows": ("brows_sad", brows(E, "sad", ink, -10, 6, 3.5)), "fx": ("tear", drop(40, 56, 1))},
        {"name": "angry", "brows": ("brows_angry", brows(E, "angry", ink, -10, 7, 4)), "fx": ("anger", anger(88, 28, 1.3))},
    ])
    standard_animations(c, extra_idle={
        "crown": {"rotate": keys("rotate", [(0, 0), (1.2, -3), (2.4, 0)])},
        "ear_l": {"rotate": keys("rotate", [(0, 0, ), (1.6, 0), (1.75, 8), (1.9, 0), (2.4, 0)])},
        "arm_l": {"rotate": swing(-3, 2.4)},
        "arm_r": {"rotate": swing(3, 2.4)},
    }, extra_talk={
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, 20), (0.4, 6), (0.6, 20), (0.8, 0)])},
        "crown": {"rotate": swing(3, 0.8)},
    })
    return c


def mayor():
    """The town's mayor, ヨシエ: a cheerful lady with her hair in a bun, pearl
    earrings, a rose jacket over her dress, the mayor's sash and a corsage."""
    c = Character("Mayor", "mayor", scale=4.8)  # a grown-up, a head taller than the friends
    skin, sline, ink = "#ffd9b8", "#9a6a4a", "#2a1a0a"
    hair, hline, jacket, jline, dress = "#7a4a32", "#4a2a1a", "#e86a8a", "#a83a5a", "#fff0f4"
    c.bone("root", None, c.origin)
    c.bone("body", "root", (64, 112))
    c.bone("arm_l", "body", (46, 86))
    c.bone("arm_r", "body", (82, 86))
    c.bone("head", "body", (64, 78))
    c.bone("bun", "head", (64, 22))
    c.bone("eyes", "head", (64, 50))
    c.bone("brows", "head", (64, 40))
    c.bone("mouth", "head", (64, 68))
    for slot, bone in (("shadow", "root"), ("legs", "root"), ("body", "body"), ("arm_r", "arm_r"), ("bun", "bun"),
                       ("hair_back", "head"), ("head", "head"), ("eyes", "eyes"), ("mouth", "mouth"), ("hair", "head"),
                       ("brows", "brows"), ("fx", "head"), ("arm_l", "arm_l")):
        c.slot(slot, bone, slot)
    c.part("default", "shadow", "shadow", "shadow", ['<ellipse cx="64" cy="120" rx="32" ry="6" fill="#000" fill-opacity="0.25"/>'])
    c.part("default", "legs", "legs", "legs", [
        '<path d="M55 104 L55 116 M73 104 L73 116" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % sline,
        '<path d="M55 104 L55 116 M73 104 L73 116" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % skin,
        '<path d="M48 120 Q48 114 55 114 Q60 114 60 120 Z M68 120 Q68 114 73 114 Q80 114 80 120 Z" fill="#c8305a" stroke="#7a1a3a" stroke-width="2" stroke-linejoin="round"/>'])
    c.part("default", "body", "body", "body", [
        # the dress's skirt, flaring below the jacket
        '<path d="M46 96 L40 110 Q64 116 88 110 L82 96 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (dress, jline),
        '<path d="M43 104 Q64 109 85 104" stroke="#f5b8c8" stroke-width="2" fill="none"/>',
        # the jacket, open over a white collar
        '<path d="M44 100 C42 88 48 78 64 78 C80 78 86 88 84 100 Q64 104 44 100 Z" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>' % (jacket, jline),
        '<path d="M56 79 L64 90 L72 79 Z" fill="#fff" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % jline,
        # the mayor's sash over the shoulder, and a corsage
        '<path d="M50 80 L56 79 L82 99 L76 101 Z" fill="#fff4c8" stroke="#c89a2a" stroke-width="1.8" stroke-linejoin="round"/>',
        '<path d="M53 82 L79 100" stroke="#e0566b" stroke-width="1.6"/>',
        '<circle cx="52" cy="88" r="3.2" fill="#ff9ab8" stroke="%s" stroke-width="1.5"/><circle cx="48.5" cy="86" r="3" fill="#ffb8cc" stroke="%s" stroke-width="1.5"/>'
        '<circle cx="51" cy="84" r="2.6" fill="#ffd0dc" stroke="%s" stroke-width="1.5"/>' % (jline, jline, jline)])
    c.part("default", "arm_r", "arm_r", "arm_r", [
        '<path d="M82 88 Q90 92 91 99" stroke="%s" stroke-width="10" fill="none" stroke-linecap="round"/>' % jline,
        '<path d="M82 88 Q90 92 91 99" stroke="%s" stroke-width="6" fill="none" stroke-linecap="round"/>' % jacket,
        '<circle cx="91" cy="101" r="5.5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (skin, sline)])
    c.part("default", "bun", "bun", "bun", [
        '<circle cx="64" cy="18" r="11" fill="%s" stroke="%s" stroke-width="3"/>' % (hair, hline),
        '<path d="M57 15 Q63 11 70 14" stroke="#a8704a" stroke-width="2" fill="none" stroke-linecap="round"/>',
        '<path d="M52 26 Q64 20 76 26" stroke="#ffd23f" stroke-width="3.5" fill="none" stroke-linecap="round"/>'])
    c.part("default", "hair_back", "hair_back", "hair_back", [
        '<path d="M33 52 C31 30 45 20 64 20 C83 20 97 30 95 52 Q96 64 90 70 L38 70 Q32 64 33 52 Z" fill="%s" stroke="%s" stroke-width="3.5" stroke-linejoin="round"/>' % (hair, hline)])
    c.part("default", "head", "head", "head", [
        '<circle cx="36" cy="56" r="5" fill="%s" stroke="%s" stroke-width="2.5"/><circle cx="92" cy="56" r="5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (skin, sline, skin, sline),
        '<circle cx="35" cy="62" r="2.6" fill="#fff" stroke="#c8b8c0" stroke-width="1"/><circle cx="93" cy="62" r="2.6" fill="#fff" stroke="#c8b8c0" stroke-width="1"/>',
        '<ellipse cx="64" cy="52" rx="27" ry="26" fill="%s" stroke="%s" stroke-width="3.5"/>' % (skin, sline),
        '<circle cx="45" cy="62" r="5" fill="#ff8aa0" fill-opacity="0.55"/><circle cx="83" cy="62" r="5" fill="#ff8aa0" fill-opacity="0.55"/>',
        '<path d="M63 55 Q61 60 65 60" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round"/>' % sline])
    # the fringe swept to one side
    c.part("default", "hair", "hair", "hair", [
        '<path d="M37 46 C36 30 50 24 64 25 C80 25 92 32 91 46 Q84 36 72 33 Q66 40 52 40 Q44 41 37 46 Z" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (hair, hline),
        '<path d="M50 30 Q60 27 70 29" stroke="#a8704a" stroke-width="2" fill="none" stroke-linecap="round"/>'])
    c.part("default", "arm_l", "arm_l", "arm_l", [
        '<path d="M46 88 Q39 93 39 100" stroke="%s" stroke-width="10" fill="none" stroke-linecap="round"/>' % jline,
        '<path d="M46 88 Q39 93 39 100" stroke="%s" stroke-width="6" fill="none" stroke-linecap="round"/>' % jacket,
        '<circle cx="39" cy="102" r="5.5" fill="%s" stroke="%s" stroke-width="2.5"/>' % (skin, sline)])
    E = [(52, 51), (76, 51)]

    def lashes(eyes, dy=0):
        d = " ".join("M%s %s L%s %s" % (f(x + (6 if x > 64 else -6)), f(y + dy - 3), f(x + (9 if x > 64 else -9)), f(y + dy - 6)) for x, y in eyes)
        return ['<path d="%s" stroke="%s" stroke-width="2" fill="none" stroke-linecap="round"/>' % (d, ink)]

    def brow(kind):
        out = []
        for x, y in E:
            s = 1 if x < 64 else -1
            if kind == "sad":
                d = "M%s 43 Q%s 40 %s 38" % (x - s * 6, x, x + s * 5)
            elif kind == "up":
                d = "M%s 39 Q%s 34 %s 39" % (x - 6, x, x + 6)
            else:
                d = "M%s 42 Q%s 39 %s 42" % (x - 6, x, x + 6)
            out.append('<path d="%s" stroke="%s" stroke-width="2.5" fill="none" stroke-linecap="round"/>' % (d, hline))
        return out

    lips = "#d8466a"
    eyes = {
        "default": {"eyes": ("eyes", dot_eyes(E, 3.6, 4.6, ink, hl=1.4) + lashes(E)),
                    "eyes_closed": ("eyes_closed", closed_eyes(E, 5, ink, 2.5) + lashes(E, 3))},
        "happy": {"eyes": ("eyes_happy", happy_eyes([(52, 52), (76, 52)], 5.5, ink, 3) + lashes(E, 1))},
        "surprised": {"eyes": ("eyes_surprised", ring_eyes(E, 5.5, ink, 2.2, 2) + lashes(E, -1)), "eyes_closed": ("eyes_surprised", [])},
        "sad": {"eyes": ("eyes_sad", dot_eyes(E, 3.2, 4, ink, hl=1.1, dy=1.5) + lashes(E, 1.5))},
    }
    mouth = {
        "default": {"mouth": ("mouth", line_mouth("M58 67 Q64 72 70 67", lips, 2.8)),
                    "mouth_open": ("mouth_open", open_mouth(64, 66, 5, 6.5, lips))},
        "happy": {"mouth": ("mouth_happy", smile_mouth(64, 66, 7, 4, lips, width=2.5))},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(64, 69, 3.2, 4.2, lips)), "mouth_open": ("mouth_surprised", [])},
        "sad": {"mouth": ("mouth_sad", frown(64, 70, 5, 3, lips, 2.5)), "mouth_open": ("mouth_sad_open", sad_open(64, 70, 5, 3.5, lips))},
    }
    c.part("default", "brows", "brows", "brows", brow("normal"))
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "brows": ("brows_up", brow("up")), "fx": ("sweat", drop(90, 36, 1.4))},
        {"name": "sad", "brows": ("brows_sad", brow("sad")), "fx": ("tear", drop(46, 62, 1))},
    ])
    standard_animations(c, extra_idle={
        "head": {"rotate": keys("rotate", [(0, 0), (1.2, 2), (2.4, 0)])},
        "bun": {"rotate": keys("rotate", [(0, 0), (1.2, -3), (2.4, 0)])},
        "arm_l": {"rotate": swing(-3, 2.4)},
    }, extra_talk={
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, 24), (0.4, 10), (0.6, 24), (0.8, 0)])},
        "arm_l": {"rotate": swing(-4, 0.8)},
        "bun": {"rotate": swing(4, 0.8)},
        "brows": {"translate": keys("translate", [(0, (0, 0)), (0.2, (0, c.u(1))), (0.4, (0, 0)), (0.6, (0, c.u(1))), (0.8, (0, 0))])},
    })
    return c


def boss():
    """The invaders' leader: a sly purple slime in its flying saucer."""
    c = Character("Boss", "boss", scale=5)
    goo, gline, ink, metal, mline = "#b05cd6", "#5a2a78", "#2a0a3a", "#9aa3b8", "#4a5266"
    c.bone("root", None, c.origin)
    c.bone("ufo", "root", (64, 100))
    c.bone("body", "ufo", (64, 92))
    c.bone("arm_l", "body", (32, 78))
    c.bone("arm_r", "body", (96, 78))
    c.bone("head", "body", (64, 64))
    c.bone("antenna", "head", (64, 30))
    c.bone("eyes", "head", (64, 52))
    c.bone("mouth", "head", (64, 70))
    lights = [(22, 98, "#ff5a5a"), (42, 105, "#ffd84a"), (64, 107, "#5aff8c"), (86, 105, "#5ac8ff"), (106, 98, "#ff8ad8")]
    slots = [("beam", "root"), ("antenna", "antenna"), ("arm_l", "arm_l"), ("arm_r", "arm_r"), ("body", "body"),
             ("head", "head"), ("eyes", "eyes"), ("brows", "eyes"), ("mouth", "mouth"), ("fx", "head"), ("saucer", "ufo")]
    slots += [("light%d" % i, "ufo") for i in range(len(lights))]
    for slot, bone in slots:
        c.slot(slot, bone, slot)
    c.part("default", "beam", "beam", "beam", [
        '<path d="M44 104 L22 124 L106 124 L84 104 Z" fill="#fff59a" fill-opacity="0.45"/>',
        '<ellipse cx="64" cy="122" rx="40" ry="4" fill="#fff59a" fill-opacity="0.5"/>'])
    c.part("default", "antenna", "antenna", "antenna", [
        '<path d="M64 34 Q62 22 68 12" stroke="%s" stroke-width="3.5" fill="none" stroke-linecap="round"/>' % gline,
        '<circle cx="68" cy="10" r="5.5" fill="#ff6f9c" stroke="#a8204c" stroke-width="2.5"/>',
        '<circle cx="66.5" cy="8.5" r="1.6" fill="#fff"/>'])
    for side, x, s in (("arm_l", 24, 1), ("arm_r", 104, -1)):
        c.part("default", side, side, side, [
            '<ellipse cx="%d" cy="76" rx="11" ry="7.5" fill="%s" stroke="%s" stroke-width="4" transform="rotate(%d %d 76)"/>' % (x, goo, gline, 25 * s, x),
            '<circle cx="%d" cy="73" r="2" fill="#fff" fill-opacity="0.6"/>' % (x - 3 * s)])
    c.part("default", "body", "body", "body", [
        '<path d="M26 96 C26 54 42 30 64 30 C86 30 102 54 102 96 Z" fill="%s" stroke="%s" stroke-width="5" stroke-linejoin="round"/>' % (goo, gline),
        '<ellipse cx="54" cy="36" rx="7" ry="3.2" fill="#fff" fill-opacity="0.5" transform="rotate(-18 54 36)"/>',
        '<circle cx="38" cy="58" r="2.5" fill="#fff" fill-opacity="0.45"/>'])
    c.part("default", "head", "head", "head", [
        '<circle cx="36" cy="66" r="5.5" fill="#ff8ad8" fill-opacity="0.6"/><circle cx="92" cy="66" r="5.5" fill="#ff8ad8" fill-opacity="0.6"/>'])
    c.part("default", "saucer", "saucer", "saucer", [
        '<ellipse cx="64" cy="98" rx="60" ry="14" fill="%s" stroke="%s" stroke-width="5"/>' % (metal, mline),
        '<path d="M20 94 Q64 84 108 94" stroke="#c7cddb" stroke-width="5" fill="none" stroke-linecap="round"/>',
        '<path d="M24 100 Q64 114 104 100" stroke="#7a8296" stroke-width="2.5" fill="none" stroke-linecap="round"/>'])
    for i, (x, y, col) in enumerate(lights):
        c.part("default", "light%d" % i, "light%d" % i, "light%d" % i,
               ['<circle cx="%d" cy="%d" r="4.5" fill="%s" stroke="%s" stroke-width="1.5"/>' % (x, y, col, mline),
                '<circle cx="%s" cy="%s" r="1.3" fill="#fff"/>' % (f(x - 1.3), f(y - 1.3))])
    E = [(50, 52), (78, 52)]

    def sly():
        out = []
        for x, y in E:
            out.append('<ellipse cx="%d" cy="%d" rx="9" ry="10" fill="#fff" stroke="%s" stroke-width="2.5"/>' % (x, y, gline))
            out.append('<circle cx="%d" cy="%d" r="5" fill="%s"/><circle cx="%d" cy="%d" r="1.6" fill="#fff"/>' % (x + 2, y + 3, ink, x + 1, y + 1))
            # the heavy lid, half shut and lower at the inner end: up to something
            s = 1 if x < 64 else -1
            yo, yi = y - 2, y + 1
            yl, yr = (yo, yi) if s == 1 else (yi, yo)
            out.append('<path d="M%s %s Q%s %s %s %s Q%s %s %s %s Z" fill="%s"/>' % (
                f(x - 10.5), f(yl), f(x - 10.5), f(y - 12), f(x), f(y - 12), f(x + 10.5), f(y - 12), f(x + 10.5), f(yr), goo))
            out.append('<path d="M%s %s L%s %s" stroke="%s" stroke-width="3" stroke-linecap="round"/>' % (f(x - 9.5), f(yl), f(x + 9.5), f(yr), ink))
        return out

    def round_eyes(dy, pupil, look=(0, 0)):
        out = []
        for x, y in E:
            out.append('<ellipse cx="%d" cy="%d" rx="9" ry="10" fill="#fff" stroke="%s" stroke-width="2.5"/>' % (x, y, gline))
            out.append('<circle cx="%s" cy="%s" r="%s" fill="%s"/><circle cx="%s" cy="%s" r="1.4" fill="#fff"/>' % (
                f(x + look[0]), f(y + dy + look[1]), f(pupil), ink, f(x + look[0] - 1.5), f(y + dy + look[1] - 1.5)))
        return out

    eyes = {
        "default": {"eyes": ("eyes", sly()), "eyes_closed": ("eyes_closed", closed_eyes(E, 8, ink, 3.5))},
        "happy": {"eyes": ("eyes_happy", happy_eyes(E, 8.5, ink, 4.5))},
        "surprised": {"eyes": ("eyes_surprised", ['<ellipse cx="%d" cy="%d" rx="11" ry="12" fill="#fff" stroke="%s" stroke-width="2.5"/><circle cx="%d" cy="%d" r="3" fill="%s"/>' % (x, y, gline, x, y, ink) for x, y in E]),
                      "eyes_closed": ("eyes_surprised", [])},
        "angry": {"eyes": ("eyes_angry", round_eyes(1, 4.5))},
        "sad": {"eyes": ("eyes_sad", round_eyes(3, 4.5, (0, 1)))},
    }
    fang = '<path d="M55 72 L57.5 78 L60 72.5 Z" fill="#fff" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % ink
    mouth = {
        "default": {"mouth": ("mouth", line_mouth("M48 69 Q64 80 82 66", ink, 3.5) + [fang]),
                    "mouth_open": ("mouth_open", ['<path d="M47 68 Q64 72 82 66 Q78 84 62 84 Q48 82 47 68 Z" fill="#5a0a2a" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % ink,
                                                  '<ellipse cx="64" cy="79" rx="8" ry="3" fill="#ff6f9c"/>', fang.replace("72 L57.5 78 L60 72.5", "70 L57.5 76 L60 70")])},
        "happy": {"mouth": ("mouth_happy", smile_mouth(64, 68, 15, 7, ink, "#ff6f9c", 3.5)
                            + ['<path d="M52 68.5 L55 74 L58 68.5 Z M70 68.5 L73 74 L76 68.5 Z" fill="#fff" stroke="%s" stroke-width="1.5" stroke-linejoin="round"/>' % ink])},
        "surprised": {"mouth": ("mouth_surprised", o_mouth(64, 74, 6, 7.5, ink, "#5a0a2a", 3)), "mouth_open": ("mouth_surprised", [])},
        "angry": {"mouth": ("mouth_angry", teeth_mouth(64, 73, 12, 8, ink, 3)),
                  "mouth_open": ("mouth_angry_open", open_mouth(64, 68, 13, 12, ink, "#5a0a2a", "#ff6f9c", 3)
                                 + ['<path d="M53 68.5 L75 68.5 L74 72 L54 72 Z" fill="#fff"/>'])},
        "sad": {"mouth": ("mouth_sad", line_mouth("M52 76 Q56 71 60 75 Q64 79 68 74 Q72 71 76 76", ink, 3.5)),
                "mouth_open": ("mouth_sad_open", sad_open(64, 75, 9, 5, ink, "#5a0a2a", 3))},
    }
    face(c, eyes, mouth, [
        {"name": "normal"}, {"name": "happy"},
        {"name": "surprised", "fx": ("sweat", drop(97, 36, 1.8))},
        {"name": "angry", "brows": ("brows_angry", brows(E, "angry", ink, -12, 7.5, 4.5)), "fx": ("anger", anger(88, 34, 1.6))},
        {"name": "sad", "brows": ("brows_sad", brows(E, "sad", ink, -12, 7, 3.5)), "fx": ("tear", drop(40, 64, 1.4))},
    ])
    u = c.u

    def lamp(i, period):
        # neighbours take turns: half the loop bright, half dimmed
        on, off = [1, 1, 1, 1], [0.6, 0.6, 0.6, 1]
        first, second = (on, off) if i % 2 == 0 else (off, on)
        return {"color": [{"time": 0, "color": first, "curve": "stepped"},
                          {"time": period / 2, "color": second, "curve": "stepped"}, {"time": period, "color": first}]}

    standard_animations(c, extra_idle={
        "ufo": {"translate": keys("translate", [(0, (0, 0)), (1.2, (0, u(2.5))), (2.4, (0, 0))]),
                "rotate": keys("rotate", [(0, 0), (0.6, 1.5), (1.8, -1.5), (2.4, 0)])},
        "body": {"scale": keys("scale", [(0, (1, 1)), (0.6, (1.04, 0.96)), (1.2, (1, 1)), (1.8, (1.04, 0.96)), (2.4, (1, 1))])},
        "antenna": {"rotate": keys("rotate", [(0, 0), (0.6, 10), (1.8, -10), (2.4, 0)])},
        "arm_l": {"rotate": swing(-8, 2.4)},
        "arm_r": {"rotate": swing(8, 2.4)},
    }, extra_talk={
        "ufo": {"translate": keys("translate", [(0, (0, 0)), (0.4, (0, u(1.5))), (0.8, (0, 0))])},
        "body": {"scale": keys("scale", [(0, (1, 1)), (0.2, (0.97, 1.04)), (0.4, (1, 1)), (0.6, (0.97, 1.04)), (0.8, (1, 1))])},
        "antenna": {"rotate": keys("rotate", [(0, 0), (0.2, 14), (0.4, 0), (0.6, -14), (0.8, 0)])},
        "arm_r": {"rotate": keys("rotate", [(0, 0), (0.2, -30), (0.4, -10), (0.6, -30), (0.8, 0)])},
        "arm_l": {"rotate": swing(8, 0.8)},
    })
    # The saucer's lights take turns and the beam breathes.
    for anim, period in (("idle", 2.4), ("talk", 0.8)):
        slots = c.animations[anim].setdefault("slots", {})
        for i in range(len(lights)):
            slots["light%d" % i] = lamp(i, period)
        slots["beam"] = {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": period / 2, "color": [1, 1, 1, 0.6]}, {"time": period, "color": [1, 1, 1, 1]}]}
    return c


CHARACTERS = [cat, dog, frog, owl, rabbit, bear, mayor, boss]


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    for make in CHARACTERS:
        c = make()
        art = os.path.join(content, "art", "skeletons", c.folder)
        shutil.rmtree(art, ignore_errors=True)
        os.makedirs(art)
        for file in sorted(c.parts):
            with open(os.path.join(art, file + ".svg"), "w", encoding="utf-8") as out:
                out.write(c.svg(file))
        with open(os.path.join(content, "data", "skeletons", c.name + ".json"), "w", encoding="utf-8") as out:
            out.write(dumps(c.skeleton()) + "\n")
        print("%s: %d bones, %d slots, %d parts, skins %s" % (
            c.name, len(c.bones), len(c.slots), len(c.parts), ", ".join(s for s in c.skins if s != "default")))


if __name__ == "__main__":
    main()
