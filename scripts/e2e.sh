#!/usr/bin/env bash
# Runs the end-to-end scenarios under Wine: the test editor, the keyboard and the robot.
#
#   scripts/e2e.sh                    every tests/e2e/*.scn
#   scripts/e2e.sh tests/e2e/X.scn    the scenarios given
#   scripts/e2e.sh -v ...             print every robot line, not only those of failures
#
# Header lines a scenario may carry (comments the robot skips):
#   # needs: tastiera            start the keyboard too (without it only the test editor runs)
#   # needs: filelist            start the file lister (dist/filelist/filelist.exe) too
#   # editor-args: ARGS          options of testeditor.exe, split at blanks (write a blank
#                                inside a text as \x20)
#   # vocab: FILE                tests/e2e/data/FILE becomes the program's VocabAuto.txt;
#                                @witalian: Debian's Italian word list (116,758 words)
#   # remove: FILE...            these files (or folders) are taken out of the program folder copy
#   # settings: KEY=VALUE...     the copy gets an impostazioni.ini holding these lines, one per
#                                word (the touch and pointer options the scenario runs with);
#                                a blank inside a line is written \x20, any byte \xHH
#   # start: PROGRAM...          the programs to start instead of the test editor: `testeditor`
#                                (with its editor-args) or a program of Wine's own, run as
#                                `wine PROGRAM` (e.g. wordpad, notepad); default: testeditor
#   # vocab-state: STATE         read-only: VocabAuto.txt is made read-only; folder: a folder
#                                named VocabAuto.txt (holding dentro.txt) takes its place
#   # screen: WIDTHxHEIGHT       the scenario gets an X server of its own with a screen of this
#                                size (default: the shared one, 1280x800)
#   # dpi: N                     the screen's resolution for this scenario (Wine's LogPixels;
#                                default 96), put back afterwards
#   # screenshots: DIR           the scenario's screenshots go to this folder of the repository
#                                (made if missing) instead of $E2E_OUT: the user guide's pictures
#   # folder: PATH               the program folder copy lies at PATH (UTF-8, folders separated
#                                by /) inside the scenario's fresh folder: a folder named
#                                outside Windows-1252 ("Nicolò/Très ☃/tastiera")
#   # folder-length: N           the copy lies in nested folders deep enough that its Windows
#                                path has at least N characters
#   # folder-state: read-only    no file may be made or changed in the copy (as in Program
#                                Files): made immutable when run as root, whom permissions do
#                                not stop, else without write permission
#   With any of the three, the keyboard is started by its full path, the file lister
#   (filelist.exe) is copied into the program folder copy and started from there, as the
#   packages lay it out.
#
# Every scenario gets a fresh copy of the program folder as its working folder and a fresh
# start of its programs; all Wine processes of the prefix are ended after it. Logs (and a
# screenshot of each failure) go to $E2E_OUT. Exits non-zero when any scenario failed.
#
# Settings (environment):
#   E2E_REQUIRE_TASTIERA=1   a missing tastiera.exe fails the scenarios that need it,
#                            instead of skipping them
#   E2E_TIMEOUT              seconds one scenario may take (default 180)
#   TASTIERA_XVFB=0          use the current DISPLAY instead of a private Xvfb
#   TASTIERA_WINEPREFIX      the Wine prefix (default build/wineprefix)
#   ROBOT, TESTEDITOR        the tools (default build/mingw/tools/...)
#   PROGRAM_DIR, PROGRAM_EXE the program folder and program (default dist/tastiera, tastiera.exe)
#   FILELIST_DIR             the file lister's program folder (default dist/filelist)
#   E2E_OUT                  logs, failure screenshots and the scenarios' own screenshots
#                            (default build/e2e)
set -uo pipefail

REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
ROBOT="${ROBOT:-$REPO/build/mingw/tools/robot/robot.exe}"
TESTEDITOR="${TESTEDITOR:-$REPO/build/mingw/tools/testeditor/testeditor.exe}"
PROGRAM_DIR="${PROGRAM_DIR:-$REPO/dist/tastiera}"
PROGRAM_EXE="${PROGRAM_EXE:-tastiera.exe}"
FILELIST_DIR="${FILELIST_DIR:-$REPO/dist/filelist}"
SCENARIO_DIR="$REPO/tests/e2e"
DATA_DIR="$SCENARIO_DIR/data"
E2E_OUT="${E2E_OUT:-$REPO/build/e2e}"
E2E_TIMEOUT="${E2E_TIMEOUT:-180}"

verbose=0
if [[ "${1:-}" == -v ]]; then
  verbose=1
  shift
fi
if [[ $# -gt 0 ]]; then
  scenarios=("$@")
else
  scenarios=("$SCENARIO_DIR"/*.scn)
fi

for tool in "$ROBOT" "$TESTEDITOR"; do
  if [[ ! -f "$tool" ]]; then
    echo "e2e: $tool is missing; build the MinGW tree first" >&2
    exit 2
  fi
done

# Mouse input goes to the whole screen: by default the tests get an X server of their own.
export TASTIERA_XVFB="${TASTIERA_XVFB:-1}"
# shellcheck source=wine-env.sh
# It takes the prefix's lock first and ends everything it started when this script exits.
source "$REPO/scripts/wine-env.sh" || exit 2

mkdir -p "$E2E_OUT"
work_root="$(mktemp -d "${TMPDIR:-/tmp}/tastiera-e2e.XXXXXX")"
# A read-only copy must be made writable again before it can be removed.
unlock_tree() {
  if [[ $(id -u) == 0 ]]; then chattr -R -i "$1" 2>/dev/null; else chmod -R u+w "$1" 2>/dev/null; fi
  return 0
}
lock_tree() {
  if [[ $(id -u) == 0 ]]; then chattr -R +i "$1"; else chmod -R a-w "$1"; fi
}
WINE_ENV_AT_EXIT+=("unlock_tree '$work_root'; rm -rf '$work_root'")
main_display="$DISPLAY"

# The screen resolution of the prefix (LogPixels), for a scenario; empty puts the default back.
# The prefix's programs are ended, so that the next ones start at the new resolution.
dpi_key='HKCU\Control Panel\Desktop'
dpi_changed=0
set_dpi() {
  if [[ -n "$1" ]]; then
    dpi_changed=1
    wine reg add "$dpi_key" /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1
  else
    wine reg delete "$dpi_key" /v LogPixels /f >/dev/null 2>&1
    dpi_changed=0
  fi
  wine_env_kill
}
# Put back even if this script is ended in the middle of a scenario: the prefix is shared.
WINE_ENV_AT_EXIT+=('[[ $dpi_changed == 0 ]] || set_dpi ""')

# Prints the value of header line "# KEY: value" of a scenario (empty when absent).
header() {
  sed -n "s/^#[[:space:]]*$2:[[:space:]]*//p" "$1" | head -n1 | sed 's/[[:space:]]*$//'
}

# The program file of one of Wine's own programs in the prefix (wordpad.exe lies outside the
# search path, under Program Files); empty when there is none.
wine_program() {
  find "$WINEPREFIX/drive_c/windows/system32" "$WINEPREFIX/drive_c/windows" \
    "$WINEPREFIX/drive_c/Program Files" -maxdepth 3 -iname "$1.exe" 2>/dev/null | head -n1
}

# A Unix path as Wine's Z: drive shows it.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

passed=0 failed=0 skipped=0
failures=()
# Counts the current scenario as failed, with the reason given.
fail_scenario() {
  echo "FAIL $name: $1"
  failed=$((failed + 1))
  failures+=("$name")
}
declare -A retried=()
next=0
while ((next < ${#scenarios[@]})); do
  scn="${scenarios[next]}"
  next=$((next + 1))
  scn="$(cd "$(dirname "$scn")" && pwd)/$(basename "$scn")"
  name="$(basename "$scn" .scn)"
  log="$E2E_OUT/$name.log"
  needs="$(header "$scn" needs)"
  editor_args="$(header "$scn" editor-args)"
  vocab="$(header "$scn" vocab)"
  remove="$(header "$scn" remove)"
  settings="$(header "$scn" settings)"
  start="$(header "$scn" start)"
  read -ra start_programs <<<"${start:-testeditor}"
  bad_program=""
  for prog in "${start_programs[@]}"; do
    [[ "$prog" == testeditor ]] && continue
    [[ "$prog" =~ ^[A-Za-z0-9_]+$ && -n "$(wine_program "$prog")" ]] || bad_program="$prog"
  done
  if [[ -n "$bad_program" ]]; then
    fail_scenario "'# start:' names no program of Wine's own: $bad_program"
    continue
  fi
  vocab_state="$(header "$scn" vocab-state)"
  shots="$E2E_OUT"
  shots_dir="$(header "$scn" screenshots)"
  if [[ -n "$shots_dir" ]]; then
    if [[ ! "$shots_dir" =~ ^[A-Za-z0-9_][A-Za-z0-9_/.-]*$ || "$shots_dir" == *..* ]]; then
      fail_scenario "'# screenshots:' needs a folder inside the repository, not $shots_dir"
      continue
    fi
    shots="$REPO/$shots_dir"
    mkdir -p "$shots"
  fi
  screen="$(header "$scn" screen)"
  dpi="$(header "$scn" dpi)"
  if [[ -n "$screen" && ! "$screen" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]] ||
     [[ -n "$dpi" && ! "$dpi" =~ ^[1-9][0-9]*$ ]]; then
    fail_scenario "'# screen:' needs WIDTHxHEIGHT, '# dpi:' a number"
    continue
  fi

  with_program=0
  if [[ " $needs " == *" tastiera "* ]]; then
    with_program=1
    if [[ ! -f "$PROGRAM_DIR/$PROGRAM_EXE" ]]; then
      if [[ "${E2E_REQUIRE_TASTIERA:-0}" == 1 ]]; then
        fail_scenario "$PROGRAM_DIR/$PROGRAM_EXE is missing"
      else
        echo "SKIP $name: $PROGRAM_DIR/$PROGRAM_EXE is missing"
        skipped=$((skipped + 1))
      fi
      continue
    fi
  fi

  with_filelist=0
  if [[ " $needs " == *" filelist "* ]]; then
    with_filelist=1
    if [[ ! -f "$FILELIST_DIR/filelist.exe" ]]; then
      fail_scenario "$FILELIST_DIR/filelist.exe is missing"
      continue
    fi
  fi

  folder="$(header "$scn" folder)"
  folder_length="$(header "$scn" folder-length)"
  folder_state="$(header "$scn" folder-state)"
  if [[ "$folder" == /* || "/$folder/" == */../* ]] ||
     [[ -n "$folder_length" && ! "$folder_length" =~ ^[1-9][0-9]*$ ]] ||
     [[ -n "$folder_state" && "$folder_state" != read-only ]]; then
    fail_scenario "'# folder:' needs a path inside the scenario's folder, '# folder-length:' a number, '# folder-state:' read-only"
    continue
  fi
  own_folder=0
  [[ -n "$folder$folder_length$folder_state" ]] && own_folder=1

  # A fresh program folder: the program's own data files, and the scenario's vocabulary.
  scenario_root="$work_root/$name"
  [[ -d "$scenario_root" ]] && unlock_tree "$scenario_root"
  rm -rf "$scenario_root"
  work="$scenario_root${folder:+/$folder}"
  if [[ -n "$folder_length" ]]; then
    # Windows counts characters (UTF-16 units); so does bash in a UTF-8 locale.
    level=1
    while wpath="$(winpath "$work")"; ((${#wpath} < folder_length)); do
      work="$work/cartella-$level-di-un-percorso-molto-lungo-come-quelli-delle-chiavette"
      level=$((level + 1))
    done
  fi
  mkdir -p "$work"
  if [[ -d "$PROGRAM_DIR" ]]; then cp -a "$PROGRAM_DIR/." "$work/"; fi
  if [[ "$vocab" == @witalian ]]; then
    if ! "$REPO/scripts/italian-word-list.sh" "$work/VocabAuto.txt"; then
      fail_scenario "cannot write the Italian word list"
      continue
    fi
  elif [[ -n "$vocab" ]]; then
    if ! cp "$DATA_DIR/$vocab" "$work/VocabAuto.txt"; then
      fail_scenario "no vocabulary file $DATA_DIR/$vocab"
      continue
    fi
  fi

  if [[ -n "$settings" ]]; then
    read -ra setting_lines <<<"$settings"
    # A blank inside a line is written \x20 (any byte as \xHH).
    printf '%s\r\n' "${setting_lines[@]}" |
      perl -pe 's/\\x([0-9A-Fa-f]{2})/chr(hex($1))/ge' >"$work/impostazioni.ini"
  fi

  read -ra removed_files <<<"$remove"
  for f in "${removed_files[@]}"; do rm -rf "${work:?}/$f"; done

  if [[ $own_folder == 1 && $with_filelist == 1 ]]; then
    cp -f "$FILELIST_DIR/filelist.exe" "$work/"
  fi

  case "$vocab_state" in
    "") ;;
    # Wine shows a file without write permission as read-only.
    read-only) chmod a-w "$work/VocabAuto.txt" ;;
    folder)
      rm -rf "${work:?}/VocabAuto.txt"
      mkdir "$work/VocabAuto.txt"
      printf 'non toccare\r\n' >"$work/VocabAuto.txt/dentro.txt"
      ;;
    *)
      fail_scenario "unknown vocab-state $vocab_state"
      continue
      ;;
  esac

  if [[ "$folder_state" == read-only ]] && ! lock_tree "$work"; then
    fail_scenario "cannot make $work read-only"
    continue
  fi

  if [[ -n "$screen" ]]; then
    wine_env_kill
    if ! wine_env_extra_xvfb "$screen"; then
      fail_scenario "no X server with a $screen screen"
      continue
    fi
    export DISPLAY="$WINE_ENV_EXTRA_DISPLAY"
  fi
  [[ -n "$dpi" ]] && set_dpi "$dpi"

  read -ra editor_argv <<<"$editor_args"
  started=$EPOCHREALTIME
  pids=()
  {
    echo "# $scn"
    for prog in "${start_programs[@]}"; do
      if [[ "$prog" == testeditor ]]; then
        echo "# editor: $TESTEDITOR ${editor_argv[*]}"
        (cd "$work" && exec wine "$TESTEDITOR" "${editor_argv[@]}") &
      else
        exe="$(wine_program "$prog")"
        echo "# started: wine $exe"
        (cd "$work" && exec wine "$exe") &
      fi
      pids+=($!)
    done
    # Wine cannot start a program in a working folder past 260 characters (it starts it in
    # C:\windows): the programs of their own folder are started by their full path, and the
    # robot takes its files from E2E_FOLDER.
    if [[ $with_program == 1 ]]; then
      echo "# program: $work/$PROGRAM_EXE"
      if [[ $own_folder == 1 ]]; then
        (cd "$work" && exec wine "$work/$PROGRAM_EXE") &
      else
        (cd "$work" && exec wine "./$PROGRAM_EXE") &
      fi
      pids+=($!)
    fi
    if [[ $with_filelist == 1 && $own_folder == 1 ]]; then
      echo "# program: $work/filelist.exe"
      (cd "$work" && exec wine "$work/filelist.exe") &
      pids+=($!)
    elif [[ $with_filelist == 1 ]]; then
      echo "# program: $FILELIST_DIR/filelist.exe"
      (cd "$FILELIST_DIR" && exec wine ./filelist.exe) &
      pids+=($!)
    fi
    (cd "$work" && E2E_SHOTS="$(winpath "$shots")" E2E_FOLDER="$(winpath "$work")" \
      exec timeout "$E2E_TIMEOUT" wine "$ROBOT" "$(winpath "$scn")")
  } >"$log" 2>&1
  status=$?
  elapsed=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.1f", b - a }')

  if [[ $status -ne 0 ]]; then
    # The screen as the robot left it, before the programs end.
    command -v import >/dev/null && import -window root "$E2E_OUT/$name.png" 2>/dev/null
  fi
  wine_env_kill
  # The robot's screenshots (command `screenshot NAME`) become PNG files.
  for shot in "$shots"/*.bmp; do
    [[ -f "$shot" ]] || continue
    convert "$shot" "${shot%.bmp}.png" 2>/dev/null && rm -f "$shot"
  done
  wait "${pids[@]}" 2>/dev/null
  [[ -n "$dpi" ]] && set_dpi ""
  if [[ -n "$screen" ]]; then
    wine_env_stop_extra
    export DISPLAY="$main_display"
  fi

  # The test editor unable to make its windows at all is Wine's session failing to start, not
  # a fault of the programs under test: the scenario runs once more, from a fresh folder, and
  # the retry is reported.
  if [[ $status -ne 0 && -z "${retried[$name]:-}" ]] && grep -q '^testeditor: cannot create' "$log"; then
    retried[$name]=1
    cp "$log" "$E2E_OUT/$name.first-try.log"
    echo "RETRY $name: the test editor could not make its windows (log $E2E_OUT/$name.first-try.log)"
    scenarios=("${scenarios[@]:0:next}" "$scn" "${scenarios[@]:next}")
    continue
  fi

  if [[ $status -eq 0 ]]; then
    echo "PASS $name (${elapsed}s)"
    passed=$((passed + 1))
    [[ $verbose == 1 ]] && sed 's/^/    /' "$log"
  else
    [[ $status -eq 124 ]] && echo "# timed out after ${E2E_TIMEOUT}s" >>"$log"
    echo "FAIL $name (${elapsed}s, exit $status); log $log"
    grep -v '^# ' "$log" | tail -n 25 | sed 's/^/    /'
    failed=$((failed + 1))
    failures+=("$name")
  fi
done

if [[ $failed -gt 0 ]]; then echo "e2e failures: ${failures[*]}"; fi
echo "e2e: $passed passed, $failed failed, $skipped skipped"
[[ $failed -eq 0 ]]
