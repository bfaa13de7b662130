#!/usr/bin/env bash
# The desktop's speech-dispatcher under the running game: a private server (tests/speech-server.sh)
# and the real speech service (tests/services/speech_child), without sound. Checks that
#   - a socket file left behind by a server that has ended, with no server, gives the game's own
#     voice and starts no speech-dispatcher;
#   - the server stopped, a text said, the server started again, a text said: no crash, one line
#     saying the server went away, and the text after the return reaches the server;
#   - the server restarted while it speaks: the next text reaches the new server;
#   - the speaking game then ends within 3 s.
#
# Usage: speech-server-returns.sh CHILD   (tests/services/speech_child)
set -euo pipefail
child_program=$1
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/speech-server.sh"
. "$here/process-end.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-speech-returns.XXXXXX")
child=
finish() {
    exec 3>&- 2>/dev/null || true
    [[ -n $child ]] && kill -9 "$child" 2>/dev/null || true
    stop_speech_server
    rm -rf "$work"
}
trap finish EXIT
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

# The child plays on no sound server, logs the voice's lines, reads its commands from a fifo, and
# runs in an English desktop's language, which speech-dispatcher has a voice for.
export PULSE_SERVER=unix:$work/no-sound-server QT_LOGGING_RULES="twindle.speech.info=true"
start_child() {
    rm -f "$work/in"
    mkfifo "$work/in"
    LANG=en_US.UTF-8 "$child_program" <"$work/in" >"$work/$1.out" 2>"$work/$1.err" &
    child=$!
    exec 3>"$work/in"
}
tell() { printf '%s\n' "$1" >&3; }
# Waits up to 5 s for a line in the file of texts the server received.
heard() {
    for _ in $(seq 50); do grep -qxF "$1" "$speech_server_said" 2>/dev/null && return 0; sleep 0.1; done
    return 1
}
socket_answers() {
    /usr/bin/python3 -c 'import socket, sys
s = socket.socket(socket.AF_UNIX)
try:
    s.connect(sys.argv[1])
except OSError:
    sys.exit(1)' "$1"
}

# A socket file left behind, no server.
stale=$work/stale/speechd.sock
mkdir -p "$work/stale"
/usr/bin/python3 -c 'import socket, sys
socket.socket(socket.AF_UNIX).bind(sys.argv[1])' "$stale"
SPEECHD_ADDRESS=unix_socket:$stale start_child stale
tell "say Level Two"
sleep 2
tell end
wait "$child" || fail "with a socket left behind the game ended with code $?: $(tail -n 3 "$work/stale.err")"
child=
exec 3>&-
grep -q "speaks with the game's own voice" "$work/stale.err" ||
    fail "with a socket left behind the game did not use its own voice: $(cat "$work/stale.err")"
if socket_answers "$stale" || pgrep -f -- "$stale" >/dev/null; then
    fail "with a socket left behind the game started a speech-dispatcher"
fi

# Stopped, a text, started again, a text.
start_speech_server "$work/server" 2 || exit 1
start_child returns
tell "say first text"
heard "first text" || fail "the first text never reached speech-dispatcher: $(tail -n 3 "$work/returns.err")"
stop_speech_server
tell "say while the server is away"
sleep 1
start_speech_server "$work/server" 2 || exit 1
tell "say back again"
heard "back again" || fail "the text after speech-dispatcher came back never reached it"
kill -0 "$child" 2>/dev/null || fail "the game ended when speech-dispatcher went away: $(tail -n 5 "$work/returns.err")"
lost=$(grep -c "stopped answering" "$work/returns.err" || true)
((lost == 1)) || fail "the server's going away was logged $lost times instead of once: $(cat "$work/returns.err")"

# Restarted while it speaks.
tell "say a long text being spoken"
heard "a long text being spoken" || fail "the long text never reached speech-dispatcher"
stop_speech_server
start_speech_server "$work/server" 2 || exit 1
tell "say after a quick restart"
heard "after a quick restart" || fail "the text after a quick restart never reached speech-dispatcher"

# The end while speaking.
tell "say the last words"
heard "the last words" || fail "the last words never reached speech-dispatcher"
start=$(end_clock)
tell end
ended=1
wait_for_end "$child" 10 "$start" || ended=0
child=
((ended)) || fail "the game had not ended 10 s after it was told to end"
rc=$end_code took=$end_took
echo "ended ${took} s after it was told to, while speech-dispatcher spoke, code $rc"
((rc == 0)) || fail "the game ended with code $rc: $(tail -n 3 "$work/returns.err")"
awk -v t="$took" 'BEGIN { exit !(t > 3) }' && fail "the end took longer than 3 s"
exit $status
