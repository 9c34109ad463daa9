#!/bin/sh
# Starts the real marovane in a terminal (tmux), types a folder and a log name, picks EUC,
# converts from the File menu, waits for the end text and checks the output file's bytes.
# Usage: marovane_in_tmux.sh MAROVANE
set -eu
marovane=$1
work=$(mktemp -d /tmp/marovane-tmux-XXXXXX)
socket="marovane-e2e-$$"
cleanup() {
    tmux -L "$socket" kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/logs" "$work/config"
printf 'GET /s?q=%%E3%%81%%82 HTTP/1.1\nGET /s?q=%%93%%8C%%8B%%9E HTTP/1.1\r\nGET /NULL.printer HTTP/1.0\n' \
    > "$work/logs/test_log"
# EUC-JP for あ and 東京, CR LF line ends; the worm's record is dropped.
expected=$(printf 'GET /s?q=\244\242 HTTP/1.1\r\nGET /s?q=\305\354\265\376 HTTP/1.1\r\n' | od -An -tx1)

screen() { tmux -L "$socket" capture-pane -t e2e -p; }
keys() { tmux -L "$socket" send-keys -t e2e "$@"; }
wait_for() {
    for _ in $(seq 1 100); do
        if screen | grep -q "$1"; then return 0; fi
        sleep 0.1
    done
    echo "never saw: $1" >&2
    screen >&2
    return 1
}

tmux -L "$socket" -f /dev/null new-session -d -s e2e -x 120 -y 34 \
    "XDG_CONFIG_HOME='$work/config' LANG=C.UTF-8 '$marovane'; touch '$work/ended'; sleep 60"
wait_for 'Marovane - 無題'

# The folder: clear it, type the logs' folder.
keys End
for _ in $(seq 1 30); do keys BSpace; done
keys -l "$work/logs"
# ShiftJIS, then the arrow picks EUC; past the check box to the log name.
keys Tab Down Tab Tab End
for _ in $(seq 1 12); do keys BSpace; done
keys -l test_log
wait_for '(\*) EUC'
keys M-f
wait_for '変換して保存'
keys c
wait_for '終わりました。'

got=$(od -An -tx1 "$work/logs/test_log.txt")
if [ "$got" != "$expected" ]; then
    echo "output differs: got $got, expected $expected" >&2
    exit 1
fi
keys M-f x
# The program writes its settings as it ends: the folder goes only once it has.
for _ in $(seq 1 100); do
    [ -e "$work/ended" ] && break
    sleep 0.1
done
if [ ! -e "$work/ended" ]; then
    echo "marovane did not end after File > Exit" >&2
    screen >&2
    exit 1
fi
echo "marovane converted the log from its window"
