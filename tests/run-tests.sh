#!/usr/bin/env bash
# Runs every test of one or more build folders through CTest, with a private PulseAudio server
# (own runtime folder and home, a null sink) for the real-sound tests and a private X display with
# openbox for the window-manager tests, both stopped afterwards.
# The first folder runs the whole suite; the others (sanitizer builds) all but the packaging checks.
set -euo pipefail
builds=("${@:-build}")

here=$(cd "$(dirname "$0")" && pwd)
. "$here/sound-server.sh"
. "$here/window-manager.sh"
server=$(mktemp -d)
finish() {
    stop_window_manager
    stop_sound_server
    rm -rf "$server"
}
trap finish EXIT

fail() { echo "run-tests.sh: $*" >&2; exit 1; }

command -v parecord >/dev/null || fail "the real-sound tests record with parecord, which is not installed (make deps)"
start_sound_server "$server" test_sink || fail "no private sound server for the real-sound tests"
command -v xdotool >/dev/null || fail "the window-manager tests send input with xdotool, which is not installed (make deps)"
start_window_manager "$server/display" || fail "no private display with a window manager for the window-manager tests"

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
