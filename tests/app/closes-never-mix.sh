#!/usr/bin/env bash
# Copies of the real game closing at the same instant from one folder, and closes cut off by
# kill -9 in the middle: the settings file must hold exactly one run's choices, or the file as
# it was, and nothing may be left beside it once a later close has saved.
# Each copy reads the file at its start; the file is then changed under it, so that every key of
# every run differs from every other and a mixed file shows.
#
# Usage: closes-never-mix.sh PROGRAM [CONCURRENT-TRIALS] [KILLED-TRIALS]
set -euo pipefail
program=$1
concurrent=${2:-10}
killed=${3:-30}

work=$(mktemp -d "${TMPDIR:-/tmp}/twindle-closes.XXXXXX")
running=()
finish() {
    for pid in "${running[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap finish EXIT

ln "$program" "$work/twindle" 2>/dev/null || cp "$program" "$work/twindle"
ini=$work/Twindle.ini
first='Image=1 Level=1 Strategy=1 Scoring=True Sound=True Scanning=False'
second='Image=3 Level=2 Strategy=2 Scoring=False Sound=False Scanning=True'
under='Image=4 Level=3 Strategy=7 Scoring=0 Sound=0' # what the file holds when the copies close
put() { { printf '[Game Settings]\r\n'; printf '%s\r\n' $1; } >"$ini"; }
# A file that is gone is a lost file: say what the folder holds instead, and what the copies printed.
values() {
    if [[ ! -f $ini ]]; then
        echo "the settings file is gone; the folder holds:" >&2
        ls -la "$work" >&2
        cat "$work/err.txt" >&2 2>/dev/null || true
        echo "(no file)"
        return 0
    fi
    tr -d '\r' <"$ini" | grep '=' | tr '\n' ' ' | sed 's/ $//'
}

# Starts a copy in the folder and waits until it listens for the desktop's requests: by then it
# has read the file.
start() {
    (cd "$work" && exec env QT_QPA_PLATFORM=offscreen PULSE_SERVER="unix:$work/no-sound-server" HOME="$work" \
        XDG_CONFIG_HOME="$work/config" DBUS_SESSION_BUS_ADDRESS=disabled: ./twindle >/dev/null 2>>"$work/err.txt") &
    started=$!
    running+=("$started")
    # Until it has become the game, the process is this script's forked shell, which shows SIGTERM
    # as caught (its EXIT trap catches it): a request sent then ends that shell and its clean-up.
    for _ in $(seq 600); do
        local mask
        mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$started/status" 2>/dev/null || true)
        [[ $(cat "/proc/$started/comm" 2>/dev/null) == twindle && -n $mask ]] && (((0x$mask >> 14) & 1)) && return 0
        sleep 0.05
    done
    echo "a copy of the game never started" >&2
    exit 1
}

mixed=0
for ((t = 1; t <= concurrent; t++)); do
    put "$first"
    start
    a=$started
    put "$second"
    start
    b=$started
    put "$under"
    kill -TERM "$a" "$b"
    wait "$a" "$b" || true
    running=()
    got=$(values)
    if [[ $got != "$first" && $got != "$second" && $got != "$under" ]]; then
        mixed=$((mixed + 1))
        echo "two copies closing together left a mixed file: $got"
    fi
done
echo "mixed files after two copies closed together: $mixed of $concurrent"

cut=0
for ((t = 1; t <= killed; t++)); do
    put "$first"
    start
    a=$started
    put "$under"
    kill -TERM "$a"
    sleep "0.00$((t % 6))"
    kill -9 "$a" 2>/dev/null || true
    wait "$a" || true
    running=()
    got=$(values)
    if [[ $got != "$first" && $got != "$under" ]]; then
        cut=$((cut + 1))
        echo "a close cut off by kill -9 left a mixed file: $got"
    fi
done
echo "mixed files after a close cut off by kill -9: $cut of $killed"

# One more close, a clean one: whatever the cut-off closes left beside the file is gone after it.
put "$first"
start
kill -TERM "$started"
wait "$started" || true
running=()
# Qt's own lock files (Twindle.ini.lock and the .rmlock of a takeover) hold no settings, and a
# save that finds one whose process is gone takes it over; only a kill in the middle of removing
# the second one leaves a third. The record of games lives beside the settings of a copy in its own
# folder, with SQLite's write-ahead log and shared-memory files, and in the data folder (.local under
# this home) once a save that could not be made here has put the settings in the configuration folder.
left=$(cd "$work" && ls -A | grep -v -x -e twindle -e Twindle.ini -e err.txt -e config -e 'Twindle\.ini\.lock\(\.rmlock\)*' \
    -e 'progress\.sqlite\(-wal\|-shm\)\?' -e .local || true)
[[ -z $left ]] || echo "left beside the settings after a clean close: $left"
[[ $mixed == 0 && $cut == 0 && -z $left ]]
