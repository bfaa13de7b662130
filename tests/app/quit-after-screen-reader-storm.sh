#!/usr/bin/env bash
# A screen reader drives the game hard, then the player quits: the real program on a private
# accessibility bus (a private D-Bus session, the AT-SPI bus launcher, a private Xvfb), Patterns,
# Level Two, sound on, a storm of actions over the bus with Ctrl+Q typed in the middle of it
# (screen-reader-storm.py). Checks in each of RUNS runs that the game ended within a second of
# Ctrl+Q and that it saved the settings.
#   quit-after-screen-reader-storm.sh PROGRAM [RUNS] [ACTIONS]
set -euo pipefail
program=$1
runs=${2:-20}
actions=${3:-400}
here=$(cd "$(dirname "$0")" && pwd)
fail() { echo "quit-after-screen-reader-storm.sh: $*" >&2; exit 1; }
for tool in dbus-run-session Xvfb xdotool /usr/libexec/at-spi-bus-launcher /usr/bin/python3; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps)"
done
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || fail "python3-pyatspi is not installed (make deps)"

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-storm.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/runtime"
chmod 700 "$work/runtime"
export HOME=$work/home XDG_RUNTIME_DIR=$work/runtime XDG_CONFIG_HOME=$work/home/.config
export WORK=$work HERE=$here PROGRAM=$program RUNS=$runs ACTIONS=$actions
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
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$WORK/bus.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
    sleep 0.1
done
failures=0
for run in $(seq "$RUNS"); do
    game_dir=$WORK/run$run
    mkdir -p "$game_dir"
    ln "$PROGRAM" "$game_dir/twindle" 2>/dev/null || cp "$PROGRAM" "$game_dir/twindle"
    # Patterns, Level Two, sound on; no switch scanning line yet, which the save at close adds.
    printf "[Game Settings]\r\nImage=3\r\nLevel=2\r\nStrategy=1\r\nScoring=True\r\nSound=True\r\n" >"$game_dir/Twindle.ini"
    (cd "$game_dir" && PULSE_SERVER=unix:$game_dir/no-sound-server QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        QT_QPA_PLATFORM=xcb exec ./twindle >"$game_dir/game.out" 2>&1) &
    game=$!
    wid=
    for _ in $(seq 300); do
        wid=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n1) && [[ -n $wid ]] && break
        kill -0 "$game" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -z $wid ]]; then
        echo "FAIL (run $run): the game showed no window: $(tail -5 "$game_dir/game.out")" >&2
        kill -9 "$game" 2>/dev/null; wait "$game" 2>/dev/null
        failures=$((failures + 1)); continue
    fi
    xdotool windowfocus --sync "$wid"
    problems=()
    ended=1
    out=$(timeout -k 5 120 /usr/bin/python3 "$HERE/screen-reader-storm.py" "$game" "$wid" "$ACTIONS" 1.0 "$run" 2>&1) || {
        problems+=("$out")
        ended=0
    }
    # An ended game the shell has not yet waited for still answers kill -0: only one that did not end is asked again.
    if ((!ended)) && kill -0 "$game" 2>/dev/null; then
        kill -TERM "$game" 2>/dev/null
        for _ in $(seq 20); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
        if kill -0 "$game" 2>/dev/null; then
            kill -9 "$game" 2>/dev/null
            problems+=("nor did SIGTERM end it 2 s later: only kill -9 did")
        else
            problems+=("SIGTERM ended it")
        fi
    fi
    wait "$game" 2>/dev/null
    grep -q "^Scanning=" "$game_dir/Twindle.ini" || problems+=("the settings were not saved")
    if ((${#problems[@]})); then
        failures=$((failures + 1))
        echo "FAIL (run $run):" >&2
        printf "    %s\n" "${problems[@]}" >&2
    else
        echo "run $run: $out"
    fi
done
echo "$((RUNS - failures)) of $RUNS quits after a storm of $ACTIONS actions ended within a second with the settings saved"
((failures == 0))
'
