#!/usr/bin/env bash
# Builds both trees, assembles the program folders dist/tastiera/ and dist/filelist/ and
# makes the packages users install from (scripts/package.sh): the installer
# dist/tastiera-setup-<version>.exe and the portable dist/tastiera-<version>.zip.
#
#   scripts/build.sh          install missing Debian packages, build native + MinGW, dist
#
# Settings: BUILD_TYPE (default RelWithDebInfo for native, Release for MinGW);
# TASTIERA_VERSION (MAJOR.MINOR.PATCH) builds the programs and packages under another version
# than the project's (CMakeLists.txt).
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$REPO"

scripts/install-deps.sh

native_type="${BUILD_TYPE:-RelWithDebInfo}"
mingw_type="${BUILD_TYPE:-Release}"
DIST="$REPO/dist/tastiera"
mkdir -p "$DIST"

# Native: the portable core, unit tests, benchmarks, and the tools that generate the data
# files (pictures, tick sound) straight into the program folder.
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE="$native_type" \
  -DASSETS_OUTPUT_DIR="$DIST" >/dev/null
cmake --build build/native

# The predictor's base model, from Debian's Italian documentation (never the Debian FAQ, the
# text its savings are measured on): kept under build/model/, never committed, and made again
# when the script that gathers its text or the builder (and so the file's form) has changed.
mkdir -p build/model
if [[ ! -f build/model/corpus.txt || scripts/model-corpus.sh -nt build/model/corpus.txt ]]; then
  scripts/model-corpus.sh build/model/corpus.txt build/model/cache
fi
model=build/model/Italiano.modello
if [[ ! -f $model || build/model/corpus.txt -nt $model ||
  build/native/tools/model/buildmodel -nt $model ]]; then
  build/native/tools/model/buildmodel build/model/Italiano.modello build/model/corpus.txt
fi
cp -f build/model/Italiano.modello "$DIST/"

# MinGW-w64: the Windows programs and the test tools.
cmake -S . -B build/mingw -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake \
  -DCMAKE_BUILD_TYPE="$mingw_type" -DTASTIERA_VERSION="${TASTIERA_VERSION:-}" >/dev/null
cmake --build build/mingw

cp -f build/mingw/src/shell/win32/tastiera.exe "$DIST/"
# A first-run word list: the keyboard grows it from here. Never overwrite the user's own.
if [[ ! -f "$DIST/VocabAuto.txt" ]]; then
  cp data/VocabAuto.txt "$DIST/VocabAuto.txt"
fi
echo "build: program folder ready at $DIST"

# The file lister is a program of its own, in a folder of its own.
mkdir -p "$REPO/dist/filelist"
cp -f build/mingw/src/filelist/filelist.exe "$REPO/dist/filelist/"
echo "build: program folder ready at $REPO/dist/filelist"

scripts/package.sh
