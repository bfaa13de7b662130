#!/usr/bin/env bash
# The X server goes away under the running game (it crashed, or the session ended without closing
# its programs): the real program on a private X server of its own, a choice changed with a click,
# then that X server killed. Checks that the game ends by itself and that the choice was saved.
#
# Usage: display-lost.sh PROGRAM
set -euo pipefail
program=$1

for tool in Xvfb xdotool; do
    command -v "$tool" >/dev/null || { echo "display-lost.sh: $tool is not installed (make deps)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-display-lost.XXXXXX")
xvfb=
game=
finish() {
    for pid in $game $xvfb; do kill -9 "$pid" 2>/dev/null || true; done
    for pid in $game $xvfb; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { echo "the private X server did not start" >&2; cat "$work/xvfb.log" >&2; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

mkdir "$work/game"
ln "$program" "$work/game/twindle" 2>/dev/null || cp "$program" "$work/game/twindle"
printf '[Game Settings]\r\nImage=1\r\nLevel=1\r\nStrategy=1\r\nScoring=True\r\nSound=False\r\n' >"$work/game/Twindle.ini"
cd "$work/game"
# No sound server: the game stays silent and keeps off the one the other tests listen to.
QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$work/no-sound-server" HOME="$work" XDG_CONFIG_HOME="$work/config" \
    ./twindle >"$work/out.txt" 2>"$work/err.txt" &
game=$!
cd - >/dev/null

wid=
for _ in $(seq 300); do
    wid=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | head -n1) || true
    [[ -n $wid ]] && break
    sleep 0.1
done
[[ -n $wid ]] || { echo "the game's window never appeared" >&2; cat "$work/err.txt" >&2; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$wid")"
bar=$((HEIGHT - 446)) # the client area is 446 pixels high, under the menu bar
# Sound on: a click on the speaker icon.
xdotool mousemove --window "$wid" 335 $((bar + 29)) click 1
sleep 1

kill -9 "$xvfb"
wait "$xvfb" 2>/dev/null || true
xvfb=
rc=0
for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game" 2>/dev/null; then
    echo "FAIL: the game went on 20 s after its display went away" >&2
    exit 1
fi
wait "$game" || rc=$?
game=
echo "the game ended with code $rc after its display went away; its last messages:"
tail -n 3 "$work/err.txt" | sed 's/^/    /'
if ! grep -q '^Sound=True' "$work/game/Twindle.ini"; then
    echo "FAIL: the choice made in this run was lost:" >&2
    cat "$work/game/Twindle.ini" >&2
    exit 1
fi
if [[ $(grep -c '^\[Game Settings\]' "$work/game/Twindle.ini") != 1 || $(grep -c '=' "$work/game/Twindle.ini") != 6 ]]; then
    echo "FAIL: the settings file is not one section of the five choices and switch scanning:" >&2
    cat "$work/game/Twindle.ini" >&2
    exit 1
fi
echo "the choice made in this run was saved"
