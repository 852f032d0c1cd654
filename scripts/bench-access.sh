#!/usr/bin/env bash
# What assistive technology finds of the keyboards under Wine, asked from another process as a
# screen reader or a switch program asks (the robot's oleacc probe, tools/robot/Accessible.cpp):
#   - accessible_keys_found: the keys of both keyboards found by their names among the
#     accessible children of their windows, shown and inside them;
#   - accessible_keys_total: the keys both keyboards have (their key tables, which the probe
#     is built with).
# The compact keyboard is opened by its key's default action on the extended one. Exits
# non-zero when a figure could not be measured. About half a minute.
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
# count FORM: adds the probe's "acc-keys FORM: F of T keys found" to the sums.
count() {
  local line
  line="$(wine "$ROBOT" -c "acc-keys $1" 2>&1 | tr -d '\r' | grep -E "acc-keys $1: [0-9]+ of [0-9]+")"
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

[[ $counted == 2 ]] || exit 1
echo "bench accessible_keys_found: $found keys"
echo "bench accessible_keys_total: $total keys"
