#!/usr/bin/env bash
# One entry point for people and CI:
#   ./mamori.sh play [ARGS]   install what is missing, build in Release, start the game
#   ./mamori.sh test          install what is missing, build with ASan+UBSan, in Release and for the
#                             browser, run every test in each (the browser's under node and in Chromium)
#   ./mamori.sh bench [ARGS]  build in Release and run the benchmark programs
#   ./mamori.sh web [--port N] [--host ADDR] [--build-only | --bench]
#                             build the browser version into build/web/ and serve it (or
#                             measure its benchmark in Chromium beside the native one)
#   ./mamori.sh COMMAND ...   any other subcommand of the game (save, autoplay, screenshot)
set -euo pipefail
root=$(cd "$(dirname "$0")" && pwd)
cd "$root"
jobs=$(nproc 2>/dev/null || echo 2)

configure() { # dir, extra cmake args...
  local dir=$1; shift
  if [[ ! -f "$dir/build.ninja" ]]; then
    cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  fi
}

# Release build; with a target, only what it needs (the game alone starts sooner).
release() {
  configure build/release -DCMAKE_BUILD_TYPE=Release -DMAMORI_TESTS=OFF
  # Build chatter goes to stderr: the tools' output on stdout is read by other programs.
  cmake --build build/release --parallel "$jobs" ${1:+--target "$1"} >&2
}

# The browser build: the wasm libraries from Debian's sources (cached outside
# the clone by tools/web/deps.sh), then the game for the page in build/web/ and
# for node in build/web-build/ (the tests compare it with the native build).
#   web_build [TARGET...]
web_build() {
  local prefix
  prefix=$(./tools/web/deps.sh)
  export NODE_PATH=/usr/share/nodejs  # Debian's emcc finds its node modules there
  # A new prefix (a changed recipe or library version) is a new configuration.
  if [[ -f build/web-build/build.ninja && "$(cat build/web-build/.prefix 2>/dev/null)" != "$prefix" ]]; then
    rm -rf build/web-build
  fi
  if [[ ! -f build/web-build/build.ninja ]]; then
    emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMAMORI_TESTS=ON -DMAMORI_BENCH=ON \
      -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DMAMORI_WEB_SITE_DIR="$root/build/web" >&2
    echo "$prefix" > build/web-build/.prefix
  fi
  # With targets only those (the page alone builds sooner), else everything with the tests.
  local targets=()
  for t in "$@"; do targets+=(--target "$t"); done
  cmake --build build/web-build --parallel "$jobs" "${targets[@]}" >&2
}

cmd=${1:-play}
[[ $# -gt 0 ]] && shift
./tools/setup.sh
case "$cmd" in
  test)
    # Not -Werror here: GCC 12's uninitialised-use analysis sees ghosts in the
    # standard library's strings and variants once the sanitizers instrument them.
    configure build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMAMORI_SANITIZE=ON -DMAMORI_BENCH=OFF
    cmake --build build/asan --parallel "$jobs"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
    export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    ctest --test-dir build/asan --output-on-failure --parallel "$jobs" --timeout 600
    # What players run: the Release build (its own allocator for game objects) passes the same suite.
    configure build/release-tests -DCMAKE_BUILD_TYPE=Release -DMAMORI_BENCH=OFF -DMAMORI_WERROR=ON
    cmake --build build/release-tests --parallel "$jobs"
    ctest --test-dir build/release-tests --output-on-failure --parallel "$jobs" --timeout 600
    # The browser build: its simulation's tests under node, the same battles as
    # the Release build's, and the page played in Debian's Chromium.
    web_build
    ctest --test-dir build/web-build --output-on-failure --parallel "$jobs" --timeout 900
    web/same_battles.sh build/release-tests/app/mamori build/web-build/app/mamori_node.js
    MAMORI_NATIVE_BIN="$root/build/release-tests/app/mamori" web/tests/run.sh build/web
    ;;
  web)
    port=8080 host=127.0.0.1 build_only=0 bench=0
    while [[ $# -gt 0 ]]; do
      case "$1" in
        --port) port=${2:?--port needs a value}; shift 2 ;;
        --host) host=${2:?--host needs a value}; shift 2 ;;
        --build-only) build_only=1; shift ;;
        --bench) bench=1; shift ;;
        *) echo "mamori.sh web: unknown option \"$1\" (--port N, --host ADDR, --build-only, --bench)" >&2; exit 2 ;;
      esac
    done
    if ((bench)); then  # the peer workload in Chromium beside the native Release build
      web_build bench_friends
      release bench_friends
      (cd web/tests && [[ -d node_modules ]] || PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
      exec node web/bench/run.mjs build/release/bench/bench_friends build/web
    fi
    web_build mamori mamori_web_site
    ((build_only)) && exit 0
    exec node web/serve.mjs --dir build/web --port "$port" --host "$host"
    ;;
  bench)
    release
    for b in build/release/bench/bench_*; do
      [[ -x "$b" ]] && "$b" "$@"
    done
    ;;
  *)
    release mamori
    exec build/release/app/mamori "$cmd" "$@"
    ;;
esac
