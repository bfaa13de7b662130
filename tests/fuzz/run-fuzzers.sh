#!/usr/bin/env bash
# Builds every fuzz target (tests/fuzz/fuzz_*.cpp) with clang in BUILD_DIR and runs each for
# SECONDS, side by side, on a copy of its seed corpus kept in BUILD_DIR. Fails when any of them does
# not build, or finds a crash, a broken property, a hang or a leak; a target that does not build
# leaves the others to run. Installs nothing: `make fuzz` and `make test` see to the packages first.
# JOBS sets how many compilers run at once (all cores unless told).
set -euo pipefail
usage="usage: run-fuzzers.sh BUILD_DIR SECONDS"
[ $# -eq 2 ] || { echo "$usage" >&2; exit 2; }
[[ $2 =~ ^[1-9][0-9]*$ ]] || { echo "$usage: SECONDS must be a positive whole number" >&2; exit 2; }
seconds=$2
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mkdir -p "$1"
build=$(cd "$1" && pwd)
jobs=${JOBS:-$(nproc)}
targets=()
for source in "$here"/fuzz_*.cpp; do
  name=${source##*/}
  targets+=("${name%.cpp}")
done

# What each target needs beyond the defaults. A .twindle file reaches the importer's limits only
# when it may be long enough: 365 entries of a full set's pictures, and entries that unpack past
# 256 KB, 512 KB, 2 MB and 64 MB in all take 30 to 120 KB of zip.
options_of() {
  case $1 in
    fuzz_import) echo "-max_len=262144" ;;
    fuzz_set_content) echo "-max_len=65536" ;;
  esac
}

CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DTWINDLE_FUZZ=ON -DTWINDLE_TESTS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# All that can be built is; each target that cannot is named with its own errors afterwards.
mkdir -p "$build/fuzz-runs"
cmake --build "$build" -j "$jobs" --target "${targets[@]}" -- -k 0 >"$build/fuzz-runs/build.log" 2>&1 || true

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
failed=0
running=()
pids=()
for target in "${targets[@]}"; do
  work="$build/fuzz-runs/$target"
  mkdir -p "$work/corpus" "$work/artifacts"
  if ! cmake --build "$build" --target "$target" >"$work/build.log" 2>&1; then
    failed=1
    echo "$target: FAILED to build"
    { grep -E 'error|undefined reference' "$work/build.log" || true; } | head -10 | sed 's/^/  /'
    echo "  the whole build log is $work/build.log"
    continue
  fi
  if [ -d "$here/corpus/$target" ]; then cp "$here/corpus/$target/"* "$work/corpus/"; fi
  dictionary=()
  if [ -f "$here/$target.dict" ]; then dictionary=(-dict="$here/$target.dict"); fi
  echo "Running $target for $seconds s; log in $work/log"
  # shellcheck disable=SC2046 # the options are words
  "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=5 -rss_limit_mb=2048 -print_final_stats=1 \
    $(options_of "$target") "${dictionary[@]}" -artifact_prefix="$work/artifacts/" "$work/corpus" >"$work/log" 2>&1 &
  running+=("$target")
  pids+=($!)
done

for i in "${!running[@]}"; do
  target=${running[$i]}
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
