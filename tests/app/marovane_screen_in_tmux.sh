#!/bin/sh
# The real marovane in a terminal (tmux), for how the window meets the terminal's screen: it
# draws box lines as the terminal's width of ambiguous characters allows.
# Usage: marovane_screen_in_tmux.sh MAROVANE
set -eu
marovane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d /tmp/marovane-screen-XXXXXX)
sessions=0
socket="marovane-screen-$$-0"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
mkdir -p "$work/config"

. "$(dirname "$0")/tmux_helpers.sh"
# Starts a shell command in a new session of the given size, on a server of its own.
start() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    sessions=$((sessions + 1))
    socket="marovane-screen-$$-$sessions"
    tmux -L "$socket" -f /dev/null new-session -d -s t -x "$1" -y "$2" \
        "cd '$work'; XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8; export XDG_CONFIG_HOME LANG; $3"
}

# Where the terminal draws ambiguous characters two cells wide (so MAROVANE_AMBIGUOUS_WIDE
# says here), box lines are drawn in ASCII; tmux draws them one wide, and the program finds
# that out by asking it.
start 80 24 "MAROVANE_AMBIGUOUS_WIDE=1 '$marovane'; sleep 60"
wait_for '+出力日本語コード----+'
start 80 24 "'$marovane'; sleep 60"
wait_for '┌出力日本語コード────┐'

echo "marovane draws boxes to the terminal's width"
