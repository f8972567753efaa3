#!/usr/bin/env bash
# Builds the programs of this folder against a wasm prefix through its CMake
# packages and runs them under node: run.sh PREFIX BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
prefix=$1
bld=$2
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
rm -rf "$bld"
emcmake cmake -S "$here" -B "$bld" -G Ninja -Wno-dev \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS="-O2 -ffp-contract=off -fexceptions" \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
cmake --build "$bld" --parallel "$(nproc)"
# The host's headers must never reach a wasm compile.
if grep -Eq -- '-(I|isystem) ?/usr/include' "$bld/compile_commands.json"; then
  echo "run.sh: a self-test program was compiled with /usr/include on its include path" >&2
  exit 1
fi
ctest --test-dir "$bld" --output-on-failure
