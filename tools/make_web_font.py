#!/usr/bin/env python3
"""Cuts the Japanese font down to the characters the game can show.

    python3 tools/make_web_font.py FONT OUT.ttf DIR...

Every character of every text file under the DIRs (the content's data and
the sources, whose string literals hold the screens' labels) is kept, with
printable ASCII and the full-width forms of digits and letters, so numbers
and names drawn at run time are covered too. The browser build ships the
result instead of the whole font (4 MB for a few hundred characters).
"""
import os
import subprocess
import sys
import tempfile

TEXT_SUFFIXES = {".json", ".txt", ".cpp", ".h", ".svg", ".md"}


def characters(dirs):
    seen = set(chr(c) for c in range(0x20, 0x7F))
    seen.update(chr(c) for c in range(0xFF01, 0xFF5F))  # full-width ASCII
    seen.update("　、。「」『』・ー〜…！？")
    for root_dir in dirs:
        for root, _, files in os.walk(root_dir):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                try:
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        seen.update(f.read())
                except UnicodeDecodeError:
                    continue
    return sorted(c for c in seen if c >= " ")


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    font, out, dirs = sys.argv[1], sys.argv[2], sys.argv[3:]
    chars = characters(dirs)
    with tempfile.NamedTemporaryFile("w", encoding="utf-8", suffix=".txt", delete=False) as f:
        f.write("".join(chars))
        text_file = f.name
    try:
        os.makedirs(os.path.dirname(os.path.abspath(out)), exist_ok=True)
        subprocess.run(["pyftsubset", font, "--text-file=" + text_file, "--output-file=" + out,
                        "--layout-features=*"], check=True)
    finally:
        os.unlink(text_file)
    print(f"{out}: {len(chars)} characters, {os.path.getsize(out)} bytes", file=sys.stderr)


if __name__ == "__main__":
    main()
