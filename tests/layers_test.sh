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
    mkdir -p "$work/tree/keywords" "$work/tree/res" "$work/tree/tools/rc"
    printf '#include "run/record_converter.h"\n' >"$work/tree/keywords/keyword_table.h"
    printf '#include "keywords/keyword_table.h"\n' >"$work/tree/cli/report.cpp"
    printf '#pragma once\n#include "platform/framework/resources.h"\n' \
        >"$work/tree/res/resource_tables.h"
    printf '#include "platform/framework/afx_ids.h"\n#include "res/version.h"\n' \
        >"$work/tree/res/marovane.rc"
    printf '#include "platform/framework/resources.h"\n#include "platform/system/code_page.h"\n' \
        >"$work/tree/tools/rc/menu_parser.cpp"
    # The libraries, linked the way the layers point; a link may span lines.
    printf 'add_library(decode STATIC line_decoder.cpp)\n' >"$work/tree/decode/CMakeLists.txt"
    printf 'add_library(platform_system STATIC code_page.cpp)\n' \
        >"$work/tree/platform/system/CMakeLists.txt"
    printf 'add_library(platform STATIC wnd.cpp)\ntarget_link_libraries(platform PUBLIC platform_system)\n' \
        >"$work/tree/platform/framework/CMakeLists.txt"
    printf 'add_library(run STATIC record_converter.cpp)  # (the pipeline)\ntarget_link_libraries(run PUBLIC decode\n    platform_system PRIVATE ZLIB::ZLIB)\n' \
        >"$work/tree/run/CMakeLists.txt"
    printf 'add_library(version INTERFACE)\nadd_library(resources STATIC res.cpp)\n' \
        >"$work/tree/res/CMakeLists.txt"
    printf 'add_executable(marovane-conv conv_main.cpp)\ntarget_link_libraries(marovane-conv PRIVATE run version)\n' \
        >"$work/tree/cli/CMakeLists.txt"
    printf 'add_library(app STATIC main.cpp)\ntarget_link_libraries(app PUBLIC run resources platform)\n' \
        >"$work/tree/app/CMakeLists.txt"
    printf 'add_executable(marovane-rc menu_parser.cpp)\ntarget_link_libraries(marovane-rc PRIVATE platform_system)\n' \
        >"$work/tree/tools/rc/CMakeLists.txt"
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

sound_tree
printf '#include "../run/record_converter.h"\n' >>"$work/tree/decode/line_decoder.h"
expect "the decoder includes the pipeline by a relative path" 1 "decode/line_decoder.h:3: decode includes ../run/record_converter.h, a path relative to the file"

sound_tree
printf '#include "./line_decoder.h"\n' >>"$work/tree/decode/line_decoder.h"
expect "a relative path within the layer" 1 "line_decoder.h:3: decode includes ./line_decoder.h, a path relative to the file"

sound_tree
printf '#include "app/main_frame.h"\n' >>"$work/tree/res/resource_tables.h"
expect "the resources include the window" 1 "res/resource_tables.h:3: res includes app/main_frame.h"

sound_tree
printf '#include "platform/framework/wnd.h"\n' >>"$work/tree/tools/rc/menu_parser.cpp"
expect "a tool includes the framework beyond its resource types" 1 "tools/rc/menu_parser.cpp:3: tools includes platform/framework/wnd.h"

sound_tree
printf '#include "keywords/keyword_table.h"\n' >>"$work/tree/run/record_converter.h"
expect "the pipeline includes the reports (a circle)" 1 "record_converter.h:3: run includes keywords/keyword_table.h"

sound_tree
printf 'target_link_libraries(run\n    PRIVATE platform)\n' >>"$work/tree/run/CMakeLists.txt"
expect "the pipeline links the framework" 1 "run/CMakeLists.txt:4: run links platform (platform/framework)"

sound_tree
printf 'target_link_libraries(platform PUBLIC resources)\n' >>"$work/tree/res/CMakeLists.txt"
expect "the framework links the program's resources" 1 "res/CMakeLists.txt:3: platform/framework links resources (res)"

sound_tree
printf 'target_link_libraries(marovane-conv PRIVATE resources)\n' >>"$work/tree/cli/CMakeLists.txt"
expect "the batch converter links the window's resources" 1 "cli/CMakeLists.txt:3: cli links resources (res)"

[ "$failures" -eq 0 ]
