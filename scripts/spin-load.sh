# shellcheck shell=bash
# Keeps every core busy with a spin loop, as an old tablet running an update or a virus scan
# would be. Source it:
#   source scripts/spin-load.sh
#   spin_load_start        # one spin loop per core
#   ...
#   spin_load_stop         # ends them (safe to call more than once)
SPIN_LOAD_PIDS=()
spin_load_start() {
  local i
  for ((i = 0; i < $(nproc); i++)); do
    bash -c 'while :; do :; done' &
    SPIN_LOAD_PIDS+=($!)
  done
}
spin_load_stop() {
  if ((${#SPIN_LOAD_PIDS[@]})); then
    kill "${SPIN_LOAD_PIDS[@]}" 2>/dev/null
    wait "${SPIN_LOAD_PIDS[@]}" 2>/dev/null
  fi
  SPIN_LOAD_PIDS=()
}
