#!/usr/bin/env bash
# Figures of the packages users install from (made by scripts/build.sh):
#   installer_size, portable_zip_size   the files in dist/, MiB
#   install_time_wine                   a silent installation under Wine, from start to the
#                                       installer's end (median of 3)
#   uninstall_time_wine                 a silent uninstallation removing everything, from start
#                                       to the program folder gone (median of 3)
# Runs in the benchmarks' own prefix (build/wineprefix-bench), which it leaves as it found it.
# Exits non-zero when a figure could not be measured.
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
version="$(cat "$REPO/build/mingw/version.txt" 2>/dev/null || true)"
installer="$REPO/dist/tastiera-setup-$version.exe"
zipfile="$REPO/dist/tastiera-$version.zip"
for f in "$installer" "$zipfile"; do
  [[ -f "$f" ]] || { echo "bench-package: $f is missing; run scripts/build.sh" >&2; exit 1; }
done
mib() { awk -v n="$(stat -c %s "$1")" 'BEGIN { printf "%.1f", n / 1048576 }'; }
echo "bench installer_size: $(mib "$installer") MiB"
echo "bench portable_zip_size: $(mib "$zipfile") MiB"

export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$REPO/build/wineprefix-bench}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 1

profile="$WINEPREFIX/drive_c/users/$(id -un)"
dir="$profile/AppData/Local/Programs/Tastiera"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tastiera"
clean_traces() {
  wine_env_kill
  rm -rf "$dir" "$menu"
  wine reg delete 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tastiera' /f >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}
WINE_ENV_AT_EXIT+=("clean_traces")
clean_traces

median() { sort -n | awk '{a[NR]=$1} END {if (NR) print a[int((NR+1)/2)]}'; }
now() { printf '%s' "$EPOCHREALTIME"; }
ms_since() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# The prefix's server and services running, as on a machine in use.
wine reg query 'HKCU\Software' >/dev/null 2>&1
installs=() uninstalls=()
status=0
for _ in 1 2 3; do
  started=$(now)
  # No desktop shortcut: the desktop of every prefix here is the same folder.
  if ! wine "$installer" /S /DESKTOP=0 >/dev/null 2>&1 || [[ ! -f "$dir/tastiera.exe" ]]; then
    echo "bench-package: the installation failed" >&2
    status=1
    break
  fi
  installs+=("$(ms_since "$started")")
  started=$(now)
  wine "$dir/disinstalla.exe" /S /ELIMINAPAROLE >/dev/null 2>&1
  # The uninstaller goes on from a copy of itself; its last step removes the folder.
  for _ in $(seq 1 6000); do [[ -d "$dir" ]] || break; sleep 0.01; done
  if [[ -d "$dir" ]]; then
    echo "bench-package: the uninstallation did not end within a minute" >&2
    status=1
    break
  fi
  uninstalls+=("$(ms_since "$started")")
  wineserver -w >/dev/null 2>&1
  wine reg query 'HKCU\Software' >/dev/null 2>&1
done
if [[ ${#installs[@]} -eq 3 && ${#uninstalls[@]} -eq 3 ]]; then
  echo "bench install_time_wine: $(printf '%s\n' "${installs[@]}" | median) ms"
  echo "bench uninstall_time_wine: $(printf '%s\n' "${uninstalls[@]}" | median) ms"
fi
exit $status
