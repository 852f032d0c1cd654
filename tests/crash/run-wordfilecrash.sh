#!/usr/bin/env bash
# Kills a process again and again in the middle of saving the word file, through the
# program's own Win32 file code under Wine, and checks the file it leaves each time
# (WordFileCrash.cpp says what is checked). Exit status 0 when every check passed.
#
#   tests/crash/run-wordfilecrash.sh [ROUNDS] [BUILD]    ROUNDS kills per way of saving (15)
#
# BUILD is the MinGW build tree (default build/mingw). Runs in the test prefix
# (build/wineprefix) unless TASTIERA_WINEPREFIX says otherwise.
set -euo pipefail
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
rounds="${1:-15}"
build="$(realpath -m "${2:-$repo/build/mingw}")"
exe="$build/tests/crash/wordfilecrash.exe"
[[ -f "$exe" ]] || { echo "run-wordfilecrash: build $exe first (scripts/build.sh)" >&2; exit 2; }

# shellcheck source=../../scripts/wine-env.sh
source "$repo/scripts/wine-env.sh"
work="$(mktemp -d)"
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
wine "$exe" run "$(winepath -w "$work")" "$rounds" 2>&1 | tr -d '\r'
