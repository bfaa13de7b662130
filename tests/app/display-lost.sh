#!/usr/bin/env bash
# The X server goes away under the running game (it crashed, or the session ended without closing
# its programs): the real program on a private X server of its own, playing on a private sound
# server, the sound switched on with a click, then that X server killed. In turn, the display goes
# idle, just after a tile has sounded, or inside the pause before a pair is judged (the slowest
# speed, two tiles turned). Checks each time that the game ends by itself with code 1, that the
# choice was saved, and that no lock file or unfinished save is left beside the settings.
#
# Usage: display-lost.sh PROGRAM [RUNS]
set -euo pipefail
program=$1
runs=${2:-1}

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/window-manager.sh"
. "$here/sound-server.sh"
. "$here/app/game-on-display.sh"
command -v xdotool >/dev/null || { echo "display-lost.sh: xdotool is not installed (make deps)" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-display-lost.XXXXXX")
finish() {
    stop_game_on_display KILL
    stop_sound_server
    rm -rf "$work"
}
trap finish EXIT
start_sound_server "$work/sound" display_lost_sink || exit 1
game_sound_server=$PULSE_SERVER

modes=(idle tile pause)
failures=0
for ((run = 1; run <= runs; run++)); do
    mode=${modes[$(((run - 1) % ${#modes[@]}))]}
    folder=$work/run$run
    start_game_on_display "$folder" "$program" || exit 1
    game=$game_pid
    at() { echo mousemove --window "$game_wid" "$1" $((game_bar + $2)); }
    # Sound on: a click on the speaker icon; the sound module is loaded a moment after start.
    xdotool $(at 335 29) click 1
    sleep 0.5
    tile() { at $((131 + 71 * ($1 % 4) + 36)) $((173 + 71 * ($1 / 4) + 36)); }
    case $mode in
    idle) ;;
    tile) xdotool $(tile 0) click 1 sleep 0.2 ;;
    pause)
        # The speed bar's left arrow until the slowest speed, then a pair: the pause is 1.9 s.
        xdotool $(at 307 438) click --repeat 18 --delay 40 1
        sleep 0.3
        xdotool $(tile 0) click 1 sleep 0.1 $(tile 1) click 1 sleep 0.4
        ;;
    esac

    kill -9 "$wm_xvfb_pid"
    wait "$wm_xvfb_pid" 2>/dev/null || true
    rc=0
    for _ in $(seq 200); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$game" 2>/dev/null; then
        echo "FAIL (run $run, $mode): the game went on 20 s after its display went away" >&2
        exit 1
    fi
    wait "$game" || rc=$?
    game_pid=
    stop_window_manager
    problems=()
    ((rc == 1)) || problems+=("it ended with code $rc instead of 1$( ((rc > 128)) && echo " (signal $((rc - 128)))")")
    grep -q '^Sound=True' "$folder/game/Twindle.ini" || problems+=("the choice made in this run was lost")
    if [[ $(grep -c '^\[Game Settings\]' "$folder/game/Twindle.ini") != 1 || $(grep -c '=' "$folder/game/Twindle.ini") != 6 ]]; then
        problems+=("the settings file is not one section of the five choices and switch scanning")
    fi
    # The record of games beside the settings, its log kept by a program that ended at once.
    left=$(cd "$folder/game" && ls -A | grep -v -x -e twindle -e Twindle.ini -e 'progress\.sqlite\(-wal\|-shm\)\?' || true)
    [[ -z $left ]] || problems+=("left beside the settings: $(echo $left)")
    if ((${#problems[@]})); then
        failures=$((failures + 1))
        echo "FAIL (run $run, display lost $mode):" >&2
        printf '    %s\n' "${problems[@]}" >&2
        cat "$folder/game/Twindle.ini" >&2
        tail -n 5 "$folder/err.txt" | sed 's/^/    /' >&2
    else
        echo "run $run (display lost $mode): ended with code 1, the choice saved, nothing left beside it"
    fi
done
echo "$((runs - failures)) of $runs runs ended cleanly after the display went away"
((failures == 0))
