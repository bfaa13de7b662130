# A private speech-dispatcher for the scripts that test the voice through the desktop's server: its
# own runtime folder, configuration and log, its socket in that folder, one output module that
# writes each text it is given to a file and then "speaks" for SECONDS (2 by default), no audio
# device; stopped by its pid. Nothing else starts one: the game never asks for a server to be
# started. Sourced, not run:
#   . tests/speech-server.sh
#   start_speech_server FOLDER [SECONDS]  # exports SPEECHD_ADDRESS; sets speech_server_socket and
#                                         # speech_server_said, the file of the texts received
#   stop_speech_server                    # safe to call more than once, or when none was started
# start_speech_server prints why and returns 1 when the server cannot be started; called again
# after stop_speech_server it starts a new server on the same socket and file.
speech_server_pid=
speech_server_socket=
speech_server_said=

start_speech_server() {
    local folder=$1 seconds=${2:-2}
    command -v speech-dispatcher >/dev/null ||
        { echo "cannot start the private speech-dispatcher: it is not installed (make deps)" >&2; return 1; }
    mkdir -p "$folder/run" "$folder/conf/modules" "$folder/log"
    chmod 700 "$folder/run"
    speech_server_socket=$folder/run/speech-dispatcher/speechd.sock
    speech_server_said=$folder/said.txt
    touch "$speech_server_said"
    cat >"$folder/conf/speechd.conf" <<EOF
LogLevel 3
LogDir "$folder/log"
DefaultLanguage "en"
AddModule "record" "sd_generic" "record.conf"
DefaultModule record
AudioOutputMethod "alsa"
AudioALSADevice "null"
DisableAutoSpawn
EOF
    cat >"$folder/conf/modules/record.conf" <<EOF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> '$speech_server_said'; sleep $seconds"
AddVoice "en" "MALE1" "record"
GenericLanguage "en" "en" "utf-8"
EOF
    rm -f "$folder/run/pid"
    # Its modules reach no sound server: a fallback module that plays its own message would
    # otherwise be heard by the real-sound tests on the shared one.
    if ! XDG_RUNTIME_DIR=$folder/run HOME=$folder PULSE_SERVER=unix:$folder/no-sound-server \
            speech-dispatcher -d -t 0 -C "$folder/conf" \
            -S "$speech_server_socket" -P "$folder/run/pid" >"$folder/log/start.log" 2>&1; then
        echo "cannot start the private speech-dispatcher: $(tail -n 5 "$folder/log/start.log")" >&2
        return 1
    fi
    for _ in $(seq 100); do [[ -S $speech_server_socket && -s $folder/run/pid ]] && break; sleep 0.05; done
    speech_server_pid=$(cat "$folder/run/pid" 2>/dev/null || true)
    [[ -n $speech_server_pid && -S $speech_server_socket ]] ||
        { echo "the private speech-dispatcher gave no socket: $(tail -n 5 "$folder/log/"*.log)" >&2; return 1; }
    export SPEECHD_ADDRESS=unix_socket:$speech_server_socket
}

stop_speech_server() {
    if [[ -n $speech_server_pid ]] && kill -0 "$speech_server_pid" 2>/dev/null; then
        kill "$speech_server_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$speech_server_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$speech_server_pid" 2>/dev/null || true
    fi
    speech_server_pid=
}
