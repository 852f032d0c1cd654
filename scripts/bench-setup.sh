# The start of the Wine benchmark scripts, sourced with REPO set and the prefix's default path as
# $1: the robot and the test editor, a private Xvfb, the Wine environment, and a fresh copy of
# the program folder as the working folder ($work, removed at exit). Sets status=0.
ROBOT="$REPO/build/mingw/tools/robot/robot.exe"
TESTEDITOR="$REPO/build/mingw/tools/testeditor/testeditor.exe"
export TASTIERA_XVFB=1
export TASTIERA_WINEPREFIX="${TASTIERA_WINEPREFIX:-$1}"
# shellcheck source=wine-env.sh
source "$REPO/scripts/wine-env.sh" || exit 2

work="$(mktemp -d)"
WINE_ENV_AT_EXIT+=("rm -rf '$work'")
cp -r "$REPO/dist/tastiera/." "$work/"
cd "$work" || exit 2
status=0
