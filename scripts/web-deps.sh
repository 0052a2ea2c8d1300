#!/usr/bin/env bash
# Installs Emscripten and builds the libraries of the web build (SDL2, SDL2_mixer, SDL2_image,
# Box2D) from Debian's own source packages, of the same versions as the desktop build's, into a
# cache folder outside the clone keyed by those versions. A second run finds the cache and
# builds nothing.
#
#   scripts/web-deps.sh        prints the cache folder (the libraries' install prefix) last
#
# LEAPLING_WEB_CACHE moves the cache (default ~/.cache/leapling-web).
set -euo pipefail

sudo=""
[[ $(id -u) -ne 0 ]] && sudo="sudo"

# Debian's packages used by the web build; node comes with the machine or with Debian.
packages=(emscripten dpkg-dev cmake ninja-build python3 nlohmann-json3-dev)
command -v node >/dev/null || packages+=(nodejs)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
updated=0
if [[ ${#missing[@]} -gt 0 ]]; then
    echo "installing: ${missing[*]}" >&2
    $sudo apt-get update >&2
    updated=1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}" >&2
fi
# Debian's emscripten finds its JavaScript tools (acorn) among Debian's node modules.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

# The desktop build's versions: the installed -dev packages' source versions, else the archive's.
source_version() {
    local binary=$1 v
    v=$(dpkg-query -W -f='${source:Version}' "$binary" 2>/dev/null || true)
    [[ -z $v ]] && v=$(apt-cache policy "$binary" | awk '/Candidate:/ {print $2}')
    [[ -z $v || $v == "(none)" ]] && { echo "no version of $binary is known to apt" >&2; exit 1; }
    echo "$v"
}
declare -A sources=(
    [libsdl2]=$(source_version libsdl2-dev)
    [libsdl2-mixer]=$(source_version libsdl2-mixer-dev)
    [libsdl2-image]=$(source_version libsdl2-image-dev)
    [box2d]=$(source_version libbox2d-dev)
)
emver=$(dpkg-query -W -f='${Version}' emscripten)
# Bump when the way the libraries are built changes.
recipe=1
key="r$recipe-em$emver-sdl2_${sources[libsdl2]}-mixer_${sources[libsdl2-mixer]}-image_${sources[libsdl2-image]}-box2d_${sources[box2d]}"
key=${key//[^A-Za-z0-9._+-]/_}
cache_root=${LEAPLING_WEB_CACHE:-$HOME/.cache/leapling-web}
prefix="$cache_root/$key"
if [[ -f "$prefix/.complete" ]]; then
    echo "$prefix"
    exit 0
fi

work="$cache_root/work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/sources.list.d" "$work/apt/lists/partial" "$work/apt/archives/partial" "$work/src"
# Source lists in a private apt folder, so the machine's own lists stay as they are.
apt_opts=(-o "Dir::Etc::SourceList=/dev/null" -o "Dir::Etc::SourceParts=$work/apt/sources.list.d"
          -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache::Archives=$work/apt/archives"
          -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache=")
for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >"$work/apt/sources.list.d/$(basename "$f")"
done
if [[ -f /etc/apt/sources.list ]]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$work/apt/sources.list.d/main.list"
fi
echo "fetching the libraries' sources" >&2
apt-get "${apt_opts[@]}" update >&2
for name in "${!sources[@]}"; do
    (cd "$work/src" && apt-get "${apt_opts[@]}" source --only-source "$name=${sources[$name]}" >&2)
done
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -n1; }

jobs=${LEAP_WEB_JOBS:-$(nproc)}
(( jobs > 8 )) && jobs=8
# Same floating-point rules as the desktop build: no fused multiply-add.
export CFLAGS="-O2 -ffp-contract=off" CXXFLAGS="-O2 -ffp-contract=off"
build() {
    local name=$1 dir=$2
    shift 2
    echo "building $name" >&2
    emcmake cmake -S "$dir" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log" >&2; exit 1; }
    cmake --build "$work/build-$name" -j "$jobs" >>"$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >>"$work/$name.log" 2>&1 ||
        { tail -n 40 "$work/$name.log" >&2; exit 1; }
}

build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=OFF
build box2d "$(srcdir box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
# The game's sounds are made by its own synthesizer: the mixer needs no decoder.
build sdl2_mixer "$(srcdir libsdl2-mixer)" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_CMD=OFF \
    -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
    -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_WAVE=ON -DSDL2MIXER_DEPS_SHARED=OFF
# Sprites are PNG; stb reads them and miniz writes screenshots.
build sdl2_image "$(srcdir libsdl2-image)" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_BMP=OFF \
    -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF \
    -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF \
    -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF

# nlohmann-json is header only: the desktop's own copy, where the cross build can find it.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

touch "$prefix/.complete"
rm -rf "$work"
echo "$prefix"
