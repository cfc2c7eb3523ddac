#!/usr/bin/env bash
# Builds the C libraries the browser build links, from Debian's source packages with Debian's
# emscripten, into a web sysroot cached outside the clone. A second run with the same source versions
# reuses it. Prints the sysroot's folder on its last line.
#
#   MC_WEB_CACHE   where the cache lives (default: ${XDG_CACHE_HOME:-~/.cache}/mergecubes-web)
#   MC_WEB_JOBS    parallel build jobs (default: nproc)
set -euo pipefail

cache="${MC_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/mergecubes-web}"
jobs="${MC_WEB_JOBS:-$(nproc)}"
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
# emscripten's JavaScript optimizer needs acorn; Debian's is found here when node is not Debian's own.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

# Source packages, in build order (each may use those before it).
sources=(zlib libsdl2 libsdl2-mixer freetype harfbuzz libsdl2-ttf fribidi libdatrie libthai sqlite3 openssl)

# The machine's own Debian entry, with deb-src beside it: the same address, release, components and key,
# read from the apt sources (no address is written here).
ensure_deb_src() {
  if apt-cache showsrc --only-source zlib 2>/dev/null | grep -q '^Version:'; then return; fi
  local codename file uris="" components="" signed=""
  codename="$(. /etc/os-release && echo "$VERSION_CODENAME")"
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    # The first stanza of type deb that lists the release itself: its URIs, Components, Signed-By.
    IFS='|' read -r uris components signed < <(awk -v rel="$codename" '
      BEGIN { RS = ""; FS = "\n" }
      {
        delete f
        for (i = 1; i <= NF; i++) {
          if ($i ~ /^[[:space:]]*#/ || $i !~ /:/) continue
          k = $i; sub(/:.*/, "", k); v = $i; sub(/^[^:]*:[[:space:]]*/, "", v); f[k] = v
        }
        if ((" " f["Types"] " ") ~ / deb / && (" " f["Suites"] " ") ~ (" " rel " ")) {
          print f["URIs"] "|" f["Components"] "|" f["Signed-By"]; exit
        }
      }' "$file") || true
    [ -n "$uris" ] && break
  done
  if [ -z "$uris" ] && [ -f /etc/apt/sources.list ]; then
    # One-line form: deb [signed-by=KEY] URI SUITE COMPONENTS...
    local line
    line="$(grep -E "^deb( \[[^]]*\])? [^ ]+ $codename " /etc/apt/sources.list | head -1 || true)"
    if [ -n "$line" ]; then
      echo "web-deps: adding deb-src beside: $line" >&2
      echo "${line/#deb /deb-src }" | $SUDO tee /etc/apt/sources.list.d/mergecubes-src.list >/dev/null
      $SUDO apt-get update -qq
      return
    fi
  fi
  if [ -z "$uris" ]; then
    echo "web-deps: no Debian entry for $codename in the apt sources; add a deb-src entry by hand" >&2
    exit 1
  fi
  echo "web-deps: adding deb-src for $codename beside the machine's Debian entry" >&2
  {
    echo "Types: deb-src"
    echo "URIs: $uris"
    echo "Suites: $codename"
    echo "Components: $components"
    [ -n "$signed" ] && echo "Signed-By: $signed"
  } | $SUDO tee /etc/apt/sources.list.d/mergecubes-src.sources >/dev/null
  $SUDO apt-get update -qq
}

version_of() { apt-cache showsrc --only-source "$1" | awk '/^Version:/ {print $2}' | sort -V | tail -1; }

ensure_deb_src
emver="$(emcc --version | head -1 | grep -o '[0-9][0-9.]*' | head -1)"
manifest="emscripten=$emver"
declare -A version
for name in "${sources[@]}"; do
  version[$name]="$(version_of "$name")"
  [ -n "${version[$name]}" ] || { echo "web-deps: no source package $name" >&2; exit 1; }
  manifest+=" $name=${version[$name]}"
done
# The sysroot is named after what went into it: the versions and the recipes' revision below (raise it
# when a recipe changes what a library is built with).
recipes=1
key="$(echo "$manifest recipes=$recipes" | sha256sum | cut -c1-16)"
SR="$cache/sysroot-$key"
if [ -f "$SR/.complete" ]; then
  ln -sfn "$SR" "$cache/sysroot"
  echo "$SR"
  exit 0
fi

mkdir -p "$cache/src" "$SR"
work="$(mktemp -d "$cache/build.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# Unpacks NAME's upstream tarball into $work/NAME and enters it.
unpack() {
  local name="$1" dir="$cache/src/$1_${version[$1]}"
  local tarball
  if [ ! -d "$dir" ]; then
    rm -rf "$dir.part"
    mkdir -p "$dir.part"
    # Only the upstream tarball is used: a mirror missing Debian's own patch file is no failure.
    (cd "$dir.part" && apt-get source --download-only -qq "$name=${version[$name]}" >/dev/null 2>&1) || true
    tarball="$(ls "$dir.part"/*.orig.tar.* 2>/dev/null | grep -v '\.asc$' | head -1 || true)"
    if [ -z "$tarball" ] ||
      ! apt-cache showsrc --only-source "$name" | grep -q "$(sha256sum "$tarball" | cut -d' ' -f1) "; then
      echo "web-deps: could not fetch the source of $name ${version[$name]}" >&2
      exit 1
    fi
    mv "$dir.part" "$dir"
  fi
  tarball="$(ls "$dir"/*.orig.tar.* | grep -v '\.asc$' | head -1)"
  mkdir -p "$work/$name"
  tar -xf "$tarball" -C "$work/$name" --strip-components=1
  cd "$work/$name"
}

# Runs a build step, and once more when it fails: a cold build here once failed in emscripten's
# compiler check ("emcc -v") while the machine's disk had run full; a second try costs little.
twice() {
  "$@" && return
  echo "web-deps: a step of $name failed ($1); once more" >&2
  [ "$1" = emcmake ] && rm -rf web-build  # configured again from nothing
  "$@"
}

cmake_build() {
  twice emcmake cmake -S . -B web-build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$SR" \
    -DCMAKE_FIND_ROOT_PATH="$SR" -DCMAKE_PREFIX_PATH="$SR" -DBUILD_SHARED_LIBS=OFF "$@" >/dev/null
  twice cmake --build web-build -j "$jobs" >/dev/null
  twice cmake --install web-build >/dev/null
}

configure_build() {
  # config.sub of these releases knows no emscripten system; any wasm32 host makes configure cross-compile.
  twice emconfigure ./configure --prefix="$SR" --host=wasm32-unknown-none --disable-shared --enable-static \
    "$@" >/dev/null
  twice emmake make -j "$jobs" >/dev/null
  twice emmake make install >/dev/null
}

build() {
  local name="$1" stamp="$SR/.built/$1_${version[$1]}"
  [ -f "$stamp" ] && return
  local started=$SECONDS
  echo "web-deps: building $name ${version[$name]}" >&2
  unpack "$name"
  # emconfigure replaces pkg-config's search path by its own plus EM_PKG_CONFIG_PATH.
  export PKG_CONFIG_LIBDIR="$SR/lib/pkgconfig" PKG_CONFIG_PATH="" EM_PKG_CONFIG_PATH="$SR/lib/pkgconfig"
  export CFLAGS="-O2 -I$SR/include" CXXFLAGS="-O2 -I$SR/include" LDFLAGS="-L$SR/lib"
  case "$name" in
    zlib)
      # zlib's configure knows no emscripten host; its plain build is portable.
      CHOST="" emconfigure ./configure --prefix="$SR" --static >/dev/null
      emmake make -j "$jobs" libz.a >/dev/null
      emmake make install >/dev/null
      ;;
    libsdl2)
      cmake_build -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
      ;;
    libsdl2-mixer)
      # Only raw sample chunks are played: no decoders.
      cmake_build -DSDL2_DIR="$SR/lib/cmake/SDL2" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
        -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
        -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVPACK=OFF
      ;;
    freetype)
      # zlib from the sysroot: FreeType's own copy would clash with it in the link.
      cmake_build -DFT_REQUIRE_ZLIB=ON -DZLIB_LIBRARY="$SR/lib/libz.a" -DZLIB_INCLUDE_DIR="$SR/include" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
        -DFT_DISABLE_BROTLI=ON
      ;;
    harfbuzz)
      cmake_build -DHB_HAVE_FREETYPE=ON -DFREETYPE_LIBRARY="$SR/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$SR/include/freetype2" -DHB_BUILD_SUBSET=OFF
      ;;
    libsdl2-ttf)
      cmake_build -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON -DSDL2TTF_SAMPLES=OFF \
        -DSDL2_DIR="$SR/lib/cmake/SDL2" -Dharfbuzz_LIBRARY="$SR/lib/libharfbuzz.a" \
        -Dharfbuzz_INCLUDE_PATH="$SR/include/harfbuzz" -DFREETYPE_LIBRARY="$SR/lib/libfreetype.a" \
        -DFREETYPE_INCLUDE_DIRS="$SR/include/freetype2"
      ;;
    fribidi)
      configure_build --disable-docs
      ;;
    libdatrie)
      configure_build --disable-doxygen-doc
      ;;
    libthai)
      # The break dictionary is data, built by the host's trietool elsewhere; the page carries
      # Debian's own thbrk.tri instead of generating it here.
      configure_build --disable-dict --disable-doxygen-doc
      ;;
    sqlite3)
      # The browser has no shared memory for WAL's index and no threads.
      configure_build --disable-tcl --disable-readline --disable-threadsafe --disable-load-extension \
        --disable-editline
      ;;
    openssl)
      # libcrypto only (AES and the random source); no assembly, threads or sockets in the browser.
      emconfigure ./Configure linux-generic32 --prefix="$SR" --libdir=lib no-asm no-threads no-shared \
        no-dso no-engine no-sock no-ui-console no-tests no-afalgeng no-async \
        no-idea no-md4 no-mdc2 no-rc2 no-rc4 no-rc5 no-whirlpool no-cast no-camellia no-seed no-bf \
        no-sm2 no-sm3 no-sm4 no-srp no-cms no-ocsp no-ts no-ct no-comp no-aria no-gost no-rfc3779 \
        CC=emcc AR=emar RANLIB=emranlib >/dev/null
      # Configure takes emconfigure's "em" for a cross prefix of the tools named above.
      sed -i 's|^CROSS_COMPILE=.*$|CROSS_COMPILE=|' Makefile
      emmake make -j "$jobs" build_generated >/dev/null
      emmake make -j "$jobs" libcrypto.a >/dev/null
      mkdir -p "$SR/include" "$SR/lib"
      cp -r include/openssl "$SR/include/"
      cp libcrypto.a "$SR/lib/"
      ;;
  esac
  cd "$cache"
  rm -rf "${work:?}/$name"
  mkdir -p "$SR/.built"
  touch "$stamp"
  echo "web-deps: $name built in $((SECONDS - started)) s" >&2
}

for name in "${sources[@]}"; do build "$name"; done
# Header-only libraries come from the host's Debian packages (the same versions the desktop build uses).
mkdir -p "$SR/include"
cp -r /usr/include/nlohmann "$SR/include/"
cp -r /usr/include/CLI "$SR/include/"
echo "$manifest" >"$SR/.complete"
ln -sfn "$SR" "$cache/sysroot"
echo "$SR"
