#!/usr/bin/env bash
# Runs a test program on a private X display whose private session bus carries at-spi2-core's
# accessibility bus, with accessibility switched on (IsEnabled) and no screen reader, as a desktop
# with accessibility on and no screen reader running has it; all stopped by their pids afterwards.
#   run-with-accessibility-bus.sh PROGRAM [ARGS...]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/session-bus.sh"
for tool in Xvfb dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || { echo "run-with-accessibility-bus.sh: $tool is not installed (make deps)" >&2; exit 1; }
done
work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-a11y-bus.XXXXXX")
xvfb=
launcher=
finish() {
    for pid in $launcher $xvfb; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
    stop_session_bus
    rm -rf "$work"
}
trap finish EXIT
start_session_bus "$work/bus" || exit 1
export DBUS_SESSION_BUS_ADDRESS=$TWINDLE_SESSION_BUS
unset AT_SPI_BUS_ADDRESS
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")
# The launcher keeps the accessibility switches in the desktop's settings: here in memory only,
# never in the settings of whoever runs the tests.
mkdir -p "$work/home"
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_RUNTIME_DIR=$work/bus GSETTINGS_BACKEND=memory
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/launcher.log" 2>&1 &
launcher=$!
status() { dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties."$@"; }
for _ in $(seq 100); do status Get string:org.a11y.Status string:IsEnabled >/dev/null 2>&1 && break; sleep 0.1; done
status Set string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null ||
    { echo "the accessibility bus does not answer: $(cat "$work/launcher.log")" >&2; exit 1; }
status Set string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:false >/dev/null
export QT_QPA_PLATFORM=xcb
# The sanitizer build's leak report at exit would be about the accessibility libraries, not the game.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0
"$@"
