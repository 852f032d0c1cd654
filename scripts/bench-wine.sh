#!/usr/bin/env bash
# Figures of the real program under Wine:
#   - start-up: process start to the message loop running, median of 10 starts;
#   - touch to text: robot mouse-down on a key to the character present in a standard edit
#     control of the test editor, median and 99th percentile over 240 keys.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-bench}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh"
trap wine_env_stop EXIT

work="$(mktemp -d)"
cp -r "$REPO/dist/tastiera/." "$work/"
cd "$work"

# Start-up, 10 times; each start also reports its speech engine's start-up.
times=()
speech=()
for i in $(seq 1 10); do
  probe="$work/startup-$i.txt"
  speechprobe="$work/speech-$i.txt"
  rm -f "$probe" "$speechprobe"
  TASTIERA_STARTUP_PROBE="$(winepath -w "$probe" 2>/dev/null)" \
    TASTIERA_SPEECH_PROBE="$(winepath -w "$speechprobe" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
  for _ in $(seq 1 200); do [[ -s "$probe" ]] && break; sleep 0.05; done
  [[ -s "$probe" ]] && times+=("$(tr -d '\r\n ' <"$probe")")
  [[ -s "$speechprobe" ]] && speech+=("$(tr -d '\r\n ' <"$speechprobe")")
  wine_env_kill
done
if [[ ${#times[@]} -gt 0 ]]; then
  median=$(printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "bench startup_to_message_loop_median: $median ms"
else
  echo "bench startup_to_message_loop_median: n/a ms" 
fi

if [[ ${#speech[@]} -gt 0 ]]; then
  median=$(printf '%s\n' "${speech[@]}" | sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}')
  echo "bench speech_engine_startup_in_program_median: $median ms"
else
  echo "bench: no speech engine start-up figure from the program" >&2
  exit 1
fi

# Touch to text.
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
# Wait for both windows, then let the robot arm TakeFocus, pick the editor and touch keys.
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" >/dev/null 2>&1
keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 --arm TFormTst1.PnlTakeF 2>&1 | tr -d '\r' | grep '^bench '
# The floor of the same measurement on this machine: the test editor's own key, which posts a
# character to the edit box with no keyboard program in between.
wine "$ROBOT" latency editor.edit editor.typekey --count 240 2>&1 | tr -d '\r' | grep '^bench ' |
  sed 's/^bench touch_to_text_/bench floor_touch_to_text_/'

# Peak resident memory of the keyboard (the Wine process whose folder is this copy): after
# start-up, and after 200 keys spelled aloud (spelling key on, each key played to its end).
wine_env_kill
(cd "$work" && exec wine tastiera.exe >/dev/null 2>&1) &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "settle 500" >/dev/null 2>&1
peak_kb() {
  local p
  for p in $(pgrep -f 'tastiera\.exe'); do
    [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == "$work" ]] || continue
    awk '/^VmHWM:/ {print $2}' "/proc/$p/status"
    return
  done
}
kb=$(peak_kb)
[[ -n "$kb" ]] || { echo "bench: the keyboard's process was not found" >&2; exit 1; }
awk -v k="$kb" 'BEGIN { printf "bench tastiera_peak_rss_after_startup: %.1f MB\n", k / 1024 }'
letters=ABCDEFGHILMNOPQRSTUVZ
{
  echo "tap TFormTst1.ImQMB"
  for i in $(seq 0 199); do echo "tap TFormTst1.Im${letters:$((i % 21)):1}"; done
  echo 'expect-caption TForm1.Label1 "finito"'
} >"$work/spell200.scn"
(cd "$work" && wine "$ROBOT" "$(winepath -w "$work/spell200.scn")" >/dev/null 2>&1) ||
  { echo "bench: spelling 200 keys failed" >&2; exit 1; }
kb=$(peak_kb)
awk -v k="$kb" 'BEGIN { printf "bench tastiera_peak_rss_after_200_spelled_keys: %.1f MB\n", k / 1024 }'
rm -rf "$work"
