#!/usr/bin/env bash
# Runs every fuzz target (fuzz/README.md) for a set time with AddressSanitizer and
# UndefinedBehaviorSanitizer, one after the other, and prints per target
#   bench fuzz_<target>_runs: N runs
#   bench fuzz_<target>_findings: N findings
# A finding is an input that broke an invariant, crashed, leaked, ran out of memory or hung
# (libFuzzer's crash-, leak-, oom- and timeout- files). After a finding the target goes on with
# what is left of its time, up to FUZZ_MAX_FINDINGS. Exits non-zero when anything was found or a
# target could not be built or run.
#
#   scripts/fuzz.sh                      every target, 600 s each
#   FUZZ_SECONDS=60 scripts/fuzz.sh      a short run (./bench runs this)
#   scripts/fuzz.sh word_file read_text  only these targets
#
# The seeds are the small hand-written corpus in fuzz/corpus/<target>/ (read only). What the
# fuzzer learns goes to build/fuzz/corpus-<target>/, kept from one run to the next, so later
# runs start where earlier ones stopped. Findings are copied to FUZZ_OUT/<target>/ with the
# libFuzzer log; replay one with build/fuzz/fuzz/fuzz_<target> FILE.
#
# Settings (environment):
#   FUZZ_SECONDS        time per target (default 600)
#   FUZZ_TIMEOUT        seconds one input may take before it counts as a hang (default 10)
#   FUZZ_RSS_LIMIT_MB   memory one target may use (default 2048)
#   FUZZ_MAX_FINDINGS   findings after which a target stops early (default 5)
#   FUZZ_OUT            findings and logs (default build/fuzz-findings)
set -uo pipefail
REPO="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$REPO" || exit 2

FUZZ_SECONDS="${FUZZ_SECONDS:-600}"
FUZZ_TIMEOUT="${FUZZ_TIMEOUT:-10}"
FUZZ_RSS_LIMIT_MB="${FUZZ_RSS_LIMIT_MB:-2048}"
FUZZ_MAX_FINDINGS="${FUZZ_MAX_FINDINGS:-5}"
FUZZ_OUT="${FUZZ_OUT:-$REPO/build/fuzz-findings}"
BUILD="$REPO/build/fuzz"

all_targets=(word_file word_search read_text engine_config word_db index_text synth_word picture_bmp
  settings_file)
if [[ $# -gt 0 ]]; then targets=("$@"); else targets=("${all_targets[@]}"); fi
for t in "${targets[@]}"; do
  if [[ " ${all_targets[*]} " != *" $t "* ]]; then
    echo "fuzz: no target $t (targets: ${all_targets[*]})" >&2
    exit 2
  fi
done
if ! [[ "$FUZZ_SECONDS" =~ ^[0-9]+$ && $FUZZ_SECONDS -gt 0 ]]; then
  echo "fuzz: FUZZ_SECONDS must be a number of seconds" >&2
  exit 2
fi

scripts/install-deps.sh >&2 || exit 2
if [[ ! -f "$BUILD/build.ninja" ]]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DTASTIERA_FUZZ=ON >&2 || exit 2
fi
cmake --build "$BUILD" --target "${targets[@]/#/fuzz_}" >&2 || {
  echo "fuzz: the targets could not be built" >&2
  exit 2
}

# The inputs libFuzzer writes for a finding; its slow-unit- files only say that an input was the
# slowest so far (on a busy machine that is any input), and are kept but not counted.
findings_in() {
  find "$1" -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'oom-*' -o -name 'timeout-*' \) |
    wc -l
}

status=0
for t in "${targets[@]}"; do
  exe="$BUILD/fuzz/fuzz_$t"
  corpus="$BUILD/corpus-$t"
  out="$FUZZ_OUT/$t"
  scratch="$BUILD/artifacts-$t"
  rm -rf "$out" "$scratch"
  mkdir -p "$corpus" "$out" "$scratch"
  log="$out/fuzz.log"
  : >"$log"
  runs=0 findings=0 failed=0
  end=$((SECONDS + FUZZ_SECONDS))
  while ((SECONDS < end && findings < FUZZ_MAX_FINDINGS)); do
    left=$((end - SECONDS))
    before=$(findings_in "$scratch")
    "$exe" -max_total_time="$left" -timeout="$FUZZ_TIMEOUT" -rss_limit_mb="$FUZZ_RSS_LIMIT_MB" \
      -print_final_stats=1 -artifact_prefix="$scratch/" "$corpus" "fuzz/corpus/$t" \
      >"$out/run.log" 2>&1
    code=$?
    cat "$out/run.log" >>"$log"
    # Every run of libFuzzer ends with its statistics, after a finding too.
    n=$(awk -F: '/^stat::number_of_executed_units:/ { n = $NF } END { print n + 0 }' "$out/run.log")
    rm -f "$out/run.log"
    runs=$((runs + n))
    after=$(findings_in "$scratch")
    findings=$((findings + after - before))
    if ((code != 0 && after == before)); then
      # It stopped without writing an input: it could not run at all.
      echo "fuzz: fuzz_$t ended with status $code and no finding; see $log" >&2
      failed=1
      break
    fi
    ((code == 0)) && break
  done
  cp -f "$scratch"/* "$out/" 2>/dev/null
  rm -rf "$scratch"
  echo "bench fuzz_${t}_runs: $runs runs"
  echo "bench fuzz_${t}_findings: $findings findings"
  if ((findings > 0)); then
    echo "fuzz: fuzz_$t: $findings findings in $out (log $log)" >&2
    status=1
  fi
  ((failed)) && status=1
done
exit $status
