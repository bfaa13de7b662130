#!/usr/bin/env bash
# Starts, plays and quits the game RUNS times under a PulseAudio server, JOBS at a time, each run in
# a folder of its own so that its Twindle.ini lands there, and fails when any run does not end
# cleanly: an exit code other than 0, an abort, a hang, or no settings written at the quit.
# Every fourth run ends by the desktop's request (a SIGTERM, as at logout) instead of Quit Playing.
# Uses the server of the environment when it answers (tests/run-tests.sh starts one for the whole
# suite), otherwise starts a private one with a null sink and stops it afterwards.
#
# The real twindle executable reads no command line and cannot be quit from outside on the
# offscreen platform without a signal, which is no clean quit; the driver runs its start-up and
# close sequence instead.
#
# Usage: clean-exits.sh DRIVER [RUNS] [JOBS] [extra driver argument]
#
# PulseAudio's listening socket holds at most six connections it has not yet accepted; a seventh
# is refused at once, and the game then stays silent for the whole run. A server kept busy by the
# other runs (a sanitizer build on a loaded machine) can fall that far behind, so no more than
# five runs ever start at once: every refusal seen then is a real one.
set -euo pipefail
driver=$1
runs=${2:-200}
jobs=${3:-4}
extra=${4:-}
max_jobs=5
if ((jobs > max_jobs)); then jobs=$max_jobs; fi

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-clean-exits.XXXXXX")
. "$(cd "$(dirname "$0")/.." && pwd)/sound-server.sh"
finish() {
    stop_sound_server
    rm -rf "$work"
}
trap finish EXIT

if ! pactl info >/dev/null 2>&1; then
    start_sound_server "$work/sound-server" test_sink || { echo "clean-exits.sh: no sound server answers and none could be started" >&2; exit 1; }
    echo "started a private sound server (pid $sound_server_pid)"
fi
echo "sound server: $(pactl info | sed -n 's/^Server Name: //p'), default sink $(pactl get-default-sink)"

# Offscreen, the game needs no session bus: it gets none, and never the desktop's.
export QT_QPA_PLATFORM=offscreen DBUS_SESSION_BUS_ADDRESS=disabled:
run_one() {
    local i=$1 dir=$work/run-$1
    mkdir -p "$dir"
    # A copy of its own, so that the settings file is written beside it.
    ln "$driver" "$dir/twindle" 2>/dev/null || cp "$driver" "$dir/twindle"
    local rc=0
    (cd "$dir" && timeout -k 5 60 ./twindle "$i" $extra >out.txt 2>err.txt) || rc=$?
    # Where the copy could not be a link, two hundred copies of a sanitizer build would fill the disk.
    rm -f "$dir/twindle"
    echo "$rc" >"$dir/rc"
}
export -f run_one
export work driver extra

seq 1 "$runs" | xargs -P "$jobs" -I{} bash -c 'run_one {}'

failed=0
for i in $(seq 1 "$runs"); do
    dir=$work/run-$i
    rc=$(cat "$dir/rc")
    why=
    if [[ $rc == 124 || $rc == 137 ]]; then why="hung and was stopped"
    elif [[ $rc == 3 ]]; then why="found no audio output: no sound server was reached"
    elif [[ $rc != 0 ]]; then why="exited with $rc$( ((rc > 128)) && echo " (signal $((rc - 128)))")"
    elif ! grep -q "quitting" "$dir/out.txt"; then why="ended before it quit"
    elif ! grep -q "^\[Game Settings\]" "$dir/Twindle.ini" 2>/dev/null; then why="quit without writing its settings"
    elif grep -qiE "assertion|aborted" "$dir/err.txt"; then why="reported an assertion"
    fi
    if [[ -n $why ]]; then
        failed=$((failed + 1))
        echo "run $i (start, play, quit) $why; its last messages:"
        tail -n 5 "$dir/err.txt" | sed 's/^/    /'
    fi
done
echo "$((runs - failed)) of $runs runs started, played with sound, quit and ended cleanly"
[[ $failed == 0 ]]
