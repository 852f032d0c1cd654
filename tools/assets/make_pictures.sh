#!/usr/bin/env bash
# Renders the keyboard's pictures with ImageMagick from a manifest written by
# picture_manifest (one picture a line: file, style, width, height, label; tab-separated; in
# the label \n is a line break and \\ a backslash).
#
#   make_pictures.sh OUTDIR MANIFEST
#
# The file's extension chooses the format: .bmp as 24-bit BMP (BMP3, which plain GDI loads
# as well as GDI+), .jpg as JPEG; any case. Styles:
#   face    a light grey key with a dark, bold legend as large as the key allows
#   mirror  the legend on a bright yellow highlight
#   clear   a dark blue legend on white with a thin outline
#   art     a drawing named by the label: libro-chiuso, libro-aperto, spelling-off, spelling-on
# Pictures are rendered in parallel (one job per processor).
set -euo pipefail

if [[ $# -ne 2 ]]; then
  echo "usage: $0 OUTDIR MANIFEST" >&2
  exit 2
fi
outdir="$1"
manifest="$2"

CONVERT="${CONVERT:-convert}"
FONT="${FONT:-/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf}"
if [[ ! -f "$FONT" ]]; then
  echo "make_pictures: font $FONT is missing (Debian package fonts-dejavu-core)" >&2
  exit 1
fi
command -v "$CONVERT" >/dev/null || {
  echo "make_pictures: $CONVERT not found (Debian package imagemagick)" >&2
  exit 1
}
export CONVERT FONT

# ImageMagick reads a text beginning with @ as a file name, expands % escapes and takes \ as
# an escape: protect all three.
im_text() {
  local t="${1//\\/\\\\}"
  t="${t//%/%%}"
  [[ "$t" == @* ]] && t="\\$t"
  printf '%s' "$t"
}

# The legend as a transparent picture of at most W x H: each line of the label gets an equal
# share of the height and the largest point size that fits its share.
legend_args() {  # COLOUR W H LABEL
  local colour="$1" w="$2" h="$3" label="$4"
  local -a lines
  mapfile -t lines < <(printf '%s\n' "$label")
  local n=${#lines[@]} line
  local lh=$((h / n))
  printf '%s\0' "("
  for line in "${lines[@]}"; do
    [[ -z "$line" ]] && line=" "
    printf '%s\0' "(" -background none -fill "$colour" -font "$FONT" -size "${w}x${lh}" -gravity center \
      "label:$(im_text "$line")" ")"
  done
  printf '%s\0' -background none -gravity center -append ")"
}

# Drawings on a 200 x 200 canvas, scaled to the picture's size at the end.
art_args() {  # NAME
  case "$1" in
    libro-chiuso)  # a closed book seen from the front, slightly turned
      printf '%s\0' -size 200x200 xc:'#f4f1e8' \
        -fill '#f8f8f0' -stroke '#777777' -strokewidth 2 -draw 'polygon 58,30 162,22 162,172 58,180' \
        -fill '#8b1e1e' -stroke '#4a0d0d' -strokewidth 3 -draw 'polygon 40,34 150,26 150,176 40,184' \
        -fill '#5e1111' -stroke none -draw 'rectangle 40,34 56,184' \
        -fill '#e8c15a' -draw 'rectangle 70,70 134,82' -draw 'rectangle 78,92 126,100' ;;
    libro-aperto)  # an open book: two pages with lines of text and a spine
      printf '%s\0' -size 200x200 xc:'#f4f1e8' \
        -fill '#8b1e1e' -stroke none -draw 'polygon 8,52 100,66 192,52 192,164 100,178 8,164' \
        -fill white -stroke '#666666' -strokewidth 2 \
        -draw 'polygon 16,44 98,58 98,166 16,152' -draw 'polygon 102,58 184,44 184,152 102,166' \
        -stroke '#8a8a8a' -strokewidth 4 \
        -draw 'line 28,68 86,78' -draw 'line 28,86 86,96' -draw 'line 28,104 86,114' -draw 'line 28,122 74,130' \
        -draw 'line 114,78 172,68' -draw 'line 114,96 172,86' -draw 'line 114,114 172,104' \
        -draw 'line 114,132 160,124' ;;
    spelling-on | spelling-off)  # a speaking head with "ABC"; crossed out and dimmed when off
      local head='#1f5fbf' text='#c0392b' bg='#fffbe6'
      if [[ "$1" == spelling-off ]]; then head='#9a9a9a' text='#9a9a9a' bg='#e6e6e6'; fi
      printf '%s\0' -size 200x200 xc:"$bg" \
        -fill "$head" -stroke none \
        -draw 'circle 70,78 70,30' -draw 'rectangle 40,110 100,150' -draw 'ellipse 70,180 60,34 180,360' \
        -fill "$bg" -draw 'ellipse 106,92 12,6 0,360' \
        -fill none -stroke "$head" -strokewidth 6 \
        -draw 'arc 112,66 146,118 -60,60' -draw 'arc 120,52 170,132 -60,60' \
        -stroke none -fill "$text" -font "$FONT" -pointsize 46 -gravity northeast -annotate +8+8 'ABC' \
        -gravity northwest
      if [[ "$1" == spelling-off ]]; then
        printf '%s\0' -stroke '#b00000' -strokewidth 12 -draw 'line 20,180 180,20'
      fi ;;
    *)
      echo "make_pictures: no drawing named $1" >&2
      return 1 ;;
  esac
}

render_one() {  # OUTDIR FILE STYLE W H LABEL
  local outdir="$1" file="$2" style="$3" w="$4" h="$5" label
  label="$(printf '%b' "$6")"  # the manifest's escapes: \n, \\
  local out="$outdir/$file" format
  case "${file,,}" in
    *.bmp) format=BMP3 ;;
    *.jpg | *.jpeg) format=JPEG ;;
    *) echo "make_pictures: $file: no format for this extension" >&2; return 1 ;;
  esac
  mkdir -p "$(dirname "$out")"

  # Legend box: most of the key, with a margin for the bevel or outline.
  local lw=$((w * 88 / 100)) lh=$((h * 84 / 100))
  local -a args
  case "$style" in
    face)
      mapfile -d '' args < <(printf '%s\0' -size "${w}x${h}" xc:'#d6d6d6'; legend_args '#141414' "$lw" "$lh" "$label"
        printf '%s\0' -gravity center -composite -raise 4) ;;
    mirror)
      mapfile -d '' args < <(printf '%s\0' -size "${w}x${h}" xc:'#ffe600'; legend_args '#141414' "$lw" "$lh" "$label"
        printf '%s\0' -gravity center -composite -fill none -stroke '#c8a800' -strokewidth 2 \
          -draw "rectangle 1,1 $((w - 2)),$((h - 2))") ;;
    clear)
      mapfile -d '' args < <(printf '%s\0' -size "${w}x${h}" xc:white; legend_args '#0b2a8a' "$lw" "$lh" "$label"
        printf '%s\0' -gravity center -composite -fill none -stroke '#0b2a8a' -strokewidth 1 \
          -draw "rectangle 0,0 $((w - 1)),$((h - 1))") ;;
    art)
      mapfile -d '' args < <(art_args "$label"; printf '%s\0' -resize "${w}x${h}!") ;;
    *)
      echo "make_pictures: $file: unknown style $style" >&2
      return 1 ;;
  esac
  "$CONVERT" "${args[@]}" -alpha off -type TrueColor -quality 92 "$format:$out"
}
export -f render_one legend_args art_args im_text

mkdir -p "$outdir"
jobs="$(nproc 2>/dev/null || echo 2)"
# Each line becomes six arguments of one render_one call.
tr '\t\n' '\0\0' <"$manifest" |
  xargs -0 -n 5 -P "$jobs" bash -c 'render_one "$0" "$@"' "$outdir"
