# A private D-Bus session bus for the tests whose program talks to the desktop's bus (the window on
# a real X display asks it whether a screen reader is on): its own configuration with no services
# to start on demand, so that nothing installed on the machine runs on it, stopped by its pid.
# Sourced, not run:
#   . tests/session-bus.sh
#   start_session_bus FOLDER   # exports TWINDLE_SESSION_BUS, the bus's address
#   stop_session_bus           # safe to call more than once, or when none was started
# start_session_bus prints why and returns 1 when the bus cannot be started.
session_bus_pid=

start_session_bus() {
    local folder=$1 address pid
    command -v dbus-daemon >/dev/null ||
        { echo "cannot start the private session bus: dbus-daemon is not installed (make deps)" >&2; return 1; }
    mkdir -p "$folder"
    chmod 700 "$folder"
    cat >"$folder/session.conf" <<EOF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$folder</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
EOF
    if ! dbus-daemon --config-file="$folder/session.conf" --fork --nopidfile \
            --print-address=3 --print-pid=4 3>"$folder/address" 4>"$folder/pid" 2>"$folder/bus.log"; then
        echo "cannot start the private session bus: $(cat "$folder/bus.log")" >&2
        return 1
    fi
    address=$(head -n1 "$folder/address")
    pid=$(head -n1 "$folder/pid")
    [[ -n $address && -n $pid ]] || { echo "the private session bus gave no address: $(cat "$folder/bus.log")" >&2; return 1; }
    session_bus_pid=$pid
    export TWINDLE_SESSION_BUS=$address
}

stop_session_bus() {
    if [[ -n $session_bus_pid ]] && kill -0 "$session_bus_pid" 2>/dev/null; then
        kill "$session_bus_pid" 2>/dev/null || true
        for _ in $(seq 50); do kill -0 "$session_bus_pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$session_bus_pid" 2>/dev/null || true
    fi
    session_bus_pid=
    unset TWINDLE_SESSION_BUS
}
