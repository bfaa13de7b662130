#!/usr/bin/env bash
# The sound server ends under the running game and comes back on the same socket: once it is back,
# every tile is heard again. Runs a private server of its own (own runtime folder), never the one
# the other tests share, because it kills and restarts it: a player turns up a tile every 400 ms,
# the server is killed with kill -9 and kept away long enough for the game's tries to fail, then
# started again, and what its null sink plays is recorded and measured.
#
# Usage: sound-returns.sh PLAYER   (tests/services/sound_loop_child)
set -euo pipefail
player=$1
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/sound-server.sh"
for tool in parecord sox; do
    command -v "$tool" >/dev/null || { echo "sound-returns.sh: $tool is not installed (make deps)" >&2; exit 1; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-sound-returns.XXXXXX")
child=
recorder=
finish() {
    for pid in $recorder $child; do kill -9 "$pid" 2>/dev/null || true; done
    stop_sound_server
    rm -rf "$work"
}
trap finish EXIT

start_sound_server "$work/server" return_sink || exit 1
"$player" 22 >"$work/out.txt" 2>"$work/err.txt" &
child=$!
sleep 2
kill -9 "$sound_server_pid"
sound_server_pid=
# Away for longer than the sound library's own try to reconnect, with tiles turned up meanwhile.
sleep 6
start_sound_server "$work/server" return_sink || exit 1
parecord --raw -d return_sink.monitor --rate=11025 --channels=1 --format=s16le "$work/heard.raw" &
recorder=$!
sleep 6
kill "$recorder"
wait "$recorder" 2>/dev/null || true
recorder=
kill -0 "$child" 2>/dev/null || { echo "FAIL: the player ended early" >&2; cat "$work/err.txt" >&2; exit 1; }

peak=$(sox -t raw -r 11025 -e signed -b 16 -c 1 "$work/heard.raw" -n stat 2>&1 | sed -n 's/^Maximum amplitude: *//p')
echo "loudest sample after the sound server came back: ${peak:-none} (full scale 1)"
if [[ -z $peak ]] || awk -v p="$peak" 'BEGIN { exit !(p < 0.1) }'; then
    echo "FAIL: no tile was heard after the sound server came back" >&2
    tail -n 5 "$work/err.txt" >&2
    exit 1
fi
