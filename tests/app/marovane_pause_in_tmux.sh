#!/bin/sh
# The real marovane in a terminal (tmux) with a pause of a minute after each record: a key and
# a click made while the first record waits are answered at once, long before its pause ends.
# Usage: marovane_pause_in_tmux.sh MAROVANE
set -eu
marovane=$1
. "$(dirname "$0")/tmux_helpers.sh"
tmux_scratch pause
mkdir -p "$work/logs"
printf 'GET /a.html HTTP/1.1\nGET /b.html HTTP/1.1\n' > "$work/logs/test_log"

# An SGR mouse report of the left button at 1-based column $1, row $2: M pressed, m released.
mouse() { printf '\033[<0;%d;%d%s' "$1" "$2" "$3"; }

tmux -L "$socket" -f /dev/null new-session -d -s t -x 120 -y 34 \
    "XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 '$marovane' --pause 60000; touch '$work/ended'; sleep 60"
wait_for 'Marovane - 無題'
keys End
for _ in $(seq 1 30); do keys BSpace; done
keys -l "$work/logs"
keys Tab Tab Tab End
for _ in $(seq 1 12); do keys BSpace; done
keys -l test_log
wait_for '出力ファイル名： *test_log'
keys M-f
wait_for '変換して保存'
keys c
wait_for '処理を開始しました'

# The first record waits out its minute: the menu opens, and closes, meanwhile.
keys M-h
wait_for 'のﾊﾞｰｼﾞｮﾝ情報(A)'
keys Escape
wait_gone 'のﾊﾞｰｼﾞｮﾝ情報(A)'
# A click on EUC checks it.
row=$(screen | grep -n -F '( ) EUC' | head -n 1 | cut -d: -f1)
[ -n "$row" ] || fail "no EUC button"
column=$(screen | sed -n "${row}p" | sed 's/( ) EUC.*//' | LC_ALL=C.UTF-8 wc -L)
keys -l "$(mouse $((column + 2)) "$row" M)$(mouse $((column + 2)) "$row" m)"
wait_for '(\*) EUC'
# Closing the menu put the idle text back; the first record's count is not shown yet.
! screen | grep -q 'レコード目を処理中' || fail "the first record's pause is over already"
[ ! -s "$work/logs/test_log.txt" ] || fail "the first record was written before its pause ended"
keys M-f x
# The program writes its settings as it ends: the folder goes only once it has.
for _ in $(seq 1 100); do
    [ -e "$work/ended" ] && break
    sleep 0.1
done
[ -e "$work/ended" ] || fail "marovane did not end after File > Exit"
echo "marovane answers keys and clicks while a record waits for its pause"
