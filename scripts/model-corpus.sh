#!/usr/bin/env bash
# Writes the Italian text the base model of the predictor is trained on, as UTF-8, from
# Debian's Italian documentation packages (scripts/install-deps.sh installs them): the manual
# pages of manpages-it, the Debian Reference, the New Maintainers' Guide, the Developer's
# Reference and aptitude's manual. Help and manuals of programs whose packages would pull in
# the programs themselves are fetched with apt-get download and unpacked with dpkg-deb into
# CACHE instead of being installed: LibreOffice's Italian help (libreoffice-help-it), the most
# everyday prose of them, GIMP's (gimp-help-it), the Debian Edu manual (debian-edu-doc-it),
# KiCad's and LilyPond's manuals (kicad-doc-it, lilypond-doc-html-it) and the development
# manual pages (manpages-it-dev). The last two are partly still in English: of them only the
# lines written in Italian are kept (`italian_only`). The Debian FAQ in Italian
# (debian-faq-it) is left out: it is the held-out text the keystroke savings are measured on
# (scripts/model-heldout.sh).
#
#   scripts/model-corpus.sh OUT CACHE
set -euo pipefail
out="${1:?usage: model-corpus.sh OUT CACHE}"
cache="${2:?usage: model-corpus.sh OUT CACHE}"
mkdir -p "$cache"
# The package unpacked under CACHE/PKG (downloaded once).
unpacked() {
  local pkg="$1" dir="$cache/$1"
  if [[ ! -f "$dir/.unpacked" ]]; then
    if ! compgen -G "$cache/${pkg}_*.deb" >/dev/null; then
      (cd "$cache" && apt-get download -q "$pkg" >&2)
    fi
    rm -rf "$dir"
    dpkg-deb -x "$cache/${pkg}"_*.deb "$dir"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}
lo="$(unpacked libreoffice-help-it)"
gimp="$(unpacked gimp-help-it)"
edu="$(unpacked debian-edu-doc-it)"
kicad="$(unpacked kicad-doc-it)"
lily="$(unpacked lilypond-doc-html-it)"
mandev="$(unpacked manpages-it-dev)"
tmp="$out.tmp"
: >"$tmp"

html() {
  # No link list, no wrapping of paragraphs into short lines that matter: words only.
  html2text -utf8 -nobs -width 1000 "$1" 2>/dev/null || true
  echo
}
# The lines with more of Italian's commonest short words than of English's (a page or a
# paragraph left untranslated, music or program code are left out).
italian_only() {
  awk 'BEGIN {
    n = split("il lo la gli le di del della dei delle che per con non una un sono questo " \
              "questa si nel nella come anche", a, " ")
    for (k = 1; k <= n; ++k) it[a[k]] = 1
    n = split("the of and to is are for with this that you be it can by from or not which", a, " ")
    for (k = 1; k <= n; ++k) en[a[k]] = 1
  }
  {
    i = 0; e = 0
    m = split(tolower($0), w, /[^a-z]+/)
    for (k = 1; k <= m; ++k) { if (w[k] in it) ++i; else if (w[k] in en) ++e }
    if (i > e) print
  }'
}
manpage() {
  # Plain UTF-8 text, without overstrikes.
  zcat "$1" | groff -man -Tutf8 -P-cbou 2>/dev/null || true
  echo
}

for p in /usr/share/debian-reference /usr/share/man/it; do
  [[ -d "$p" ]] || { echo "model-corpus: $p missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done
{
  for f in /usr/share/debian-reference/*.it.html /usr/share/doc/maint-guide-it/html/*.it.html \
    /usr/share/doc/aptitude/html/it/*.html; do
    [[ -f "$f" ]] && html "$f"
  done
  for f in /usr/share/developers-reference/it/*.html; do
    [[ -f "$f" && "$(basename "$f")" != genindex.html && "$(basename "$f")" != search.html ]] &&
      html "$f"
  done
  find "$lo/usr/share/libreoffice/help" -name '*.html' | LC_ALL=C sort | while read -r f; do
    html "$f"
  done
  find /usr/share/man/it -type f -name '*.gz' | LC_ALL=C sort | while read -r f; do
    manpage "$f"
  done
  find "$gimp/usr/share/gimp" -name '*.html' | LC_ALL=C sort | while read -r f; do
    html "$f"
  done
  find "$edu/usr/share/doc" -name '*.html' | LC_ALL=C sort | while read -r f; do
    html "$f"
  done
  # LilyPond's manuals each in one page (the pages of their chapters say the same again).
  {
    find "$kicad/usr/share/doc" -name '*.html'
    find "$lily/usr/share/doc" -name '*-big-page.it.html'
  } |
    LC_ALL=C sort | while read -r f; do
      html "$f"
    done | italian_only
  find "$mandev/usr/share/man" -type f -name '*.gz' | LC_ALL=C sort | while read -r f; do
    manpage "$f"
  done | italian_only
} >"$tmp"
mv "$tmp" "$out"
