#!/usr/bin/env bash
# Touch to text and touch to sound on a busy machine: every core is kept busy by a spin loop
# (as on an old tablet running an update or a virus scan) while the robot touches keys, beside
# the floor of the same load (the test editor's own key, no keyboard program in between).
#   touch_to_text_loaded_*         robot mouse-down on a key to the character in the editor
#   floor_touch_to_text_loaded_*   the same for the test editor's own key
#   touch_to_sound_loaded_*        mouse-down to the start of the key's spoken name
# Figures only: nothing is judged. Exits non-zero when a figure could not be measured.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench-setup.sh
source "$REPO/scripts/bench-setup.sh" "$REPO/build/wineprefix-loaded"

# shellcheck source=spin-load.sh
source "$REPO/scripts/spin-load.sh"
WINE_ENV_AT_EXIT+=("spin_load_stop")

playprobe="$work/plays.txt"
rm -f "$playprobe"
wine "$TESTEDITOR" >/dev/null 2>&1 &
TASTIERA_PLAY_PROBE="$(winepath -w "$playprobe" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 30000" -c "wait-window editor 30000" -c "settle 500" \
  >/dev/null 2>&1 || { echo "bench-loaded: the programs did not start" >&2; exit 1; }

spin_load_start

keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
wine "$ROBOT" latency editor.edit editor.typekey --count 240 2>&1 | tr -d '\r' | grep '^bench ' |
  sed 's/^bench touch_to_text_\([a-z0-9]*\):/bench floor_touch_to_text_loaded_\1:/' || status=1
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 --arm TFormTst1.PnlTakeF 2>&1 |
  tr -d '\r' | grep '^bench ' |
  sed 's/^bench touch_to_text_\([a-z0-9]*\):/bench touch_to_text_loaded_\1:/' || status=1
# The spelling key on: every key touched is spoken.
wine "$ROBOT" -c "tap TFormTst1.ImQMB" -c "settle 300" >/dev/null 2>&1 || status=1
wine "$ROBOT" latency-sound "$(winepath -w "$playprobe" 2>/dev/null)" "${keys[@]}" --count 240 2>&1 |
  tr -d '\r' | grep '^bench ' |
  sed 's/^bench touch_to_sound_\([a-z0-9]*\):/bench touch_to_sound_loaded_\1:/' || status=1
spin_load_stop
exit $status
