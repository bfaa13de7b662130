#!/usr/bin/env bash
# Runs every test of one or more build folders through CTest, with a private PulseAudio server
# (own runtime folder and home, a null sink) for the real-sound tests, stopped afterwards.
# The first folder runs the whole suite; the others (sanitizer builds) all but the packaging checks.
set -euo pipefail
builds=("${@:-build}")

here=$(cd "$(dirname "$0")" && pwd)
. "$here/sound-server.sh"
server=$(mktemp -d)
finish() {
    stop_sound_server
    rm -rf "$server"
}
trap finish EXIT

fail() { echo "run-tests.sh: $*" >&2; exit 1; }

command -v parecord >/dev/null || fail "the real-sound tests record with parecord, which is not installed (make deps)"
start_sound_server "$server" test_sink || fail "no private sound server for the real-sound tests"

export TWINDLE_PULSE_STARTED=1
status=0
first=1
for build in "${builds[@]}"; do
    echo "== tests of $build"
    if [[ $first == 1 ]]; then
        ctest --test-dir "$build" --output-on-failure -j "$(nproc)" || status=1
    else
        ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -E '^packaging\.' || status=1
    fi
    first=0
done
exit $status
