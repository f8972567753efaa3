#!/usr/bin/env bash
# The same battles on both builds: the native program and the browser build
# (its node variant) play the same stages with the same seeds and bot, and
# every result line, battle hash included, must be equal.
#   web/same_battles.sh NATIVE_MAMORI NODE_MAMORI_JS
set -euo pipefail
native=${1:?the native mamori program}
wasm=${2:?the node build of mamori (mamori_node.js)}
failed=0 compared=0
for stage in Stage_01 Stage_02 Stage_03; do
  for seed in 1 2 3; do
    args=(autoplay --stage "$stage" --seed "$seed" --bot greedy)
    a=$("$native" "${args[@]}" 2>/dev/null)
    b=$(node --no-experimental-fetch "$wasm" "${args[@]}" 2>/dev/null)
    compared=$((compared + 1))
    if [[ "$a" != "$b" ]]; then
      echo "different battles: ${args[*]}" >&2
      echo "  native: $a" >&2
      echo "  wasm:   $b" >&2
      failed=1
    fi
  done
done
# The whole campaign too: thirty-three battles one after another on one save.
a=$("$native" campaign --seed 1 2>/dev/null | sed 's/ *[0-9.]* *$//')
b=$(node --no-experimental-fetch "$wasm" campaign --seed 1 2>/dev/null | sed 's/ *[0-9.]* *$//')
compared=$((compared + 1))
if [[ "$a" != "$b" ]]; then
  echo "different campaigns (campaign --seed 1):" >&2
  diff <(echo "$a") <(echo "$b") >&2 || true
  failed=1
fi
((failed)) && exit 1
echo "same battles: $compared runs equal on the native and the wasm build"
