#!/bin/sh
# marovane-conv holds no code of the window: none of the functions that the terminal and the
# framework libraries define is in the program.
#   links_no_window_test.sh PROGRAM LIBRARY...
set -eu
program=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

nm --defined-only "$program" | awk '{ print $3 }' | sort -u >"$work/program"
for library in "$@"; do
    # Functions only: inline ones (W, weak) may come from headers that both share.
    nm --defined-only "$library" 2>/dev/null | awk '$2 == "T" { print $3 }' | sort -u >"$work/library"
    [ -s "$work/library" ] || { echo "no functions found in $library" >&2; exit 1; }
    if comm -12 "$work/program" "$work/library" >"$work/shared" && [ -s "$work/shared" ]; then
        echo "$program holds code of $library:" >&2
        head -n 5 "$work/shared" >&2
        exit 1
    fi
done
