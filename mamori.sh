#!/usr/bin/env bash
# One entry point for people and CI:
#   ./mamori.sh play [ARGS]   install what is missing, build in Release, start the game
#   ./mamori.sh test          install what is missing, build with ASan+UBSan and in Release, run every test in both
#   ./mamori.sh bench [ARGS]  build in Release and run the benchmark programs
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
