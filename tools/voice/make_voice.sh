#!/usr/bin/env bash
# Builds the voice data of the program folder from Debian's Italian voice and word list:
#
#   make_voice.sh OUTDIR STAGE VOICEDATA VOICECRYPT [WORDLIST]
#
#   1. voicedata plan    the inventory, the databases, the plain index texts, synth.scm
#   2. festival          every recording in one run (16 kHz)
#   3. voicedata join    each recording trimmed of its silence, all laid in one stream
#   4. sox               the stream resampled once to 44,100 Hz, 16-bit, mono
#   5. voicedata split   one raw sample file a unit
#   6. voicecrypt        the index files and the samples of a1, a2, a3 enciphered
#   7. the folders and databases moved into OUTDIR
#
# STAGE is scratch space (kept for inspection). The user's own words (utente.db and utente\)
# are created when missing and never overwritten.
set -euo pipefail

if [[ $# -lt 4 || $# -gt 5 ]]; then
  echo "usage: $0 OUTDIR STAGE VOICEDATA VOICECRYPT [WORDLIST]" >&2
  exit 2
fi
outdir="$1"
stage="$2"
voicedata="$3"
voicecrypt="$4"
wordlist="${5:-/usr/share/dict/italian}"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

for tool in festival sox; do
  command -v "$tool" >/dev/null || {
    echo "make_voice: $tool not found (run scripts/install-deps.sh)" >&2
    exit 1
  }
done
[[ -f "$wordlist" ]] || {
  echo "make_voice: word list $wordlist is missing (Debian package witalian)" >&2
  exit 1
}

rm -rf "$stage"
mkdir -p "$stage" "$outdir"

"$voicedata" plan "$wordlist" "$here/lessico.txt" "$stage" >"$stage/plan.log"
# Festival reads the script as ISO-8859-1, as written. A failure part-way leaves recordings
# missing, which the join reports.
if ! festival --batch "$stage/synth.scm" >"$stage/festival.log" 2>&1; then
  echo "make_voice: festival failed, see $stage/festival.log" >&2
  exit 1
fi
"$voicedata" join "$stage"
# The synthesiser's output reaches full scale; 6 dB of headroom keep the resampler from
# clipping.
read -r rate_in rate_out < <("$voicedata" rates)
sox -t raw -r "$rate_in" -e signed -b 16 -c 1 -L "$stage/all16.raw" \
  -t raw -r "$rate_out" -e signed -b 16 -c 1 -L "$stage/all44.raw" gain -6 rate -h "$rate_out"
"$voicedata" split "$stage"

# Enciphered in the stage, then moved in: the program folder never holds half a voice.
voice="$stage/voice"
ready="$stage/ready"
rm -rf "$ready"
mkdir -p "$ready"
for f in sillabe finali paco; do
  "$voicecrypt" encipher index "$stage/index/$f" "$ready/$f"
done
for d in a1 a2 a3; do
  "$voicecrypt" encipher "$d" --dir "$voice/$d" "$ready/$d"
done
for d in numeri parlun parspec parspec1 parspec2 parspec3 parspec4 parspec5 parspec6 \
  parspec7 car_spec; do
  mv "$voice/$d" "$ready/$d"
done
cp "$stage/db/"* "$ready/"

for d in a1 a2 a3 numeri parlun parspec parspec1 parspec2 parspec3 parspec4 parspec5 \
  parspec6 parspec7 car_spec; do
  rm -rf "${outdir:?}/$d"
  mv "$ready/$d" "$outdir/$d"
done
mv -f "$ready/"* "$outdir/"
mkdir -p "$outdir/utente"
[[ -f "$outdir/utente.db" ]] || : >"$outdir/utente.db"
# The large intermediate streams are not needed once the samples are cut.
rm -rf "$stage/wav16" "$stage/all16.raw" "$stage/all44.raw" "$ready" "$voice"
cat "$stage/plan.log"
