#!/usr/bin/env bash
# Installs the Debian 12 packages the project builds and tests with. Idempotent: when every
# package is present it only asks dpkg and returns, without touching apt.
#
#   scripts/install-deps.sh            install what is missing
#   scripts/install-deps.sh --check    list what is missing, exit 1 if anything is
set -euo pipefail

packages=(
  # native build: the portable core, its unit tests and the build-time tools
  cmake ninja-build g++ pkg-config libgtest-dev
  # Windows programs, cross-compiled
  mingw-w64 g++-mingw-w64-x86-64-posix
  # running them: Wine (64-bit) on a virtual X server
  wine wine64 xvfb xauth xdotool x11-utils
  # generated pictures
  imagemagick fonts-dejavu-core
  # the Italian word list the dictionary benchmark and tests read
  witalian
  # fuzz targets (libFuzzer with clang's sanitizers; see fuzz/README.md)
  clang libclang-rt-14-dev
  # the speech cipher's native tests compare it with libgcrypt's Blowfish
  libgcrypt20-dev
  # the voice data: Festival's Italian voice and the resampler (the word list is above)
  festival festvox-italp16k sox
  # the predictor's base model: Debian's Italian documentation, read as text; the Debian FAQ
  # in Italian is the held-out text its savings are measured on
  manpages-it debian-reference-it maint-guide-it developers-reference-it aptitude-doc-it
  debian-faq-it html2text
  # the packages for users: the installer and the portable zip
  nsis zip unzip
)

# One dpkg-query for all: it prints "name status" for the packages it knows.
declare -A installed=()
while read -r name status; do
  [[ "$status" == installed ]] && installed[${name%%:*}]=1
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [[ -n "${installed[$p]:-}" ]] || missing+=("$p")
done

if [[ ${#missing[@]} -eq 0 ]]; then
  exit 0
fi
if [[ "${1:-}" == --check ]]; then
  echo "missing: ${missing[*]}"
  exit 1
fi

echo "install-deps: installing ${missing[*]}"
sudo=""
if [[ $(id -u) -ne 0 ]]; then sudo=sudo; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q "${missing[@]}"
