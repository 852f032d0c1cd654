#!/usr/bin/env bash
# Draws a program's icon with ImageMagick and writes it as a Windows .ico holding every size
# the shell asks for (16 to 256 pixels; each size drawn from the 256-pixel picture).
#
#   make_icon.sh STYLE OUT.ico
#
# Styles:
#   tastiera   a keyboard: three rows of light keys and a space bar on a dark blue body
#   filelist   a sheet with a list of names beside a yellow folder
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 tastiera|filelist OUT.ico" >&2
  exit 2
fi
style="$1"
out="$2"
CONVERT="${CONVERT:-convert}"
command -v "$CONVERT" >/dev/null || {
  echo "make_icon: $CONVERT not found (Debian package imagemagick)" >&2
  exit 1
}

draw=()
case "$style" in
  tastiera)
    draw=(-fill '#1f3a5f' -stroke '#0f2036' -strokewidth 6 -draw 'roundrectangle 8,52 248,212 24,24'
          -fill '#f2f2ea' -stroke none)
    # Rows of keys: 5 keys in the first two rows, 4 in the third beside a wide key, then the
    # space bar. Each key 36 x 30 with 8 pixels between them.
    for row in 0 1; do
      y=$((68 + row * 38))
      for col in 0 1 2 3 4; do
        x=$((24 + col * 44))
        draw+=(-draw "roundrectangle $x,$y $((x + 36)),$((y + 30)) 5,5")
      done
    done
    y=144
    for col in 0 1 2; do
      x=$((24 + col * 44))
      draw+=(-draw "roundrectangle $x,$y $((x + 36)),$((y + 30)) 5,5")
    done
    draw+=(-fill '#ffd84a' -draw "roundrectangle 156,$y 232,$((y + 30)) 5,5")
    draw+=(-fill '#f2f2ea' -draw 'roundrectangle 68,182 188,200 5,5')
    ;;
  filelist)
    draw=(-fill '#e8b83a' -stroke '#8a6510' -strokewidth 5
          -draw 'polygon 10,74 70,74 84,90 150,90 150,214 10,214'
          -fill white -stroke '#555555' -strokewidth 5 -draw 'roundrectangle 92,28 244,236 10,10'
          -stroke '#2d5b9a' -strokewidth 12)
    for i in 0 1 2 3 4 5; do
      y=$((62 + i * 28))
      draw+=(-draw "line 114,$y $((i % 2 ? 200 : 222)),$y")
    done
    ;;
  *)
    echo "make_icon: unknown style $style" >&2
    exit 2
    ;;
esac

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
"$CONVERT" -size 256x256 xc:none "${draw[@]}" "PNG32:$tmp/icon.png"
# Small sizes are shrunk from the large drawing with a filter that keeps edges crisp.
"$CONVERT" "$tmp/icon.png" -filter Lanczos -define icon:auto-resize=256,64,48,40,32,24,20,16 \
  "$tmp/icon.ico"
mv -f "$tmp/icon.ico" "$out"
