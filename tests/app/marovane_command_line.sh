#!/bin/sh
# marovane's command line, read before the terminal is needed: help, version and usage errors
# (status 2, the option named on standard error, nothing on standard output).
# Usage: marovane_command_line.sh MAROVANE
set -u
marovane=$1
work=$(mktemp -d /tmp/marovane-cli-XXXXXX)
trap 'rm -rf "$work"' EXIT INT TERM
failed=0

# expect STATUS STDOUT STDERR ARGS...: STDOUT and STDERR are patterns that a line must match,
# or "" for a stream that must stay empty.
expect() {
    status=$1 out=$2 err=$3
    shift 3
    "$marovane" "$@" < /dev/null > "$work/out" 2> "$work/err"
    got=$?
    ok=true
    [ "$got" -eq "$status" ] || ok=false
    for stream in out err; do
        eval "pattern=\$$stream"
        if [ -z "$pattern" ]; then
            [ -s "$work/$stream" ] && ok=false
        else
            grep -q -e "$pattern" "$work/$stream" || ok=false
        fi
    done
    if ! $ok; then
        echo "marovane $*: status $got, wanted $status" >&2
        sed 's/^/  out: /' "$work/out" >&2
        sed 's/^/  err: /' "$work/err" >&2
        failed=1
    fi
}

for listed in '--pause MS' '--help' '--version' 'FILE'; do
    expect 0 "$listed" "" --help
done
expect 0 "^Usage: marovane" "" -h
expect 0 "^marovane 1\.0\.0\.1$" "" --version
expect 0 "^License: MIT" "" --version
expect 0 "^marovane 1\.0\.0\.1$" "" -V
expect 2 "" "unknown option '--bogus'" --bogus
expect 2 "" "unknown option '-x'" -x
expect 2 "" "unknown option '--bogus'" some.log --bogus
expect 2 "" "option '--pause' needs a value" --pause
expect 2 "" "--pause wants milliseconds from 0 to 60000, not 'soon'" --pause soon
expect 2 "" "one FILE at most: 'b.log' is one too many" a.log b.log
expect 2 "" "Try 'marovane --help'" --bogus

[ "$failed" -eq 0 ] && echo "marovane's command line behaves"
exit "$failed"
