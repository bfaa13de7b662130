#!/usr/bin/env bash
# Plays the real game through a real accessibility bus, as a screen reader meets it: a private
# D-Bus session, the AT-SPI bus launcher, a private Xvfb on a free display, the program with
# QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, and screen-reader-check.py, which drives it by AT-SPI alone.
#   run-screen-reader-test.sh PROGRAM [CHECK [SETTINGS]]
# CHECK is another checker to run instead, SETTINGS a settings file the game starts with.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
check=${2:-$here/screen-reader-check.py}
settings=${3:-}
fail() { echo "run-screen-reader-test.sh: $*" >&2; exit 1; }
for tool in dbus-run-session Xvfb xdotool /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (make deps)"

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-screen-reader.XXXXXX")
trap 'rm -rf "$work"' EXIT
# A copy of its own, so that its settings file is written beside it; a home of its own.
ln "$program" "$work/twindle" 2>/dev/null || cp "$program" "$work/twindle"
mkdir -p "$work/home" "$work/runtime"
[[ -z $settings ]] || cp "$settings" "$work/Twindle.ini"
chmod 700 "$work/runtime"

export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config GSETTINGS_BACKEND=memory
# The game is read, not heard: its tile sounds go to no sound server, never to the one the
# real-sound tests record from.
export PULSE_SERVER=unix:$work/no-sound-server
export WORK=$work HERE=$here CHECK=$check
unset DISPLAY AT_SPI_BUS_ADDRESS
# The sanitizer build's leak report at exit would be about the accessibility libraries, not the game.
export ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0

exec dbus-run-session -- bash -c '
set -u
pids=()
finish() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; for p in "${pids[@]}"; do wait "$p" 2>/dev/null; done; }
trap finish EXIT
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$WORK/display" 2>"$WORK/xvfb.log" &
pids+=($!)
for _ in $(seq 100); do [[ -s $WORK/display ]] && break; sleep 0.1; done
[[ -s $WORK/display ]] || { echo "Xvfb did not start: $(cat "$WORK/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$WORK/display")
# The server takes connections once it answers a client.
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
pids+=($!)
# The bus launcher answers on the session bus once it is up.
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
# The checker is a screen reader, and says so on the bus as one does: the game leaves its texts to it.
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:ScreenReaderEnabled variant:boolean:true >/dev/null
# On a loaded machine the game is given a second start when the first shows no window.
wid=
for attempt in 1 2; do
    (cd "$WORK" && QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb exec ./twindle >"$WORK/game.out" 2>&1) &
    game=$!
    pids+=($game)
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n1) && [[ -n $wid ]] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    [[ -n $wid ]] && break
    echo "start $attempt of the game showed no window: $(tail -20 "$WORK/game.out")" >&2
    kill "$game" 2>/dev/null
done
[[ -n $wid ]] || exit 1
# Without a window manager a mapped window is not active until it is given the focus.
xdotool windowfocus --sync "$wid"
timeout -k 5 240 /usr/bin/python3 "$CHECK"
rc=$?
kill -0 "$game" 2>/dev/null || { echo "the game ended during the check: $(tail -5 "$WORK/game.out")" >&2; rc=1; }
exit $rc
'
