# A private X display with a window manager for the tests whose behaviour the window manager
# decides (frame, placement, focus): Xvfb on a display it picks itself, with openbox on it, both
# stopped by their pids. Sourced, not run:
#   . tests/window-manager.sh
#   start_window_manager FOLDER   # exports TWINDLE_WM_DISPLAY (":N") once openbox manages the display
#   stop_window_manager           # safe to call more than once, or when none was started
# start_window_manager prints why and returns 1 when the display or the window manager cannot start.
wm_xvfb_pid=
wm_openbox_pid=

start_window_manager() {
    local folder=$1 tool display
    for tool in Xvfb openbox xprop; do
        command -v "$tool" >/dev/null || { echo "cannot start the private window manager: $tool is not installed (make deps)" >&2; return 1; }
    done
    mkdir -p "$folder"
    : >"$folder/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$folder/display" \
        >"$folder/xvfb.log" 2>&1 &
    wm_xvfb_pid=$!
    for _ in $(seq 100); do [[ -s $folder/display ]] && break; sleep 0.1; done
    display=$(tr -d '[:space:]' <"$folder/display")
    [[ -n $display ]] || { echo "the private X server chose no display: $(cat "$folder/xvfb.log")" >&2; return 1; }
    # openbox reads its configuration from the home of the run; the packaged one is what it needs.
    DISPLAY=:$display openbox --sm-disable >"$folder/openbox.log" 2>&1 &
    wm_openbox_pid=$!
    for _ in $(seq 100); do
        DISPLAY=:$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.1
    done
    DISPLAY=:$display xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' ||
        { echo "openbox does not manage the private display: $(cat "$folder/openbox.log")" >&2; return 1; }
    export TWINDLE_WM_DISPLAY=:$display
}

stop_window_manager() {
    local pid
    for pid in "$wm_openbox_pid" "$wm_xvfb_pid"; do
        [[ -n $pid ]] || continue
        if kill -0 "$pid" 2>/dev/null; then
            kill "$pid" 2>/dev/null || true
            for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
            kill -9 "$pid" 2>/dev/null || true
        fi
        wait "$pid" 2>/dev/null || true
    done
    wm_openbox_pid=
    wm_xvfb_pid=
    unset TWINDLE_WM_DISPLAY
}
