#!/bin/sh
# The layer check on small trees, one fault each: it must pass the sound tree and name the
# file and line of every fault in the others.
#   layers_test.sh CHECK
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
    mkdir -p "$work/tree/decode" "$work/tree/run" "$work/tree/cli" "$work/tree/app"
    printf '#pragma once\n#include <cstddef>\n' >"$work/tree/decode/line_decoder.h"
    printf '#include "decode/line_decoder.h"\n#include "platform/system/code_page.h"\n' \
        >"$work/tree/run/record_converter.h"
    printf '#include "run/record_converter.h"\n#include "res/version.h"\n' \
        >"$work/tree/cli/conv_main.cpp"
    printf '#include "run/record_converter.h"\n#include "platform/framework/wnd.h"\n' \
        >"$work/tree/app/main_frame.h"
    printf '#include <gtest/gtest.h>\n#include "res/resource.h"\n' >"$work/tree/app/main.cpp"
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

sound_tree
printf '#include "run/record_converter.h"\n' >>"$work/tree/decode/line_decoder.h"
expect "the decoder includes the pipeline" 1 "decode/line_decoder.h:3: decode includes run/record_converter.h"

sound_tree
printf '#include "platform/framework/wnd.h"\n' >>"$work/tree/run/record_converter.h"
expect "the pipeline includes the framework" 1 "record_converter.h:3: run includes platform/framework/wnd.h"

sound_tree
printf '#include "app/main_frame.h"\n' >>"$work/tree/run/record_converter.h"
expect "the pipeline includes the window (a circle)" 1 "record_converter.h:3: run includes app/main_frame.h"

sound_tree
printf '#include "platform/terminal/screen.h"\n' >>"$work/tree/cli/conv_main.cpp"
expect "the batch converter includes the terminal" 1 "conv_main.cpp:3: cli includes platform/terminal/screen.h"

sound_tree
printf '#include "res/resource.h"\n' >>"$work/tree/cli/conv_main.cpp"
expect "the batch converter includes the window's resources" 1 "conv_main.cpp:3: cli includes res/resource.h"

sound_tree
printf '#include "decode/line_decoder.h"\n' >>"$work/tree/platform/system/code_page.h"
expect "the system layer includes the decoder" 1 "code_page.h:3: platform/system includes decode/line_decoder.h"

[ "$failures" -eq 0 ]
