#!/usr/bin/env bash
# Writes the held-out Italian text the predictor's keystroke savings are measured on, as UTF-8:
# the Debian FAQ in Italian (debian-faq-it, installed by scripts/install-deps.sh), a package the
# base model is never trained on (scripts/model-corpus.sh leaves it out).
#
#   scripts/model-heldout.sh OUT
set -euo pipefail
out="${1:?usage: model-heldout.sh OUT}"
faq=/usr/share/doc/debian/FAQ/debian-faq.it.txt.gz
[[ -f "$faq" ]] || { echo "model-heldout: $faq missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
zcat "$faq" >"$out.tmp"
mv "$out.tmp" "$out"
