#!/usr/bin/env bash
# The game quit where the desktop runs speech-dispatcher: the real program on a private X server
# with a window manager, and a private speech-dispatcher (tests/speech-server.sh) whose output
# module "speaks" each text for 3 s. Each way to quit (Ctrl+Q, the close box, SIGTERM), once idle
# and once while the voice says "Sound On" (the speaker icon clicked): the game must end within
# LIMIT seconds with code 0. Prints how long each end took.
#
# Usage: quit-with-speech-dispatcher.sh PROGRAM [LIMIT]
set -euo pipefail
program=$1
limit=${2:-5}

here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/window-manager.sh"
. "$here/speech-server.sh"
. "$here/process-end.sh"
. "$here/app/game-on-display.sh"
for tool in xdotool wmctrl; do
    command -v "$tool" >/dev/null || { echo "quit-with-speech-dispatcher.sh: $tool is not installed (make deps)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-speech-quit.XXXXXX")
finish() {
    [[ -n $game_pid ]] && kill -9 "$game_pid" 2>/dev/null || true
    stop_speech_server
    stop_window_manager
    rm -rf "$work"
}
trap finish EXIT

start_window_manager "$work/wm" || exit 1
export DISPLAY=$TWINDLE_WM_DISPLAY
start_speech_server "$work/speech" 3 || exit 1
# The game runs in an English desktop's language, which speech-dispatcher has a voice for.
export LANG=en_US.UTF-8

status=0
for way in quit-key close-box logout; do
    for when in idle speaking; do
        folder=$work/$way-$when
        start_game "$folder" "$program"
        wait_for_game_window || { status=1; kill -9 "$game_pid" 2>/dev/null; game_pid=; continue; }
        xdotool windowactivate --sync "$game_wid" 2>/dev/null || xdotool windowfocus --sync "$game_wid" || true
        # The voice connects just after the first frame.
        sleep 1.5
        if [[ $when == speaking ]]; then
            before=$(grep -c "^Sound On$" "$speech_server_said" || true)
            xdotool mousemove --window "$game_wid" 335 $((game_bar + 29)) click 1
            for _ in $(seq 50); do
                (($(grep -c "^Sound On$" "$speech_server_said" || true) > before)) && break
                sleep 0.1
            done
            if (($(grep -c "^Sound On$" "$speech_server_said" || true) <= before)); then
                echo "FAIL ($way, $when): \"Sound On\" never reached speech-dispatcher" >&2
                status=1
            fi
        fi
        start=$(end_clock)
        case $way in
        quit-key) xdotool key ctrl+q ;;
        close-box) wmctrl -i -c "$game_wid" ;;
        logout) kill -TERM "$game_pid" ;;
        esac
        ended=1
        wait_for_end "$game_pid" $((limit + 10)) "$start" || ended=0
        game_pid=
        ((ended)) || echo "FAIL ($way, $when): the game had not ended $((limit + 10)) s after the request" >&2
        rc=$end_code took=$end_took
        echo "$way, $when: ended $took s after the request, code $rc"
        if awk -v t="$took" -v l="$limit" 'BEGIN { exit !(t > l) }'; then
            echo "FAIL ($way, $when): the end took longer than $limit s" >&2
            status=1
        fi
        if ((rc != 0)); then
            echo "FAIL ($way, $when): the game ended with code $rc: $(tail -n 3 "$folder/err.txt")" >&2
            status=1
        fi
    done
done
exit $status
