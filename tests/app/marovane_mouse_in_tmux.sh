#!/bin/sh
# The real marovane in a terminal (tmux), for the mouse and the edit fields as on a desktop: the
# terminal is asked for drags, [X] acts only on a release over it, a press on a menu title
# dragged to an item and released there chooses it, and a field reached by Tab has its text
# selected so that typing replaces it.
# Usage: marovane_mouse_in_tmux.sh MAROVANE
set -eu
marovane=$1
. "$(dirname "$0")/tmux_helpers.sh"
tmux_scratch mouse

# An SGR mouse report at 1-based column $1, row $2: M pressed (or dragged), m released; $4 the
# button code, 0 for the left button and 32 for a drag with it held.
mouse() { printf '\033[<%d;%d;%d%s' "${4:-0}" "$1" "$2" "$3"; }
# The 1-based column of the first cell of what the pattern $1 finds on row $2.
column_of() {
    echo $(($(screen | sed -n "${2}p" | sed "s/$1.*//" | LC_ALL=C.UTF-8 wc -L) + 1))
}
# The 1-based row of the first line holding the text.
row_of() { screen | grep -n -m 1 -F -e "$1" | cut -d: -f1; }

tmux -L "$socket" -f /dev/null new-session -d -s t -x 120 -y 36 \
    "XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 '$marovane'; touch '$work/ended'; sleep 60"
wait_for 'Marovane - 無題'
[ "$(tmux -L "$socket" display-message -p -t t '#{mouse_button_flag}#{mouse_sgr_flag}')" = 11 ] ||
    fail "the terminal was not asked for presses, releases and drags in the SGR form"

# A press on [X] dragged off and released beside it closes nothing.
close=$(column_of '\[X\]' 1)
keys -l "$(mouse $((close + 1)) 1 M)$(mouse $((close - 8)) 1 M 32)$(mouse $((close - 8)) 1 m)"

# Press on 表示(V), drag down to its item, release there: the item is chosen and the status bar
# goes.
view=$(column_of '表示(V)' 2)
keys -l "$(mouse $((view + 1)) 2 M)"
wait_for 'ｽﾃｰﾀｽ ﾊﾞｰ(S)'
item=$(row_of 'ｽﾃｰﾀｽ ﾊﾞｰ(S)')
keys -l "$(mouse $((view + 3)) "$item" M 32)$(mouse $((view + 3)) "$item" m)"
wait_gone 'ｽﾃｰﾀｽ ﾊﾞｰ(S)'
! screen | grep -q 'ﾚﾃﾞｨ' || fail "the status bar is still shown"
[ ! -e "$work/ended" ] || fail "a press on [X] dragged off closed the window"
keys M-v s
wait_for 'ﾚﾃﾞｨ'

# Tab into the log's name selects it: typing replaces it; Shift+Left selects back from the end.
keys Tab Tab Tab
keys -l new.log
wait_for '出力ファイル名： *new\.log$'
keys S-Left S-Left S-Left S-Left BSpace
keys -l .txt
wait_for '出力ファイル名： *new\.txt$'
# A click in the folder's field places the caret there, with nothing selected.
row=$(row_of 'c:\InetPub')
folder=$(column_of 'c:.InetPub' "$row")
keys -l "$(mouse $((folder + 1)) "$row" M)$(mouse $((folder + 1)) "$row" m)"
keys -l Z
wait_for 'cZ:.InetPub'

# A click on [X], released over it, closes the window.
keys -l "$(mouse $((close + 1)) 1 M)$(mouse $((close + 1)) 1 m)"
for _ in $(seq 1 100); do
    [ -e "$work/ended" ] && break
    sleep 0.1
done
[ -e "$work/ended" ] || fail "a click on [X] did not close the window"
echo "marovane acts on releases, chooses menu items by dragging and selects field text"
