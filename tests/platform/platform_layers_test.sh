#!/bin/sh
# The layer check on small trees, one fault each: it must pass the sound tree and name the
# file and line of every fault in the others.
#   platform_layers_test.sh CHECK
set -eu
check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A sound tree: each layer includes itself and the layers below it.
sound_tree() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree/platform/system" "$work/tree/platform/terminal" \
        "$work/tree/platform/framework"
    printf '#pragma once\n#include <string>\n' >"$work/tree/platform/system/code_page.h"
    printf '#include "platform/system/code_page.h"\n' >"$work/tree/platform/terminal/screen.h"
    printf '#include "platform/system/code_page.h"\n#include "platform/terminal/screen.h"\n' \
        >"$work/tree/platform/framework/wnd.h"
    printf '#include "platform/framework/wnd.h"\n' >"$work/tree/platform/framework/wnd.cpp"
    printf 'add_subdirectory(system)\n' >"$work/tree/platform/CMakeLists.txt"
}

# expect NAME STATUS WORDS: the check's exit status, and words its report must hold ("": none).
expect() {
    name=$1
    want=$2
    words=$3
    status=0
    "$check" "$work/tree" 2>"$work/report" || status=$?
    if [ "$status" -ne "$want" ] || { [ -n "$words" ] && ! grep -qF -- "$words" "$work/report"; }; then
        echo "FAIL $name: status $status (want $want), report:" >&2
        cat "$work/report" >&2
        failures=$((failures + 1))
    fi
}

sound_tree
expect "a sound tree" 0 ""

sound_tree
printf '#include "platform/framework/wnd.h"\n' >>"$work/tree/platform/system/code_page.h"
expect "system includes the framework" 1 "platform/system/code_page.h:3: platform/system includes platform/framework/wnd.h"

sound_tree
printf '#include "platform/terminal/screen.h"\n' >>"$work/tree/platform/system/code_page.h"
expect "system includes the terminal (a circle)" 1 "code_page.h:3: platform/system includes platform/terminal/screen.h"

sound_tree
printf '  #  include <platform/framework/wnd.h>\n' >>"$work/tree/platform/terminal/screen.h"
expect "terminal includes the framework" 1 "screen.h:2: platform/terminal includes platform/framework/wnd.h"

sound_tree
printf '#include "platform/wnd.h"\n' >>"$work/tree/platform/framework/wnd.cpp"
expect "an include of no layer" 1 "wnd.cpp:2: platform/framework includes platform/wnd.h"

sound_tree
printf '\n' >"$work/tree/platform/clipboard.cpp"
expect "a file outside the layers" 1 "platform/clipboard.cpp: outside the three layers"

sound_tree
rm -r "$work/tree/platform/terminal"
expect "a missing layer" 1 "platform/terminal: missing"

[ "$failures" -eq 0 ]
