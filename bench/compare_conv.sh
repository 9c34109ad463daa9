#!/bin/sh
# marovane-conv against the reference loop, cat and nkf on generated access logs.
#
#   bench/compare_conv.sh [SIZE_MB ...]      (default: 100; MB is 10^6 bytes)
#
# Each size is measured on two logs: the light one, the usual mix of a small site (about 5 % of
# its bytes in escapes), and the heavy one of a site read for its search words (a quarter of its
# bytes in escapes, UTF-8, Shift_JIS and EUC-JP mixed: gen_access_log --escaped).
#
# The reference loop (bench/reference_loop.cpp) is the floor for a converter that touches its
# bytes: it reads 1 MiB blocks, finds each LF with memchr and copies the line and a CR LF. cat
# is no floor: it copies inside the kernel and never looks at the bytes.
#
# Each row runs in pairs with the loop, loop first (loop, tool, loop, tool, ...), so that both
# see the same load. marovane-conv runs with its default jobs and -s, with -j 1 -s, with -e, with
# -w and with --html-only (the record filter), and makes its keyword report (--keywords, which
# reads the log as a conversion does and writes the report instead) with its default jobs and
# with -j 1. The columns:
#   MB/s      the log's size over the tool's median wall time
#   x loop    the loop's median wall time over the tool's, from the same pairs: the tool's
#             throughput as a share of the loop's (1.00 is as fast as the loop)
#   CPU/loop  the tool's CPU time (user + system, all its threads) over the loop's, summed over
#             the pairs: above 1 it spends more CPU on a byte than the loop does
#   x nkf     how many times faster than nkf, each measured against the loop in its own pairs;
#             nkf converts as it always did here (nkf --url-input -s) and runs fewer times
#   peak MiB  the largest maximum resident set size of the tool's runs
# A last line sets the keyword report against converting (-s) at the same jobs: above 1.00 the
# report is the faster, in wall time and in CPU time.
# Every tool reads the log from the page cache and writes a file; before each run the last
# output is removed and dirty pages are written back. bench/run_timed times each run (a clock
# read in the shell would add milliseconds of process starts, as much as the loop needs for
# 10 MB).
#
# BENCH_CONV_RUNS      pairs for each row (default 5)
# BENCH_CONV_NKF_RUNS  pairs for nkf (default 1; 0 leaves nkf out)
# BENCH_CONV_HEAVY     percent of the heavy log's bytes in escapes (default 25; 0 leaves the heavy
#                      log out). Its table has no cat or keyword rows, to keep the run short.
# BENCH_DIR            scratch folder for the log and the outputs (default build/bench): it needs
#                      room for three times the largest size
# MAROVANE_CONV, REFERENCE_LOOP, GEN_ACCESS_LOG, RUN_TIMED    the programs (default:
#                      build/default's)
set -eu

RUNS=${BENCH_CONV_RUNS:-5}
NKF_RUNS=${BENCH_CONV_NKF_RUNS:-1}
HEAVY_PERCENT=${BENCH_CONV_HEAVY:-25}
DEFAULT_SIZE_MB=100
# Room for the log, an output (UTF-8 output can be longer than the log) and slack.
SPACE_PER_LOG_BYTE=3

root=$(cd "$(dirname "$0")/.." && pwd)
conv=${MAROVANE_CONV:-$root/build/default/cli/marovane-conv}
loop=${REFERENCE_LOOP:-$root/build/default/bench/reference_loop}
gen=${GEN_ACCESS_LOG:-$root/build/default/bench/gen_access_log}
timer=${RUN_TIMED:-$root/build/default/bench/run_timed}
bench_dir=${BENCH_DIR:-$root/build/bench}

fail() {
    echo "compare_conv: $*" >&2
    exit 1
}

check_number() { # NAME VALUE MIN
    case $2 in
        '' | *[!0-9]*) fail "$1 must be a whole number, not '$2'" ;;
    esac
    [ "$2" -ge "$3" ] || fail "$1 must be at least $3, not '$2'"
}

check_arguments() {
    check_number BENCH_CONV_RUNS "$RUNS" 1
    check_number BENCH_CONV_NKF_RUNS "$NKF_RUNS" 0
    check_number BENCH_CONV_HEAVY "$HEAVY_PERCENT" 0
    for size in "$@"; do
        check_number SIZE_MB "$size" 1
    done
}

check_tools() {
    for program in "$conv" "$loop" "$gen" "$timer"; do
        [ -x "$program" ] || fail "no executable at $program (run make bench-conv, or set MAROVANE_CONV, REFERENCE_LOOP, GEN_ACCESS_LOG, RUN_TIMED)"
    done
    if [ "$NKF_RUNS" -gt 0 ] && ! command -v nkf >/dev/null 2>&1; then
        echo "note: nkf is not installed (apt-get install nkf); its row and the x nkf column are left out"
        NKF_RUNS=0
    fi
}

check_space() { # SIZE_MB
    available_kib=$(df -Pk "$bench_dir" | awk 'NR == 2 { print $4 }')
    needed_kib=$(($1 * 1000000 * SPACE_PER_LOG_BYTE / 1024))
    [ "$available_kib" -ge "$needed_kib" ] ||
        fail "$bench_dir has $((available_kib / 1024)) MiB free; a $1 MB log needs $((needed_kib / 1024)) MiB (set BENCH_DIR)"
}

# time_one LABEL ROLE STDOUT COMMAND...: runs the command once with its standard output sent to
# STDOUT and appends "LABEL ROLE wall_ns peak_kib user_us system_us" (tab-separated) to
# $results.
time_one() {
    t_label=$1
    t_role=$2
    t_stdout=$3
    shift 3
    rm -f "$out"
    sync
    "$timer" "$tmp/usage" "$@" >"$t_stdout" || fail "$t_label failed: $*"
    [ -s "$out" ] || fail "$t_label wrote no output: $*"
    read -r t_wall t_kib t_user t_system <"$tmp/usage"
    printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$t_label" "$t_role" "$t_wall" "$t_kib" "$t_user" "$t_system" >>"$results"
}

# measure LABEL PAIRS STDOUT COMMAND...: the loop and the command, one after the other, PAIRS
# times.
measure() {
    m_label=$1
    m_pairs=$2
    m_stdout=$3
    shift 3
    m_pair=1
    while [ "$m_pair" -le "$m_pairs" ]; do
        time_one "$m_label" loop /dev/null "$loop" "$log" "$out"
        time_one "$m_label" tool "$m_stdout" "$@"
        m_pair=$((m_pair + 1))
    done
}

# One untimed run of the loop, which also brings the log into the page cache: its output must
# be the log with one CR more on every line.
check_loop() { # BYTES LINES
    "$loop" "$log" "$out" || fail "reference_loop failed on $log"
    written=$(wc -c <"$out" | tr -d ' ')
    [ "$written" -eq $(($1 + $2)) ] ||
        fail "reference_loop wrote $written bytes, not the log's $1 and one CR for each of its $2 lines"
}

# Reads the results and prints one row for the loop and one for each tool, in the order run.
print_table() { # BYTES
    awk -F '\t' -v bytes="$1" '
        function median(key,    n, i, j, t) {
            n = count[key]
            split("", list)
            for (i = 1; i <= n; i++) list[i] = wall[key, i]
            for (i = 2; i <= n; i++)
                for (j = i; j > 1 && list[j - 1] > list[j]; j--) { t = list[j]; list[j] = list[j - 1]; list[j - 1] = t }
            return n % 2 ? list[(n + 1) / 2] : (list[n / 2] + list[n / 2 + 1]) / 2
        }
        # The CPU time of a tool over that of the loop, in the same pairs.
        function cpushare(name) { return cpu[name SUBSEP "tool"] / cpu[name SUBSEP "loop"] }
        function row(name, ns, xloop, cpu, xnkf, kib) {
            printf "%-30s %9.1f %7s %9s %7s %9.1f\n", name, bytes / 1e6 / (ns / 1e9), xloop, cpu, xnkf, kib / 1024
        }
        {
            key = $1 SUBSEP $2
            wall[key, ++count[key]] = $3
            cpu[key] += $5 + $6
            who = $2 == "loop" ? "loop" : $1
            if ($4 > rss[who]) rss[who] = $4
            if ($2 == "loop") wall["all loops", ++count["all loops"]] = $3
            if ($2 == "tool" && !($1 in seen)) { seen[$1] = 1; order[++labels] = $1 }
        }
        END {
            for (i = 1; i <= labels; i++) {
                name = order[i]
                xloop[name] = median(name SUBSEP "loop") / median(name SUBSEP "tool")
            }
            nkf = ("nkf" in xloop) ? xloop["nkf"] : 0
            printf "%-30s %9s %7s %9s %7s %9s\n", "", "MB/s", "x loop", "CPU/loop", "x nkf", "peak MiB"
            row("reference loop", median("all loops"), "1.00", "1.00", nkf ? sprintf("%.1f", 1 / nkf) : "-", rss["loop"])
            for (i = 1; i <= labels; i++) {
                name = order[i]
                cpuratio = sprintf("%.2f", cpu[name SUBSEP "tool"] / cpu[name SUBSEP "loop"])
                row(name, median(name SUBSEP "tool"), sprintf("%.2f", xloop[name]), cpuratio,
                    nkf ? sprintf("%.1f", xloop[name] / nkf) : "-", rss[name])
            }
            # The report against converting the same log, each from its own pairs with the loop.
            report = "marovane-conv --keywords"
            report1 = "marovane-conv --keywords -j 1"
            convert = "marovane-conv -s"
            convert1 = "marovane-conv -j 1 -s"
            if ((report in xloop) && (report1 in xloop) && (convert in xloop) && (convert1 in xloop))
                printf "keyword report against converting: wall x %.2f (default jobs), x %.2f (-j 1); CPU x %.2f, x %.2f\n",
                    xloop[report] / xloop[convert], xloop[report1] / xloop[convert1],
                    cpushare(convert) / cpushare(report), cpushare(convert1) / cpushare(report1)
        }' "$results"
}

# compare_log SIZE_MB ESCAPED_PERCENT: one table, for the light log (0: the generator's usual
# mix) or a heavy one.
compare_log() {
    check_space "$1"
    log=$tmp/access.log
    if [ "$2" -eq 0 ]; then
        "$gen" "$1" >"$log" || fail "gen_access_log $1 failed (is $bench_dir full?)"
        kind="light log (the usual mix)"
    else
        "$gen" --escaped "$2" "$1" >"$log" || fail "gen_access_log --escaped $2 $1 failed (is $bench_dir full?)"
        kind="heavy log ($2 % of its bytes in escapes)"
    fi
    bytes=$(wc -c <"$log" | tr -d ' ')
    lines=$(wc -l <"$log" | tr -d ' ')
    check_loop "$bytes" "$lines"
    # The first run of marovane-conv would otherwise also read its code table from the disk.
    "$conv" -o "$out" "$log" || fail "marovane-conv failed on $log"
    : >"$results"
    [ "$2" -ne 0 ] || measure cat "$RUNS" "$out" cat "$log"
    [ "$NKF_RUNS" -eq 0 ] || measure nkf "$NKF_RUNS" "$out" nkf --url-input -s "$log"
    measure "marovane-conv -s" "$RUNS" /dev/null "$conv" -s -o "$out" "$log"
    measure "marovane-conv -j 1 -s" "$RUNS" /dev/null "$conv" -j 1 -s -o "$out" "$log"
    measure "marovane-conv -e" "$RUNS" /dev/null "$conv" -e -o "$out" "$log"
    measure "marovane-conv -w" "$RUNS" /dev/null "$conv" -w -o "$out" "$log"
    measure "marovane-conv --html-only" "$RUNS" /dev/null "$conv" --html-only -o "$out" "$log"
    if [ "$2" -eq 0 ]; then
        measure "marovane-conv --keywords" "$RUNS" "$out" "$conv" --keywords "$log"
        measure "marovane-conv --keywords -j 1" "$RUNS" "$out" "$conv" --keywords -j 1 "$log"
    fi

    cpus=$(nproc)
    echo
    echo "$1 MB $kind: $bytes bytes, $lines lines; $("$conv" --version | head -n 1);" \
        "$cpus CPUs, rows without -j: default jobs, $((cpus > 1 ? cpus - 1 : 1));" \
        "medians of $RUNS pairs with the loop (nkf: $NKF_RUNS)"
    print_table "$bytes"
}

compare_size() { # SIZE_MB
    compare_log "$1" 0
    [ "$HEAVY_PERCENT" -eq 0 ] || compare_log "$1" "$HEAVY_PERCENT"
}

main() {
    [ "$#" -gt 0 ] || set -- "$DEFAULT_SIZE_MB"
    check_arguments "$@"
    check_tools
    mkdir -p "$bench_dir"
    tmp=$(mktemp -d "$bench_dir/compare_conv.XXXXXX")
    trap 'rm -rf "$tmp"' EXIT
    trap 'exit 130' INT TERM
    out=$tmp/out
    results=$tmp/results
    for size in "$@"; do
        compare_size "$size"
    done
}

main "$@"
