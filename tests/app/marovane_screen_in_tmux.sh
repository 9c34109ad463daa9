#!/bin/sh
# The real marovane in a terminal (tmux), for how the window meets the terminal's screen: it
# fills a large terminal with the status bar on the last row, shows scroll bars in a small one
# and lets the keys, the wheel and the bars reach all of the form, draws box lines as the
# terminal's width of ambiguous characters allows, and Ctrl+L repaints a garbled screen.
# Usage: marovane_screen_in_tmux.sh MAROVANE
set -eu
marovane=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
sessions=0
. "$(dirname "$0")/tmux_helpers.sh"
tmux_scratch screen

# Starts a shell command in a new session of the given size, on a server of its own.
start() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    sessions=$((sessions + 1))
    socket="marovane-screen-$$-$sessions"
    tmux -L "$socket" -f /dev/null new-session -d -s t -x "$1" -y "$2" \
        "cd '$work'; XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8; export XDG_CONFIG_HOME LANG; $3"
}
row() { screen | sed -n "$1p"; }
# An SGR mouse report at 1-based column $1, row $2 of button $3 (0 left, 65 wheel down).
press() { keys -l "$(printf '\033[<%d;%d;%dM' "$3" "$1" "$2")"; }

# 132x43: the window fills the terminal, its buttons at the right edge and the status bar on
# the last row; the whole form shows, without scroll bars.
start 132 43 "'$marovane'; sleep 60"
wait_for 'Marovane - 無題'
wait_for 'ﾚﾃﾞｨ'
row 1 | grep -q '\[_\]\[X\]$' || fail "the caption does not reach the right edge"
row 43 | grep -q 'ﾚﾃﾞｨ' || fail "the status bar is not on the last row"
screen | grep -q -e '▲' -e '▶' && fail "scroll bars where the form fits"

# 80x24: bars at the right edge and on the row above the status bar show that the form goes
# on; PageDown brings its instruction into view, Alt+PageDown the katakana box's right half.
start 80 24 "'$marovane'; sleep 60"
wait_for '出力ファイルパス： c:.InetPub'
row 3 | grep -q '▲$' || fail "no scroll bar at the right edge"
row 23 | grep -q '^◀.*▶' || fail "no scroll bar across the bottom"
keys NPage
wait_for 'ファイルメニューから「変換して保存」'
keys PPage
wait_for '出力ファイルパス'
keys M-NPage
wait_for 'カタカナなら変換する。 *│'
keys M-PPage
wait_for '^   出力ファイルパス'
# The wheel, and a click on the bar's down arrow, scroll too.
press 10 10 65
wait_gone '出力ファイルパス'
for _ in 1 2 3 4 5; do press 80 22 0; done
wait_for 'ファイルメニューから'

# Where the terminal draws ambiguous characters two cells wide (so MAROVANE_AMBIGUOUS_WIDE
# says here), box lines and bars are drawn in ASCII; tmux draws them one wide, and the
# program finds that out by asking it.
start 80 24 "MAROVANE_AMBIGUOUS_WIDE=1 '$marovane'; sleep 60"
wait_for '+出力日本語コード----+'
row 3 | grep -q '\^$' || fail "no ASCII scroll bar at the right edge"
start 80 24 "'$marovane'; sleep 60"
wait_for '┌出力日本語コード────┐'

# Ctrl+L: what another program wrote over the window goes, and the picture is as it was.
whole=$(screen)
tty=$(tmux -L "$socket" display-message -p -t t '#{pane_tty}')
printf '\033[1;1HGARBAGE\033[10;5HGARBAGE\n\n\n\033[2K' > "$tty"
wait_for 'GARBAGE'
keys C-l
wait_gone 'GARBAGE'
for _ in $(seq 1 100); do
    [ "$(screen)" = "$whole" ] && break
    sleep 0.1
done
[ "$(screen)" = "$whole" ] || fail "the picture is not whole again after Ctrl+L"

echo "marovane fills the terminal, scrolls, draws boxes to the terminal's width and repaints"
