#!/usr/bin/env bash
# Writes the Italian text the base model of the predictor is trained on, as UTF-8, from
# Debian's Italian documentation packages (scripts/install-deps.sh installs them): the manual
# pages of manpages-it, the Debian Reference, the New Maintainers' Guide, the Developer's
# Reference and aptitude's manual; and LibreOffice's Italian help (libreoffice-help-it), the
# most everyday prose of them, which is fetched with apt-get download and unpacked with
# dpkg-deb into CACHE instead of being installed (installing it would pull in LibreOffice). The Debian FAQ in Italian (debian-faq-it) is left out: it is
# the held-out text the keystroke savings are measured on (scripts/model-heldout.sh).
#
#   scripts/model-corpus.sh OUT CACHE
set -euo pipefail
out="${1:?usage: model-corpus.sh OUT CACHE}"
cache="${2:?usage: model-corpus.sh OUT CACHE}"
mkdir -p "$cache"
lo="$cache/libreoffice-help-it"
if [[ ! -d "$lo/usr/share/libreoffice/help" ]]; then
  (cd "$cache" && rm -f libreoffice-help-it_*.deb && apt-get download -q libreoffice-help-it >&2)
  rm -rf "$lo"
  dpkg-deb -x "$cache"/libreoffice-help-it_*.deb "$lo"
fi
tmp="$out.tmp"
: >"$tmp"

html() {
  # No link list, no wrapping of paragraphs into short lines that matter: words only.
  html2text -utf8 -nobs -width 1000 "$1" >>"$tmp" 2>/dev/null || true
  echo >>"$tmp"
}

for f in /usr/share/debian-reference/*.it.html /usr/share/doc/maint-guide-it/html/*.it.html \
  /usr/share/doc/aptitude/html/it/*.html; do
  [[ -f "$f" ]] && html "$f"
done
for f in /usr/share/developers-reference/it/*.html; do
  [[ -f "$f" && "$(basename "$f")" != genindex.html && "$(basename "$f")" != search.html ]] && html "$f"
done
find "$lo/usr/share/libreoffice/help" -name '*.html' | LC_ALL=C sort | while read -r f; do
  html "$f"
done
# Manual pages: formatted as plain UTF-8 text, without overstrikes.
find /usr/share/man/it -type f -name '*.gz' | LC_ALL=C sort | while read -r f; do
  zcat "$f" | groff -man -Tutf8 -P-cbou 2>/dev/null >>"$tmp" || true
  echo >>"$tmp"
done
for p in /usr/share/debian-reference /usr/share/man/it; do
  [[ -d "$p" ]] || { echo "model-corpus: $p missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
done
mv "$tmp" "$out"
