#!/bin/sh
# The man pages render without a warning, and each one describes every option that its
# program's --help lists.
# Usage: man_pages_test.sh MAN_DIR MAROVANE MAROVANE_CONV
set -u
. "$(dirname "$0")/help_options.sh"
man_dir=$1
failed=0

check_page() { # program page
    warnings=$(groff -man -ww -z -Tutf8 "$2" 2>&1)
    if [ -n "$warnings" ]; then
        echo "$2 renders with warnings:" >&2
        echo "$warnings" >&2
        failed=1
    fi
    text=$(groff -man -Tutf8 -P-cbou "$2" 2>/dev/null)
    for option in $(help_options "$1"); do
        if ! printf '%s\n' "$text" | grep -qE -- "(^|[ ,])$option([ ,=]|$)"; then
            echo "$2 does not describe $option" >&2
            failed=1
        fi
    done
}

check_page "$2" "$man_dir/marovane.1"
check_page "$3" "$man_dir/marovane-conv.1"
exit $failed
