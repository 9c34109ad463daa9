#!/bin/sh
# NUL bytes are dropped as they are read: a "line" of a gigabyte of NULs needs no more memory
# than a short line. Run under a limit of address space far below the gigabyte.
#   nul_memory_test.sh PROGRAM CODE_TABLE
set -eu
program=$1
table=$2
expected=$(printf 'GET /a?q=%s HTTP/1.1\r\n' "$(printf '\202\240')")
got=$({ head -c 1000000000 /dev/zero; printf 'GET /a?q=%%E3%%81%%82 HTTP/1.1\n'; } |
    sh -c "ulimit -v 400000 && exec '$program' --code-table '$table' -j 2")
[ "$got" = "$expected" ] || { echo "unexpected output" >&2; exit 1; }
