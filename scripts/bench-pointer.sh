#!/usr/bin/env bash
# Figures of the touch and pointer options under Wine, each measured on a keyboard started with
# that option in its impostazioni.ini, typing into the test editor:
#   - hold_activation_error_*: a press held on a key with "Tempo di pressione" 500 ms, from the
#     press to the key's character in the editor, minus the 500 ms (median, 99th percentile);
#   - dwell_activation_error_*: the pointer put on a key with no button, "Sosta" 800 ms, from
#     its arrival to the character, minus the 800 ms;
#   - dwell_false_activations: characters typed while the pointer glides through the centres of
#     30 keys at 200 pixels a second, "Sosta" 800 ms (each key is crossed in about 0.2 s);
#   - ignore_repeats_false_accepts: second characters from a double landing 60 ms apart,
#     "Ignora ripetizioni" 300 ms, in 200 tries (and ignore_repeats_lost: tries that typed
#     nothing at all).
# The times include the delivery of the character (touch_to_text_* of bench-wine.sh). Exits
# non-zero when a figure could not be measured. About six minutes.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench-setup.sh
source "$REPO/scripts/bench-setup.sh" "$REPO/build/wineprefix-bench"

keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
# Thirty keys in a line through three rows: the digits, the top letters back, the middle ones.
sweep=()
for l in 1 2 3 4 5 6 7 8 9 0 P O I U Y T R E W Q A S D F G H J K L; do sweep+=("TFormTst1.Im$l"); done
sweep+=(TFormTst1.ImZ)

# measure SETTING... -- ROBOT-ARGS...: the keyboard and the test editor started afresh with
# these settings, then `robot.exe pointer-bench ROBOT-ARGS`.
measure() {
  local settings=()
  while [[ "$1" != -- ]]; do settings+=("$1"); shift; done
  shift
  printf '%s\r\n' "${settings[@]}" >"$work/impostazioni.ini"
  wine "$TESTEDITOR" >/dev/null 2>&1 &
  wine tastiera.exe >/dev/null 2>&1 &
  wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
    >/dev/null 2>&1
  wine "$ROBOT" pointer-bench "$@" 2>&1 | tr -d '\r' | grep -E '^(bench |robot:)' || status=1
  wine_env_kill
}

measure tenuta_ms=500 -- hold editor.edit TFormTst1.PnlTakeF 500 "${keys[@]}" --count 100
measure sosta_ms=800 -- dwell editor.edit TFormTst1.PnlTakeF 800 "${keys[@]}" --count 100
measure sosta_ms=800 -- sweep editor.edit TFormTst1.PnlTakeF 200 "${sweep[@]}"
measure ignora_ripetizioni_ms=300 -- repeats editor.edit TFormTst1.PnlTakeF 60 "${keys[@]}" --count 200
wine_env_kill
exit $status
