# The real program started in a folder of its own on the X display in $DISPLAY, as a player starts
# it, for the scripts that drive its window. Sourced, not run:
#   . tests/app/game-on-display.sh
#   start_game FOLDER PROGRAM   # FOLDER/game holds a copy and a settings file of the first choices;
#                               # sets game_pid; stdout and stderr go to FOLDER/out.txt, err.txt;
#                               # silent unless game_sound_server names a sound server to play on
#   wait_for_game_window        # sets game_wid and game_bar (the menu bar's height), or prints
#                               # why and returns 1
#   start_game_on_display FOLDER PROGRAM   # all three on a private display with openbox
#   stop_game_on_display [SIGNAL]          # the game (TERM by default) and that display end
# start_game_on_display needs tests/window-manager.sh sourced as well.
game_pid=
game_wid=
game_bar=
game_folder=
game_sound_server=

start_game() {
    local folder=$1 program=$2
    game_folder=$folder
    mkdir -p "$folder/game"
    ln "$program" "$folder/game/twindle" 2>/dev/null || cp "$program" "$folder/game/twindle"
    printf '[Game Settings]\r\nImage=1\r\nLevel=1\r\nStrategy=1\r\nScoring=True\r\nSound=False\r\n' \
        >"$folder/game/Twindle.ini"
    # No sound server unless asked for: the game stays silent and keeps off the one the other
    # tests listen to. The test runner's private session bus, as a desktop has one, or none: never
    # the desktop's own.
    (cd "$folder/game" && exec env QT_QPA_PLATFORM=xcb PULSE_SERVER="${game_sound_server:-unix:$folder/no-sound-server}" \
        DBUS_SESSION_BUS_ADDRESS="${TWINDLE_SESSION_BUS:-disabled:}" \
        HOME="$folder" XDG_CONFIG_HOME="$folder/config" ./twindle >"$folder/out.txt" 2>"$folder/err.txt") &
    game_pid=$!
}

wait_for_game_window() {
    local w
    game_wid=
    for _ in $(seq 300); do
        game_wid=$(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null | head -n1) || true
        [[ -n $game_wid ]] && break
        sleep 0.1
    done
    if [[ -z $game_wid ]]; then
        echo "the game's window never appeared (pid $game_pid)" >&2
        for w in $(xdotool search --name Twindle 2>/dev/null); do
            xwininfo -id "$w" | grep -E "Map State|xwininfo" >&2
            xprop -id "$w" _NET_WM_PID >&2
        done
        cat "$game_folder/err.txt" >&2
        return 1
    fi
    local WIDTH HEIGHT X Y SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$game_wid")"
    game_bar=$((HEIGHT - 446)) # the client area is 446 pixels high, under the menu bar
}

# The usual start of a script: a private display with a window manager (tests/window-manager.sh),
# the game on it, and its window found. stop_game_on_display SIGNAL ends both again.
start_game_on_display() {
    local folder=$1 program=$2
    # The window manager must be up before the game maps its window, or the window waits unmapped.
    start_window_manager "$folder/wm" || return 1
    export DISPLAY=$TWINDLE_WM_DISPLAY
    start_game "$folder" "$program"
    wait_for_game_window
}

stop_game_on_display() {
    local signal=${1:-TERM}
    if [[ -n $game_pid ]]; then
        kill "-$signal" "$game_pid" 2>/dev/null || true
        wait "$game_pid" 2>/dev/null || true
        game_pid=
    fi
    stop_window_manager
}
