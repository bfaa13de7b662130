# A private PulseAudio server for the scripts that play sound: its own runtime folder and home,
# a null sink as the default output, stopped by its pid. Sourced, not run:
#   . tests/sound-server.sh
#   start_sound_server FOLDER SINK   # exports XDG_RUNTIME_DIR, HOME and PULSE_SERVER under FOLDER
#   stop_sound_server                # safe to call more than once, or when none was started
# start_sound_server prints why and returns 1 when the server cannot be started.
sound_server_pid=

start_sound_server() {
    local folder=$1 sink=$2 log tool
    for tool in pulseaudio pactl; do
        command -v "$tool" >/dev/null || { echo "cannot start the private sound server: $tool is not installed (make deps)" >&2; return 1; }
    done
    mkdir -p "$folder/run" "$folder/home"
    chmod 700 "$folder/run"
    export XDG_RUNTIME_DIR=$folder/run HOME=$folder/home
    export PULSE_SERVER=unix:$XDG_RUNTIME_DIR/pulse/native
    unset PULSE_SINK PULSE_SOURCE
    if ! log=$(pulseaudio -D -n --exit-idle-time=-1 --log-target=stderr \
            --load=module-native-protocol-unix \
            --load="module-null-sink sink_name=$sink" --load=module-always-sink 2>&1); then
        echo "cannot start the private sound server: $log" >&2
        return 1
    fi
    for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
    pactl info >/dev/null 2>&1 || { echo "the private sound server does not answer: $log" >&2; return 1; }
    sound_server_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
    [[ -n $sound_server_pid ]] || { echo "the private sound server wrote no pid file" >&2; return 1; }
    pactl set-default-sink "$sink" || { echo "the private sound server has no null sink" >&2; return 1; }
}

stop_sound_server() {
    if [[ -n $sound_server_pid ]] && kill -0 "$sound_server_pid" 2>/dev/null; then
        kill "$sound_server_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$sound_server_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$sound_server_pid" 2>/dev/null || true
    fi
    sound_server_pid=
}
