#!/usr/bin/env bash
# Runs every test of one or more build folders through CTest, with a private PulseAudio server
# (own runtime folder and home, a null sink) for the real-sound tests, a private X display with
# openbox for the window-manager tests and a private D-Bus session bus for the programs on that
# display, all stopped afterwards. Nothing of the desktop of whoever runs it reaches the tests.
# The first folder runs the whole suite; the others (sanitizer builds) all but the packaging checks.
set -euo pipefail
builds=("${@:-build}")

here=$(cd "$(dirname "$0")" && pwd)
. "$here/sound-server.sh"
. "$here/window-manager.sh"
. "$here/session-bus.sh"
. "$here/desktop-environment.sh"
. "$here/database-server.sh"
server=$(mktemp -d)
finish() {
    # Any private database server a test left running (one that crashed before stopping it).
    local pidfile
    for pidfile in "$server"/databases/*/server/pid; do
        [[ -f $pidfile ]] && stop_database_server "$(dirname "$pidfile")"
    done
    stop_window_manager
    stop_session_bus
    stop_sound_server
    rm -rf "$server"
}
trap finish EXIT
# An interrupt or an end request also stops the servers: none outlives the run.
trap 'exit 130' INT
trap 'exit 143' TERM HUP

fail() { echo "run-tests.sh: $*" >&2; exit 1; }

# The tests get a display, a bus, a sound server, a home and a language from this run alone, never
# the desktop's: without a bus of their own, libdbus would start one through the X display.
clear_desktop_environment

command -v parecord >/dev/null || fail "the real-sound tests record with parecord, which is not installed (make deps)"
start_sound_server "$server" test_sink || fail "no private sound server for the real-sound tests"
command -v xdotool >/dev/null || fail "the window-manager tests send input with xdotool, which is not installed (make deps)"
start_window_manager "$server/display" || fail "no private display with a window manager for the window-manager tests"
start_session_bus "$server/bus" || fail "no private session bus for the window-manager tests"
# Tests that need no bus get none; those on the window manager's display use TWINDLE_SESSION_BUS.
export DBUS_SESSION_BUS_ADDRESS=disabled:

export TWINDLE_PULSE_STARTED=1
# The school tests start their private database servers here, where finish() finds them.
export TWINDLE_DATABASE_FOLDER=$server/databases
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
