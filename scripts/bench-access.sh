#!/usr/bin/env bash
# What assistive technology finds of the keyboards under Wine, asked from another process as a
# screen reader or a switch program asks (the robot's oleacc probe, tools/robot/Accessible.cpp):
#   - accessible_keys_found: the keys of both keyboards found by their names among the
#     accessible children of their windows, shown and inside them;
#   - accessible_keys_total: the keys both keyboards have (named in tests/e2e/accessible.scn);
#   - accessibility_events_expected, accessibility_events_received: the window events that
#     tests/e2e/accessible_events.scn expects for its scripted sentence, and how many of them a
#     listener of its own process (tools/eventlog, a system-wide out-of-context hook) received
#     in that order with those names;
#   - touch_to_text_no_listener_median, touch_to_text_listener_median: touch to text on the
#     extended keyboard (the robot's latency, 240 keys), without the listener and then with it
#     attached, in the same run, at a brisk person's pace: four touches a second (250 ms
#     after each lift);
#   - touch_to_text_rapid_no_listener_median, touch_to_text_rapid_listener_median: the same at
#     the robot's own pace, 10 ms after each lift as bench-wine.sh's touch_to_text (fifty
#     touches a second): the listener's questions, a few milliseconds of the machine for each
#     event under Wine, then never stop, and compete with every touch.
# The compact keyboard is opened by its key's default action on the extended one. Exits
# non-zero when a figure could not be measured. Two or three minutes.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-bench}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

work="$(mktemp -d)"
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
cp -r "$REPO/dist/tastiera/." "$work/"
cd "$work"

wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 30000" -c "settle 500" >/dev/null 2>&1

found=0
total=0
counted=0
# count FORM: adds the probe's "acc-keys FORM: F of T keys found" to the sums, for the keys
# tests/e2e/accessible.scn names on that keyboard (the names a user hears, written there).
count() {
  local line names
  names="$(grep "^acc-keys $1 " "$REPO/tests/e2e/accessible.scn" | sed "s/^acc-keys $1 //" | tr '\n' ' ')"
  line="$(wine "$ROBOT" -c "acc-keys $1 $names" 2>&1 | tr -d '\r' | grep -E "acc-keys $1: [0-9]+ of [0-9]+")"
  if [[ "$line" =~ ([0-9]+)\ of\ ([0-9]+) ]]; then
    found=$((found + BASH_REMATCH[1]))
    total=$((total + BASH_REMATCH[2]))
    counted=$((counted + 1))
  else
    echo "bench-access: no count for $1" >&2
  fi
}

count TFormTst1
wine "$ROBOT" -c 'acc-press TFormTst1 "Tastiera ABCD"' -c "wait-window TFormTst2 20000" \
  -c "settle 500" >/dev/null 2>&1 || echo "bench-access: the compact keyboard did not open" >&2
count TFormTst2
wine_env_kill

status=0
[[ $counted == 2 ]] || status=1
echo "bench accessible_keys_found: $found keys"
echo "bench accessible_keys_total: $total keys"

# Events: the scenario's sequence, with its editor and word list, beside the listener.
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
scn="$REPO/tests/e2e/accessible_events.scn"
cp "$REPO/tests/e2e/data/words.txt" "$work/VocabAuto.txt"
rm -f "$work/eventi.txt"
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" "$(winepath -w "$scn" 2>/dev/null)" >"$work/events-run.txt" 2>&1 ||
  echo "bench-access: the scripted sequence did not pass (see below)" >&2
wine_env_kill
# Every "EVENT NAME" the scenario expects, in order; received: those found in the log in that
# order (a missing one is skipped, the next looked for after the last one found).
mapfile -t wanted < <(grep '^expect-events ' "$scn" | grep -o '"[^"]*"' | tr -d '"')
mapfile -t logged < <(tr -d '\r' <"$work/eventi.txt" 2>/dev/null)
received=0
at=0
for want in "${wanted[@]}"; do
  event="${want%% *}"
  name="${want#* }"
  for ((i = at; i < ${#logged[@]}; i++)); do
    line="${logged[$i]}"
    if [[ "$line" == "$event "* && "$line" == *" \"$name\" "* ]]; then
      received=$((received + 1))
      at=$((i + 1))
      break
    fi
  done
done
if ((${#wanted[@]} == 0)); then
  echo "bench-access: no expected events in $scn" >&2
  status=1
fi
((received == ${#wanted[@]})) || tail -n 5 "$work/events-run.txt" >&2
echo "bench accessibility_events_expected: ${#wanted[@]} events"
echo "bench accessibility_events_received: $received events"

# Touch to text without the listener, then with it, on a fresh keyboard.
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
  >/dev/null 2>&1
keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
# latency NAME ARGS...: the robot's touch_to_text_median printed as NAME.
latency() {
  local name="$1"
  shift
  wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 "$@" 2>&1 |
    tr -d '\r' | grep '^bench touch_to_text_median' | sed "s/^bench touch_to_text_median/bench $name/"
}
latency touch_to_text_no_listener_median --gap 250 --arm TFormTst1.PnlTakeF || status=1
latency touch_to_text_rapid_no_listener_median --gap 10 || status=1
wine "$ROBOT" -c "listen-events TFormTst1 latency-events.txt" >/dev/null 2>&1 || status=1
latency touch_to_text_listener_median --gap 250 || status=1
latency touch_to_text_rapid_listener_median --gap 10 || status=1
events="$(grep -c . "$work/latency-events.txt" 2>/dev/null || echo 0)"
echo "bench-access: the listener logged $events lines while the keys were touched" >&2
wine_env_kill
exit "$status"
