#!/usr/bin/env bash
# Builds the libraries the game links (Bullet, SQLite, FreeType, HarfBuzz, SDL2, SDL2_ttf, fmt, stb)
# for the browser with emscripten, from Debian's own source packages.
#
#   web/deps.sh DIR      sources, builds and the install prefix DIR/prefix
#
# The source packages come through `apt-get source` with an apt configuration kept in
# DIR/apt (deb-src entries for the Debian archives the machine already uses), so the
# machine's own apt sources are never changed. Each library is rebuilt only when its key
# changes: the source package's version, the emscripten version, this script and the keys
# of the libraries it is built on. The header-only libraries (nlohmann-json, GLM,
# fast_float) are linked in from the Debian packages the build installs.
set -euo pipefail

dir=$(realpath -m "$1")
jobs=${BAYLINE_WEB_JOBS:-$(nproc)}
prefix="$dir/prefix"
apt_dir="$dir/apt"
src_root="$dir/src"
build_root="$dir/build"
stamps="$dir/stamps"
mkdir -p "$prefix/include" "$prefix/lib" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" \
         "$apt_dir/parts" "$src_root" "$build_root" "$stamps"

# Emscripten's linker needs Debian's node modules (acorn) on the search path.
export NODE_PATH=/usr/share/nodejs
emscripten_version=$(emcc --version | head -n 1)
recipe=$(sha256sum "$0" | cut -c1-16)
cflags="-O2"

apt_options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
             -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
             -o "APT::Sandbox::User=root" -qq)

# deb-src entries for every Debian archive the machine's binary sources name.
write_sources() {
  apt-get indextargets 'Identifier: Packages' --format '$(REPO_URI) $(RELEASE) $(COMPONENT) $(ORIGIN)' |
    awk '$4 == "Debian" { print "deb-src", $1, $2, $3 }' | sort -u > "$apt_dir/sources.list.new"
  if [[ ! -s "$apt_dir/sources.list.new" ]]; then
    echo "web deps: the machine's apt sources name no Debian archive to take source packages from" >&2
    exit 1
  fi
  mv "$apt_dir/sources.list.new" "$apt_dir/sources.list"
}

# The version apt would fetch for a source package.
source_version() {
  apt-get "${apt_options[@]}" source --print-uris "$1" | awk '/\.dsc'"'"'/ { print $2 }' |
    sed -e "s/^$1_//" -e 's/\.dsc$//'
}

# Fetches and unpacks a source package once; prints its folder.
fetch_source() {
  local package=$1 version=$2 upstream folder
  upstream=${version#*:}
  upstream=${upstream%-*}
  folder="$src_root/$package-$upstream"
  if [[ ! -f "$src_root/$package-$version.unpacked" ]]; then
    rm -rf "$folder"
    (cd "$src_root" && apt-get "${apt_options[@]}" source "$package=$version" > "$src_root/$package.log" 2>&1) || {
      cat "$src_root/$package.log" >&2
      exit 1
    }
    touch "$src_root/$package-$version.unpacked"
  fi
  echo "$folder"
}

# Runs the build of one library when its key changed. $1 library, $2 source package,
# then the libraries it is built on; the build function is build_$1 SOURCE_FOLDER.
declare -A keys
library() {
  local name=$1 package=$2 version source key
  shift 2
  version=$(source_version "$package")
  if [[ -z "$version" ]]; then
    echo "web deps: apt offers no source package $package" >&2
    exit 1
  fi
  key="$package $version; $emscripten_version; recipe $recipe"
  for dep in "$@"; do key+="; ${keys[$dep]}"; done
  keys[$name]=$key
  if [[ -f "$stamps/$name" && "$(cat "$stamps/$name")" == "$key" ]]; then return; fi
  echo "web deps: building $name from $package $version"
  source=$(fetch_source "$package" "$version")
  rm -f "$stamps/$name"
  local log="$build_root/$name.log" started=$SECONDS
  if ! "build_$name" "$source" > "$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "web deps: building $name failed; the whole log is $log" >&2
    exit 1
  fi
  echo "$key" > "$stamps/$name"
  echo "web deps: $name built in $((SECONDS - started)) s"
}

cmake_library() {
  local name=$1 source=$2
  shift 2
  rm -rf "$build_root/$name"
  emcmake cmake -S "$source" -B "$build_root/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_C_FLAGS_RELEASE="$cflags" -DCMAKE_CXX_FLAGS_RELEASE="$cflags" "$@"
  cmake --build "$build_root/$name" -j "$jobs"
  cmake --install "$build_root/$name"
}

# Bullet through its unity files (one translation unit per library).
build_bullet() {
  local source=$1 out="$build_root/bullet"
  rm -rf "$out"
  mkdir -p "$out" "$prefix/include/bullet"
  local libs=(LinearMath:src/btLinearMathAll.cpp BulletCollision:src/btBulletCollisionAll.cpp
              BulletDynamics:src/btBulletDynamicsAll.cpp)
  local pids=()
  for entry in "${libs[@]}"; do
    em++ $cflags -std=c++17 -I"$source/src" -c "$source/${entry#*:}" -o "$out/${entry%%:*}.o" &
    pids+=($!)
  done
  for pid in "${pids[@]}"; do wait "$pid"; done
  for entry in "${libs[@]}"; do
    rm -f "$prefix/lib/lib${entry%%:*}.a"
    emar rcs "$prefix/lib/lib${entry%%:*}.a" "$out/${entry%%:*}.o"
  done
  (cd "$source/src" && find . -name '*.h' -exec cp --parents {} "$prefix/include/bullet/" \;)
}

# SQLite from its amalgamation, which the source tree makes with the host's compiler.
build_sqlite() {
  local source=$1 out="$build_root/sqlite"
  rm -rf "$out"
  mkdir -p "$out"
  (cd "$out" && "$source/configure" --disable-tcl > configure.log && make -j "$jobs" sqlite3.c sqlite3.h)
  # One thread, no extensions loaded from files: the browser has neither.
  emcc $cflags -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_MEMSTATUS=0 \
    -c "$out/sqlite3.c" -o "$out/sqlite3.o"
  rm -f "$prefix/lib/libsqlite3.a"
  emar rcs "$prefix/lib/libsqlite3.a" "$out/sqlite3.o"
  cp "$out/sqlite3.h" "$prefix/include/"
}

build_freetype() {
  cmake_library freetype "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}

# Compiles SOURCE files (paths relative to FOLDER) into OUT, JOBS at a time: the libraries
# whose own build scripts spend minutes probing the compiler are built from their sources
# directly, with the configuration their authors ship for emscripten.
compile_sources() {
  local folder=$1 out=$2 flags=$3
  shift 3
  mkdir -p "$out"
  printf '%s\n' "$@" | (cd "$folder" && xargs -P "$jobs" -I{} sh -c \
    'emcc '"$flags"' -c "$1" -o "$2/$(printf %s "$1" | tr / _).o"' _ {} "$out")
}

# SDL with include/SDL_config_emscripten.h (the stock SDL_config.h picks it): the window,
# events, input, timers and WAV loading the game uses, and what those pull in.
build_sdl2() {
  local source=$1 out="$build_root/sdl2"
  rm -rf "$out"
  local sources
  mapfile -t sources < <(cd "$source" && ls src/*.c src/atomic/*.c src/audio/*.c src/audio/emscripten/*.c \
    src/audio/disk/*.c src/audio/dummy/*.c src/cpuinfo/*.c src/dynapi/*.c src/events/*.c src/file/*.c \
    src/filesystem/emscripten/*.c src/haptic/*.c src/haptic/dummy/*.c src/hidapi/*.c src/joystick/*.c \
    src/joystick/emscripten/*.c src/libm/*.c src/loadso/dlopen/*.c src/locale/*.c src/locale/emscripten/*.c \
    src/misc/*.c src/misc/emscripten/*.c src/power/*.c src/power/emscripten/*.c src/render/*.c \
    src/render/software/*.c src/render/opengles2/*.c src/sensor/*.c src/sensor/dummy/*.c src/stdlib/*.c \
    src/thread/*.c src/thread/generic/*.c src/timer/*.c src/timer/unix/*.c src/video/*.c \
    src/video/emscripten/*.c src/video/yuv2rgb/*.c)
  compile_sources "$source" "$out" "$cflags -I$source/include" "${sources[@]}"
  rm -f "$prefix/lib/libSDL2.a"
  emar rcs "$prefix/lib/libSDL2.a" "$out"/*.o
  rm -rf "$prefix/include/SDL2"
  mkdir -p "$prefix/include/SDL2"
  cp "$source"/include/*.h "$prefix/include/SDL2/"
}

# HarfBuzz from its one-file build (src/harfbuzz.cc) on FreeType, without threads (the page
# has one): SDL_ttf shapes with it, as on the desktop, so Devanagari draws the same.
build_harfbuzz() {
  local source=$1 out="$build_root/harfbuzz"
  rm -rf "$out"
  mkdir -p "$out" "$prefix/include/harfbuzz"
  em++ $cflags -std=c++11 -fno-exceptions -fno-rtti -DHAVE_FREETYPE=1 -DHB_NO_MT \
    -I"$prefix/include/freetype2" -c "$source/src/harfbuzz.cc" -o "$out/harfbuzz.o"
  rm -f "$prefix/lib/libharfbuzz.a"
  emar rcs "$prefix/lib/libharfbuzz.a" "$out/harfbuzz.o"
  cp "$source"/src/hb.h "$source"/src/hb-*.h "$prefix/include/harfbuzz/"
}

# SDL_ttf is one file on FreeType, shaping with HarfBuzz.
build_sdl2_ttf() {
  local source=$1 out="$build_root/sdl2_ttf"
  rm -rf "$out"
  compile_sources "$source" "$out" \
    "$cflags -DTTF_USE_HARFBUZZ=1 -I$prefix/include/SDL2 -I$prefix/include/freetype2 -I$prefix/include/harfbuzz" SDL_ttf.c
  rm -f "$prefix/lib/libSDL2_ttf.a"
  emar rcs "$prefix/lib/libSDL2_ttf.a" "$out"/*.o
  cp "$source/SDL_ttf.h" "$prefix/include/SDL2/"
}

build_fmt() {
  # The game catches fmt's errors like any other exception.
  cflags="$cflags -fexceptions" cmake_library fmt "$1" -DFMT_TEST=OFF -DFMT_DOC=OFF -DFMT_INSTALL=ON \
    -DCMAKE_CXX_FLAGS="-fexceptions"
}

# stb is headers; the image reader and writer are compiled once here.
build_stb() {
  local source=$1 out="$build_root/stb"
  rm -rf "$out"
  mkdir -p "$out" "$prefix/include/stb"
  cp "$source"/stb_image.h "$source"/stb_image_write.h "$prefix/include/stb/"
  printf '#define STB_IMAGE_IMPLEMENTATION\n#include "stb_image.h"\n' > "$out/stb_image.c"
  printf '#define STB_IMAGE_WRITE_IMPLEMENTATION\n#include "stb_image_write.h"\n' > "$out/stb_image_write.c"
  emcc $cflags -I"$source" -c "$out/stb_image.c" -o "$out/stb_image.o"
  emcc $cflags -I"$source" -c "$out/stb_image_write.c" -o "$out/stb_image_write.o"
  rm -f "$prefix/lib/libstb.a"
  emar rcs "$prefix/lib/libstb.a" "$out/stb_image.o" "$out/stb_image_write.o"
}

write_sources
# Fresh package lists tell a new source version; lists fetched before serve an offline build.
if ! apt-get "${apt_options[@]}" update; then
  if ! compgen -G "$apt_dir/lists/*Sources*" > /dev/null; then
    echo "web deps: apt could not fetch the source package lists" >&2
    exit 1
  fi
  echo "web deps: apt could not refresh the source package lists; using the ones fetched before" >&2
fi

library bullet bullet
library sqlite sqlite3
library freetype freetype
library sdl2 libsdl2
library harfbuzz harfbuzz freetype
library sdl2_ttf libsdl2-ttf freetype harfbuzz sdl2
library fmt fmtlib
library stb libstb

# Header-only libraries, from the installed Debian packages.
for header in nlohmann glm fast_float; do
  ln -sfn "/usr/include/$header" "$prefix/include/$header"
done
echo "web deps: ready in $prefix"
