#!/usr/bin/env bash
# Runs every test of one or more build folders through CTest, with a private PulseAudio server
# (own runtime folder and home, a null sink) for the real-sound tests, stopped afterwards.
# The first folder runs the whole suite; the others (sanitizer builds) all but the packaging checks.
set -euo pipefail
builds=("${@:-build}")

runtime=$(mktemp -d)
home=$(mktemp -d)
pulse_pid=

stop_server() {
    if [[ -n $pulse_pid ]] && kill -0 "$pulse_pid" 2>/dev/null; then
        kill "$pulse_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$pulse_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pulse_pid" 2>/dev/null || true
    fi
    rm -rf "$runtime" "$home"
}
trap stop_server EXIT

fail() { echo "run-tests.sh: $*" >&2; exit 1; }

for tool in pulseaudio pactl parecord; do
    command -v "$tool" >/dev/null || fail "cannot start the private sound server: $tool is not installed (make deps)"
done

export XDG_RUNTIME_DIR=$runtime HOME=$home
export PULSE_SERVER=unix:$runtime/pulse/native
unset PULSE_SINK PULSE_SOURCE
if ! log=$(pulseaudio -D -n --exit-idle-time=-1 --log-target=stderr \
        --load=module-native-protocol-unix \
        --load="module-null-sink sink_name=test_sink" --load=module-always-sink 2>&1); then
    fail "cannot start the private sound server: $log"
fi
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl info >/dev/null 2>&1 || fail "the private sound server does not answer: $log"
pulse_pid=$(cat "$runtime/pulse/pid" 2>/dev/null || true)
[[ -n $pulse_pid ]] || fail "the private sound server wrote no pid file"
pactl set-default-sink test_sink || fail "the private sound server has no null sink"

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
