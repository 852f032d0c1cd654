#!/usr/bin/env bash
# The long soak of the real program under Wine: 10,000 touches at full robot speed, in rounds
# that take turns on the extended and the compact keyboard, with the spelling key on (every
# key spoken, each touch cutting the sound of the one before) and the dictionary open, typing
# words into the test editor's memo; most words are new, so the dictionary learns and saves
# the word list all along, the rest are words learned earlier.
#
# After every round: the editor must hold exactly what the round touched (then it is emptied),
# the keyboard must still run and show no error box, and its resident memory (VmRSS of the
# Wine process, from /proc) is read. At the end the keyboard is closed with "Exit" and every
# word learned must be in VocabAuto.txt, once. Resident memory must stay flat after the
# warm-up rounds (one on each keyboard): it may grow by less than SOAK_RSS_LIMIT_MB beside
# what the learned words take (SOAK_WORD_BYTES each).
#
# Figures (bench lines): soak_touches, soak_words_learned, soak_touches_lost, soak_words_lost,
# soak_rss_start, soak_rss_after_warmup, soak_rss_end, soak_rss_growth_after_warmup,
# soak_rss_words_allowance, and soak_max_nesting: the deepest nesting of the keyboard's press
# and release handlers seen in the run (from its touch probe; 1 means no handler ran inside
# another). With SOAK_NAME set, the figures are named SOAK_NAME_... instead of soak_... Exits non-zero when the program crashed, lost a touch or a word,
# showed an error box, or its memory grew too much. Logs, and what was found at a failure
# (the editor's text, the word file, a screenshot), go to SOAK_OUT.
#
# Settings (environment):
#   SOAK_TOUCHES         touches in all (default 10000)
#   SOAK_ROUND           touches per round (default 1000); each round ends with a space
#   SOAK_WARMUP_ROUNDS   rounds before the memory is taken as warmed up (default 2)
#   SOAK_HOLD_MS, SOAK_AFTER_MS  the robot's finger: held, and pause after (default 15, 15)
#   SOAK_RSS_LIMIT_MB    allowed growth after the warm-up besides the words (default 5)
#   SOAK_WORD_BYTES      memory allowed per learned word (default 1024; see below)
#   SOAK_SEED            seed of the word generator (default 1)
#   SOAK_SPIN            spin loops kept running beside the programs all along (default 0): a
#                        busy machine, where touches pile up faster than they are handled
#   SOAK_NAME            the figures' prefix (default soak)
#   SOAK_CATCHUP_MS      how long the keyboard may take, after a round's last touch, to have
#                        typed all of it (default 20000; a busy machine needs longer: a touch may
#                        be late, never lost)
#   SOAK_OUT             logs (default build/soak, or build/SOAK_NAME)
#   PROGRAM_DIR          the program folder (default dist/tastiera)
#   TASTIERA_WINEPREFIX  the Wine prefix (default build/wineprefix-soak, the soak's own)
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
PROGRAM_DIR="${PROGRAM_DIR:-$REPO/dist/tastiera}"
SOAK_TOUCHES="${SOAK_TOUCHES:-10000}"
SOAK_ROUND="${SOAK_ROUND:-1000}"
SOAK_WARMUP_ROUNDS="${SOAK_WARMUP_ROUNDS:-2}"
SOAK_HOLD_MS="${SOAK_HOLD_MS:-15}"
SOAK_AFTER_MS="${SOAK_AFTER_MS:-15}"
SOAK_RSS_LIMIT_MB="${SOAK_RSS_LIMIT_MB:-5}"
# A learned word lives in the dictionary's memo (its line in the control model and in the
# real edit window, in UTF-16), in the word list (entry, key, two indexes, a slot of the
# duplicate table) and in the suggestion list when offered: a few hundred bytes. 1 KiB a word
# also covers the vectors' and the edit window's buffers growing by doubling.
SOAK_WORD_BYTES="${SOAK_WORD_BYTES:-1024}"
SOAK_SEED="${SOAK_SEED:-1}"
SOAK_SPIN="${SOAK_SPIN:-0}"
SOAK_CATCHUP_MS="${SOAK_CATCHUP_MS:-20000}"
SOAK_NAME="${SOAK_NAME:-soak}"
SOAK_OUT="${SOAK_OUT:-$REPO/build/$SOAK_NAME}"

for f in "$ROBOT" "$TESTEDITOR" "$PROGRAM_DIR/tastiera.exe"; do
  if [[ ! -f "$f" ]]; then
    echo "soak: $f is missing; build first (scripts/build.sh)" >&2
    exit 2
  fi
done
if ! [[ "$SOAK_TOUCHES" =~ ^[0-9]+$ && "$SOAK_ROUND" =~ ^[0-9]+$ && $SOAK_ROUND -ge 4 &&
        $SOAK_TOUCHES -ge $SOAK_ROUND && "$SOAK_SPIN" =~ ^[0-9]+$ && "$SOAK_CATCHUP_MS" =~ ^[0-9]+$ &&
        "$SOAK_NAME" =~ ^[a-z_]+$ ]]; then
  echo "soak: SOAK_TOUCHES, SOAK_ROUND and SOAK_SPIN must be numbers, SOAK_ROUND at least 4," \
    "SOAK_NAME lower-case letters and _" >&2
  exit 2
fi

export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-soak}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

work="$(mktemp -d "${TMPDIR:-/tmp}/tastiera-soak.XXXXXX")"
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
cp -r "$PROGRAM_DIR/." "$work/"
cp "$REPO/data/VocabAuto.txt" "$work/VocabAuto.txt"
rm -rf "$SOAK_OUT"
mkdir -p "$SOAK_OUT"
log="$SOAK_OUT/soak.log"
: >"$log"
# The keyboard's touch probe: a line per outermost handler, the deepest nesting inside it last.
probe="$work/touches.txt"
spins=()
stop_spins() {
  ((${#spins[@]})) && kill "${spins[@]}" 2>/dev/null
  spins=()
}
WINE_ENV_AT_EXIT+=("stop_spins")

fail() {
  echo "soak: $*" >&2
  echo "FAIL $*" >>"$log"
  command -v import >/dev/null && import -window root "$SOAK_OUT/failure.png" 2>/dev/null
  cp "$work/VocabAuto.txt" "$SOAK_OUT/VocabAuto.txt" 2>/dev/null
}

# The robot's output goes to the log: a pipe would be held open by the Wine processes that its
# first start may launch, and never end.
robot() {
  (cd "$work" && wine "$ROBOT" "$@") >>"$log" 2>&1
}

# The editor memo's text as the robot prints it (escaped as in the scenarios).
editor_text() {
  local out="$work/print.txt"
  (cd "$work" && wine "$ROBOT" -c "print editor.memoedit") >"$out" 2>&1
  tr -d '\r' <"$out" | sed -n 's/.*, text "\(.*\)"$/\1/p'
}

# The keyboard's Wine process: the one whose working folder is the copy.
keyboard_pid() {
  local p
  for p in $(pgrep -f 'tastiera\.exe'); do
    [[ "$(readlink "/proc/$p/cwd" 2>/dev/null)" == "$work" ]] && { echo "$p"; return; }
  done
}

rss_kb() {
  local p
  p="$(keyboard_pid)"
  [[ -n "$p" ]] && awk '/^VmRSS:/ {print $2}' "/proc/$p/status" 2>/dev/null
}

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# [SECTION] The words typed -----------------------------------------------------------------
# New words are made of syllables of random letters and checked against everything the list
# holds or the run has made; one word in four repeats a word learned earlier.
declare -A known=()
while IFS= read -r line; do
  line="${line%$'\r'}"
  line="${line% }"
  known["${line,,}"]=1
done <"$work/VocabAuto.txt"
learned=()
RANDOM=$SOAK_SEED
consonants=bcdfglmnprstvz
vowels=aeiou

# A new word of $1 letters, remembered as learned once it is typed.
new_word() {
  local n=$1 w i first
  while :; do
    w=""
    first=$((RANDOM % 2))
    for ((i = 0; i < n; i++)); do
      if (((i + first) % 2 == 0)); then w+="${consonants:RANDOM%14:1}"; else w+="${vowels:RANDOM%5:1}"; fi
    done
    [[ -z "${known[$w]:-}" ]] && break
  done
  known[$w]=1
  learned+=("$w")
  word="$w"
}

# The text of one round: exactly $1 touches, words and blanks, ending with a blank (so every
# word of it is ended and reaches the dictionary).
round_text() {
  local left=$1 n
  text=""
  while ((left > 0)); do
    # What is left after a word and its blank must be nothing or room for one more word.
    word=""
    if ((${#learned[@]} > 0 && RANDOM % 4 == 0)); then
      word="${learned[RANDOM % ${#learned[@]}]}"
      n=$((left - ${#word} - 1))
      ((n == 0 || n >= 4)) || word=""
    fi
    if [[ -z "$word" ]]; then
      n=$((3 + RANDOM % 6))
      if ((left - n - 1 != 0 && left - n - 1 < 4)); then
        if ((left <= 9)); then n=$((left - 1)); else n=3; fi
      fi
      new_word "$n"
    fi
    text+="$word "
    left=$((left - ${#word} - 1))
  done
}

# [SECTION] The run -------------------------------------------------------------------------
(cd "$work" && exec wine "$TESTEDITOR") >/dev/null 2>&1 &
(cd "$work" && TASTIERA_TOUCH_PROBE="$(winepath -w "$probe" 2>/dev/null)" exec wine ./tastiera.exe) \
  >/dev/null 2>&1 &
if ! robot -c "wait-window TFormTst1 30000" -c "wait-window editor 30000" -c "settle 1000" \
    -c "tap TFormTst1.ImQMB" -c "tap TFormTst1.ImWin" -c "expect-visible TFormPred" \
    -c "tap TFormTst1.PnlTakeF" -c "expect-caption TFormTst1 \"   Seleziona l'editor dove scrivere\"" -c "click editor.memoedit" \
    -c 'expect-caption TFormTst1.PnlTakeF "Focused"' -c "settle 1000"; then
  fail "the keyboard did not start, or could not be set up (spelling, dictionary, TakeFocus)"
  exit 1
fi
for ((i = 0; i < SOAK_SPIN; i++)); do
  bash -c 'while :; do :; done' &
  spins+=($!)
done
((SOAK_SPIN > 0)) && echo "# $SOAK_SPIN spin loops keep the machine busy" >>"$log"
rss_start="$(rss_kb)"
if [[ -z "$rss_start" ]]; then
  fail "the keyboard's process was not found"
  exit 1
fi

rounds=$(((SOAK_TOUCHES + SOAK_ROUND - 1) / SOAK_ROUND))
touched=0 lost=0 status=0 rss_warm="" rss_end="$rss_start"
form=TFormTst1
started=$SECONDS
for ((r = 1; r <= rounds; r++)); do
  size=$SOAK_ROUND
  ((touched + size > SOAK_TOUCHES)) && size=$((SOAK_TOUCHES - touched))
  ((size < 4)) && break
  # Odd rounds on the extended keyboard, even rounds on the compact one.
  want=TFormTst1
  ((r % 2 == 0)) && want=TFormTst2
  if [[ "$want" != "$form" ]]; then
    switch=TFormTst1.ImGranPicc
    [[ "$form" == TFormTst2 ]] && switch=TFormTst2.Im2Gran
    if ! robot -c "tap $switch" -c "wait-window $want 10000" -c "settle 500"; then
      fail "round $r: the switch to $want failed"
      status=1
      break
    fi
    form=$want
  fi
  round_text "$size"
  echo "# round $r on $form: $size touches" >>"$log"
  robot -c "set hold $SOAK_HOLD_MS" -c "set after $SOAK_AFTER_MS" -c "type-burst $form \"$text\"" \
    -c "settle 500"
  touched=$((touched + size))
  # The keyboard may still be catching up (spelling, saving): give it time, then compare.
  if ! robot -c "set timeout $SOAK_CATCHUP_MS" -c "expect-text editor.memoedit \"$text\""; then
    got="$(editor_text)"
    echo "# round $r: expected \"$text\"" >>"$log"
    echo "# round $r: found    \"$got\"" >>"$log"
    missing=$((${#text} - ${#got}))
    ((missing > 0)) && lost=$((lost + missing))
    fail "round $r: the editor does not hold what was touched (${#got} of ${#text} characters)"
    status=1
  fi
  if [[ -z "$(keyboard_pid)" ]]; then
    fail "round $r: the keyboard is no longer running"
    status=1
    break
  fi
  if ! robot -c "expect-boxes tastiera 0"; then
    fail "round $r: the keyboard shows an error box"
    status=1
    break
  fi
  robot -c "set-text editor.memoedit \"\"" -c "settle 300"
  rss_end="$(rss_kb)"
  ((r == SOAK_WARMUP_ROUNDS)) && rss_warm="$rss_end"
  echo "# round $r: resident memory $(mb "$rss_end") MB, $((SECONDS - started)) s" >>"$log"
done
[[ -n "$rss_warm" ]] || rss_warm="$rss_start"

# Exit from the extended keyboard; every word must then be in the file.
if [[ -n "$(keyboard_pid)" ]]; then
  cmds=()
  [[ "$form" == TFormTst2 ]] && cmds+=(-c "tap TFormTst2.Im2Gran" -c "wait-window TFormTst1 10000")
  cmds+=(-c "settle 500" -c "tap TFormTst1.PnlEsci" -c "expect-gone TFormTst1 10000")
  robot "${cmds[@]}" || { fail "Exit did not close the keyboard"; status=1; }
  for _ in $(seq 1 100); do [[ -z "$(keyboard_pid)" ]] && break; sleep 0.1; done
  [[ -z "$(keyboard_pid)" ]] || { fail "the keyboard's process did not end after Exit"; status=1; }
fi

stop_spins

words_lost=0
words_learned=0
declare -A stored=() twice=()
while IFS= read -r line; do
  line="${line%$'\r'}"
  [[ -n "${stored[$line]:-}" ]] && twice[$line]=1
  stored[$line]=1
done <"$work/VocabAuto.txt"
declare -A counted=()
for w in "${learned[@]}"; do
  [[ -n "${counted[$w]:-}" ]] && continue
  counted[$w]=1
  if [[ -n "${stored[${w^^} ]:-}" ]]; then
    words_learned=$((words_learned + 1))
  else
    words_lost=$((words_lost + 1))
    echo "# lost word: $w" >>"$log"
  fi
done
if ((words_lost > 0)); then
  fail "$words_lost learned words are missing from VocabAuto.txt"
  status=1
fi
if ((${#twice[@]} > 0)); then
  fail "words stored twice in VocabAuto.txt: ${!twice[*]}"
  status=1
fi

growth=$((rss_end - rss_warm))
allowance=$((words_learned * SOAK_WORD_BYTES / 1024))
nesting=0
if [[ -f "$probe" ]]; then
  nesting="$(tr -d '\r' <"$probe" | awk 'NF >= 5 && $5 > m { m = $5 } END { print m + 0 }')"
  cp "$probe" "$SOAK_OUT/touches.txt"
else
  fail "the keyboard wrote no touch probe"
  status=1
fi
n=$SOAK_NAME
echo "bench ${n}_touches: $touched touches"
echo "bench ${n}_words_learned: $words_learned words"
echo "bench ${n}_touches_lost: $lost touches"
echo "bench ${n}_words_lost: $words_lost words"
echo "bench ${n}_max_nesting: $nesting handlers"
echo "bench ${n}_rss_start: $(mb "$rss_start") MB"
echo "bench ${n}_rss_after_warmup: $(mb "$rss_warm") MB"
echo "bench ${n}_rss_end: $(mb "$rss_end") MB"
echo "bench ${n}_rss_growth_after_warmup: $(mb "$growth") MB"
echo "bench ${n}_rss_words_allowance: $(mb "$allowance") MB"
if ((growth - allowance > SOAK_RSS_LIMIT_MB * 1024)); then
  fail "resident memory grew by $(mb "$growth") MB after the warm-up (allowed: $SOAK_RSS_LIMIT_MB MB beside $(mb "$allowance") MB for the words)"
  status=1
fi
((touched == SOAK_TOUCHES)) || status=1
echo "soak: $touched touches in $((SECONDS - started)) s; log $log" >&2
exit $status
