# shellcheck shell=bash
# Sets up the environment the Windows programs run in under Wine. Source it:
#
#   source scripts/wine-env.sh      # prefix, private HOME, X display (Xvfb if needed)
#   wine build/mingw/tools/testeditor/testeditor.exe &
#   ...
#   wine_env_stop                   # ends this prefix's Wine processes and our Xvfb
#
#   wine_env_extra_xvfb 2560x1600  # another private X server, of that size, for some runs
#
# Settings (environment, all optional):
#   TASTIERA_WINEPREFIX   the Wine prefix (default <repo>/build/wineprefix); made on first use
#   TASTIERA_XVFB=1       always start a private Xvfb, even when DISPLAY works
#   TASTIERA_WINEDEBUG    Wine's WINEDEBUG (default -all: none of Wine's own messages)
#
# Exports WINEPREFIX, WINEARCH, WINEDEBUG, WINEDLLOVERRIDES, HOME, DISPLAY, and
# WINE_ENV_XVFB_PID when it started an Xvfb (empty otherwise). The caller's HOME is kept in
# WINE_ENV_REAL_HOME.
#
# One run at a time per prefix: sourcing takes the prefix's lock before anything else (and
# waits for it), because ending one run's programs ends every program of the prefix. Then it
# sets an EXIT trap that calls wine_env_stop, before it starts anything, so an Xvfb or a
# prefix's programs never outlive the caller, whatever fails. Callers add their own clean-up
# to the array WINE_ENV_AT_EXIT (commands run by wine_env_stop) instead of replacing the trap.

_wine_env_repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

export WINEPREFIX="${TASTIERA_WINEPREFIX:-$_wine_env_repo/build/wineprefix}"
WINE_ENV_AT_EXIT=()

# Ends every Wine process of this prefix (and only of it: each prefix has its own wineserver).
wine_env_kill() {
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
}

# Ends what sourcing this file started: this prefix's Wine processes and our Xvfb, then runs
# the caller's clean-up commands. Safe to call more than once.
wine_env_stop() {
  if [[ "${_wine_env_locked:-0}" == 1 ]]; then wine_env_kill; fi
  if [[ -n "${WINE_ENV_XVFB_PID:-}" ]]; then
    kill "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    wait "$WINE_ENV_XVFB_PID" 2>/dev/null || true
    WINE_ENV_XVFB_PID=""
  fi
  local c
  for c in "${WINE_ENV_AT_EXIT[@]}"; do eval "$c" || true; done
  WINE_ENV_AT_EXIT=()
}

mkdir -p "$(dirname "$WINEPREFIX")"
exec {_wine_env_lock_fd}>"$WINEPREFIX.lock"
if ! flock -n "$_wine_env_lock_fd"; then
  echo "wine-env: waiting for another run on $WINEPREFIX" >&2
  flock "$_wine_env_lock_fd"
fi
_wine_env_locked=1
trap wine_env_stop EXIT
export WINEARCH=win64
# Wine's own messages are off unless asked for (TASTIERA_WINEDEBUG, e.g. err+all).
export WINEDEBUG="${TASTIERA_WINEDEBUG:--all}"
# No Mono or Gecko installer prompts (the programs need neither), no desktop menu entries.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winebus.sys,wineusb.sys=d"

# A private HOME whose ALSA default is the null device: MCI plays then run to the end and
# notify success, where without a sound card they fail at once.
if [[ -z "${WINE_ENV_REAL_HOME:-}" ]]; then
  export WINE_ENV_REAL_HOME="$HOME"
fi
export HOME="$_wine_env_repo/build/winehome"
mkdir -p "$HOME"
if [[ ! -f "$HOME/.asoundrc" ]]; then
  printf 'pcm.!default { type null }\n' >"$HOME/.asoundrc"
fi

_wine_env_display_works() {
  [[ -n "${DISPLAY:-}" ]] && xdpyinfo -display "$DISPLAY" >/dev/null 2>&1
}

# Starts Xvfb (screen WIDTHxHEIGHT, default 1280x800) on the first free display number from 90
# up and waits until it answers; sets _wine_env_xvfb_display and _wine_env_xvfb_pid.
_wine_env_new_xvfb() {
  local n pid tries size="${1:-1280x800}"
  for ((n = 90; n < 190; n++)); do
    [[ -e /tmp/.X$n-lock || -e /tmp/.X11-unix/X$n ]] && continue
    Xvfb ":$n" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for ((tries = 0; tries < 100; tries++)); do
      if ! kill -0 "$pid" 2>/dev/null; then break; fi  # lost the number to someone else
      if xdpyinfo -display ":$n" >/dev/null 2>&1; then
        _wine_env_xvfb_display=":$n"
        _wine_env_xvfb_pid=$pid
        return 0
      fi
      sleep 0.05
    done
    kill "$pid" 2>/dev/null
  done
  echo "wine-env: could not start Xvfb" >&2
  return 1
}

_wine_env_start_xvfb() {
  _wine_env_new_xvfb || return 1
  export DISPLAY="$_wine_env_xvfb_display"
  export WINE_ENV_XVFB_PID="$_wine_env_xvfb_pid"
}

# Another private X server with a screen of another size (WIDTHxHEIGHT), for the runs that
# need one: sets WINE_ENV_EXTRA_DISPLAY and WINE_ENV_EXTRA_PID; it ends with the caller (or
# with wine_env_stop_extra). The prefix's programs must all be ended before they move from
# one display to the other (wine_env_kill).
wine_env_extra_xvfb() {
  wine_env_stop_extra
  _wine_env_new_xvfb "$1" || return 1
  WINE_ENV_EXTRA_DISPLAY="$_wine_env_xvfb_display"
  WINE_ENV_EXTRA_PID="$_wine_env_xvfb_pid"
  WINE_ENV_AT_EXIT+=("wine_env_stop_extra")
}
wine_env_stop_extra() {
  if [[ -n "${WINE_ENV_EXTRA_PID:-}" ]]; then
    kill "$WINE_ENV_EXTRA_PID" 2>/dev/null || true
    wait "$WINE_ENV_EXTRA_PID" 2>/dev/null || true
  fi
  WINE_ENV_EXTRA_PID=""
  WINE_ENV_EXTRA_DISPLAY=""
}

export WINE_ENV_XVFB_PID="${WINE_ENV_XVFB_PID:-}"
if [[ "${TASTIERA_XVFB:-0}" == 1 && -z "$WINE_ENV_XVFB_PID" ]] || ! _wine_env_display_works; then
  _wine_env_start_xvfb
fi

# The first start of a prefix takes about ten seconds; later ones reuse it.
if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
  echo "wine-env: creating Wine prefix $WINEPREFIX" >&2
  wineboot -i >/dev/null 2>&1
  wineserver -w
fi
# Xvfb has no window manager: with Wine's windows "managed" by none, every hidden captioned
# window costs a two-second wait. Unmanaged windows are drawn by Wine itself, title bars too.
if [[ ! -f "$WINEPREFIX/.unmanaged-windows" ]]; then
  wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  wineserver -w
  touch "$WINEPREFIX/.unmanaged-windows"
fi
