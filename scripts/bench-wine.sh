#!/usr/bin/env bash
# Figures of the real program under Wine:
#   - start-up: process start to the message loop first finding nothing to do (every form
#     created, the keyboard shown and painted), median of 10 starts; beside it the same figure
#     for the smallest window program (tools/startupfloor), the floor of this machine; once as
#     the first program of Wine's session, once on a running desktop (warm_*);
#   - touch to text: robot mouse-down on a key to the character present in a standard edit
#     control of the test editor, median and 99th percentile over 240 keys, beside the floor
#     (the test editor's own key);
#   - touch to sound with the spelling key on: robot mouse-down on a key to the start of the
#     play of its name, and touch to text in the same run, median and 99th percentile;
#   - the keyboard's peak memory after start-up and after 200 spelled keys;
#   - the Win32 shell's own figures (benchmarks/shell).
# Exits non-zero when a figure could not be measured.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
FLOOR="$REPO/build/mingw/tools/startupfloor/startupfloor.exe"
export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-bench}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

work="$(mktemp -d)"
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
cp -r "$REPO/dist/tastiera/." "$work/"
cd "$work"
status=0

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'; }

# The keyboard's Wine process: the one started from this run's program folder.
keyboard_pid() {
  local p
  for p in $(pgrep -f 'tastiera\.exe'); do
    [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == "$work" ]] || continue
    echo "$p"
    return 0
  done
  return 1
}

# Start-up of one program (run from the program folder copy), in ms, on stdout; empty when it
# wrote no figure. The keyboard also reports its speech engine's start-up (appended to file
# $2). Cold (the default): every process of the prefix is ended afterwards, so the next start
# also starts Wine's session (its services and desktop), as the first program after a login
# does. Warm (START_WARM=1): only the program is ended, and the next one starts on a running
# desktop.
start_once() {
  local exe="$1" speechprobe="${2:-}" probe="$work/startup.txt" pid
  rm -f "$probe" "$work/speech.txt"
  TASTIERA_STARTUP_PROBE="$(winepath -w "$probe" 2>/dev/null)" \
    TASTIERA_SPEECH_PROBE="$(winepath -w "$work/speech.txt" 2>/dev/null)" wine "$exe" >/dev/null 2>&1 &
  pid=$!
  for _ in $(seq 1 200); do [[ -s "$probe" ]] && break; sleep 0.05; done
  [[ -s "$probe" ]] && tr -d '\r\n ' <"$probe"
  [[ -n "$speechprobe" && -s "$work/speech.txt" ]] && { tr -d '\r\n ' <"$work/speech.txt"; echo; } >>"$speechprobe"
  if [[ "${START_WARM:-0}" == 1 ]]; then
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    sleep 0.3  # the desktop settles after the program's windows went
  else
    wine_env_kill
  fi
}

# Ten starts of each, the floor and the keyboard taking turns, so that a machine slowing down
# during the run weighs on both alike; the own cost is the median of the ten differences.
# One warm-up start first, so that neither figure pays for the prefix's first start.
# Prints the figures with the prefix $1 ("" or "warm_").
startup_figures() {
  local prefix="$1" i f k floors=() keyboards=() diffs=()
  start_once "$FLOOR" >/dev/null
  for i in $(seq 1 10); do
    f="$(start_once "$FLOOR")"
    k="$(start_once tastiera.exe "$speechfile")"
    [[ -n "$f" ]] && floors+=("$f")
    [[ -n "$k" ]] && keyboards+=("$k")
    [[ -n "$f" && -n "$k" ]] && diffs+=("$(awk -v k="$k" -v f="$f" 'BEGIN { print k - f }')")
  done
  if [[ ${#diffs[@]} -gt 0 ]]; then
    echo "bench ${prefix}startup_to_message_loop_median: $(printf '%s\n' "${keyboards[@]}" | median) ms"
    echo "bench ${prefix}floor_startup_to_message_loop_median: $(printf '%s\n' "${floors[@]}" | median) ms"
    printf 'bench %sstartup_own_cost_median: %.1f ms\n' "$prefix" "$(printf '%s\n' "${diffs[@]}" | median)"
  else
    echo "bench-wine: ${prefix}start-up could not be measured (keyboard ${#keyboards[@]}, floor ${#floors[@]} starts)" >&2
    return 1
  fi
}
speechfile="$work/speech-times.txt"
: >"$speechfile"
startup_figures "" || status=1
START_WARM=1 startup_figures warm_ || status=1
wine_env_kill

if grep -q . "$speechfile" 2>/dev/null; then
  echo "bench speech_engine_startup_in_program_median: $(grep . "$speechfile" | median) ms"
else
  echo "bench-wine: no speech engine start-up figure from the program" >&2
  status=1
fi

# Touch to text.
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
# Wait for both windows, then let the robot arm TakeFocus, pick the editor and touch keys.
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" >/dev/null 2>&1
keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 --arm TFormTst1.PnlTakeF 2>&1 |
  tr -d '\r' | grep '^bench ' || status=1
# The floor of the same measurement on this machine: the test editor's own key, which posts a
# character to the edit box with no keyboard program in between.
wine "$ROBOT" latency editor.edit editor.typekey --count 240 2>&1 | tr -d '\r' | grep '^bench ' |
  sed 's/^bench touch_to_text_/bench floor_touch_to_text_/' || status=1
# The same on the compact keyboard: its letter keys, after the switch from the extended one.
wine "$ROBOT" -c "tap TFormTst1.ImGranPicc" -c "wait-window TFormTst2 20000" -c "settle 500" \
  >/dev/null 2>&1 || status=1
keys=()
for l in A B C D E F G H I L M N O P Q R S T U V Z Y J K W; do keys+=("TFormTst2.Im2$l"); done
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 --arm TFormTst2.Pnl2TakeF 2>&1 |
  tr -d '\r' | grep '^bench ' | sed 's/^bench touch_to_text_/bench compact_touch_to_text_/' ||
  status=1

# Touch to sound, and touch to text with the spelling key on, in one run: every key touched is
# also spoken, and each touch cuts the sound of the one before. The keyboard appends the moment
# each play starts to a probe file, which the robot reads.
wine_env_kill
playprobe="$work/plays.txt"
rm -f "$playprobe"
wine "$TESTEDITOR" >/dev/null 2>&1 &
TASTIERA_PLAY_PROBE="$(winepath -w "$playprobe" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
  -c "tap TFormTst1.ImQMB" >/dev/null 2>&1
# The extended keyboard's letters (the compact run above used its own).
keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 240 --arm TFormTst1.PnlTakeF 2>&1 |
  tr -d '\r' | grep '^bench ' | sed 's/^bench touch_to_text_/bench spelling_touch_to_text_/' ||
  status=1
wine "$ROBOT" latency-sound "$(winepath -w "$playprobe" 2>/dev/null)" "${keys[@]}" --count 240 2>&1 |
  tr -d '\r' | grep '^bench ' || status=1

# Peak resident memory of the keyboard (the Wine process whose folder is this copy): after
# start-up, and after 200 keys spelled aloud (spelling key on, each key played to its end).
wine_env_kill
(cd "$work" && exec wine tastiera.exe >/dev/null 2>&1) &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "settle 500" >/dev/null 2>&1
peak_kb() {
  local p
  p=$(keyboard_pid) && awk '/^VmHWM:/ {print $2}' "/proc/$p/status"
}
kb=$(peak_kb)
if [[ -n "$kb" ]]; then
  awk -v k="$kb" 'BEGIN { printf "bench tastiera_peak_rss_after_startup: %.1f MB\n", k / 1024 }'
  letters=ABCDEFGHILMNOPQRSTUVZ
  {
    echo "tap TFormTst1.ImQMB"
    for i in $(seq 0 199); do echo "tap TFormTst1.Im${letters:$((i % 21)):1}"; done
    echo 'expect-caption TForm1.Label1 "finito"'
  } >"$work/spell200.scn"
  if (cd "$work" && wine "$ROBOT" "$(winepath -w "$work/spell200.scn")" >/dev/null 2>&1); then
    kb=$(peak_kb)
    awk -v k="$kb" 'BEGIN { printf "bench tastiera_peak_rss_after_200_spelled_keys: %.1f MB\n", k / 1024 }'
  else
    echo "bench-wine: spelling 200 keys failed" >&2
    status=1
  fi
else
  echo "bench-wine: the keyboard's process was not found" >&2
  status=1
fi
wine_env_kill

# The keyboard's own time per touch (its press and release handlers, whatever runs nested in
# them, the waits they make included), from the program's touch probe, with the dictionary open
# and closed, while the target holds 0, 10,000 and 100,000 characters; beside it the keyboard
# process's CPU time per touch over the same touches (/proc, in clock ticks: 60 touches make
# the figure good to about 0.2 ms).
cpu_ticks() {
  local p
  p=$(keyboard_pid) && awk '{ print $14 + $15 }' "/proc/$p/stat"
}
touch_cost() {
  local dictionary="$1" probe="$work/touches.txt" size cmds before after touches=60
  wine "$TESTEDITOR" >/dev/null 2>&1 &
  (cd "$work" && TASTIERA_TOUCH_PROBE="$(winepath -w "$probe" 2>/dev/null)" exec wine tastiera.exe >/dev/null 2>&1) &
  cmds=(-c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500")
  [[ "$dictionary" == open ]] && cmds+=(-c "tap TFormTst1.ImWin" -c "expect-visible TFormPred")
  cmds+=(-c "tap TFormTst1.PnlTakeF" -c "expect-caption TFormTst1 \"   Seleziona l'editor dove scrivere\"" -c "click editor.memoedit" -c 'expect-caption TFormTst1.PnlTakeF "Focused"')
  wine "$ROBOT" "${cmds[@]}" >/dev/null 2>&1 || return 1
  for size in 0 10000 100000; do
    wine "$ROBOT" -c "fill editor.memoedit $size" -c "settle 300" >/dev/null 2>&1 || return 1
    cmds=()
    for _ in $(seq 1 $((touches / 3))); do for l in C A S; do cmds+=(-c "tap TFormTst1.Im$l"); done; done
    rm -f "$probe"
    before=$(cpu_ticks)
    wine "$ROBOT" "${cmds[@]}" -c "settle 300" >/dev/null 2>&1 || return 1
    after=$(cpu_ticks)
    sleep 1
    [[ -s "$probe" && -n "$before" && -n "$after" ]] || return 1
    tr -d '\r' <"$probe" | awk -v name="touch_cost_dictionary_${dictionary}_${size}_chars" \
      -v n="$touches" '{ t += $3 } END { printf "bench %s: %.2f ms\n", name, t / n }'
    awk -v name="touch_cpu_dictionary_${dictionary}_${size}_chars" -v n="$touches" \
      -v ticks="$((after - before))" -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "bench %s: %.2f ms\n", name, ticks * 1000 / hz / n }'
  done
  wine_env_kill
}
touch_cost open || { echo "bench-wine: the touch cost with the dictionary open could not be measured" >&2; status=1; }
touch_cost closed || { echo "bench-wine: the touch cost with the dictionary closed could not be measured" >&2; status=1; }
wine_env_kill

# Touches lost while the word list saves: 1,000 touches at full robot speed (15 ms held, 15 ms
# apart), every word new to Debian's Italian word list of 116,758 words, so that every space bar
# saves the whole list. Lost touches: characters missing from the editor; lost words: typed
# words missing from the word file. The space bar's release time (the save) is printed beside.
lost_touches() {
  local probe="$work/burst-touches.txt" text words=() consonants=bcdfghlmnpqrstvz i w got
  "$REPO/scripts/italian-word-list.sh" "$work/VocabAuto.txt" || return 1
  text=""
  for ((i = 0; ${#text} < 1000; i++)); do
    w="${consonants:i%16:1}${consonants:(i/16)%16:1}${consonants:(i/7)%16:1}k"
    words+=("$w")
    text+="$w "
  done
  text="${text:0:1000}"
  wine "$TESTEDITOR" >/dev/null 2>&1 &
  TASTIERA_TOUCH_PROBE="$(winepath -w "$probe" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
  wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
    -c "tap TFormTst1.ImWin" -c "expect-visible TFormPred" -c "tap TFormTst1.PnlTakeF" -c "expect-caption TFormTst1 \"   Seleziona l'editor dove scrivere\"" \
    -c "click editor.memoedit" -c 'expect-caption TFormTst1.PnlTakeF "Focused"' \
    -c "set hold 15" -c "set after 15" -c "type-burst TFormTst1 \"$text\"" -c "settle 3000" \
    >/dev/null 2>&1 || return 1
  got="$(wine "$ROBOT" -c "print editor.memoedit" 2>/dev/null | tr -d '\r' | sed -n 's/.*text "\(.*\)"$/\1/p')"
  echo "bench fast_touches: ${#text} touches"
  echo "bench fast_touches_lost: $((${#text} - ${#got})) touches"
  [[ "$got" == "$text" ]] || echo "bench-wine: the editor holds \"$got\"" >&2
  local lost=0 complete=0
  for w in "${words[@]}"; do
    # The last word has no space after it within the 1,000 touches: it is not ended.
    [[ "$text" == *"$w "* ]] || continue
    complete=$((complete + 1))
    grep -q "^${w^^} "$'\r'"\$" "$work/VocabAuto.txt" || lost=$((lost + 1))
  done
  echo "bench fast_words_learned: $((complete - lost)) words"
  echo "bench fast_words_lost: $lost words"
  tr -d '\r' <"$probe" | awk '$1 == "ImBarraSp2" && $2 == "up" { print $3 }' | median |
    awk '{ printf "bench fast_space_bar_release_median: %.1f ms\n", $1 }'
  wine_env_kill
}
lost_touches || { echo "bench-wine: the fast-typing run failed" >&2; status=1; }
wine_env_kill

# The shell's own figures, on its demonstration model.
# In a prefix of its own: this script holds the lock of the bench's prefix until it ends.
TASTIERA_WINEPREFIX="$REPO/build/wineprefix-shell" \
  "$REPO/tests/shell/run-shelldemo.sh" bench "$REPO/build/mingw" | grep '^bench ' || status=1
exit $status
