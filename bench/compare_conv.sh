#!/bin/sh
# Throughput and peak memory of marovane-conv against cat and nkf on generated access logs.
#
#   bench/compare_conv.sh [SIZE_MB ...]      (default: 100)
#
# For each size it writes a log with gen_access_log into a temporary folder, runs every tool
# RUNS times on it and keeps the fastest run; peak RSS is the largest of the runs.
# "x cat" and "x nkf" are speed ratios: a tool's MB/s over cat's or nkf's (above 1 is faster).
# MB is 10^6 bytes. Needs GNU time (Debian package time); nkf (package nkf) is optional.
#
# RUNS             runs of each tool, the fastest kept (default 3)
# MAROVANE_CONV    marovane-conv to measure (default build/default/cli/marovane-conv)
# GEN_ACCESS_LOG   the log generator (default build/default/bench/gen_access_log)
# TMPDIR           where the log and the outputs go: room for twice the largest size
set -eu

RUNS=${RUNS:-3}
DEFAULT_SIZE_MB=100
GNU_TIME=/usr/bin/time

root=$(cd "$(dirname "$0")/.." && pwd)
conv=${MAROVANE_CONV:-$root/build/default/cli/marovane-conv}
gen=${GEN_ACCESS_LOG:-$root/build/default/bench/gen_access_log}

fail() {
    echo "compare_conv: $*" >&2
    exit 1
}

check_tools() {
    [ -x "$conv" ] || fail "marovane-conv is not built: no executable at $conv (run make, or set MAROVANE_CONV)"
    [ -x "$gen" ] || fail "gen_access_log is not built: no executable at $gen (run make, or set GEN_ACCESS_LOG)"
    [ -x "$GNU_TIME" ] || fail "GNU time is missing at $GNU_TIME (apt-get install time)"
    if command -v nkf >/dev/null 2>&1; then
        have_nkf=1
    else
        have_nkf=0
        echo "note: nkf is not installed (apt-get install nkf); its row and the x nkf column are skipped"
    fi
}

check_arguments() {
    case $RUNS in
        '' | *[!0-9]* | 0*) fail "RUNS must be a whole number above 0, not '$RUNS'" ;;
    esac
    for size in "$@"; do
        case $size in
            '' | *[!0-9]* | 0*) fail "SIZE_MB must be a whole number above 0, not '$size'" ;;
        esac
    done
}

now_ns() {
    date +%s%N
}

# measure NAME STDOUT COMMAND...: runs the command RUNS times with its standard output sent to
# STDOUT and its result left in $out, then appends "NAME best_ns peak_kib" to $results.
# GNU time gives the peak RSS; its wall time has only hundredths of a second, too coarse for
# cat on small logs, so the clock is read around it.
measure() {
    name=$1
    stdout=$2
    shift 2
    best_ns=
    peak_kib=0
    run=1
    while [ "$run" -le "$RUNS" ]; do
        rm -f "$out"
        # Dirty pages of the last output would otherwise be written back during this run.
        sync
        start=$(now_ns)
        if ! "$GNU_TIME" -f %M -o "$tmp/rss" "$@" >"$stdout"; then
            fail "$name failed (run $run): $*"
        fi
        elapsed=$(($(now_ns) - start))
        rss=$(tail -n 1 "$tmp/rss")
        if [ -z "$best_ns" ] || [ "$elapsed" -lt "$best_ns" ]; then best_ns=$elapsed; fi
        if [ "$rss" -gt "$peak_kib" ]; then peak_kib=$rss; fi
        run=$((run + 1))
    done
    [ -s "$out" ] || fail "$name wrote no output: $*"
    echo "$name $best_ns $peak_kib" >>"$results"
}

# Reads "NAME NS KIB" lines and prints the table for a log of $1 bytes.
print_table() {
    awk -v bytes="$1" '
        { name[NR] = $1; mbs[NR] = bytes / 1e6 / ($2 / 1e9); rss[NR] = $3 / 1024; speed[$1] = mbs[NR] }
        function ratio(value, base) { return base == "" ? "-" : sprintf("%.2f", value / base) }
        END {
            printf "%-15s %10s %8s %8s %14s\n", "tool", "MB/s", "x cat", "x nkf", "peak RSS MiB"
            for (i = 1; i <= NR; i++)
                printf "%-15s %10.1f %8s %8s %14.1f\n", name[i], mbs[i],
                    ratio(mbs[i], speed["cat"]), ratio(mbs[i], speed["nkf"]), rss[i]
        }' "$results"
}

compare_size() {
    size=$1
    log=$tmp/access.log
    "$gen" "$size" >"$log" || fail "gen_access_log $size failed"
    bytes=$(wc -c <"$log" | tr -d ' ')
    : >"$results"
    measure cat "$out" cat "$log"
    [ "$have_nkf" -eq 0 ] || measure nkf "$out" nkf --url-input -s "$log"
    measure marovane-conv /dev/null "$conv" --quiet -o "$out" "$log"
    echo
    echo "$size MB log ($bytes bytes), best of $RUNS runs"
    print_table "$bytes"
}

main() {
    [ "$#" -gt 0 ] || set -- "$DEFAULT_SIZE_MB"
    check_arguments "$@"
    check_tools
    tmp=$(mktemp -d "${TMPDIR:-/tmp}/compare_conv.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    trap 'exit 130' INT TERM
    out=$tmp/out
    results=$tmp/results
    for size in "$@"; do
        compare_size "$size"
    done
}

main "$@"
