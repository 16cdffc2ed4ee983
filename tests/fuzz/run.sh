#!/usr/bin/env bash
# Builds the fuzz targets with clang and libFuzzer (address and undefined-behaviour sanitizers)
# and runs the three at once, each for SECONDS from the committed corpus. Any finding (a
# property that failed, a crash, a leak, a hang) fails the run, and its input is printed in hex.
# Usage: tests/fuzz/run.sh [SECONDS [BUILD-FOLDER [libFuzzer flags...]]]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
seconds="${1:-60}"
build="${2:-$here/build-fuzz}"
shift $(($# < 2 ? $# : 2))
build="$(mkdir -p "$build" && cd "$build" && pwd)"

cmake -S "$here/tests/fuzz/libfuzzer" -B "$build" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)"

# The account folders live in memory where it can: every save is synced to disk, and a disk
# would make the runs a tenth as many.
base=/tmp
[ -d /dev/shm ] && [ -w /dev/shm ] && base=/dev/shm
work="$(mktemp -d "$base/lirvan-fuzz.XXXXXX")"
trap 'rm -rf "$work"' EXIT

targets=(account bin labels)
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$work/$t/found" "$work/$t/artifacts" "$work/$t/tmp"
  # New inputs go to found/, never into the tree; the seeds are the committed corpus and the
  # readers' byte fixtures.
  TMPDIR="$work/$t/tmp" QT_QPA_PLATFORM=offscreen "$build/fuzz_$t" -max_total_time="$seconds" \
    -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$work/$t/artifacts/" "$@" \
    "$work/$t/found" "$here/tests/fuzz/corpus/$t" "$here/tests/fixtures/$t" \
    >"$work/$t/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  t="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz_$t: $(grep -E '^Done [0-9]+ runs' "$work/$t/log" || echo 'done')," \
      "$(find "$work/$t/found" -type f | wc -l) new inputs"
  else
    failed=1
    echo "== fuzz_$t FAILED; its log ends:"
    grep -v 'XDG_RUNTIME_DIR' "$work/$t/log" | tail -n 60
    for f in "$work/$t/artifacts"/*; do
      [ -f "$f" ] || continue
      echo "== reproducer $(basename "$f") (hex):"
      od -An -v -tx1 "$f" | tr -d ' \n'
      echo
    done
  fi
done
exit "$failed"
