#!/bin/sh
# The real marovane in a terminal (tmux) as people use it: FILE on the command line, a small
# terminal that grows, a box over the window, minimise under a job-control shell and `fg`,
# and the quit key.
# Usage: marovane_window_in_tmux.sh MAROVANE
set -eu
marovane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sessions=0
. "$(dirname "$0")/tmux_helpers.sh"
tmux_scratch window
mkdir -p "$work/logs"
echo 'GET / HTTP/1.0' > "$work/logs/first.log"
echo 'GET / HTTP/1.0' > "$work/logs/second.log"

# Starts a shell command in a new session of the given size, on a server of its own (one
# just told to quit may still hold its socket); the old one goes.
start() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    sessions=$((sessions + 1))
    socket="marovane-window-$$-$sessions"
    tmux -L "$socket" -f /dev/null new-session -d -s t -x "$1" -y "$2" \
        "cd '$work/logs'; XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8; export XDG_CONFIG_HOME LANG; $3"
}
# The cells from the left edge to the end of the last MARK on the first line holding TEXT.
cells_to() {
    screen | grep -m 1 -F -e "$1" | sed "s/\(.*$2\).*/\1/" | LC_ALL=C.UTF-8 wc -L
}

# FILE as given, absolute or relative; a missing one is reported as Ctrl+O reports it.
start 120 36 "'$marovane' '$work/logs/first.log'; sleep 60"
wait_for 'Marovane - first.log'
start 120 36 "'$marovane' second.log; sleep 60"
wait_for 'Marovane - second.log'
start 120 36 "'$marovane' '$work/logs/missing.log'; echo status=\$?; sleep 60"
wait_for 'ﾄﾞｷｭﾒﾝﾄを開くことができません。'
keys Enter
wait_for 'status=1'

# 80x24: every label whole and in view; after the terminal grew, the form is back at its
# origin, and the window fills the terminal with the about box on it.
start 80 24 "'$marovane'; sleep 60"
wait_for '出力ファイルパス： c:.InetPub'
keys Tab Tab Tab Tab  # to the katakana box, far right: the form scrolls
wait_gone '出力ファイルパス'
tmux -L "$socket" resize-window -t t -x 200 -y 50
wait_for '^   出力ファイルパス： c:.InetPub'
keys M-h a
wait_for 'Marovane Version 1.1'
window_end=$(cells_to 'Marovane - ' '\[X\]')
box_end=$(cells_to 'Marovaneのﾊﾞｰｼﾞｮﾝ情報' '┐')
[ "$window_end" -eq 200 ] && [ "$box_end" -le "$window_end" ] ||
    fail "the about box (to $box_end) is not on the window (to $window_end)"
keys Escape

# Minimise under a shell with job control stops the whole job (the script around marovane
# too) and gives the shell its terminal; fg brings the window back whole; the quit key
# ends with status 0 and leaves no core file.
start 120 36 "PS1='prompt> ' exec sh -i"
wait_for 'prompt>'
keys "ulimit -c unlimited 2>/dev/null; sh -c \"'$marovane'; echo after=\\\$?\"" Enter
wait_for 'Marovane - 無題'
keys M-Space n
wait_for 'Stopped'
keys fg Enter
wait_for 'Marovane - 無題'
wait_for '出力ファイルパス'
keys 'C-\'
wait_for 'after=0'
if ls "$work/logs" | grep -q core; then fail "a core file was left"; fi

echo "marovane behaves in a terminal as people use it"
