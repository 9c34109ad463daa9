#!/bin/sh
# From a pipe, marovane-conv converts each line soon after it arrives, without waiting for more
# input (tail -f access.log | marovane-conv -w): a writer sends a line and waits, keeping the
# pipe open, until the converted line appears, within a generous bound.
#   streaming_test.sh PROGRAM CODE_TABLE
set -eu
program=$1
table=$2
work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
bound=300 # tenths of a second

# Waits until the output holds `lines` lines; false after the bound.
await_lines() {
    tries=0
    while [ "$(wc -l <"$work/out")" -lt "$1" ]; do
        tries=$((tries + 1))
        [ "$tries" -le "$bound" ] || return 1
        sleep 0.1
    done
}

for jobs in 1 3; do
    rm -f "$work/in" "$work/out"
    mkfifo "$work/in"
    : >"$work/out"
    "$program" --code-table "$table" -w -j "$jobs" <"$work/in" >"$work/out" &
    pid=$!
    exec 3>"$work/in"
    printf 'GET /a?q=%%E3%%81%%82 HTTP/1.1\r\n' >&3
    await_lines 1 || { echo "-j $jobs: the first line did not come out while the input paused" >&2; exit 1; }
    printf 'GET /b?q=%%A4%%A4 HTTP/1.1\nGET /c' >&3
    await_lines 2 || { echo "-j $jobs: the second line did not come out" >&2; exit 1; }
    printf '?q=%%82%%A4 HTTP/1.1\n' >&3
    exec 3>&-
    wait "$pid"
    pid=
    expected=$(printf 'GET /a?q=\343\201\202 HTTP/1.1\r\nGET /b?q=\343\201\204 HTTP/1.1\r\nGET /c?q=\343\201\206 HTTP/1.1\r')
    [ "$(cat "$work/out")" = "$expected" ] || { echo "-j $jobs: unexpected output" >&2; od -c "$work/out" >&2; exit 1; }
done
