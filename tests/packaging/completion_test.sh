#!/bin/bash
# Completes the two programs' command lines as bash does and checks what is offered.
# Usage: completion_test.sh COMPLETION_DIR MAROVANE MAROVANE_CONV
set -u
. "$(dirname "$0")/help_options.sh"
completion_dir=$1
marovane=$2
marovane_conv=$3

. /usr/share/bash-completion/bash_completion
. "$completion_dir/marovane"
. "$completion_dir/marovane-conv"

work=$(mktemp -d /tmp/marovane-completion-XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch access_log access_log.2.gz CodeTable.txt
failed=0

# What completing the last word of the command line offers, one a line, sorted.
offers() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    local function
    function=$(complete -p "$1" | sed -E 's/.*-F ([^ ]+).*/\1/')
    "$function" "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}

expect() { # expected offers (words separated by spaces), then the command line
    local expected=$1
    shift
    local got
    got=$(offers "$@" | tr '\n' ' ' | sed 's/ $//')
    if [ "$got" != "$expected" ]; then
        echo "completing '$*': got '$got', expected '$expected'" >&2
        failed=1
    fi
}

expect '--help --hex-escapes --html-only' marovane-conv --h
expect '--euc --euc-kana' marovane-conv -e --eu
expect 'access_log access_log.2.gz' marovane-conv -w acc
expect 'access_log access_log.2.gz' marovane-conv -o acc
expect 'access_log access_log.2.gz' marovane-conv --output=acc
expect 'CodeTable.txt' marovane-conv --code-table Co
expect '' marovane-conv --pause ''
expect '' marovane-conv -j ''
expect '' marovane-conv --jobs=''
expect 'referrers requests' marovane-conv --keywords-from re
expect 'words' marovane-conv --keywords=w
expect 'access_log access_log.2.gz' marovane-conv --keywords acc
expect '--pause' marovane --p
expect '' marovane --pause ''
expect 'access_log access_log.2.gz' marovane --pause 0 acc

# Every option that a program's --help lists is offered.
for pair in "marovane:$marovane" "marovane-conv:$marovane_conv"; do
    offered=$(offers "${pair%%:*}" -)
    for option in $(help_options "${pair#*:}"); do
        if ! printf '%s\n' "$offered" | grep -qx -- "$option"; then
            echo "${pair%%:*}: the completion does not offer $option" >&2
            failed=1
        fi
    done
done
exit $failed
