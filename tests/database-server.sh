#!/usr/bin/env bash
# A private PostgreSQL server for the school's tests: a cluster made by initdb in a folder of its
# own, listening only on a socket in that folder (no TCP port), trusting local logins, stopped by
# its pid. Run as root (a CI machine, the fresh-machine check), the server runs as nobody, since
# PostgreSQL refuses to run as root; the socket still lets root in.
#
# Run:     tests/database-server.sh start FOLDER   # prints the socket's folder; the superuser is twindle_admin
#          tests/database-server.sh stop FOLDER    # safe when none was started, or already stopped
# Sourced: . tests/database-server.sh; start_database_server FOLDER; stop_database_server FOLDER
#
# start prints why and fails when the server cannot be started. A new FOLDER gets a new cluster;
# one stopped before starts again with what it held. Its path must be short enough for a socket's
# name (about 90 characters).
database_bin=${TWINDLE_POSTGRES_BIN:-/usr/lib/postgresql/15/bin}

# Runs a command as the user the server runs as.
as_database_user() {
    if [[ $(id -u) == 0 ]]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- "$@"
    else
        "$@"
    fi
}

start_database_server() {
    local folder=$1 tool
    for tool in initdb pg_ctl postgres; do
        [[ -x $database_bin/$tool ]] ||
            { echo "cannot start the private database server: $database_bin/$tool is missing (make deps)" >&2; return 1; }
    done
    mkdir -p "$folder" || return 1
    folder=$(cd "$folder" && pwd)
    # The folder holds the cluster, the socket and the log; the server's user must reach into it.
    chmod 755 "$folder"
    mkdir -p "$folder/data" "$folder/socket" "$folder/log"
    if [[ $(id -u) == 0 ]]; then
        chown nobody:nogroup "$folder/data" "$folder/socket" "$folder/log"
        # Every folder above must let the server's user pass.
        local up=$folder
        while up=$(dirname "$up"); [[ $up != / ]]; do
            [[ $(stat -c %a "$up") =~ [1357]$ ]] || chmod o+x "$up"
        done
    fi
    chmod 700 "$folder/data"
    # A folder that holds a cluster already is started again as it was left (a test that stops the
    # server and starts it again finds its games there).
    if [[ ! -f $folder/data/PG_VERSION ]]; then
        if ! as_database_user "$database_bin/initdb" -D "$folder/data" -U twindle_admin -A trust \
                --encoding=UTF8 --locale=C.UTF-8 --no-sync >"$folder/initdb.log" 2>&1; then
            echo "cannot make the private database cluster: $(tail -n 5 "$folder/initdb.log")" >&2
            return 1
        fi
        # Only the socket: no TCP port is opened, so that runs side by side never meet.
        cat >>"$folder/data/postgresql.conf" <<EOF
listen_addresses = ''
unix_socket_directories = '$folder/socket'
unix_socket_permissions = 0777
fsync = off
synchronous_commit = off
full_page_writes = off
max_connections = 100
log_min_messages = warning
EOF
    fi
    if ! as_database_user "$database_bin/pg_ctl" -D "$folder/data" -l "$folder/log/server.log" -w -t 30 start \
            >"$folder/pg_ctl.log" 2>&1; then
        echo "cannot start the private database server: $(tail -n 5 "$folder/log/server.log" 2>/dev/null)" >&2
        return 1
    fi
    head -n 1 "$folder/data/postmaster.pid" >"$folder/pid"
    echo "$folder/socket"
}

stop_database_server() {
    local folder=$1 pid
    [[ -f $folder/pid ]] || return 0
    pid=$(cat "$folder/pid")
    if [[ -n $pid ]] && kill -0 "$pid" 2>/dev/null; then
        # SIGINT is the server's fast shutdown: sessions end, nothing waits for clients.
        kill -INT "$pid" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2>/dev/null || true
    fi
    rm -f "$folder/pid"
}

if [[ ${BASH_SOURCE[0]} == "$0" ]]; then
    set -uo pipefail
    case ${1:-} in
        start) [[ $# == 2 ]] || { echo "usage: $0 start FOLDER" >&2; exit 2; }; start_database_server "$2" ;;
        stop) [[ $# == 2 ]] || { echo "usage: $0 stop FOLDER" >&2; exit 2; }; stop_database_server "$2" ;;
        *) echo "usage: $0 start|stop FOLDER" >&2; exit 2 ;;
    esac
fi
