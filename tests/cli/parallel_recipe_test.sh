#!/bin/sh
# The README's recipe for a very large log: GNU parallel cuts the log at line ends, each part
# goes through marovane-conv as a filter, and the parts come back in order. Its output must be
# the one-process output.
#   parallel_recipe_test.sh MAROVANE_CONV GEN_ACCESS_LOG
set -eu
conv=$1
gen=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
"$gen" 3 >"$tmp/big.log"
"$conv" -o "$tmp/one.txt" "$tmp/big.log"
# --block as small as 256k so that a 3 MB log makes a dozen parts.
parallel --pipe-part -a "$tmp/big.log" --block 256k -k "$conv" - >"$tmp/out.txt" 2>"$tmp/err"
cmp "$tmp/one.txt" "$tmp/out.txt"
