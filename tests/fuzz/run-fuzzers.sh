#!/usr/bin/env bash
# Builds the fuzz targets with clang in BUILD_DIR and runs each for SECONDS, side by side, on a
# copy of the seed corpus kept in BUILD_DIR. Fails when any of them finds a crash, a broken
# property, a hang or a leak. Installs nothing: `make fuzz` sees to the packages first.
set -euo pipefail
usage="usage: run-fuzzers.sh BUILD_DIR SECONDS"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
[[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "$usage: SECONDS must be a positive whole number" >&2; exit 2; }
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)
targets=(fuzz_profile fuzz_settings_values fuzz_wave fuzz_players_settings fuzz_manifest fuzz_import fuzz_progress_record)

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTWINDLE_FUZZ=ON -DTWINDLE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  cp "$here/corpus/$target/"* "$work/corpus/"
  echo "Running $target for $seconds s; log in $work/log"
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  work="$build/fuzz-runs/$target"
  status=0
  wait "${pids[$i]}" || status=$?
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/log")
  speed=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/log")
  if [ "$status" -eq 0 ]; then
    echo "$target: passed, ${runs:-?} runs, ${speed:-?} per second, corpus $(ls "$work/corpus" | wc -l) files"
  else
    failed=1
    finding=$(grep -m1 -E '^(==[0-9]+==ERROR|SUMMARY|.*property failed)' "$work/log" || true)
    echo "$target: FAILED (exit $status): ${finding:-see the log}"
    for artifact in "$work/artifacts/"*; do
      if [ -e "$artifact" ]; then echo "  input kept in $artifact"; fi
    done
    { grep -E 'property failed|ERROR|SUMMARY|^    #[0-9]' "$work/log" || true; } | head -20 | sed 's/^/  /'
  fi
done
exit "$failed"
