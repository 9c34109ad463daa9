#!/bin/sh
# When the system starts no more threads (a user at their process limit), marovane-conv does
# the work on the threads it has: the same output, status 0, no abort and no temporary file.
# Needs root, to run the program as another user with a limit of its own.
#   threads_refused_test.sh PROGRAM CODE_TABLE
set -eu
program=$1
table=$2
if [ "$(id -u)" -ne 0 ] || ! command -v setpriv >/dev/null || ! command -v bash >/dev/null; then
    echo "skipped: needs root, setpriv and bash"
    exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The user must reach everything: the program and the table are copied beside the log.
cp "$program" "$table" "$work/"
for k in $(seq 1 20000); do
    echo "GET /search?q=%E6%A4%9C%E7%B4%A2&n=$k HTTP/1.1"
done >"$work/access.log"
chmod -R a+rwX "$work"
"$work/marovane-conv" --code-table "$work/CodeTable.txt" -j 1 -o "$work/expected.txt" "$work/access.log"

# A limit of one process: the program itself, and no thread beside it.
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    bash -c "ulimit -u 1 && exec '$work/marovane-conv' --code-table '$work/CodeTable.txt' -j 7 '$work/access.log'" ||
    status=$?
[ "$status" -eq 0 ] || { echo "status $status" >&2; exit 1; }
cmp "$work/expected.txt" "$work/access.log.txt"
leftovers=$(find "$work" -name '.*' ! -name '.' | wc -l)
[ "$leftovers" -eq 0 ] || { echo "a temporary file was left" >&2; exit 1; }
