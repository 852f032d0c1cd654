#!/usr/bin/env bash
# End to end, the way a user gets the program: the installer, an upgrade and the uninstaller,
# under Wine in the test prefix.
#
#   scripts/e2e-install.sh          (run by ./test after the scenarios; needs scripts/build.sh)
#
# 1. dist/tastiera-setup-<version>.exe installs silently (/S /AVVIO=1): the program folder in
#    the user's %LOCALAPPDATA%\Programs\Tastiera, both Start-menu entries, the desktop
#    shortcut, the Run value and the uninstall entry.
# 2. The keyboard, started from its Start-menu shortcut as the user starts it, types a sentence
#    into the test editor and learns two words (tests/e2e/install/learn.scn). The user's
#    settings (impostazioni.ini) are written beside them.
# 3. A newer installer (the same programs under the next version, scripts/package.sh with
#    PACKAGE_VERSION) runs silently while the keyboard runs: the keyboard is closed, the learned
#    words, the user dictionary and the settings survive, a damaged program file is whole
#    again, the choices of the first installation (login start, desktop shortcut) stay, the
#    uninstall entry shows the new version. The keyboard started by the Run value's command, as
#    at login, works and shows the user's settings.
# 4. The uninstaller runs silently: the words and the settings are kept and nothing else is
#    left (no program file, shortcut, Run value or uninstall entry).
# 5. Installing again finds the words and the settings; uninstalling with /ELIMINAPAROLE
#    leaves nothing at all.
# 6. The portable zip, unpacked into a folder of its own (as on a USB stick), holds the same
#    program folder as the installer; the keyboard runs from it and learns into it.
# 7. The installer puts the program into a folder named outside Windows-1252 and 270
#    characters deep (/D=...\Nicolò\Très ☃\...\tastiera); the keyboard runs from it and
#    learns into it; the uninstaller removes it.
#
# Logs go to $E2E_OUT/install.log. Exits non-zero when a check failed. The prefix is left as
# it was found, whatever happens.
#
# Settings (environment): TASTIERA_WINEPREFIX, TASTIERA_XVFB=0, E2E_OUT as for scripts/e2e.sh.
set -uo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
E2E_OUT="${E2E_OUT:-$REPO/build/e2e}"
version="$(cat "$REPO/build/mingw/version.txt" 2>/dev/null || true)"
installer="$REPO/dist/tastiera-setup-$version.exe"
zipfile="$REPO/dist/tastiera-$version.zip"
for f in "$ROBOT" "$TESTEDITOR" "$installer" "$zipfile"; do
  [[ -f "$f" ]] || { echo "e2e-install: $f is missing; run scripts/build.sh" >&2; exit 2; }
done
IFS=. read -r major minor patch <<<"$version"
newer="$major.$minor.$((patch + 1))"

# The newer installer: same program folder, next version, stored without compression.
newer_dir="$REPO/build/package-fast/out"
if ! PACKAGE_VERSION="$newer" PACKAGE_OUT="$newer_dir" PACKAGE_FAST=1 \
  "$REPO/scripts/package.sh" >/dev/null; then
  echo "e2e-install: could not make the newer installer" >&2
  exit 2
fi
newer_installer="$newer_dir/tastiera-setup-$newer.exe"

export TASTIERA_XVFB="${TASTIERA_XVFB:-1}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

mkdir -p "$E2E_OUT"
usb="$(mktemp -d "${TMPDIR:-/tmp}/tastiera-usb.XXXXXX")"
WINE_ENV_AT_EXIT+=("rm -rf '$usb'")
log="$E2E_OUT/install.log"
: >"$log"
profile="$WINEPREFIX/drive_c/users/$(id -un)"
dir="$profile/AppData/Local/Programs/Tastiera"
menu="$profile/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Tastiera"
desktop_link="$profile/Desktop/Tastiera.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tastiera'
run_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'

winpath() { printf 'Z:%s' "${1//\//\\}"; }
reg_value() {  # KEY NAME: prints the value's data, or nothing
  wine reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
    sed -n "s/^ *$2 *REG_[A-Z_]* *//p"
}
# Everything an installation leaves, taken away (before the test and after it).
clean_traces() {
  wine_env_kill
  rm -rf "$dir" "$menu" "$desktop_link"
  wine reg delete "$uninstall_key" /f >/dev/null 2>&1
  wine reg delete "$run_key" /v Tastiera /f >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
}
WINE_ENV_AT_EXIT+=("clean_traces")
clean_traces

failures=0
check() {  # DESCRIPTION COMMAND...
  local what="$1"
  shift
  if "$@" >>"$log" 2>&1; then
    echo "ok   $what" >>"$log"
  else
    echo "FAIL $what" | tee -a "$log"
    failures=$((failures + 1))
  fi
}
step() { echo "== $*" >>"$log"; }
# The folder holds exactly these entries (names, sorted).
folder_is() { [[ "$(cd "$dir" && ls -A | LC_ALL=C sort | tr '\n' ' ')" == "$*" ]]; }
has_word() { grep -qx "$1 "$'\r' "$dir/VocabAuto.txt"; }
no_file() { [[ ! -e "$1" ]]; }
same_file() { cmp -s "$1" "$2"; }
equals() { [[ "$1" == "$2" ]]; }
# The installed keyboard runs in this prefix (other prefixes may run one at the same path).
keyboard_runs() {
  local pid
  for pid in $(pgrep -f 'Programs\\Tastiera\\tastiera\.exe'); do
    tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && return 0
  done
  return 1
}
keyboard_gone() { ! keyboard_runs; }
robot_in_folder() { (cd "$2" && exec wine "$ROBOT" "$(winpath "$1")"); }
# The program's files below a folder, sorted: all but the user's words and settings and the
# uninstaller.
files_of() {
  (cd "$1" && find . -type f | sort) |
    grep -v -e '^\./disinstalla\.exe$' -e '^\./VocabAuto\.txt$' -e '^\./utente\.db$' -e '^\./utente/' \
      -e '^\./impostazioni\.ini$' -e '^\./VocabAuto\.conteggi$'
}
no_uninstall_entry() { ! wine reg query "$uninstall_key" >/dev/null 2>&1; }

started=$EPOCHREALTIME
step "1. install $version: /S /AVVIO=1"
# (wine returns when the installer has ended)
check "the installer ends silently with success" wine "$installer" /S /AVVIO=1
check "tastiera.exe, filelist.exe and the uninstaller are in the program folder" \
  test -f "$dir/tastiera.exe" -a -f "$dir/filelist.exe" -a -f "$dir/disinstalla.exe"
check "the program folder is the build's (a key picture, the voice index)" \
  same_file "$dir/LibrCh5.jpg" "$REPO/dist/tastiera/LibrCh5.jpg"
check "the first-run word list is the build's" same_file "$dir/VocabAuto.txt" "$REPO/data/VocabAuto.txt"
check "the user dictionary is there, empty" test -f "$dir/utente.db" -a ! -s "$dir/utente.db" -a -d "$dir/utente"
check "no settings file is shipped" no_file "$dir/impostazioni.ini"
check "the base model of Italian is the build's" same_file "$dir/Italiano.modello" "$REPO/dist/tastiera/Italiano.modello"
check "no counts file is shipped" no_file "$dir/VocabAuto.conteggi"
check "Start menu: Tastiera and Elenco dei file" test -f "$menu/Tastiera.lnk" -a -f "$menu/Elenco dei file.lnk"
check "desktop shortcut (chosen by default)" test -f "$desktop_link"
check "start at login: the Run value names the installed program" \
  equals "$(reg_value "$run_key" Tastiera)" "\"C:\\users\\$(id -un)\\AppData\\Local\\Programs\\Tastiera\\tastiera.exe\""
check "uninstall entry with the version" equals "$(reg_value "$uninstall_key" DisplayVersion)" "$version"

step "2. the keyboard from its Start-menu shortcut learns words"
(cd "$profile" && exec wine "$TESTEDITOR") >>"$log" 2>&1 &
wine start /unix "$menu/Tastiera.lnk" >>"$log" 2>&1
check "typing and learning (learn.scn)" robot_in_folder "$REPO/tests/e2e/install/learn.scn" "$dir"
check "the keyboard that learned is the installed one" keyboard_runs
check "the running keyboard wrote its default.txt" test -f "$dir/default.txt"
cp "$dir/VocabAuto.txt" "$E2E_OUT/install-vocab-before-upgrade.txt"
printf 'parola registrata' >"$dir/utente/prova.PCM"
printf 'PROVA=prova\r\n' >"$dir/utente.db"
# The user's settings, as the settings window writes them (read again by login.scn).
printf '; impostazioni di prova\r\ntasto_al_rilascio=si\r\n' >"$dir/impostazioni.ini"
cp "$dir/impostazioni.ini" "$E2E_OUT/install-settings.ini"
# The counts ranked suggestions keep beside the words.
printf 'TSTCONT1' >"$dir/VocabAuto.conteggi"
# Damage: a picture emptied, a key picture gone.
key_picture="$(cd "$dir/tasti" && ls | head -n1)"
: >"$dir/LibrCh5.jpg"
rm -f "$dir/tasti/$key_picture"

step "3. upgrade to $newer while the keyboard runs"
check "the newer installer ends silently with success" wine "$newer_installer" /S
check "the running keyboard was closed" keyboard_gone
# The earlier version's uninstaller took its files away first (default.txt is the program's).
check "the earlier version's files were removed before the new ones came" no_file "$dir/default.txt"
check "the learned words survive" same_file "$dir/VocabAuto.txt" "$E2E_OUT/install-vocab-before-upgrade.txt"
check "SCRIVO and BENE are in the list" has_word SCRIVO
check "the user dictionary survives" equals "$(cat "$dir/utente.db")" $'PROVA=prova\r'
check "the user's recordings survive" equals "$(cat "$dir/utente/prova.PCM")" "parola registrata"
check "the user's settings survive" same_file "$dir/impostazioni.ini" "$E2E_OUT/install-settings.ini"
check "the counts of use survive" equals "$(cat "$dir/VocabAuto.conteggi")" "TSTCONT1"
check "the damaged picture is whole again" same_file "$dir/LibrCh5.jpg" "$REPO/dist/tastiera/LibrCh5.jpg"
check "the missing key picture is back" test -f "$dir/tasti/$key_picture"
check "the uninstall entry shows $newer" equals "$(reg_value "$uninstall_key" DisplayVersion)" "$newer"
check "start at login is still chosen" test -n "$(reg_value "$run_key" Tastiera)"
# As at login: the Run value's command, started from the system's folder.
login_command="$(reg_value "$run_key" Tastiera)"
login_command="${login_command//\"/}"
(cd "$WINEPREFIX/drive_c/windows/system32" && exec wine "$login_command") >>"$log" 2>&1 &
check "the keyboard started by the Run value finds its files and settings (login.scn)" \
  robot_in_folder "$REPO/tests/e2e/install/login.scn" "$dir"
wine_env_kill
check "the desktop shortcut is still there" test -f "$desktop_link"

step "4. uninstall, keeping the words and the settings"
wine_env_kill
# The uninstaller runs on from a copy of itself: wait for the prefix to be idle.
wine "$dir/disinstalla.exe" /S >>"$log" 2>&1
wineserver -w
check "only the words and settings are left: VocabAuto.txt and its counts, impostazioni.ini, utente.db, utente" \
  folder_is "VocabAuto.conteggi VocabAuto.txt impostazioni.ini utente utente.db "
check "the words are the learned ones" has_word BENE
check "the settings are the user's" same_file "$dir/impostazioni.ini" "$E2E_OUT/install-settings.ini"
check "the recordings are left" test -f "$dir/utente/prova.PCM"
check "no Start-menu entries" no_file "$menu"
check "no desktop shortcut" no_file "$desktop_link"
check "no Run value" equals "$(reg_value "$run_key" Tastiera)" ""
check "no uninstall entry" no_uninstall_entry

step "5. install again: the words are found; uninstall removing them"
check "the installer ends silently with success" wine "$installer" /S /DESKTOP=0
check "the learned words are the ones kept" has_word SCRIVO
check "the settings are the ones kept" same_file "$dir/impostazioni.ini" "$E2E_OUT/install-settings.ini"
check "no desktop shortcut with /DESKTOP=0" no_file "$desktop_link"
check "no Run value by default" equals "$(reg_value "$run_key" Tastiera)" ""
files_of "$dir" >"$usb/installed.txt"
wine "$dir/disinstalla.exe" /S /ELIMINAPAROLE >>"$log" 2>&1
wineserver -w
check "with /ELIMINAPAROLE the folder is gone" no_file "$dir"

step "6. the portable zip"
check "the zip unpacks" unzip -q "$zipfile" -d "$usb"
check "it holds the installed program folder" cmp -s <(files_of "$usb/tastiera") "$usb/installed.txt"
check "with the first-run word list and an empty user dictionary" \
  test -f "$usb/tastiera/VocabAuto.txt" -a -f "$usb/tastiera/utente.db" -a -d "$usb/tastiera/utente"
check "and no settings file" no_file "$usb/tastiera/impostazioni.ini"
check "nor counts file, and the base model" \
  test ! -e "$usb/tastiera/VocabAuto.conteggi" -a -s "$usb/tastiera/Italiano.modello"
(cd "$usb" && exec wine "$TESTEDITOR") >>"$log" 2>&1 &
(cd "$usb/tastiera" && exec wine ./tastiera.exe) >>"$log" 2>&1 &
check "the keyboard runs from the unpacked folder and learns into it" \
  robot_in_folder "$REPO/tests/e2e/install/learn.scn" "$usb/tastiera"
wine_env_kill

step "7. a folder named outside Windows-1252, 270 characters deep"
deep="$profile/Nicolò/Très ☃"
while wdeep="C:${deep#"$WINEPREFIX/drive_c"}/tastiera"; ((${#wdeep} < 270)); do
  deep="$deep/cartella-di-un-percorso-molto-lungo-come-quelli-delle-chiavette"
done
deep_dir="$deep/tastiera"
deep_win="$(printf '%s' "C:${deep_dir#"$WINEPREFIX/drive_c"}" | tr / '\\')"
WINE_ENV_AT_EXIT+=("rm -rf '$profile/Nicolò'")
# /D= takes the rest of the command line as it is, blanks included, never in quotes: wine
# would quote an argument with a blank, so the command line is cmd's.
check "the installer installs there" \
  wine cmd /c "$(winpath "$installer") /S /DESKTOP=0 /D=$deep_win"
check "tastiera.exe and filelist.exe are there" test -f "$deep_dir/tastiera.exe" -a -f "$deep_dir/filelist.exe"
(cd "$profile" && exec wine "$TESTEDITOR") >>"$log" 2>&1 &
(exec wine "$deep_dir/tastiera.exe") >>"$log" 2>&1 &
check "the keyboard runs from there and learns into it" \
  env E2E_FOLDER="$deep_win" bash -c 'cd "$1" && exec wine "$2" "$3"' _ "$profile" "$ROBOT" \
  "$(winpath "$REPO/tests/e2e/install/learn.scn")"
wine_env_kill
wine "$deep_dir/disinstalla.exe" /S /ELIMINAPAROLE >>"$log" 2>&1
wineserver -w
check "the uninstaller removes it" no_file "$deep_dir"
elapsed=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')

if [[ $failures -gt 0 ]]; then
  echo "FAIL install ($elapsed s, $failures checks failed); log $log"
  grep -e '^FAIL' -e '^==' "$log" | sed 's/^/    /'
  exit 1
fi
echo "PASS install (${elapsed}s)"
