#!/usr/bin/env bash
# A set file opened from the file manager while the game runs goes to the running game: the real
# program on a private X display with openbox and a private session bus of this test's own, its
# window minimised, then a second start given a .twindle file. Checks that the second start ends
# by itself at once without a window of its own, that the running game imported the set (one set
# in its folder, not two) and raised its window again; and that a second start without a running
# game (the bus has no game on it) opens its own window and imports the set itself.
#
# Usage: opened-file-goes-to-running-game.sh PROGRAM SET-FILE
set -euo pipefail
program=$1
set_file=$2

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/window-manager.sh"
. "$here/session-bus.sh"
. "$here/app/game-on-display.sh"
command -v xdotool >/dev/null || { echo "opened-file-goes-to-running-game.sh: xdotool is not installed (make deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-open-file.XXXXXX")
second=
finish() {
    [[ -n $second ]] && kill -9 "$second" 2>/dev/null || true
    stop_game_on_display KILL
    stop_session_bus
    rm -rf "$work"
}
trap finish EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
start_session_bus "$work/bus" || exit 1

sets_in() { find "$1/.local/share/twindle/sets" -mindepth 1 -maxdepth 1 -type d 2>/dev/null | wc -l; }
wait_for_sets() {
    local folder=$1 want=$2
    for _ in $(seq 100); do [[ $(sets_in "$folder") -ge $want ]] && return 0; sleep 0.1; done
    return 1
}

folder=$work/first
start_game_on_display "$folder" "$program" || exit 1
first=$game_pid
first_wid=$game_wid
cp "$set_file" "$work/granny.twindle"
# The running game takes the name once its first frame is drawn.
sleep 1
xdotool windowminimize --sync "$first_wid" || fail "the game's window could not be minimised"

# The second start, as the file manager makes it: the same session, the file as its argument.
(cd "$folder/game" && exec env QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$folder/no-sound-server" \
    DBUS_SESSION_BUS_ADDRESS="$TWINDLE_SESSION_BUS" HOME="$folder" XDG_CONFIG_HOME="$folder/config" \
    ./twindle "$work/granny.twindle" >"$work/second-out.txt" 2>"$work/second-err.txt") &
second=$!
ended=
for _ in $(seq 100); do
    if ! kill -0 "$second" 2>/dev/null; then ended=1; break; fi
    [[ -z $(xdotool search --onlyvisible --pid "$second" 2>/dev/null) ]] || fail "the second start opened a window of its own"
    sleep 0.1
done
[[ -n $ended ]] || fail "the second start did not end within 10 s: $(cat "$work/second-err.txt")"
rc=0
wait "$second" || rc=$?
second=
[[ $rc == 0 ]] || fail "the second start ended with code $rc: $(cat "$work/second-err.txt")"

wait_for_sets "$folder" 1 || fail "the running game did not import the set handed to it: $(cat "$folder/err.txt")"
sleep 0.5
[[ $(sets_in "$folder") == 1 ]] || fail "the set was imported $(sets_in "$folder") times"
for _ in $(seq 50); do
    xwininfo -id "$first_wid" | grep -q 'Map State: IsViewable' && break
    sleep 0.1
done
xwininfo -id "$first_wid" | grep -q 'Map State: IsViewable' || fail "the running game's window was not raised again"
kill -0 "$first" 2>/dev/null || fail "the running game ended"
stop_game_on_display

# Without a game on the bus, a start given the file opens its own window and imports it.
folder=$work/alone
start_window_manager "$folder/wm" || exit 1
export DISPLAY=$TWINDLE_WM_DISPLAY
mkdir -p "$folder/game"
cp "$program" "$folder/game/twindle"
(cd "$folder/game" && exec env QT_QPA_PLATFORM=xcb PULSE_SERVER="unix:$folder/no-sound-server" \
    DBUS_SESSION_BUS_ADDRESS="$TWINDLE_SESSION_BUS" HOME="$folder" XDG_CONFIG_HOME="$folder/config" \
    ./twindle "$work/granny.twindle" >"$folder/out.txt" 2>"$folder/err.txt") &
game_pid=$!
game_folder=$folder
wait_for_game_window || fail "a start with no game running opened no window"
wait_for_sets "$folder" 1 || fail "a start with no game running did not import the set: $(cat "$folder/err.txt")"
echo "PASS"
