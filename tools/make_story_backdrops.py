#!/usr/bin/env python3
"""Writes the story backgrounds that are another background with more in it:
the town with the invaders' saucer in its sky, then dropping slimes, the town with small
saucers all over its sky, the hill with slimes hopping on it, and the town at
dusk with the big ship going down behind the hills.

    python3 tools/make_story_backdrops.py [CONTENT_DIR]

Each is a background of content/art/story/ with shapes put into its sky
(behind the ground, the hills and the houses) and on top of it all. The
saucer and the slime are the battle's own (content/art/enemies/ufo.svg and
enemy_slime.svg), drawn again here at the place and size given.

Standard library only; the same files come out on every run.
"""
import os
import sys


def f(v):
    v = round(v, 2)
    return str(int(v)) if v == int(v) else ("%g" % v)


def saucer(cx, cy, s, beam=True):
    """The invaders' saucer (192 x 128 units, centred), `s` times its size."""
    inner = []
    if beam:
        inner.append('<path d="M66 86 L40 126 L152 126 L126 86 Z" fill="#fff59a" fill-opacity="0.35"/>')
    inner += [
        '<ellipse cx="96" cy="48" rx="36" ry="30" fill="#9fe3ff" fill-opacity="0.85" stroke="#3b8fb5" stroke-width="4"/>',
        '<ellipse cx="96" cy="72" rx="88" ry="22" fill="#9aa3b8" stroke="#4a5266" stroke-width="5"/>',
        '<ellipse cx="96" cy="66" rx="70" ry="10" fill="#c7cddb"/>',
        '<circle cx="42" cy="76" r="6" fill="#ff5a5a"/><circle cx="74" cy="82" r="6" fill="#ffd84a"/>',
        '<circle cx="118" cy="82" r="6" fill="#5aff8c"/><circle cx="150" cy="76" r="6" fill="#5ac8ff"/>',
    ]
    return '<g transform="translate(%s,%s) scale(%s) translate(-96,-64)">%s</g>' % (f(cx), f(cy), f(s), "".join(inner))


def slime(cx, cy, s, falling=False):
    """A slime (128 x 128 units, centred); a falling one trails speed lines."""
    inner = []
    if falling:
        inner.append('<path d="M40 10 L40 -30 M64 4 L64 -44 M88 10 L88 -30" stroke="#ffffff" stroke-opacity="0.8" '
                     'stroke-width="6" stroke-linecap="round"/>')
    else:
        inner.append('<ellipse cx="64" cy="116" rx="40" ry="8" fill="#000" fill-opacity="0.25"/>')
    inner += [
        '<path d="M16 104 C16 56 36 24 64 24 C92 24 112 56 112 104 Z" fill="#5cc96b" stroke="#2e7a3a" stroke-width="5"/>',
        '<ellipse cx="48" cy="52" rx="10" ry="6" fill="#fff" fill-opacity="0.5"/>',
        '<circle cx="44" cy="74" r="9" fill="#fff"/><circle cx="41" cy="75" r="5" fill="#222"/>',
        '<circle cx="76" cy="74" r="9" fill="#fff"/><circle cx="73" cy="75" r="5" fill="#222"/>',
        '<path d="M48 92 Q58 98 68 92" stroke="#2e7a3a" stroke-width="4" fill="none" stroke-linecap="round"/>',
    ]
    return '<g transform="translate(%s,%s) scale(%s) translate(-64,-64)">%s</g>' % (f(cx), f(cy), f(s), "".join(inner))


def hop(cx, cy, s):
    """A slime in mid-hop: the slime a little up, its shadow and two arcs below."""
    return ('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#000" fill-opacity="0.2"/>' % (f(cx), f(cy + 52 * s), f(34 * s), f(6 * s))
            + '<path d="M%s %s Q%s %s %s %s M%s %s Q%s %s %s %s" stroke="#ffffff" stroke-opacity="0.85" stroke-width="%s" fill="none" stroke-linecap="round"/>' % (
                f(cx - 56 * s), f(cy + 40 * s), f(cx - 64 * s), f(cy + 10 * s), f(cx - 50 * s), f(cy - 14 * s),
                f(cx + 56 * s), f(cy + 40 * s), f(cx + 64 * s), f(cy + 10 * s), f(cx + 50 * s), f(cy - 14 * s), f(5 * s))
            + slime(cx, cy - 10 * s, s).replace('<ellipse cx="64" cy="116" rx="40" ry="8" fill="#000" fill-opacity="0.25"/>', ""))


# name: (base background, where the sky ends in its text, shapes in the sky, shapes on top)
BACKDROPS = {
    "town_saucer": ("town_day", '<rect x="0" y="600"', [saucer(640, 170, 2.1, beam=False)], []),
    "town_invaded": ("town_day", '<rect x="0" y="600"',
                     [saucer(640, 170, 2.1)],
                     [slime(560, 330, 0.55, True), slime(720, 300, 0.45, True), slime(640, 430, 0.5, True), slime(480, 470, 0.45, True),
                      slime(790, 480, 0.5, True),
                      slime(330, 640, 0.6), slime(1460, 650, 0.6), slime(1110, 640, 0.5), slime(1760, 640, 0.55)]),
    "town_ufos": ("town_day", '<rect x="0" y="600"',
                  [saucer(300, 130, 0.8), saucer(640, 250, 0.9), saucer(930, 110, 0.7), saucer(1330, 300, 0.8),
                   saucer(1680, 380, 0.7)],
                  [slime(640, 330, 0.35), slime(1330, 378, 0.3)]),
    "hill_slimes": ("hill", '<rect x="0" y="560"',
                    [],
                    [hop(520, 560, 0.45), slime(760, 610, 0.42), hop(1050, 610, 0.4), slime(1300, 660, 0.45),
                     hop(1560, 650, 0.42)]),
    "town_dusk_ship": ("town_dusk", '<rect x="0" y="600"',
                       [saucer(1250, 330, 1.6, beam=False)],
                       []),
}


def main():
    content = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    folder = os.path.join(content, "art", "story")
    for name, (base, sky_end, sky, top) in BACKDROPS.items():
        with open(os.path.join(folder, base + ".svg"), encoding="utf-8") as src:
            svg = src.read()
        at = svg.index(sky_end)
        svg = svg[:at] + "".join(sky) + svg[at:]
        end = svg.rindex("</svg>")
        svg = svg[:end] + "".join(top) + svg[end:]
        with open(os.path.join(folder, name + ".svg"), "w", encoding="utf-8") as out:
            out.write(svg)
        print("%s: %s with %d shapes in the sky and %d on top" % (name, base, len(sky), len(top)))


if __name__ == "__main__":
    main()
