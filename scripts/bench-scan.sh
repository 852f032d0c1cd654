#!/usr/bin/env bash
# Figures of switch scanning under Wine:
#   - scan_step_error_*: the highlight stepping by itself every 500 ms (one switch), each step's
#     time since the one before minus 500 ms, over about 70 steps (absolute values; median and
#     99th percentile), from the keyboard's scan probe (TASTIERA_SCAN_PROBE);
#   - scan_switch_to_text_*: two switches (Enter steps, Space chooses), from the choosing key's
#     press to the character in the test editor, 100 keys; beside it, in the same run, the plain
#     touch to text of the keyboard without scanning (scan_run_touch_to_text_*): the goal is
#     under twice its 99th percentile.
# Exits non-zero when a figure could not be measured. About three minutes.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# shellcheck source=bench-setup.sh
source "$REPO/scripts/bench-setup.sh" "$REPO/build/wineprefix-bench"

# The step error: the keyboard alone, scanning by itself.
printf 'scansione=si\r\nscansione_interruttori=uno\r\nscansione_ms=500\r\n' >impostazioni.ini
probe="$work/scan.txt"
TASTIERA_SCAN_PROBE="$(winepath -w "$probe" 2>/dev/null)" wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 20000" >/dev/null 2>&1
sleep 36
wine_env_kill
if [[ "$(grep -c . "$probe" 2>/dev/null)" -gt 20 ]]; then
  tr -d '\r' <"$probe" | awk 'NR > 2 { d = $1 - last - 500; if (d < 0) d = -d; print d } { last = $1 }' |
    sort -n | awk '{ a[NR] = $1 } END {
      i = int(NR * 0.99 + 0.999); if (i < 1) i = 1; if (i > NR) i = NR
      printf "bench scan_step_error_median: %.2f ms\n", a[int((NR + 1) / 2)]
      printf "bench scan_step_error_p99: %.2f ms\n", a[i]
      printf "bench scan_steps_measured: %d steps\n", NR }'
else
  echo "bench-scan: the keyboard wrote no scanning steps" >&2
  status=1
fi

# Switch to text with two switches, and the plain touch in the same run.
printf 'scansione=si\r\nscansione_interruttori=due\r\ntasto_scelta=spazio\r\ntasto_avanza=invio\r\n' >impostazioni.ini
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" -c "settle 500" \
  -c "click editor.edit" -c "scan-to TFormTst1 PnlTakeF enter" -c "switch-key space" \
  -c "wait-scan TFormTst1 PnlTakeF" -c "switch-key space" \
  -c 'expect-caption TFormTst1.PnlTakeF "Focused"' >/dev/null 2>&1 || status=1
wine "$ROBOT" scan-bench editor.edit --count 100 2>&1 | tr -d '\r' | grep -E '^(bench |robot:)' || status=1
wine_env_kill
rm -f impostazioni.ini
keys=()
for l in A S D F G H J K L Q W E R T Y U I O P Z X C V B N M; do keys+=("TFormTst1.Im$l"); done
wine "$TESTEDITOR" >/dev/null 2>&1 &
wine tastiera.exe >/dev/null 2>&1 &
wine "$ROBOT" -c "wait-window TFormTst1 20000" -c "wait-window editor 20000" >/dev/null 2>&1
wine "$ROBOT" latency editor.edit "${keys[@]}" --count 100 --arm TFormTst1.PnlTakeF 2>&1 |
  tr -d '\r' | grep '^bench touch_to_text_' | sed 's/^bench touch_to_text_/bench scan_run_touch_to_text_/' ||
  status=1
wine_env_kill
exit $status
