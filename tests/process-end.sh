# Waiting for a child of the calling shell to end, and timing how long it took. Sourced, not run:
#   . tests/process-end.sh
#   start=$(end_clock)               # just before the request to end
#   wait_for_end PID SECONDS START   # waits up to SECONDS for PID to end; one still running then
#                                    # is killed (kill -9) and waited for before the call returns.
#                                    # Sets end_code (the exit code) and end_took (seconds since
#                                    # START, two decimals); returns 1 when it had to be killed.
end_code=
end_took=

end_clock() { date +%s.%N; }

wait_for_end() {
    local pid=$1 seconds=$2 start=$3 killed=0
    for _ in $(seq $((seconds * 10))); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        kill -9 "$pid" 2>/dev/null || true
        killed=1
    fi
    end_code=0
    wait "$pid" || end_code=$?
    end_took=$(awk -v a="$start" -v b="$(end_clock)" 'BEGIN { printf "%.2f", b - a }')
    return $killed
}
