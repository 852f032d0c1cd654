#!/usr/bin/env bash
# Figures of the voice data build:
#   - the data build from scratch (plan, synthesis, trimming, resampling, enciphering) into an
#     empty folder, with the tools already built;
#   - the size of the complete program folder dist/tastiera;
#   - the shortest letter name of the data just built (a key's or an acronym's), as voicecheck
#     measures it.
# Exits non-zero when the data cannot be built.
set -euo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
VOICEDATA="$REPO/build/native/tools/voice/voicedata"
VOICECRYPT="$REPO/build/native/tools/speech/voicecrypt"
DIST="$REPO/dist/tastiera"
for f in "$VOICEDATA" "$VOICECRYPT"; do
  [[ -x "$f" ]] || { echo "bench-voice: $f is not built (run scripts/build.sh)" >&2; exit 1; }
done
[[ -f "$DIST/tastiera.exe" ]] || { echo "bench-voice: no program folder at $DIST" >&2; exit 1; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
start=$(date +%s.%N)
"$REPO/tools/voice/make_voice.sh" "$work/out" "$work/stage" "$VOICEDATA" "$VOICECRYPT" >/dev/null
end=$(date +%s.%N)
check="$("$REPO/build/native/tools/voice/voicecheck" "$work/out")"
awk -v a="$start" -v b="$end" 'BEGIN { printf "bench voice_data_build: %.1f s\n", b - a }'
# voicecheck: "voicecheck: shortest letter name: LLET (L) 225 ms"
shortest="$(sed -n 's/^voicecheck: shortest letter name: .* \([0-9][0-9]*\) ms$/\1/p' <<<"$check")"
[[ -n "$shortest" ]] || { echo "bench-voice: voicecheck named no shortest letter name" >&2; exit 1; }
echo "bench letter_name_shortest: $shortest ms"
bytes=$(du -sb "$DIST" | cut -f1)
awk -v n="$bytes" 'BEGIN { printf "bench program_folder_size: %.1f MiB\n", n / 1048576 }'
