#!/usr/bin/env bash
# Plays the screens in a window under Xvfb as a person would (xdotool taps on
# a 1280x720 window), with SDL's disk audio driver writing what the mixer
# plays, then prints each screen's level over time (tools/sound_levels.py).
#
#   tools/render_sound.sh [BUILD_DIR] [OUT_DIR]
#
# Needs Debian's xvfb and xdotool. The battle is Stage_01 from a fresh save:
# the tutorial's two friends, then the battle runs on to its end.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/release}"
out="${2:-$(mktemp -d)}"
mkdir -p "$out/data"
raw="$out/game.raw"
marks="$out/marks.txt"
: > "$marks"
display=":$((90 + RANDOM % 9))"
Xvfb "$display" -screen 0 1280x720x24 >"$out/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$game" "$xvfb" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY="$display"
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$raw" "$build/app/mamori" play --data-dir "$out/data" --seed 1 \
  >"$out/play.log" 2>&1 &
game=$!
# Where the audio is now: the bytes written, at 44.1 kHz, 16-bit stereo.
mark() { echo "$(( $(stat -c %s "$raw" 2>/dev/null || echo 0) / 176400 )) $1" >> "$marks"; }
tap() { xdotool mousemove "$1" "$2" click 1; sleep "${3:-1}"; }

sleep 2; mark title; sleep 8
tap 640 530 2; mark select; sleep 8          # スタート
tap 1043 205 2; mark levelup; sleep 4        # なかまを育てる
tap 1025 540 6                               # レベルアップ! (refused without beans)
tap 226 82 2                                 # もどる
tap 1043 300 2; mark farm; sleep 8           # 豆畑
tap 226 82 2; mark select; sleep 3           # もどる
tap 640 300 2; mark battle                   # Stage_01
tap 900 600 1.5; tap 613 475 1; tap 546 480 1.5   # the tutorial's cat: ground, card, OK
tap 1105 670 1                               # チュートリアルをスキップ
tap 420 600 1; tap 363 475 1; tap 296 480 1  # a frog
sleep 60; mark after_battle; sleep 10
kill "$game" 2>/dev/null || true
python3 "$here/sound_levels.py" "$raw" "$marks"
echo "audio and marks in $out"
