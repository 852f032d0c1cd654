#!/usr/bin/env bash
# The end-to-end suite on a busy machine: every core is kept busy by a spin loop (as on an old
# tablet running an update or a virus scan) while the whole suite runs, RUNS times in a row.
# Fails when any run fails.
#
#   scripts/e2e-loaded.sh                         three runs of every scenario
#   RUNS=1 scripts/e2e-loaded.sh tests/e2e/typing.scn
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$REPO"
runs="${RUNS:-3}"

# shellcheck source=spin-load.sh
source "$REPO/scripts/spin-load.sh"
trap spin_load_stop EXIT
spin_load_start
echo "e2e-loaded: $(nproc) spin loops running; $runs run(s) of the suite"

status=0
for ((r = 1; r <= runs; r++)); do
  start=$SECONDS
  if E2E_REQUIRE_TASTIERA=1 scripts/e2e.sh "$@"; then
    echo "e2e-loaded: run $r of $runs passed ($((SECONDS - start)) s)"
  else
    echo "e2e-loaded: run $r of $runs FAILED ($((SECONDS - start)) s)"
    status=1
  fi
done
exit $status
