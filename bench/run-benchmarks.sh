#!/usr/bin/env bash
# Runs every benchmark of a build folder made with -DTWINDLE_BENCH=ON and writes docs/performance.md.
# Starts its own Xvfb and its own PulseAudio server (a null sink), each with temporary folders, and
# stops them afterwards. Start-up runs alternate with the floor program, so that both see the same
# machine; every figure is a median, beside its goal and its floor from this same run.
#   bench/run-benchmarks.sh [BUILD-FOLDER] [OUTPUT]     (defaults: build-bench, docs/performance.md)
# STARTUP_RUNS, LATENCY_TRIALS, RECORD_TRIALS, ACTION_ROUNDS and SETS_ROUNDS change the number of samples.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
build=$(cd "${1:-$root/build-bench}" && pwd)
output=${2:-$root/docs/performance.md}
bin=$build/bench
startup_runs=${STARTUP_RUNS:-30}
latency_trials=${LATENCY_TRIALS:-20}
action_rounds=${ACTION_ROUNDS:-5}
sets_rounds=${SETS_ROUNDS:-5}
record_trials=${RECORD_TRIALS:-10}

fail() { echo "run-benchmarks.sh: $*" >&2; exit 1; }
for tool in pulseaudio pactl parecord Xvfb dbus-run-session dbus-send /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null || fail "$tool is not installed (make deps)"
done
for prog in bench_floor bench_startup bench_launch bench_actions bench_timing bench_latency bench_record bench_sets bench_ownsets bench_progress bench_school bench_printing; do
    [[ -x $bin/$prog ]] || fail "$bin/$prog is missing: build with -DTWINDLE_BENCH=ON"
done

scratch=$(mktemp -d)
server=$(mktemp -d)
xvfb_dir=$(mktemp -d)
xvfb_pid=
. "$root/tests/sound-server.sh"
. "$root/tests/desktop-environment.sh"

stop_servers() {
    stop_sound_server
    if [[ -n $xvfb_pid ]] && kill -0 "$xvfb_pid" 2>/dev/null; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    rm -rf "$scratch" "$server" "$xvfb_dir"
}
trap stop_servers EXIT

# Only this script's servers and folders: no session bus but the one the accessibility runs start
# (without one, libdbus would start a bus through the X display for every run).
clear_desktop_environment
export DBUS_SESSION_BUS_ADDRESS=disabled:

# The private sound server: its own runtime folder and home, a null sink as the default output.
start_sound_server "$server" bench_sink || fail "no private sound server"

# A private X server on a free display.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$xvfb_dir/display" 2>"$xvfb_dir/log" &
xvfb_pid=$!
for _ in $(seq 50); do [[ -s $xvfb_dir/display ]] && break; sleep 0.1; done
[[ -s $xvfb_dir/display ]] || fail "Xvfb did not start: $(cat "$xvfb_dir/log")"
display=:$(head -n1 "$xvfb_dir/display")

export QT_LOGGING_RULES="*.debug=false;qt.qpa.*=false"
settings=$HOME/Twindle.ini

startup() { # PLATFORM DISPLAY
    rm -f "$settings"
    QT_QPA_PLATFORM=$1 DISPLAY=$2 "$bin/bench_launch" "$startup_runs" \
        floor "$bin/bench_floor" -- game "$bin/bench_startup" "$settings" 2>"$scratch/launch.err" ||
        fail "start-up runs failed: $(tail -5 "$scratch/launch.err")"
}
field() { sed -n "s/^$1 .*$2=\([0-9.]*\).*/\1/p" <<<"$3"; }

echo "Start-up, offscreen ($startup_runs runs each)..." >&2
startup_offscreen=$(startup offscreen "")
echo "Start-up, Xvfb ($startup_runs runs each)..." >&2
startup_xvfb=$(startup xcb "$display")

# With a screen reader's accessibility bus up: the game and the floor as they start for everyone
# (Qt joins the bus only when asked) and with QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1, when Qt joins it
# and the game's controls answer a screen reader, all four alternating in one private D-Bus session.
echo "Start-up, Xvfb with an accessibility bus ($startup_runs runs each)..." >&2
startup_access=$(rm -f "$settings"; QT_QPA_PLATFORM=xcb DISPLAY=$display BIN=$bin RUNS=$startup_runs SETTINGS=$settings \
    dbus-run-session -- bash -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    bus=$!
    for _ in $(seq 100); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.1
    done
    on=QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
    "$BIN/bench_launch" "$RUNS" floor "$BIN/bench_floor" -- floor_on "$on" "$BIN/bench_floor" \
        -- game "$BIN/bench_startup" "$SETTINGS" -- game_on "$on" "$BIN/bench_startup" "$SETTINGS"
    rc=$?
    kill $bus 2>/dev/null; wait $bus 2>/dev/null
    exit $rc' 2>"$scratch/access.err") || fail "start-up runs with an accessibility bus failed: $(tail -5 "$scratch/access.err")"

startup_rows() { # LABEL RESULT
    local f g fr gr
    f=$(field floor median_ms "$2"); g=$(field game median_ms "$2")
    fr=$(field floor median_rss_mb "$2"); gr=$(field game median_rss_mb "$2")
    awk -v l="$1" -v f="$f" -v g="$g" -v fw="$(field floor worst_ms "$2")" -v gw="$(field game worst_ms "$2")" \
        -v fr="$fr" -v gr="$gr" 'BEGIN {
        r = g / f
        printf "| Start-up, %s: exec → first painted in-play frame → exit | %.1f ms (worst %.1f) | %.2f × floor | ≤ 1.1 × floor | %.1f ms (worst %.1f) | %s |\n", l, g, gw, r, f, fw, (r <= 1.1 ? "met" : "**not met**")
        printf "| Peak RSS, %s | %.1f MB | floor + %.1f MB | ≤ floor + 12 MB | %.1f MB | %s |\n", l, gr, gr - fr, fr, (gr - fr <= 12 ? "met" : "**not met**")
    }'
}

access_rows() { # RESULT
    awk -v f="$(field floor median_ms "$1")" -v fo="$(field floor_on median_ms "$1")" \
        -v g="$(field game median_ms "$1")" -v go="$(field game_on median_ms "$1")" \
        -v fr="$(field floor median_rss_mb "$1")" -v fro="$(field floor_on median_rss_mb "$1")" \
        -v gr="$(field game median_rss_mb "$1")" -v gro="$(field game_on median_rss_mb "$1")" 'BEGIN {
        printf "| Start-up, Xvfb, bus up, accessibility not asked for | %.1f ms | %.2f × floor | ≤ 1.1 × floor | %.1f ms | %s |\n", g, g / f, f, (g / f <= 1.1 ? "met" : "**not met**")
        printf "| Start-up, Xvfb, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 | %.1f ms | %.2f × floor with it on (%.2f × floor without) | none set | %.1f ms (with it on) | measured |\n", go, go / fo, go / f, fo
        printf "| Peak RSS, bus up, accessibility not asked for | %.1f MB | floor + %.1f MB | ≤ floor + 12 MB | %.1f MB | %s |\n", gr, gr - fr, fr, (gr - fr <= 12 ? "met" : "**not met**")
        printf "| Peak RSS, QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 | %.1f MB | floor with it on + %.1f MB | none set | %.1f MB (with it on) | measured |\n", gro, gro - fro, fro
    }'
}

echo "Player actions ($action_rounds rounds)..." >&2
"$bin/bench_actions" --rounds="$action_rounds" --table="$scratch/actions.md" >"$scratch/actions.log" 2>&1 ||
    fail "bench_actions failed: $(tail -5 "$scratch/actions.log")"
echo "Timing..." >&2
"$bin/bench_timing" "$scratch/timing.md" 2>"$scratch/timing.log" ||
    fail "bench_timing failed: $(tail -5 "$scratch/timing.log")"
echo "Sound latency ($latency_trials trials each)..." >&2
"$bin/bench_latency" "$latency_trials" "$scratch/latency.md" 2>"$scratch/latency.log" ||
    fail "bench_latency failed: $(tail -5 "$scratch/latency.log")"
echo "Recording a sound card ($record_trials trials each)..." >&2
QT_QPA_PLATFORM=offscreen "$bin/bench_record" "$record_trials" "$scratch/record.md" 2>"$scratch/record.log" ||
    fail "bench_record failed: $(tail -5 "$scratch/record.log")"
echo "Own sets ($sets_rounds rounds)..." >&2
"$bin/bench_sets" "$sets_rounds" "$scratch/sets.md" 2>"$scratch/sets.log" ||
    fail "bench_sets failed: $(tail -5 "$scratch/sets.log")"

echo "Own sets in the game ($sets_rounds rounds)..." >&2
"$bin/bench_ownsets" "$sets_rounds" "$scratch/ownsets.md" 2>"$scratch/ownsets.log" ||
    fail "bench_ownsets failed: $(tail -5 "$scratch/ownsets.log")"
# Start-up with twenty own sets installed against none, alternating: the sets are listed, not loaded.
mkdir -p "$scratch/nosets" "$scratch/twentysets"
"$bin/bench_ownsets" install "$scratch/twentysets" 20 2>"$scratch/install.log" ||
    fail "installing twenty sets failed: $(tail -5 "$scratch/install.log")"
# ...and with one of them chosen at the last close, which is read, checked and dealt apart from the
# window once its first frame is up, so that the first frame never waits for it.
chosen_settings=$scratch/chosen.ini
printf '[Game Settings]\r\nOwnSet=set0\r\n' >"$chosen_settings"
echo "Start-up with twenty own sets, offscreen ($startup_runs runs each)..." >&2
startup_sets=$(rm -f "$settings"; QT_QPA_PLATFORM=offscreen "$bin/bench_launch" "$startup_runs" \
    none XDG_DATA_HOME="$scratch/nosets" "$bin/bench_startup" "$settings" -- \
    twenty XDG_DATA_HOME="$scratch/twentysets" "$bin/bench_startup" "$settings" -- \
    chosen XDG_DATA_HOME="$scratch/twentysets" "$bin/bench_startup" "$chosen_settings" 2>"$scratch/launch-sets.err") ||
    fail "start-up runs with own sets failed: $(tail -5 "$scratch/launch-sets.err")"
# Start-up with twenty school sets in a data folder of the desktop's against none, alternating, and
# with one of them chosen at the last close: the school's sets too are listed when the menu opens.
mkdir -p "$scratch/noschool"
"$bin/bench_ownsets" install "$scratch/school" 20 2>"$scratch/install-school.log" ||
    fail "installing twenty school sets failed: $(tail -5 "$scratch/install-school.log")"
school_settings=$scratch/school.ini
printf '[Game Settings]\r\nSchoolSet=set0\r\n' >"$school_settings"
echo "Start-up with twenty school sets, offscreen ($startup_runs runs each)..." >&2
startup_school_sets=$(rm -f "$settings"; QT_QPA_PLATFORM=offscreen "$bin/bench_launch" "$startup_runs" \
    none XDG_DATA_HOME="$scratch/nosets" XDG_DATA_DIRS="$scratch/noschool:/usr/local/share:/usr/share" "$bin/bench_startup" "$settings" -- \
    twenty XDG_DATA_HOME="$scratch/nosets" XDG_DATA_DIRS="$scratch/school:/usr/local/share:/usr/share" "$bin/bench_startup" "$settings" -- \
    chosen XDG_DATA_HOME="$scratch/nosets" XDG_DATA_DIRS="$scratch/school:/usr/local/share:/usr/share" "$bin/bench_startup" "$school_settings" \
    2>"$scratch/launch-school.err") ||
    fail "start-up runs with school sets failed: $(tail -5 "$scratch/launch-school.err")"
school_startup_row() { # RESULT
    awk -v n="$(field none median_ms "$1")" -v t="$(field twenty median_ms "$1")" -v c="$(field chosen median_ms "$1")" 'BEGIN {
        printf "| Start-up, offscreen, twenty school sets of ten photos installed | %.1f ms | %.2f × with none (%.1f ms) | ≤ 1.05 × with none | %s |\n", t, t / n, n, (t / n <= 1.05 ? "met" : "**not met**")
        printf "| Start-up, offscreen, one school set chosen (found, read, checked and dealt after the first frame) | %.1f ms | %.2f × with none | none set | measured |\n", c, c / n
    }'
}
sets_startup_row() { # RESULT
    awk -v n="$(field none median_ms "$1")" -v t="$(field twenty median_ms "$1")" -v c="$(field chosen median_ms "$1")" 'BEGIN {
        printf "| Start-up, offscreen, twenty own sets of ten photos installed | %.1f ms | %.2f × with none (%.1f ms) | ≤ 1.05 × with none | %s |\n", t, t / n, n, (t / n <= 1.05 ? "met" : "**not met**")
        printf "| Start-up, offscreen, one of them chosen (read, checked and dealt after the first frame) | %.1f ms | %.2f × with none | none set | measured |\n", c, c / n
    }'
}

echo "Printed cards ($sets_rounds rounds)..." >&2
"$bin/bench_printing" "$sets_rounds" "$scratch/printing.md" 2>"$scratch/printing.log" ||
    fail "bench_printing failed: $(tail -5 "$scratch/printing.log")"

echo "The record of games..." >&2
"$bin/bench_progress" "$scratch/progress.md" 2>"$scratch/progress.log" ||
    fail "bench_progress failed: $(tail -5 "$scratch/progress.log")"

# Start-up over a record of 10,000 games, alternating with the same start-up over an empty record.
echo "Start-up with a record of 10,000 games, offscreen ($startup_runs runs each)..." >&2
mkdir -p "$scratch/record-empty" "$scratch/record-big/twindle"
"$bin/bench_progress" --record "$scratch/record-big/twindle/progress.sqlite" 10000 2>"$scratch/record.log" ||
    fail "the record of 10,000 games was not made: $(tail -5 "$scratch/record.log")"
startup_record=$(rm -f "$settings"; QT_QPA_PLATFORM=offscreen "$bin/bench_launch" "$startup_runs" \
    empty "XDG_DATA_HOME=$scratch/record-empty" "$bin/bench_startup" "$settings" -- \
    big "XDG_DATA_HOME=$scratch/record-big" "$bin/bench_startup" "$settings" 2>"$scratch/record.err") ||
    fail "start-up runs over a record failed: $(tail -5 "$scratch/record.err")"
record_startup_row() { # RESULT
    awk -v e="$(field empty median_ms "$1")" -v b="$(field big median_ms "$1")" -v bw="$(field big worst_ms "$1")" \
        -v ew="$(field empty worst_ms "$1")" 'BEGIN {
        r = b / e
        printf "| Start-up, offscreen, over a record of 10,000 games | %.1f ms (worst %.1f) | ≤ 1.05 × an empty record (same-run noise) | %.1f ms (worst %.1f) over an empty record, %.2f × | %s |\n", b, bw, e, ew, r, (r <= 1.05 ? "met" : "**not met**")
    }'
}

# A school's computer room against a private PostgreSQL server, then start-up on a school's machine
# whose server is down (a service on a socket where nothing listens), alternating with a machine
# without a school; and the same games kept up a second after the first frame, so that the sender
# has started, with the server down and with a server that takes the connection and never answers.
echo "A school's computer room sending to its server..." >&2
"$bin/bench_school" "$scratch/school.md" 2>"$scratch/school.log" ||
    fail "bench_school failed: $(tail -5 "$scratch/school.log")"
mkdir -p "$scratch/noschool" "$scratch/school/twindle" "$scratch/nothing" "$scratch/hang" "$scratch/school-data/twindle"
# Every arm's record holds 200 games not yet sent, so that a school's sender has games to send.
"$bin/bench_school" --fill "$scratch/school-data/twindle/progress.sqlite" Pupil 200 2>"$scratch/fill.log" ||
    fail "the school machine's record was not made: $(tail -5 "$scratch/fill.log")"
printf '[School]\nService=school\nClass=2B\n' >"$scratch/school/twindle/Twindle.ini"
printf '[school]\nhost=%s\ndbname=twindle\nuser=lab\n' "$scratch/nothing" >"$scratch/down.conf"
printf '[school]\nhost=%s\ndbname=twindle\nuser=lab\n' "$scratch/hang" >"$scratch/hang.conf"
"$bin/bench_school" --hang "$scratch/hang" 2>"$scratch/hang.log" &
hang_pid=$!
echo "Start-up with a school's server down, offscreen ($startup_runs runs each)..." >&2
startup_school=$(rm -f "$settings"; QT_QPA_PLATFORM=offscreen "$bin/bench_launch" "$startup_runs" \
    none "XDG_DATA_HOME=$scratch/school-data" "XDG_CONFIG_DIRS=$scratch/noschool" "$bin/bench_startup" "$settings" -- \
    down "XDG_DATA_HOME=$scratch/school-data" "XDG_CONFIG_DIRS=$scratch/school" "PGSERVICEFILE=$scratch/down.conf" "$bin/bench_startup" "$settings" -- \
    none_up "XDG_DATA_HOME=$scratch/school-data" "XDG_CONFIG_DIRS=$scratch/noschool" "$bin/bench_startup" "$settings" 1000 -- \
    down_up "XDG_DATA_HOME=$scratch/school-data" "XDG_CONFIG_DIRS=$scratch/school" "PGSERVICEFILE=$scratch/down.conf" "$bin/bench_startup" "$settings" 1000 -- \
    hang_up "XDG_DATA_HOME=$scratch/school-data" "XDG_CONFIG_DIRS=$scratch/school" "PGSERVICEFILE=$scratch/hang.conf" "$bin/bench_startup" "$settings" 1000 \
    2>"$scratch/school.err") || { kill "$hang_pid"; fail "start-up runs on a school's machine failed: $(tail -5 "$scratch/school.err")"; }
kill "$hang_pid" 2>/dev/null || true
wait "$hang_pid" 2>/dev/null || true
school_startup_rows() { # RESULT
    awk -v n="$(field none median_ms "$1")" -v d="$(field down median_ms "$1")" -v dw="$(field down worst_ms "$1")" \
        -v nu="$(field none_up median_ms "$1")" -v du="$(field down_up median_ms "$1")" -v hu="$(field hang_up median_ms "$1")" \
        -v huw="$(field hang_up worst_ms "$1")" -v nur="$(field none_up median_rss_mb "$1")" \
        -v dur="$(field down_up median_rss_mb "$1")" 'BEGIN {
        printf "| Start-up, offscreen, a school'"'"'s server named and down | %.1f ms (worst %.1f) | ≤ 1.05 × without a school (same-run noise) | %.1f ms without, %.2f × | %s |\n", d, dw, n, d / n, (d / n <= 1.05 ? "met" : "**not met**")
        printf "| Up 1 s after the first frame and quit, the server down (the sender has tried) | %.1f ms | ≤ 1.05 × without a school | %.1f ms without, %.2f × | %s |\n", du, nu, du / nu, (du / nu <= 1.05 ? "met" : "**not met**")
        printf "| Up 1 s after the first frame and quit, a server that never answers (the sender is connecting) | %.1f ms (worst %.1f) | ≤ 1.05 × without a school | %.1f ms without, %.2f × | %s |\n", hu, huw, nu, hu / nu, (hu / nu <= 1.05 ? "met" : "**not met**")
        printf "| Peak RSS, up 1 s, the sender having tried the server (Qt SQL'"'"'s PostgreSQL driver and libpq loaded) | %.1f MB | none set | %.1f MB without a school, + %.1f MB | measured |\n", dur, nur, dur - nur
    }'
}

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n1)
mkdir -p "$(dirname "$output")"
{
cat <<MD
# Performance

Measured by \`make bench\` (bench/run-benchmarks.sh) on $(date -u '+%Y-%m-%d %H:%M UTC'), on a machine with
$(nproc) processors ($cpu), Qt $(qtpaths6 --qt-version 2>/dev/null || echo 6), a Release build.
These machines are shared and noisy: every figure is a median of runs that alternate with the floor
measured beside it in the same run, and only the ratios and differences to that floor carry from one
machine to another.

## Start-up

$startup_runs runs of each program, alternating, from exec to exit, with a private home, settings file,
sound server and X server. \`bench_startup\` runs the game's own RunGame, as the program's main() does
(application and desktop-file names, the real seams, the desktop's end requests), and closes the
window right after the first paint of the in-play screen, ending as the program ends (settings
written, sound stopped). The floor, \`bench_floor\`, is a bare QMainWindow with
the same menu bar and a 555 × 446 client area that closes after its first paint. Peak RSS is the
child's \`ru_maxrss\`.

| Figure | Game | Ratio | Goal | Floor | Verdict |
|---|---|---|---|---|---|
$(startup_rows offscreen "$startup_offscreen")
$(startup_rows "Xvfb" "$startup_xvfb")

### With a screen reader's bus

The same runs under Xvfb inside a private D-Bus session with the AT-SPI bus launcher up, as on a
desktop where a screen reader may run: the floor and the game as they start for every player (Qt
joins the accessibility bus only when asked, and the game then never makes its accessible classes),
and both again with \`QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1\`, when Qt registers the window on the bus
and answers for its controls. All four alternate in one session.

| Figure | Game | Ratio | Goal | Floor | Verdict |
|---|---|---|---|---|---|
$(access_rows "$startup_access")

## The window thread's cost of each action

Google Benchmark on the real window, offscreen, with a silent sound service, a zero pause and a
temporary settings file; every benchmark runs once per round, the rounds repeat $action_rounds times, and
the figure is the median of the rounds' times per call. A reveal is a press on a face-down tile
through the tile handler, with a new game outside the timed region; a judgement is the release on the
second tile, whose repaint keeps both faces on screen; PlayWave is the real AudioSinkSound on the
private sound server, whose floor is a bare QAudioSink made and started on the window thread.

| Action | Median | Goal | Floor | Verdict |
|---|---|---|---|---|
$(cat "$scratch/actions.md")

## Timing the player feels

On the real window, offscreen, with the real pause (QThread::msleep). The judged pause is timed from
the release on the second tile of a matching pair (a Qt Test mouse release) until both tiles are
cleared, at Speed 500. Preview ticks are timed from the command and from tick to tick over sweeps of
the twenty tiles of Level Three at Speed 100. The dance is timed from the end of an unscored game; each
window is new, so that its first game over is the first after start-up, and a second game over follows.
Errors are measured minus expected; the floor is a bare QThread::msleep or precise QTimer of the same
length, alternating with the game's.

| Figure | Median error | Worst error | Goal | Floor median / worst | Samples | Verdict |
|---|---|---|---|---|---|---|
$(cat "$scratch/timing.md")

## Sound latency

From the press on the first tile of a Sounds game (the tile handler, the real AudioSinkSound) to the
first loud sample of its sound (above −24 dB) at the null sink's monitor, read through
\`parecord --raw --latency-msec=10\`: a sample is timed when its block comes out of the pipe, less the
samples after it in the block, and the sound's own leading quiet is subtracted. The floor is a bare
QAudioSink made and started on the window thread on the same samples. The three kinds of trial
alternate, $latency_trials of each; the figures include the capture latency of the monitor.

| Figure | Median | Worst | Goal | Floor median | Trials | Verdict |
|---|---|---|---|---|---|---|
$(cat "$scratch/latency.md")

### Recording a sound card

Record Sound… in the editor's own dialog, offscreen, on the private sound server, with a
microphone made over the null sink's monitor (\`module-remap-source\`): from the press on Record to
the first sample the take keeps, timed as the time its block came in less the block's length (a
negative figure is a take that begins a little before the press), and from the press until the
dialog says "Recording". Record pressed three seconds after the dialog opened, as a parent reads it
first, alternates with Record pressed the moment it opened, $record_trials trials of each.

| Figure | Median | Worst | Goal | Press → "Recording" shown | Trials | Verdict |
|---|---|---|---|---|---|---|
$(cat "$scratch/record.md")

## Own sets

Ten photos of 4000 × 3000 pixels, JPEG at quality 90, prepared as cards as an import or the editor
does it once per card: decoded (JPEG straight to a little over the largest tile), cropped to their
central square and stored as PNG at 72, 108 and 144 pixels. A child process does the $sets_rounds rounds,
each into a fresh folder; its peak RSS is measured against its own before the first photo.

| Figure | Measured | Against the floor | Goal | Verdict |
|---|---|---|---|---|
$(cat "$scratch/sets.md")

### Own sets in the game

A new game is timed from the New Game command through a preview sweep that shows all twelve faces
of Level One, in the real window, offscreen: a set of ten photo pairs prepared from 4000 × 3000 JPEG
photos against the built-in Pictures set, alternating, each timed game after an untimed one of the
same set. Choosing the set reads its manifest and checks every card's stored files before its
first game. The import is ImportOwnSet of that set exported as a .twindle file, in a child process,
each round into a fresh folder, its peak RSS against its own before the first import. Start-up is
the game's own RunGame as above, alternating between a data folder with twenty such sets, the same
with one of them chosen at the last close (read, checked and dealt apart from the window once the
first frame is up, so not within this figure), and one with none; and in the same way between
twenty such sets installed as the school's, in the first of the desktop's data folders
(\`XDG_DATA_DIRS\`, before /usr/local/share and /usr/share), one of them chosen, and none.

| Figure | Measured | Against the floor | Goal | Verdict |
|---|---|---|---|---|
$(cat "$scratch/ownsets.md")
$(sets_startup_row "$startup_sets")
$(school_startup_row "$startup_school_sets")

## Printed cards

Print Cards… of an own set of 60 photo pairs, its cards prepared as an import does it from 60 photos
of 4000 × 3000 pixels (a gradient under fine grain, JPEG at quality 90), at 6 cm with a page of
backs after each page of cards: 120 cards on 20 pages of A4 at 300 dots per inch. The set is chosen
in the real window, offscreen, in a child process, and each of $sets_rounds rounds is timed from the
command to the PDF written; its peak RSS is measured against its own once the set is in play. A set
holds its pictures at the tile sizes only (144 pixels the largest), so the photos themselves are
decoded once, at import (above). The two cards of a pair show one picture, decoded once and held
once in the PDF. The second figure draws the same 120 cards from the photos themselves, each photo
decoded once, scaled to the card as it is read, in a child of its own: what a picture larger than a
card costs.

| Figure | Measured | Against the floor | Goal | Verdict |
|---|---|---|---|---|
$(cat "$scratch/printing.md")

## The record of games

Offscreen, a Release build, the record in a temporary folder. Handing in a game is timed on the
calling thread over 200 finished games, each alternating with the same game made and not handed in
(the floor), the writer done before the next one as games end one at a time. Opening the Progress
window is timed from making it to a whole grab of it (the charts drawn) after choosing one player's
set, over a record of 10,000 games of three sets, 15 times alternating with the same window over a
record of one game (the floor), after a first window that loads the chart's code. Opening the
record (checking its file and its version, as the game does once) is timed 9 times over each. The
game over is the press and release of the last pair's second tile on the real window (a silent
sound, no pause), 101 times alternating with the same window without the record attached. Start-up
over a record is \`bench_startup\` as above, $startup_runs runs alternating with the same start-up over an
empty record; the record is opened on a thread of its own after the first frame. The teacher's
window is timed the same way on a private PostgreSQL server of 100,000 games of 500 pupils in
classes of 30 (loaded with one INSERT … SELECT over generate_series), from making it (its own
connection, on its thread) until the rows, the class overview and the charts are drawn: one pupil's
set chosen, then the whole class with every set, 9 times each, alternating with the window over one
game of this computer's record.

| Figure | Median | Goal | Floor | Verdict |
|---|---|---|---|---|
$(cat "$scratch/progress.md")
$(record_startup_row "$startup_record")

## A school's server

A private PostgreSQL 15 on a socket (tests/database-server.sh), the school's setup file, a pupils'
login. \`bench_school\` makes 30 machines' records of 200 games each, not yet sent, then starts 30
client processes at one moment, each opening its record and sending it as the game does (batches
of 200 in one transaction each, marked sent after the commit); timed from the first start until the
last process has every game sent, over 3 rounds (the server emptied and the games marked unsent
between rounds), and checked on the server: 6,000 rows, 6,000 ids, no game (player and its game)
twice. The start-up figures are \`bench_startup\` as above, $startup_runs runs of each alternating: a
machine whose settings name a school's server whose socket has nothing listening, against one
without a school, both over a record of 200 games not yet sent; and both kept up 1 s after the first frame before they quit, so that the record
and its sender have started, also with a server that takes the connection and never answers, where
the sender is still connecting when the game quits.

| Figure | Measured | Goal | Verdict |
|---|---|---|---|
$(cat "$scratch/school.md")

| Figure | Measured | Goal | Against | Verdict |
|---|---|---|---|---|
$(school_startup_rows "$startup_school")

## Where the time goes, and before and after

What a profile showed, and what each change that touched the game's speed measured before and
after it, are kept by hand in [performance-history.md](performance-history.md).
MD
} >"$output"
echo "Wrote $output" >&2
