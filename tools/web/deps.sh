#!/usr/bin/env bash
# Builds the libraries of the web build from Debian's source packages with
# Debian's Emscripten into a static wasm prefix outside the clone, and prints
# the prefix as the last line on stdout (everything else goes to stderr):
#   prefix=$(tools/web/deps.sh)
# The prefix lives in $MAMORI_WEB_CACHE (default ~/.cache/mamori/web) under a
# key made of the source versions and the recipe files of this folder, so a
# fresh clone of the same recipe reuses it and a changed recipe builds anew.
# Options: --selftest  also builds and runs tools/web/selftest/ against the prefix
#          --update    refreshes the private apt lists before choosing versions
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
home=${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}
base=${MAMORI_WEB_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/mamori/web}
jobs=$(nproc)
selftest=0
update=0
for arg in "$@"; do
  case "$arg" in
    --selftest) selftest=1 ;;
    --update) update=1 ;;
    *) echo "deps.sh: unknown option '$arg' (known: --selftest, --update)" >&2; exit 2 ;;
  esac
done

say() { echo "deps.sh: $*" >&2; }

# --- Debian packages of the machine -------------------------------------------
install_missing() {
  local missing=() pkg status
  while read -r pkg; do
    [[ -z "$pkg" || "$pkg" == \#* ]] && continue
    status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
  done < "$here/packages.txt"
  if ((${#missing[@]})); then
    say "installing: ${missing[*]}"
    local sudo_cmd=()
    [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
    export DEBIAN_FRONTEND=noninteractive
    "${sudo_cmd[@]}" apt-get update -qq >&2
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >&2
  fi
}

# --- A private apt configuration for the source packages -----------------------
# The machine's own sources, lists and cache are never written: the deb-src
# entries are derived from its deb entries into a folder of our own.
apt_dir=$base/apt
apt_opts=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State=$apt_dir/state"
  -o "Dir::Cache=$apt_dir/cache"
  -o "Debug::NoLocking=true"
  -o "APT::Sandbox::User=root"
)

write_apt_sources() {
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial"
  local list=$apt_dir/sources.list.new f
  : > "$list"
  if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' /etc/apt/sources.list >> "$list"
  fi
  for f in /etc/apt/sources.list.d/*.list; do
    [[ -f "$f" ]] || continue
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$f" >> "$list"
  done
  mv "$list" "$apt_dir/sources.list"
  rm -f "$apt_dir/sources.list.d/"*.sources
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f "$f" ]] || continue
    # deb822 stanzas: keep those that carry deb, as deb-src only.
    awk '
      function flush() { if (keep) printf "%s\n", stanza; stanza = ""; keep = 0 }
      /^[[:space:]]*$/ { flush(); next }
      /^#/ { next }
      /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) keep = 1; stanza = stanza "Types: deb-src\n"; next }
      { stanza = stanza $0 "\n" }
      END { flush() }
    ' "$f" > "$apt_dir/sources.list.d/$(basename "$f")"
  done
  if ! grep -qs . "$apt_dir/sources.list" "$apt_dir/sources.list.d/"*.sources; then
    say "no deb entries found in /etc/apt/sources.list or /etc/apt/sources.list.d/"
    exit 1
  fi
}

apt_lists_fresh() {
  # A week-old list is still good for choosing versions; --update refreshes it.
  [[ -f "$apt_dir/state/updated" ]] || return 1
  [[ -z $(find "$apt_dir/state/updated" -mmin +10080) ]]
}

apt_update() {
  write_apt_sources
  if ((update)) || ! apt_lists_fresh; then
    say "updating the private apt lists in $apt_dir"
    if apt-get "${apt_opts[@]}" update -qq >&2; then
      touch "$apt_dir/state/updated"
    elif [[ -f "$apt_dir/state/updated" ]]; then
      # Offline with lists from before: their versions are still built or cached.
      say "apt-get update failed; going on with the lists of $(date -r "$apt_dir/state/updated" +%F)"
    else
      say "apt-get update failed and there are no lists from before"
      exit 1
    fi
  fi
}

# The version apt-get source would fetch for a source package.
source_version() {
  local v
  v=$(apt-get "${apt_opts[@]}" source --print-uris -qq "$1" 2>/dev/null \
      | sed -n "s/^'[^']*' \\([^ ]*\\)\\.dsc .*/\\1/p" | head -n1)
  [[ -n "$v" ]] || { say "no source package '$1' in the private apt lists"; exit 1; }
  echo "${v#*_}"
}

# Unpacks a source package into $base/src/<name>_<version> once.
fetch_source() {
  local name=$1 version=$2 dir=$base/src/$1_$2
  if [[ ! -f "$dir/.unpacked" ]]; then
    say "fetching the source of $name $version"
    rm -rf "$dir"
    mkdir -p "$dir"
    (cd "$dir" && apt-get "${apt_opts[@]}" source -qq "$name=$version" >&2)
    # Only the unpacked tree is built from; the archives would just take room.
    find "$dir" -mindepth 1 -maxdepth 1 -type f ! -name '*.dsc' -delete
    touch "$dir/.unpacked"
  fi
  # The unpacked tree is the only folder apt-get source leaves.
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n1
}

# --- The wasm builds -------------------------------------------------------------
# Release, static, no threads, no contraction of a*b+c into a fused multiply-add
# (the battles must add up the same as natively); C++ with exceptions as the game.
cflags="-O2 -ffp-contract=off"
cxxflags="$cflags -fexceptions"

# Configures, builds and installs one CMake project into the prefix.
cmake_build() {
  local name=$1 src=$2
  shift 2
  local bld=$work/build/$name
  rm -rf "$bld"
  emcmake cmake -S "$src" -B "$bld" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="-DNDEBUG" -DCMAKE_CXX_FLAGS_RELEASE="-DNDEBUG" \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_INSTALL_LIBDIR=lib \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@" >&2
  cmake --build "$bld" --parallel "$jobs" >&2
  cmake --install "$bld" >&2
}

# A static-only install of SDL2_image, _ttf or _mixer names its target only
# X::X-static; SDL2's own package adds the plain name then, and so do we.
add_plain_target_name() {
  cat >> "$prefix/lib/cmake/$1/$1Config.cmake" <<EOF

# Added by Mamori's tools/web/deps.sh: the plain name of the static library.
if(TARGET $1::$1-static AND NOT TARGET $1::$1)
  add_library($1::$1 ALIAS $1::$1-static)
endif()
EOF
}

build_libsdl2() {
  # The emscripten video (WebGL through the GLES2 renderer) and audio drivers;
  # no threads, no module loading, nothing of the desktop.
  cmake_build libsdl2 "$1" \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON \
    -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF -DSDL_LOADSO=OFF -DSDL_ATOMIC=OFF \
    -DSDL_CPUINFO=OFF -DSDL_ASSEMBLY=OFF -DSDL_CCACHE=OFF \
    -DSDL_VIDEO=ON -DSDL_OPENGLES=ON -DSDL_OPENGL=OFF -DSDL_RENDER=ON \
    -DSDL_AUDIO=ON -DSDL_DISKAUDIO=OFF -DSDL_DUMMYAUDIO=ON -DSDL_DUMMYVIDEO=ON \
    -DSDL_OFFSCREEN=OFF -DSDL_HAPTIC=OFF -DSDL_HIDAPI=OFF -DSDL_SENSOR=OFF \
    -DSDL_JOYSTICK=OFF -DSDL_POWER=OFF -DSDL_SYSTEM_ICONV=OFF
}

build_libsdl2_image() {
  # PNG through stb_image (saving through miniz) and SVG through nanosvg, both
  # built in: no libpng, no zlib. "Vendored" keeps its CMake package from
  # asking for libpng, which the stb backend does not use.
  cmake_build libsdl2-image "$1" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2IMAGE_VENDORED=ON -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_PNG_SAVE=ON \
    -DSDL2IMAGE_SVG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JPG_SAVE=OFF \
    -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF \
    -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF \
    -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
    -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
  add_plain_target_name SDL2_image
}

build_freetype() {
  cmake_build freetype "$1" \
    -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

build_libsdl2_ttf() {
  cmake_build libsdl2-ttf "$1" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF \
    -DFREETYPE_INCLUDE_DIRS="$prefix/include/freetype2" \
    -DFREETYPE_LIBRARY="$prefix/lib/libfreetype.a"
  add_plain_target_name SDL2_ttf
}

build_libsdl2_mixer() {
  # WAV and Ogg Vorbis through the built-in decoders, nothing opened at run time.
  cmake_build libsdl2-mixer "$1" \
    -DSDL2_DIR="$prefix/lib/cmake/SDL2" \
    -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_WAVE=ON -DSDL2MIXER_VORBIS=STB \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF
  add_plain_target_name SDL2_mixer
}

build_recastnavigation() {
  # Poly refs stay 32-bit as in Debian's build: DT_POLYREF64 is not defined.
  cmake_build recastnavigation "$1" \
    -DRECASTNAVIGATION_DEMO=OFF -DRECASTNAVIGATION_TESTS=OFF -DRECASTNAVIGATION_EXAMPLES=OFF
}

build_googletest() {
  cmake_build googletest "$1" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=ON
}

build_benchmark() {
  # Its version comes from git tags otherwise; the tree's folder has it.
  cmake_build benchmark "$1" -DGIT_VERSION="${1##*-}" \
    -DBENCHMARK_ENABLE_TESTING=OFF -DBENCHMARK_ENABLE_GTEST_TESTS=OFF \
    -DBENCHMARK_ENABLE_WERROR=OFF -DBENCHMARK_ENABLE_EXCEPTIONS=ON \
    -DBENCHMARK_ENABLE_LTO=OFF -DBENCHMARK_INSTALL_DOCS=OFF -DBENCHMARK_ENABLE_INSTALL=ON
}

# The header-only libraries come from the machine's Debian packages; their CMake
# packages find the prefix from where they lie (three folders up), so they work
# copied as they are. The wasm build must never see /usr/include itself.
copy_header_libraries() {
  local d
  for d in nlohmann glm; do
    [[ -d "/usr/include/$d" ]] || { say "/usr/include/$d is missing (see packages.txt)"; exit 1; }
    cp -a "/usr/include/$d" "$prefix/include/"
  done
  mkdir -p "$prefix/share/cmake"
  for d in nlohmann_json glm; do
    [[ -d "/usr/share/cmake/$d" ]] || { say "/usr/share/cmake/$d is missing (see packages.txt)"; exit 1; }
    cp -a "/usr/share/cmake/$d" "$prefix/share/cmake/"
  done
}

# --- Main ----------------------------------------------------------------------------
install_missing
# One run at a time per cache: the apt lists and the sources are shared by all keys.
mkdir -p "$base"
exec 9> "$base/lock"
flock 9
apt_update
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

names=()
versions=()
declare -A needs=()
while read -r name after rest; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  [[ -z "$after" || "$after" == after ]] || { say "sources.txt: '$name $after $rest' (expected: NAME [after NAME...])"; exit 1; }
  names+=("$name")
  versions+=("$(source_version "$name")")
  needs[$name]=$rest
done < "$here/sources.txt"

# The key: the compiler, the source versions and the recipe.
key=$({
  dpkg-query -W -f='${Package} ${Version}\n' emscripten
  for i in "${!names[@]}"; do echo "${names[$i]} ${versions[$i]}"; done
  cd "$here" && sha256sum deps.sh packages.txt sources.txt
} | sha256sum | cut -c1-12)
work=$base/$key
prefix=$work/prefix

mkdir -p "$work"
if [[ ! -f "$work/done" ]]; then
  start=$SECONDS
  say "building the wasm libraries into $prefix"
  # A run that stopped half way goes on after the last library it installed.
  mkdir -p "$prefix/include" "$prefix/lib" "$work/build" "$work/stamps" "$work/logs"
  declare -A src=() pid=() started=()
  for i in "${!names[@]}"; do
    src[${names[$i]}]=$(fetch_source "${names[$i]}" "${versions[$i]}")
  done
  # Each library builds as soon as those it needs are in; SDL2's long serial
  # configure then overlaps the others, which matters most on two cores.
  failed=0
  while :; do
    for name in "${names[@]}"; do
      [[ -n "${started[$name]:-}" || -f "$work/stamps/$name" ]] && continue
      ready=1
      for dep in ${needs[$name]}; do [[ -f "$work/stamps/$dep" ]] || ready=0; done
      ((ready && !failed)) || continue
      started[$name]=1
      say "building $name"
      (
        t=$SECONDS
        "build_${name//-/_}" "${src[$name]}" > "$work/logs/$name.log" 2>&1
        touch "$work/stamps/$name"
        say "built $name in $((SECONDS - t)) s"
      ) &
      pid[$!]=$name
    done
    ((${#pid[@]})) || break
    wait -n -p done_pid || true
    name=${pid[$done_pid]}
    unset "pid[$done_pid]"
    if [[ ! -f "$work/stamps/$name" ]]; then
      say "building $name failed; the end of $work/logs/$name.log:"
      tail -n 40 "$work/logs/$name.log" >&2
      failed=1
    fi
  done
  ((!failed)) || exit 1
  for name in "${names[@]}"; do
    [[ -f "$work/stamps/$name" ]] || { say "$name was never built: does sources.txt name it after what it needs?"; exit 1; }
  done
  copy_header_libraries
  rm -rf "$work/build" "$work/stamps"  # the logs stay, to read
  touch "$work/done"
  say "done in $((SECONDS - start)) s"
fi
if ((selftest)); then
  "$here/selftest/run.sh" "$prefix" "$work/selftest" >&2
fi
echo "$prefix"
