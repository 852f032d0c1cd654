#!/usr/bin/env bash
# The keystrokes and scanning steps the dictionary saves, measured by ksr (tools/model) on the
# Debian FAQ in Italian, a text the base model is never trained on (scripts/model-heldout.sh),
# starting from the shipped word list and base model. Prints ksr's bench lines. About a minute.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$REPO"
ksr=build/native/tools/model/ksr
[[ -x "$ksr" && -f build/model/Italiano.modello ]] || { echo "bench-ksr: run scripts/build.sh first" >&2; exit 2; }
scripts/model-heldout.sh build/model/heldout.txt
"$ksr" build/model/heldout.txt
