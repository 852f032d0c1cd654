#!/usr/bin/env bash
# Writes Debian's Italian word list (package witalian) as the keyboard writes VocabAuto.txt:
# Windows-1252, ASCII letters upper-cased, one blank after each word, CR LF line ends. A large
# real word list for the tests and benchmarks that need the dictionary's saves to be slow.
#
#   scripts/italian-word-list.sh OUT
set -euo pipefail
out="${1:?usage: italian-word-list.sh OUT}"
src=/usr/share/dict/italian
[[ -f "$src" ]] || { echo "italian-word-list: $src missing (scripts/install-deps.sh installs witalian)" >&2; exit 2; }
iconv -f UTF-8 -t WINDOWS-1252 "$src" | LC_ALL=C tr 'a-z' 'A-Z' | LC_ALL=C sed 's/$/ \r/' >"$out"
