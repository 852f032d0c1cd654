#!/usr/bin/env bash
# Runs the Win32 shell's demonstration under Wine on a private X server: the self-test
# (shelldemo.exe), the shell benchmark (shellbench.exe) or a screenshot.
#
#   tests/shell/run-shelldemo.sh selftest [BUILD]   checks; exit status 0 = passed
#   tests/shell/run-shelldemo.sh bench [BUILD]      prints "bench ..." figures
#   tests/shell/run-shelldemo.sh shot PNG [BUILD]   screenshot of the demonstration
#
# BUILD is the MinGW build tree (default build/mingw). The demonstration pictures are made
# here with ImageMagick, beside the program; the Wine prefix is build/wineprefix-shell unless
# TASTIERA_WINEPREFIX says otherwise.
set -euo pipefail

repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
mode="${1:-selftest}"
shot=""
if [[ "$mode" == shot ]]; then
  shot="$(realpath -m "${2:?shot needs a PNG file name}")"
  shift
fi
build="$(realpath -m "${2:-$repo/build/mingw}")"
exe="$build/tests/shell/shelldemo.exe"
[[ "$mode" == bench ]] && exe="$build/benchmarks/shell/shellbench.exe"
[[ -f "$exe" ]] || { echo "run-shelldemo: build $exe first (cmake --build $build)" >&2; exit 2; }

pictures="$(dirname "$exe")/demo-pictures"
mkdir -p "$pictures"
font=DejaVu-Sans
convert -size 90x92 xc:'#f0f0e8' -fill '#303030' -font "$font" -pointsize 48 -gravity center \
  -annotate 0 A -stroke '#808080' -fill none -draw 'rectangle 1,1 88,90' "BMP3:$pictures/a.bmp"
convert -size 90x92 xc:'#ffe9a0' -fill '#802000' -font "$font" -pointsize 48 -gravity center \
  -annotate 0 $'\xc3\xa8' -quality 90 "$pictures/b.jpg" 2>/dev/null ||
  convert -size 90x92 xc:'#ffe9a0' -fill '#802000' -font "$font" -pointsize 48 -gravity center \
    -annotate 0 'E' -quality 90 "$pictures/b.jpg"
rm -f "$pictures/mancante.bmp"  # missing on purpose

export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$repo/build/wineprefix-shell}"
export TASTIERA_XVFB=1
# shellcheck source=../../scripts/wine-env.sh
source "$repo/scripts/wine-env.sh"
# No window manager on Xvfb: let Wine draw the frames itself, or every hidden window makes it
# wait two seconds for a manager that never answers.
if ! grep -q '"Managed"="N"' "$WINEPREFIX/user.reg" 2>/dev/null; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
fi

case "$mode" in
  selftest)
    result="$(dirname "$exe")/selftest.txt"
    rm -f "$result"
    status=0
    wine "$exe" --selftest "$(winepath -w "$result")" || status=$?
    if [[ -f "$result" ]]; then cat "$result"; else echo "run-shelldemo: no result written" >&2; status=1; fi
    exit "$status"
    ;;
  bench)
    wine "$exe" | tr -d '\r' 
    ;;
  shot)
    wine "$exe" &
    sleep 4
    import -window root "$shot"
    echo "run-shelldemo: wrote $shot"
    ;;
  *)
    echo "run-shelldemo: unknown mode $mode" >&2
    exit 2
    ;;
esac
