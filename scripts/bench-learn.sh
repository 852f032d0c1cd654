#!/usr/bin/env bash
# What learning a word costs the keyboard, under Wine, with Debian's 116,758 Italian words in
# VocabAuto.txt (116k) and with a list of six words (small):
#   - learn_word_touch_cost_*: the space bar's release handler (from the touch probe,
#     TASTIERA_TOUCH_PROBE) for every release that learned a new word, median; the two lists
#     should cost alike, since a learned word is appended to the file whatever its length;
#   - learn_word_written_*: from the start of that handler until the word was written to the
#     file (the system holds it), median;
#   - learn_word_durable_*: from the start of that handler until the flush that put the word on
#     disk had ended (the learn probe, TASTIERA_LEARN_PROBE), median;
#   - known_word_touch_cost_*: the same handler for a word already in the list (nothing
#     learned, nothing written), median: what every space bar costs;
#   - learn_word_extra_cost_*: the first minus the second, what learning adds to a space bar;
#   - learn_words_rewritten_116k: the words saved by rewriting the whole list instead (0 when
#     every word was appended);
#   - beside them, what the old way costs: a whole rewrite of the 116,758-word list through the
#     program's file code (written beside it, flushed, moved over it), and the append call
#     alone (tests/crash/wordfilecrash.exe bench).
# The robot types new words into the test editor with the dictionary open, a touch every 150 ms
# or so, then the same words again. Exits non-zero when a figure could not be measured.
#
#   scripts/bench-learn.sh            (after a build: scripts/build.sh)
#   BENCH_LEARN_LOGS=DIR scripts/bench-learn.sh     also keeps the probes' files in DIR
#   BENCH_LEARN_LISTS=small scripts/bench-learn.sh  one list only (116k, small)
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
CRASH="$REPO/build/mingw/tests/crash/wordfilecrash.exe"
WORDS=24
export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-bench}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

work="$(mktemp -d)"
if [[ -n "${BENCH_LEARN_LOGS:-}" ]]; then
  mkdir -p "$BENCH_LEARN_LOGS"
  WINE_ENV_AT_EXIT+=("cp '$work'/touches-* '$work'/saves-* '$work'/releases-* '$BENCH_LEARN_LOGS/' 2>/dev/null")
fi
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
cp -r "$REPO/dist/tastiera/." "$work/"
cd "$work"
status=0

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'; }

# Words new to both lists (four consonants and a k, typed in lower case), then the same again.
words=""
consonants=bcdfghlmnpqrstvz
for ((i = 0; i < WORDS; i++)); do
  words+="${consonants:i%16:1}${consonants:(i/16)%16:1}${consonants:(i*7+3)%16:1}k "
done
text="$words$words"

# One run: the word list ($1: 116k or small), the words typed, then a line per space bar
# release in $work/releases-$1.txt: "<handler ms> <word written ms> <flushed ms> <append|
# rewrite|known>", the last two counted from the handler's start (the touch probe and the
# learn probe share one clock; a save belongs to the release whose handler was running).
learn_run() {
  local list="$1" touches="$work/touches-$1.txt" saves="$work/saves-$1.txt"
  if [[ "$list" == 116k ]]; then
    "$REPO/scripts/italian-word-list.sh" "$work/VocabAuto.txt" || return 1
  else
    printf 'CIAO \r\nCASA \r\nMARE \r\nSOLE \r\nLUNA \r\nPERCH\xC9 \r\n' >"$work/VocabAuto.txt"
  fi
  rm -f "$touches" "$saves"
  wine "$TESTEDITOR" >/dev/null 2>&1 &
  TASTIERA_TOUCH_PROBE="$(winepath -w "$touches" 2>/dev/null)" \
    TASTIERA_LEARN_PROBE="$(winepath -w "$saves" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
  wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
    -c "tap TFormTst1.ImWin" -c "expect-visible TFormPred" -c "tap TFormTst1.PnlTakeF" -c "expect-caption TFormTst1 \"   Seleziona l'editor dove scrivere\"" \
    -c "click editor.memoedit" -c 'expect-caption TFormTst1.PnlTakeF "Focused"' \
    -c "set hold 40" -c "set after 90" -c "type-burst TFormTst1 \"$text\"" -c "settle 1000" \
    >/dev/null 2>&1 || return 1
  # Every word flushed (the probe's lines are written after each flush).
  local n
  for _ in $(seq 1 100); do
    n=$(grep -c '^append\|^rewrite' "$saves" 2>/dev/null)
    [[ "${n:-0}" -ge "$WORDS" ]] && break  # every new word once
    sleep 0.1
  done
  wine_env_kill
  [[ -s "$touches" && -s "$saves" ]] || return 1
  tr -d '\r' <"$saves" | awk '$1 == "append" || $1 == "rewrite"' >"$work/saved-$1.txt"
  tr -d '\r' <"$touches" | awk -v saved="$work/saved-$1.txt" '
    BEGIN { while ((getline line < saved) > 0) { split(line, f, " "); k[++n] = f[1]; w[n] = f[2]; fl[n] = f[3] } }
    $1 == "ImBarraSp2" && $2 == "up" {
      kind = "known"
      for (i = 1; i <= n; i++) {
        if (w[i] >= $4 && w[i] <= $4 + $3) { kind = k[i]; break }
      }
      if (kind == "known") printf "%.3f - - known\n", $3
      else printf "%.3f %.3f %.3f %s\n", $3, w[i] - $4, fl[i] - $4, kind
    }' >"$work/releases-$1.txt"
}

figures() {
  local list="$1" file="$work/releases-$1.txt" learned known
  learned=$(grep -vc ' known$' "$file" 2>/dev/null)
  known=$(grep -c ' known$' "$file" 2>/dev/null)
  # A release that came while its press was still being handled ran inside it and has no line
  # of its own: on a busy machine some are missing.
  if [[ "${learned:-0}" -lt $((WORDS / 3)) || "${known:-0}" -lt $((WORDS / 3)) ]]; then
    echo "bench-learn: ${learned:-0} learned and ${known:-0} known words of $WORDS measured with the $list list" >&2
    return 1
  fi
  grep -v ' known$' "$file" | awk '{ print $1 }' | median |
    awk -v n="$list" '{ printf "bench learn_word_touch_cost_%s: %.2f ms\n", n, $1 }'
  grep -v ' known$' "$file" | awk '{ print $2 }' | median |
    awk -v n="$list" '{ printf "bench learn_word_written_%s: %.2f ms\n", n, $1 }'
  grep -v ' known$' "$file" | awk '{ print $3 }' | median |
    awk -v n="$list" '{ printf "bench learn_word_durable_%s: %.2f ms\n", n, $1 }'
  grep ' known$' "$file" | awk '{ print $1 }' | median |
    awk -v n="$list" '{ printf "bench known_word_touch_cost_%s: %.2f ms\n", n, $1 }'
  # What learning adds to the space bar: the medians' difference.
  local learnMs knownMs
  learnMs="$(grep -v ' known$' "$file" | awk '{ print $1 }' | median)"
  knownMs="$(grep ' known$' "$file" | awk '{ print $1 }' | median)"
  awk -v n="$list" -v l="$learnMs" -v k="$knownMs" \
    'BEGIN { printf "bench learn_word_extra_cost_%s: %.2f ms\n", n, l - k }'
  echo "bench learn_words_measured_$list: $learned words"
  [[ "$list" == 116k ]] && echo "bench learn_words_rewritten_116k: $(grep -c ' rewrite$' "$file") words"
  return 0
}

for list in ${BENCH_LEARN_LISTS:-116k small}; do
  if learn_run "$list"; then
    figures "$list" || status=1
  else
    echo "bench-learn: the run with the $list list failed" >&2
    status=1
  fi
done

# The old way beside it: a whole rewrite of the 116,758-word list, and the append call alone.
"$REPO/scripts/italian-word-list.sh" "$work/italian.txt" &&
  wine "$CRASH" bench "$(winepath -w "$work/italian.txt")" "$(winepath -w "$work")" 2>&1 |
  tr -d '\r' | grep '^bench ' || { echo "bench-learn: the file figures failed" >&2; status=1; }
exit $status
