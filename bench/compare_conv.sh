#!/bin/sh
# Throughput and peak memory of marovane-conv against cat and nkf on generated access logs.
#
#   bench/compare_conv.sh [SIZE_MB ...]      (default: 100)
#
# For each size it writes a log with gen_access_log into a temporary folder and runs every tool
# on it, one after the other, RUNS times. "x cat" and "x nkf" are speed ratios, a tool's speed
# over cat's or nkf's in the same run (above 1 is faster), as the median over the runs; MB/s is
# a median too; peak RSS is the largest of the runs. marovane-conv runs with its default number
# of jobs and with -j 1.
# MB is 10^6 bytes. Needs GNU time (Debian package time); nkf (package nkf) is optional.
#
# RUNS             paired runs of every tool (default 5)
# MAROVANE_CONV    marovane-conv to measure (default build/default/cli/marovane-conv)
# GEN_ACCESS_LOG   the log generator (default build/default/bench/gen_access_log)
# TMPDIR           where the log and the outputs go: room for twice the largest size
set -eu

RUNS=${RUNS:-5}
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

# time_one NAME STDOUT COMMAND...: runs the command once with its standard output sent to
# STDOUT, and appends "NAME run ns kib" to $results. GNU time gives the peak RSS; its wall time
# has only hundredths of a second, too coarse for cat, so the clock is read around it.
time_one() {
    name=$1
    stdout=$2
    shift 2
    rm -f "$out"
    # Dirty pages of the last output would otherwise be written back during this run.
    sync
    start=$(now_ns)
    if ! "$GNU_TIME" -f %M -o "$tmp/rss" "$@" >"$stdout"; then
        fail "$name failed (run $run): $*"
    fi
    elapsed=$(($(now_ns) - start))
    [ -s "$out" ] || fail "$name wrote no output: $*"
    echo "$name $run $elapsed $(tail -n 1 "$tmp/rss")" >>"$results"
}

# Reads "NAME RUN NS KIB" lines and prints, for each tool, the median of its speed over cat's
# and nkf's in the same run (paired runs: the machine's load changes less within one run than
# between runs), its median MB/s and its peak RSS, for a log of $1 bytes.
print_table() {
    awk -v bytes="$1" '
        function median(list, n,    i, j, t) {
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
            return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
        }
        { ns[$1, $2] = $3; if ($4 > rss[$1]) rss[$1] = $4; if (!($1 in seen)) { seen[$1] = 1; order[++tools] = $1 }; if ($2 > runs) runs = $2 }
        END {
            printf "%-17s %10s %8s %8s %14s\n", "tool", "MB/s", "x cat", "x nkf", "peak RSS MiB"
            for (t = 1; t <= tools; t++) {
                name = order[t]
                for (r = 1; r <= runs; r++) {
                    speed[r] = bytes / 1e6 / (ns[name, r] / 1e9)
                    vcat[r] = ns["cat", r] / ns[name, r]
                    if (("nkf", r) in ns) vnkf[r] = ns["nkf", r] / ns[name, r]
                }
                xnkf = ("nkf", 1) in ns ? sprintf("%.2f", median(vnkf, runs)) : "-"
                printf "%-17s %10.1f %8.2f %8s %14.1f\n", name, median(speed, runs), median(vcat, runs), xnkf, rss[name] / 1024
            }
        }' "$results"
}

compare_size() {
    size=$1
    log=$tmp/access.log
    "$gen" "$size" >"$log" || fail "gen_access_log $size failed"
    bytes=$(wc -c <"$log" | tr -d ' ')
    : >"$results"
    run=1
    while [ "$run" -le "$RUNS" ]; do
        time_one cat "$out" cat "$log"
        [ "$have_nkf" -eq 0 ] || time_one nkf "$out" nkf --url-input -s "$log"
        time_one marovane-conv /dev/null "$conv" -o "$out" "$log"
        time_one "marovane-conv-j1" /dev/null "$conv" -j 1 -o "$out" "$log"
        run=$((run + 1))
    done
    echo
    echo "$size MB log ($bytes bytes), medians of $RUNS paired runs; $(nproc) CPUs"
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
