#!/bin/sh
# When memory runs short for the buffers of every job asked for, marovane-conv goes on with
# fewer, down to one: under a limit of address space that one job fits in, seven jobs give the
# same output as one, status 0, and no temporary file.
#   jobs_memory_test.sh PROGRAM CODE_TABLE
set -eu
program=$1
table=$2
# One job's threads and buffers fit in a fifth of the limit; seven jobs' need more than all of
# it (their threads' stacks alone take most of it).
limit_kib=60000
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
awk 'BEGIN { for (k = 0; k < 60000; k++) printf "GET /search?q=%%E6%%A4%%9C%%E7%%B4%%A2&n=%d HTTP/1.1\n", k }' \
    >"$work/access.log"
"$program" --code-table "$table" -j 1 -o "$work/expected.txt" "$work/access.log"
for jobs in 1 7; do
    rm -f "$work/access.log.txt"
    # Thread stacks take address space as the system's stack limit says: the usual 8 MiB.
    status=0
    sh -c "ulimit -s 8192 && ulimit -v $limit_kib && exec '$program' --code-table '$table' -q -j $jobs '$work/access.log'" ||
        status=$?
    [ "$status" -eq 0 ] || { echo "-j $jobs: status $status" >&2; exit 1; }
    cmp "$work/expected.txt" "$work/access.log.txt"
done
leftovers=$(find "$work" -name '.*' ! -name '.' | wc -l)
[ "$leftovers" -eq 0 ] || { echo "a temporary file was left" >&2; exit 1; }
